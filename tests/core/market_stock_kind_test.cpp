// Instrument kinds: China prefix bytes, classification of a code and the
// kind and market labels.
#include "core/market/stock_kind.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(StockKind, KindOfCodeReadsTheFirstByteUnsigned)
{
    struct Case { unsigned char first; int kind; };
    // Kind ranges by first byte: '0' to '7' is kind 1, 'P' to 'W' kind 2, 'p' to 'w' kind 3, 0x90
    // to 0x93 kind 4 and 0x94 to 0x97 kind 5. Any other byte, 0xB0 and 0xB2 included, gives -1.
    const Case cases[] = {
        {'0', 1}, {'7', 1}, {'8', -1}, {'P', 2}, {'W', 2}, {'X', -1}, {'p', 3}, {'w', 3},
        {0x8F, -1}, {0x90, 4}, {0x93, 4}, {0x94, 5}, {0x97, 5}, {0x98, -1}, {0xB0, -1}, {0xB2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.first));
        const char code[] = {static_cast<char>(c.first), '1', '2', '3'};
        EXPECT_EQ(KindOfCode(QByteArrayView(code, 4)), c.kind);
    }
    // An empty code has no first byte and gives -1.
    EXPECT_EQ(KindOfCode({}), -1);
}

TEST(StockKind, PrefixByteIsBasePlusMarketWithinTheKindsRange)
{
    struct Case { int kind; int market; int prefix; };   // -1: none
    // The prefix is a base plus the market: '0' for kind 1, 'P' for 2, 'p' for 3, 0x90 for 4, 0x94
    // for 5 and 0xB0 for 176. A market past the kind's range gives none; for kind 1, market 32
    // would give 48+32 = 80, which is 'P'.
    const Case cases[] = {
        {1, 0, '0'}, {1, 7, '7'}, {1, 8, -1}, {1, 32, -1},   // 32 would alias Shenzhen's 'P'
        {2, 1, 'Q'}, {2, 7, 'W'}, {3, 0, 'p'}, {3, 7, 'w'},
        {4, 0, 0x90}, {4, 3, 0x93}, {4, 4, -1}, {5, 0, 0x94}, {5, 3, 0x97}, {5, 4, -1},
        {176, 2, 0xB2}, {176, 3, -1}, {96, 0, -1}, {128, 5, -1}, {7, 0, -1}, {1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.market);
        const auto prefix = chinaPrefixByte(c.kind, c.market);
        EXPECT_EQ(prefix ? int(*prefix) : -1, c.prefix);
    }
    // For kind 96 the market has to fit in one byte: 255 passes, 256 does not.
    EXPECT_TRUE(marketFitsKind(96, 255));
    EXPECT_FALSE(marketFitsKind(96, 256));
}

TEST(StockKind, PriceScaleIsTenToTheDecimalsUpToEight)
{
    // The scale is 10 to the power of the decimals for 0 through 8, so 2 gives 100.
    EXPECT_EQ(priceScaleFor(0), 1u);
    EXPECT_EQ(priceScaleFor(2), 100u);
    EXPECT_EQ(priceScaleFor(8), 100'000'000u);
    EXPECT_FALSE(priceScaleFor(9));   // would reach 0 by overflow further on
    EXPECT_FALSE(priceScaleFor(-1));
}

TEST(StockKind, LettersFollowTheTextMode)
{
    struct Case { int value; const char* big5; const char* gb; };
    // Kind letters differ by script only where the characters differ, as in 滬/沪 and 貨/货. An
    // unknown kind gives two spaces.
    const Case kindCases[] = {
        {1, "滬", "沪"}, {2, "深", "深"}, {3, "指", "指"}, {4, "期", "期"}, {5, "貨", "货"},
        {176, "外", "外"}, {96, "  ", "  "}, {0, "  ", "  "},
    };
    for (const Case& c : kindCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(KindLetter(c.value, TextMode::Big5), QString::fromUtf8(c.big5));
        EXPECT_EQ(KindLetter(c.value, TextMode::Gb), QString::fromUtf8(c.gb));
    }
    // Prefix values are base bytes read as numbers: 48 is '0', 80 'P', 112 'p', 144 0x90, 148 0x94
    // and 176 0xB0. A value that is not a listed base, such as 49, gives two spaces.
    const Case prefixCases[] = {
        {48, "滬", "沪"}, {80, "深", "深"}, {96, "市", "市"}, {112, "指", "指"}, {128, "櫃", "柜"},
        {144, "期", "期"}, {148, "貨", "货"}, {160, "指", "指"}, {168, "摩", "摩"}, {176, "外", "外"},
        {49, "  ", "  "}, {1, "  ", "  "},
    };
    for (const Case& c : prefixCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PrefixLetter(c.value, TextMode::Big5), QString::fromUtf8(c.big5));
        EXPECT_EQ(PrefixLetter(c.value, TextMode::Gb), QString::fromUtf8(c.gb));
    }
}

TEST(StockKind, MarketLabelNamesTheSubMarket)
{
    struct Case { unsigned char prefix; const char* gb; };
    // With detail, the label is the kind letter followed by the sub-market name for that prefix
    // byte. A byte with no label, such as 0xB3 just past the last foreign one, gives two spaces.
    const Case cases[] = {
        {'0', "沪指数"}, {'1', "沪A 股"}, {'7', "沪其他"}, {'Q', "深A 股"}, {'U', "深转债"},
        {'p', "指现货"}, {'q', "指期货"}, {'r', "指选择权"}, {0x92, "期选择权"}, {0x93, "期期货"},
        {0x94, "货现货"}, {0xA8, "货现货"}, {0xB0, "外指数"}, {0xB1, "外外汇"}, {0xB2, "外现货"},
        {'8', "  "}, {0xA9, "  "}, {0xB3, "  "}, {0x00, "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.prefix));
        EXPECT_EQ(MarketLabel(c.prefix, true, TextMode::Gb), QString::fromUtf8(c.gb));
    }
    // Without detail only the kind letter is returned. Big5 mode gives the traditional forms.
    EXPECT_EQ(MarketLabel('Q', false, TextMode::Gb), QString::fromUtf8("深"));
    EXPECT_EQ(MarketLabel('4', true, TextMode::Big5), QString::fromUtf8("滬債券"));
}
