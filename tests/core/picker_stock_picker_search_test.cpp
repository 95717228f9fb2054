// The picker's type-ahead over prepared candidates, in both regions.
#include "core/market/stock_kind.h"
#include "core/picker/picker_shortcuts.h"
#include "core/picker/stock_picker_search.h"
#include "core/text/reading_initials.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::market_test;

namespace {

STOCK_NAME china(int kind, int market, const char* raw, const char* name)
{
    STOCK_NAME r;
    r.setCode(QByteArray(1, char(*chinaPrefixByte(kind, market))) + raw);
    r.setRawCode(raw);
    r.setName(gb(name));
    r.kind = uint16_t(kind);
    r.market = uint8_t(market);
    return r;
}

STOCK_NAME taiwan(const char* code, const char* name, int kind = kKindListed)
{
    STOCK_NAME r;
    r.setCode(code);
    r.setRawCode(code);
    r.setName(big5(name));
    r.kind = uint16_t(kind);
    return r;
}

// Raw codes: the code without the China prefix byte, a shortcut's number.
std::vector<std::string> shown(const std::vector<STOCK_NAME>& records)
{
    std::vector<std::string> codes;
    for (const STOCK_NAME& r : records)
        codes.emplace_back(r.rawCodeBytes().data(), std::size_t(r.rawCodeBytes().size()));
    return codes;
}

std::vector<std::string> run(const StockPickerSearch& search, const char* typed)
{
    const auto results = search.run(QString::fromUtf8(typed));
    return results ? shown(*results) : std::vector<std::string>{"<ignored>"};
}

} // namespace

TEST(ReadingInitials, EveryReadingOfACharacterCounts)
{
    // 行 reads xing and hang, 重 zhong and chong, 銀/银 yin: both scripts.
    const uint32_t X = typedLetterBit(u'X'), H = typedLetterBit(u'H'), Z = typedLetterBit(u'Z'),
                   C = typedLetterBit(u'C'), Y = typedLetterBit(u'Y');
    EXPECT_EQ(readingInitials(u'行') & (X | H), X | H);
    EXPECT_EQ(readingInitials(u'重') & (Z | C), Z | C);
    EXPECT_TRUE(readingInitials(u'銀') & Y);
    EXPECT_TRUE(readingInitials(u'银') & Y);
    EXPECT_TRUE(readingInitials(u'積') & typedLetterBit(u'J'));
    // Vowel-initial readings with tone marks: 安 an, 鄂 e, 歐 ou; 魚 yu.
    EXPECT_TRUE(readingInitials(u'安') & typedLetterBit(u'A'));
    EXPECT_TRUE(readingInitials(u'鄂') & typedLetterBit(u'E'));
    EXPECT_TRUE(readingInitials(u'歐') & typedLetterBit(u'O'));
    EXPECT_TRUE(readingInitials(u'魚') & Y);
    EXPECT_EQ(readingInitials(u'A'), 0u);
    EXPECT_EQ(readingInitials(u'、'), 0u);
    // I, U and V type as Y and are never stored.
    EXPECT_EQ(typedLetterBit(u'i'), Y);
    EXPECT_EQ(typedLetterBit(u'V'), Y);
    EXPECT_EQ(typedLetterBit(u'3'), 0u);
    EXPECT_EQ(zhuyinInitials(u'z'), QStringLiteral("ㄓㄗ"));
    EXPECT_EQ(zhuyinInitials(u'U'), QStringLiteral("ㄧㄩ"));
    EXPECT_TRUE(zhuyinInitials(u'5').isEmpty());
}

TEST(StockPickerSearch, ChinaGroupsComeInTheirOrder)
{
    StockPickerSearch search(Region::China);
    const std::vector<STOCK_NAME> table = {
        china(kKindShenzhen, 1, "000001", "平安银行"),
        china(kKindShanghai, 0, "000001", "上证指数"),
        china(kKindShanghai, 1, "600001", "邯郸钢铁"),
        china(kKindShanghai, 1, "000100", "TCL集团"),
        china(kKindShanghai, 6, "110001", "债券甲"),   // market 6: never by code ending
        china(kKindShanghai, 1, "600036", "招商银行"),
        china(kKindShanghai, 1, "601398", "工商银行"),
    };
    search.setCandidates(table);

    struct Case { const char* typed; std::vector<std::string> codes; };
    const Case cases[] = {
        // Endings before starts; endings sorted by full code, Shanghai first.
        {"0001", {"000001", "600001", "000001", "000100"}},
        {"6000", {"600001", "600036"}},
        // Initials of every reading: 行 as hang; a prefix of the initials.
        {"PAYH", {"000001"}},
        {"payh", {"000001"}},
        {"ZS", {"600036"}},
        {"ZSYHX", {}},   // one letter more than the name has characters
        {"YH", {}},      // initials start at the first character
        // A Latin start of the name is taken as typed, then the initials.
        {"TCLJT", {"000100"}},
        {"TCL", {"000100"}},
        // Name substring, upper-cased in China mode.
        {"银行", {"000001", "600036", "601398"}},
        {"tcl集", {"000100"}},
        // Spaces, full-width too, are removed before searching.
        {"P A\u3000YH", {"000001"}},
        {"", {}},
        {"1234567890123456", {"<ignored>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(run(search, c.typed), c.codes);
    }
    EXPECT_EQ(search.run(QStringLiteral("123456789012345"))->size(), 0u);   // 15 is searched
}

TEST(StockPickerSearch, ChinaShortcutsLeadForDigitsTwoToEight)
{
    StockPickerSearch search(Region::China);
    const std::vector<STOCK_NAME> table = {china(kKindShanghai, 1, "600070", "浙江富润"),
                                           china(kKindShanghai, 1, "700001", "测试")};
    search.setCandidates(table);
    EXPECT_EQ(run(search, "7"), (std::vector<std::string>{"70", "71", "72", "73", "74", "75", "76", "77",
                                                          "78", "700001"}));
    EXPECT_EQ(run(search, "70"), (std::vector<std::string>{"70", "600070", "700001"}));
    EXPECT_EQ(run(search, "9"), std::vector<std::string>{});
    EXPECT_EQ(run(search, "1"), std::vector<std::string>{});
    EXPECT_EQ(run(search, "42"), std::vector<std::string>{});   // between the ranges

    std::vector<std::string> all;
    for (const STOCK_NAME& r : pickerShortcuts())
        all.emplace_back(r.rawCodeBytes().data(), std::size_t(r.rawCodeBytes().size()));
    EXPECT_EQ(all.size(), 22u + 10u + 3u + 9u + 10u);
    EXPECT_EQ(all.front(), "20");
    EXPECT_EQ(all.back(), "89");
    for (const STOCK_NAME& r : pickerShortcuts()) {
        EXPECT_TRUE(isPickerShortcut(r));
        EXPECT_TRUE(r.codeBytes().isEmpty());   // never taken for a stock
        EXPECT_FALSE(r.displayName(Region::China).contains(QLatin1Char('?')));
    }
    EXPECT_EQ(pickerRowText(shortcutsFor(u"82").at(0), Region::China), QStringLiteral("   82 沪A股涨幅排名"));
}

TEST(StockPickerSearch, TaiwanSearchesTraditionalNamesAndCodes)
{
    StockPickerSearch search(Region::Taiwan);
    const std::vector<STOCK_NAME> table = {
        taiwan("2330", "台積電"),
        taiwan("2317", "鴻海"),
        taiwan("2884", "玉山金"),
        taiwan("1101", "台泥"),
        taiwan("5880", "合庫金", kKindOverTheCounter),
        taiwan("9999", "★特選"),   // a full-width symbol first
    };
    search.setCandidates(table);
    struct Case { const char* typed; std::vector<std::string> codes; };
    const Case cases[] = {
        {"2330", {"2330"}},
        {"0001", {}},            // no code ending in the Taiwan region
        {"TJD", {"2330"}},
        {"T", {"2330", "1101"}},
        {"HH", {"2317"}},
        {"YSJ", {"2884"}},       // 玉 yu: ㄩ is typed Y
        {"USJ", {"2884"}},       // and so is U
        {"HKJ", {"5880"}},
        {"*T", {"9999"}},
        {"金", {"2884", "5880"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(run(search, c.typed), c.codes);
    }
    EXPECT_EQ(pickerRowText(table[0], Region::Taiwan), PrefixLetter(kKindListed) + QStringLiteral(" 2330 台積電"));
}

TEST(StockPickerSearch, NamesWithBrokenBytesNeverReadPastTheirEnd)
{
    StockPickerSearch search(Region::China);
    STOCK_NAME odd = china(kKindShanghai, 1, "600100", "x");
    odd.setName(QByteArray("\xC6\xBD\xB0", 3));   // 平 and a lone lead byte
    STOCK_NAME blank = china(kKindShanghai, 1, "600101", "x");
    blank.setName("");
    search.setCandidates(std::vector<STOCK_NAME>{odd, blank});
    EXPECT_EQ(run(search, "P"), std::vector<std::string>{"600100"});
    EXPECT_EQ(run(search, "PA"), std::vector<std::string>{});
    EXPECT_EQ(run(search, "PAY"), std::vector<std::string>{});
    EXPECT_TRUE(pickerRowText(odd, Region::China)
                    .startsWith(MarketLabel(uint8_t(odd.code[0]), false) + QStringLiteral(" 600100 ")));
}
