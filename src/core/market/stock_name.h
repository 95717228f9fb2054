#pragma once
// STOCK_NAME, the 76-byte record that names an instrument everywhere: quote
// rows, chart headers, watch lists, pick and ranking lists all carry a copy.
// The same bytes are the records of the stock table file, so the serialised
// layout is a file format: little-endian integers, no padding, written and
// read field by field (never by casting the struct).
#include "core/config/app_config.h"
#include "core/text/code_page.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qdx {

struct STOCK_NAME {
    // Serialised layout.
    static constexpr std::size_t kCodeOffset = 0;
    static constexpr std::size_t kCodeSize = 16;
    static constexpr std::size_t kRawCodeOffset = 16;
    static constexpr std::size_t kRawCodeSize = 16;
    static constexpr std::size_t kNameOffset = 32;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kPriceScaleOffset = 64;   // uint32 LE
    static constexpr std::size_t kKindOffset = 68;         // uint16 LE
    static constexpr std::size_t kDecimalsOffset = 70;
    static constexpr std::size_t kSignalStateOffset = 71;
    static constexpr std::size_t kMarketOffset = 72;
    static constexpr std::size_t kClassNoOffset = 73;
    static constexpr std::size_t kClassGroupNoOffset = 74;
    static constexpr std::size_t kSpareOffset = 75;
    static constexpr std::size_t kSize = 76;

    // Longest texts that still leave room for the terminating NUL.
    static constexpr std::size_t kMaxCodeBytes = kCodeSize - 1;       // 15
    static constexpr std::size_t kMaxRawCodeBytes = kRawCodeSize - 1; // 15
    static constexpr std::size_t kMaxNameBytes = kNameSize - 1;       // 31

    // Text fields are raw bytes, NUL-terminated and zero after the NUL. Codes
    // are never decoded (China prefix bytes 0x90-0xB2 are not text); the
    // name is in the region's code page (GB2312 in China, Big5 in Taiwan).
    std::array<char, kCodeSize> code{};
    std::array<char, kRawCodeSize> rawCode{};
    std::array<char, kNameSize> name{};
    uint32_t priceScale = 0;    // 10 ^ decimals
    uint16_t kind = 0;          // instrument kind (stock_kind.h)
    uint8_t decimals = 0;
    uint8_t signalState = 0;    // 0 none, 1-13 a decision state
    uint8_t market = 0;         // sub-market within the kind
    uint8_t classNo = 0;        // 1-based industry class, 0 none
    uint8_t classGroupNo = 0;   // 1-based industry group, 0 none
    uint8_t spare = 0;          // always 0 when serialised

    // Reads a record. The last byte of each text field is forced to NUL and
    // everything after the first NUL is zeroed, so a record from a file can
    // never run a text past its field.
    static STOCK_NAME fromBytes(std::span<const std::byte, kSize> bytes);
    std::array<std::byte, kSize> toBytes() const;

    QByteArrayView codeBytes() const;      // up to the NUL
    QByteArrayView rawCodeBytes() const;
    QByteArrayView nameBytes() const;

    // Store a text; false (and the field left empty) when it does not fit.
    bool setCode(QByteArrayView bytes);
    bool setRawCode(QByteArrayView bytes);
    // Names longer than 31 bytes are cut on a character boundary.
    void setName(QByteArrayView bytes);

    // The name decoded from the code page of the region.
    QString displayName(Region region) const;

    // A watch-list slot with no stock: code and name "------".
    static STOCK_NAME emptySlot();
    // Empty code, or a code beginning with '-'.
    bool isEmptySlot() const;

    friend bool operator==(const STOCK_NAME&, const STOCK_NAME&) = default;
};

static_assert(STOCK_NAME::kRawCodeOffset == STOCK_NAME::kCodeOffset + STOCK_NAME::kCodeSize);
static_assert(STOCK_NAME::kNameOffset == STOCK_NAME::kRawCodeOffset + STOCK_NAME::kRawCodeSize);
static_assert(STOCK_NAME::kPriceScaleOffset == STOCK_NAME::kNameOffset + STOCK_NAME::kNameSize);
static_assert(STOCK_NAME::kKindOffset == STOCK_NAME::kPriceScaleOffset + sizeof(uint32_t));
static_assert(STOCK_NAME::kDecimalsOffset == STOCK_NAME::kKindOffset + sizeof(uint16_t));
static_assert(STOCK_NAME::kSignalStateOffset == STOCK_NAME::kDecimalsOffset + 1);
static_assert(STOCK_NAME::kMarketOffset == STOCK_NAME::kSignalStateOffset + 1);
static_assert(STOCK_NAME::kClassNoOffset == STOCK_NAME::kMarketOffset + 1);
static_assert(STOCK_NAME::kClassGroupNoOffset == STOCK_NAME::kClassNoOffset + 1);
static_assert(STOCK_NAME::kSpareOffset == STOCK_NAME::kClassGroupNoOffset + 1);
static_assert(STOCK_NAME::kSize == STOCK_NAME::kSpareOffset + 1 && STOCK_NAME::kSize == 76);

} // namespace qdx
