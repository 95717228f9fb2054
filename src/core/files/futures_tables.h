#pragma once
// The futures coefficient tables of the Taiwan region: the synthesis table
// (reply type 23, file FuturesSynthesis) "count;row;row;..." and the
// per-contract tables (reply type 24, file FuturesEach.<contract>)
// "contract;count;row;...". A row holds, comma-separated: five integers (time,
// weight 1, weight 2, composite, over-rise/fall), two texts (price
// interpretations), four decimals (retail, solid, large, main-player
// energy), two texts (volume, composite interpretation) and, in contract
// rows, a trade signal text.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <array>
#include <optional>

namespace qdx {

// Slot 0 is the synthesis table; slots 1-4 the contracts in this order.
inline constexpr std::array<const char*, 4> kFuturesContracts = {"A001", "A004", "A007", "B001"};
inline constexpr int kFuturesSlotCount = 5;
// A day of minute rows is a few hundred; the cap guards the allocation.
inline constexpr int kFuturesMaxRows = 5000;
inline constexpr qsizetype kFuturesShortTextMaxBytes = 31;
inline constexpr qsizetype kFuturesCompositeTextMaxBytes = 47;
inline constexpr qsizetype kFuturesSignalTextMaxBytes = 127;

struct FuturesRow {
    qint32 time = 0;           // seconds since 1970 (UTC); -1 marks the forecast row
    qint32 weight1 = 0;
    qint32 weight2 = 0;
    qint32 composite = 0;
    qint32 overRiseFall = 0;
    QByteArray priceText1;     // at most 31 bytes
    QByteArray priceText2;     // at most 31 bytes
    double retailEnergy = 0;
    double solidEnergy = 0;
    double largeEnergy = 0;
    double mainEnergy = 0;
    QByteArray volumeText;     // at most 31 bytes
    QByteArray compositeText;  // at most 47 bytes
    QByteArray signalText;     // contract rows only, at most 127 bytes
};

struct FuturesTable {
    QByteArray contract;       // empty for the synthesis table
    QList<FuturesRow> rows;    // the rows actually read
};

// Rows are read until the declared count (capped at kFuturesMaxRows) is
// reached; a row with a missing field, an integer out of 32-bit range or a
// decimal that is not a finite number is dropped. Nothing when the count is
// not a non-negative integer, or, for a contract table, the contract is not
// a code of 1-15 bytes.
std::optional<FuturesTable> parseFuturesSynthesis(QByteArrayView payload);
std::optional<FuturesTable> parseFuturesContract(QByteArrayView payload);

// The slot of a contract code, compared without case: 1-4 for the four
// contracts, 0 for "0000", nothing otherwise.
std::optional<int> futuresSlotForContract(QByteArrayView contract);

} // namespace qdx
