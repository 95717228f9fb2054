/*
 * Maps instrument kinds to China prefix bytes and back, checks sub-markets and decimal counts, and
 * builds the short labels for kinds and prefix bytes. Each label is a Twin pair, chosen by the
 * text mode. MarketLabel finds the range that holds a prefix byte and labels it by that range's
 * base through PrefixLetter. It then appends a sub-market name, indexed by the byte's offset from
 * the base.
 */
#include "core/market/stock_kind.h"

#include <array>

namespace qdx {

namespace {

struct Twin {
    const char* big5;   // Traditional, shown in Big5 text mode
    const char* gb;     // Simplified, shown in GB text mode
};

QString twin(const Twin& text, TextMode mode)
{
    // Both spellings are UTF-8 literals; the mode only picks which one is shown.
    return QString::fromUtf8(mode == TextMode::Big5 ? text.big5 : text.gb);
}

const QString kTwoSpaces = QStringLiteral("  ");

// Sub-market names by range.
constexpr std::array<Twin, 8> kExchangeMarkets{{
    {"指數", "指数"}, {"A 股", "A 股"}, {"B 股", "B 股"}, {"基金", "基金"},
    {"債券", "债券"}, {"轉債", "转债"}, {"回購", "回购"}, {"其他", "其他"},
}};
constexpr std::array<Twin, 8> kDerivativeMarkets{{
    {"現貨", "现货"}, {"期貨", "期货"}, {"選擇權", "选择权"}, {"期貨", "期货"},
    {"期貨", "期货"}, {"期貨", "期货"}, {"期貨", "期货"}, {"期貨", "期货"},
}};
constexpr std::array<Twin, 3> kForeignMarkets{{
    {"指數", "指数"}, {"外匯", "外汇"}, {"現貨", "现货"},
}};
constexpr Twin kSpotMarket{"現貨", "现货"};

// A China prefix range: its base byte, its last byte and the sub-market names.
struct PrefixRange {
    uint8_t base;
    uint8_t last;
    const Twin* markets;   // indexed by byte - base; null: always kSpotMarket
};

// Each base is the prefix of market 0 for its kind, as chinaPrefixByte computes it. For example,
// 0x92 lies in the 0x90 range at offset 2, so it reads kDerivativeMarkets[2].
constexpr std::array<PrefixRange, 6> kPrefixRanges{{
    {'0', '7', kExchangeMarkets.data()},
    {'P', 'W', kExchangeMarkets.data()},
    {'p', 'w', kDerivativeMarkets.data()},
    {0x90, 0x93, kDerivativeMarkets.data()},
    // Spot contracts carry markets 0-3 today; older spot prefixes up to 0xA8
    // still name the spot market.
    {0x94, 0xA8, nullptr},
    {0xB0, 0xB2, kForeignMarkets.data()},
}};

} // namespace

bool isKnownKind(int kind)
{
    switch (kind) {
    case kKindShanghai: case kKindShenzhen: case kKindIndexProducts: case kKindFutures:
    case kKindSpot: case kKindListed: case kKindOverTheCounter: case kKindTaiwanIndex:
    case kKindIndexFuturesAbroad: case kKindForeign:
        return true;
    default:
        return false;
    }
}

bool kindHasPrefix(int kind)
{
    // Kinds 1-5 form a run, so one range test covers them; 176 is the only other kind with a
    // prefix.
    return (kind >= kKindShanghai && kind <= kKindSpot) || kind == kKindForeign;
}

bool marketFitsKind(int kind, int market)
{
    // Checked first, because each case below tests only the upper bound.
    if (market < 0)
        return false;
    switch (kind) {
    case kKindShanghai: case kKindShenzhen: case kKindIndexProducts: return market <= 7;
    case kKindFutures: case kKindSpot: return market <= 3;
    case kKindForeign: return market <= 2;
    case kKindListed: case kKindOverTheCounter: case kKindTaiwanIndex:
    case kKindIndexFuturesAbroad: return market <= 255;
    default: return false;
    }
}

std::optional<uint8_t> chinaPrefixByte(int kind, int market)
{
    if (!kindHasPrefix(kind) || !marketFitsKind(kind, market))
        return std::nullopt;
    uint8_t base = 0;
    switch (kind) {
    case kKindShanghai: base = '0'; break;
    case kKindShenzhen: base = 'P'; break;
    case kKindIndexProducts: base = 'p'; break;
    case kKindFutures: base = 0x90; break;
    case kKindSpot: base = 0x94; break;
    // Only kind 176 reaches here, since kindHasPrefix admits no other kind.
    default: base = 0xB0; break;   // foreign
    }
    // For example, kind 2 with market 3 gives 'P' + 3 = 'S'. marketFitsKind has already bounded
    // market, so the sum stays inside the kind's range.
    return static_cast<uint8_t>(base + market);
}

std::optional<uint32_t> priceScaleFor(int decimals)
{
    if (decimals < 0 || decimals > kMaxDecimals)
        return std::nullopt;
    uint32_t scale = 1;
    // For example, decimals 3 gives 1000, and 8 gives 100000000, which fits in 32 bits.
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return scale;
}

int KindOfCode(QByteArrayView code)
{
    if (code.isEmpty())
        return -1;
    // Read as unsigned, so bytes from 0x90 up are not negative chars.
    const auto b = static_cast<unsigned char>(code.front());
    if (b >= '0' && b <= '7')
        return kKindShanghai;
    if (b >= 'P' && b <= 'W')
        return kKindShenzhen;
    if (b >= 'p' && b <= 'w')
        return kKindIndexProducts;
    if (b >= 0x90 && b <= 0x93)
        return kKindFutures;
    if (b >= 0x94 && b <= 0x97)
        return kKindSpot;
    return -1;
}

QString KindLetter(int kind, TextMode mode)
{
    switch (kind) {
    case kKindShanghai: return twin({"滬", "沪"}, mode);
    case kKindShenzhen: return twin({"深", "深"}, mode);
    case kKindIndexProducts: return twin({"指", "指"}, mode);
    case kKindFutures: return twin({"期", "期"}, mode);
    case kKindSpot: return twin({"貨", "货"}, mode);
    case kKindForeign: return twin({"外", "外"}, mode);
    default: return kTwoSpaces;
    }
}

QString PrefixLetter(int value, TextMode mode)
{
    switch (value) {
    // The cases are the prefix bases of kPrefixRanges (48 '0', 80 'P', 112 'p', 144 0x90, 148
    // 0x94, 176 0xB0) and the Taiwan kind numbers 96, 128, 160 and 168.
    case 48: return twin({"滬", "沪"}, mode);
    case 80: return twin({"深", "深"}, mode);
    case 96: return twin({"市", "市"}, mode);
    case 112: return twin({"指", "指"}, mode);
    case 128: return twin({"櫃", "柜"}, mode);
    case 144: return twin({"期", "期"}, mode);
    case 148: return twin({"貨", "货"}, mode);
    case 160: return twin({"指", "指"}, mode);
    case 168: return twin({"摩", "摩"}, mode);
    case 176: return twin({"外", "外"}, mode);
    default: return kTwoSpaces;
    }
}

QString MarketLabel(uint8_t prefixByte, bool withSubMarket, TextMode mode)
{
    for (const PrefixRange& range : kPrefixRanges) {
        if (prefixByte < range.base || prefixByte > range.last)
            continue;
        // The letter comes from the range's base, not from the byte, so 'S' gets the same letter
        // as 'P'.
        QString label = PrefixLetter(range.base, mode);
        if (withSubMarket)
            label += twin(range.markets ? range.markets[prefixByte - range.base] : kSpotMarket, mode);
        return label;
    }
    return kTwoSpaces;
}

} // namespace qdx
