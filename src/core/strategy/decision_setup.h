#pragma once
// DECITION_SETUP: the settings of the signal simulation the flash chart runs
// over an instrument's transactions (strategy number, sampling interval,
// swing, trade cue pop-up, stop-loss and stop-profit rules). Each workspace
// window keeps one block per instrument in the settings store; the stored
// value is the 72-byte little-endian packed record below, written and read
// field by field, never by casting the struct.
#include "core/market/stock_name.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qdx {

struct DECITION_SETUP {
    // A stop rule: 27 packed bytes inside the block.
    struct StopBlock {
        static constexpr std::size_t kEnabledOffset = 0;
        static constexpr std::size_t kReseedOffset = 1;
        static constexpr std::size_t kReverseOffset = 2;
        static constexpr std::size_t kAmountTextOffset = 3;
        static constexpr std::size_t kAmountTextSize = 16;
        static constexpr std::size_t kReseedFactorOffset = 19;   // IEEE double
        static constexpr std::size_t kSize = 27;
        static constexpr std::size_t kMaxAmountBytes = kAmountTextSize - 1;
        static constexpr double kCreationReseedFactor = 0.1;

        bool enabled = false;
        bool reseed = false;    // re-seed the scores after the stop
        bool reverse = false;   // open the opposite position after the stop
        // Decimal text of the stop amount in price units, NUL-terminated and
        // zero after the NUL.
        std::array<char, kAmountTextSize> amountText{};
        double reseedFactor = kCreationReseedFactor;

        QByteArrayView amountBytes() const;   // up to the NUL
        // False, and the text left unchanged, when it is longer than 15 bytes.
        bool setAmountText(QByteArrayView text);

        friend bool operator==(const StopBlock&, const StopBlock&) = default;
    };

    static constexpr std::size_t kSwingOnOffset = 0;
    static constexpr std::size_t kCueOnOffset = 1;
    static constexpr std::size_t kStrategyNoOffset = 2;         // int32
    static constexpr std::size_t kSamplingSecondsOffset = 6;    // int32
    static constexpr std::size_t kSwingFactorOffset = 10;       // IEEE double
    static constexpr std::size_t kStopLossOffset = 18;
    static constexpr std::size_t kStopProfitOffset = 45;
    static constexpr std::size_t kSize = 72;

    static constexpr int32_t kCreationStrategyNo = 20;
    static constexpr double kCreationSwingFactor = 0.1;

    bool swingOn = false;
    bool cueOn = false;            // trade cue (order) pop-up
    int32_t strategyNo = kCreationStrategyNo;   // score threshold N (sensitivity)
    int32_t samplingSeconds = 0;   // scoring interval; 0 scores every transaction
    double swingFactor = kCreationSwingFactor;
    StopBlock stopLoss;
    StopBlock stopProfit;

    std::array<std::byte, kSize> toBytes() const;
    // Any non-zero switch byte reads as on. The amount texts are forced to end
    // in NUL. A stored double that is not finite cannot come from the dialog
    // and would poison the simulation, so that field keeps its creation value.
    static DECITION_SETUP fromBytes(std::span<const std::byte, kSize> bytes);

    friend bool operator==(const DECITION_SETUP&, const DECITION_SETUP&) = default;
};

// Settings key of window tag's blocks: "<appKey>\W<tag>\DecisionSetup".
QString decisionSetupKey(const QString& appKey, int windowTag);
// Value name of an instrument's block: "<kind>,<rawCode>".
QString decisionSetupValueName(const STOCK_NAME& instrument);

// The stored block of the instrument in the window; the creation values when
// none is stored, the store cannot be read, or the value is not exactly 72
// bytes of binary data.
DECITION_SETUP loadDecisionSetup(const QString& appKey, int windowTag, const STOCK_NAME& instrument);
// False when the store cannot be written.
bool storeDecisionSetup(const QString& appKey, int windowTag, const STOCK_NAME& instrument,
                        const DECITION_SETUP& setup);

} // namespace qdx
