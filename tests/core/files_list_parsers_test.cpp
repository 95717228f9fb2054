// The server's ranking, state and pick-list payloads.
#include "core/config/app_config.h"
#include "core/files/buy_sell_states.h"
#include "core/files/class_stock_lists.h"
#include "core/files/condition_search_results.h"
#include "core/files/energy_ranking.h"
#include "core/files/gain_ranking.h"
#include "core/files/list_texts.h"
#include "core/files/pick_lists_from_bs.h"
#include "core/files/rolling_messages.h"
#include "core/files/selected_stocks.h"
#include "core/market/stock_state_list.h"
#include "core/files/user_pick_lists.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Sets the process-wide text mode for one scope and puts the previous mode back when the scope
// ends. Copying is disabled, so the mode is restored only once.
class TextModeGuard {
public:
    explicit TextModeGuard(TextMode mode) : saved_(currentTextMode()) { setCurrentTextMode(mode); }
    ~TextModeGuard() { setCurrentTextMode(saved_); }
    TextModeGuard(const TextModeGuard&) = delete;
    TextModeGuard& operator=(const TextModeGuard&) = delete;

private:
    TextMode saved_;
};

// Converts to std::string so checks compare directly against UTF-8 literals and print readably on
// failure.
std::string text(const QString& s) { return s.toStdString(); }

} // namespace

TEST(EnergyRanking, LeadingMinusInTheEnergyFieldPicksTheLowerGrid)
{
    // A record needs eight fields, so the three-field one is dropped; energy is the fourth field
    // and mainPlayer the eighth. lowerGrid is set only when the energy starts with '-', so "-12.5"
    // sets it and "12.5-" does not.
    const QList<EnergyRecord> records = parseEnergyRanking(
        "2330,TSMC,1,88.1,1,2,3,4;2317,HonHai,2,-12.5,1,2,3,4;1101,Cement,3,12.5-,1,2,3,4;"
        "short,1,2;");
    ASSERT_EQ(records.size(), 3);   // the 3-field record is skipped
    EXPECT_FALSE(records[0].lowerGrid);
    EXPECT_TRUE(records[1].lowerGrid);
    EXPECT_EQ(records[1].energy, "-12.5");
    EXPECT_EQ(records[1].mainPlayer, "4");
    EXPECT_FALSE(records[2].lowerGrid);   // only a leading '-' counts
}

TEST(EnergyRanking, FieldsAreCutToAListCell)
{
    // A 500-character code is cut to 99 characters, and a ninth field does not cause the record to
    // be dropped.
    const QList<EnergyRecord> records = parseEnergyRanking(QByteArray(500, 'x') + ",n,1,2,3,4,5,6,extra;");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].code.size(), 99);
}

TEST(BuySellStates, PricesInHundredthsOrChinaMarketTwoThousandths)
{
    struct Case {
        const char* name;
        Region region;
        QByteArray payload;
        bool buy;
        int decimals;
        std::array<double, 4> prices;
        std::array<const char*, 4> texts;
    };
    // A sign above 0 means buy, and 0 or below means sell. Prices are integers in hundredths, so
    // 10050 reads as 100.50 and prints right-aligned in eight characters as "  100.50". In China a
    // code starting with 2 switches to thousandths, so 1234 gives 1.234; a China code starting
    // with 1, or any Taiwan code, stays in hundredths.
    const Case cases[] = {
        {"buy", Region::Taiwan, "1,2330,N,10050,10100,9900,10000;", true, 2,
         {100.50, 101.00, 99.00, 100.00}, {"  100.50", "  101.00", "   99.00", "  100.00"}},
        {"sign 0 sells", Region::Taiwan, "0,2330,N,10050,10100,9900,10000;", false, 2,
         {100.50, 101.00, 99.00, 100.00}, {"  100.50", "  101.00", "   99.00", "  100.00"}},
        {"negative sign sells", Region::Taiwan, "-1,2330,N,1,2,3,4", false, 2,
         {0.01, 0.02, 0.03, 0.04}, {"    0.01", "    0.02", "    0.03", "    0.04"}},
        {"china market 2", Region::China, "1,2900901,B,1234,1250,1200,1240;", true, 3,
         {1.234, 1.250, 1.200, 1.240}, {"   1.234", "   1.250", "   1.200", "   1.240"}},
        {"china market 1", Region::China, "1,1600000,A,1234,1250,1200,1240;", true, 2,
         {12.34, 12.50, 12.00, 12.40}, {"   12.34", "   12.50", "   12.00", "   12.40"}},
        {"market 2 in taiwan", Region::Taiwan, "1,2330,N,1234,1250,1200,1240;", true, 2,
         {12.34, 12.50, 12.00, 12.40}, {"   12.34", "   12.50", "   12.00", "   12.40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<BuySellRecord> records = parseBuySellStates(c.payload, c.region);
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].buy, c.buy);
        EXPECT_EQ(records[0].decimals, c.decimals);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(records[0].prices[i], c.prices[i]);
            EXPECT_EQ(text(records[0].priceTexts[i]), c.texts[i]);
        }
    }
}

TEST(BuySellStates, MalformedRecordsAreSkippedAndTheRestKept)
{
    // Each bad record is skipped on its own, so the last one, with sign 0 and code 2317, is still
    // read as a sell. A code must be present, and 16 characters is too long.
    const QByteArray payload = "1,2330,N,10050,10100,9900;"          // a price missing
                               "x,2330,N,1,2,3,4;"                   // sign not a number
                               "1,2330,N,1,2,3.5,4;"                 // not an integer
                               "1,2330,N,1,2,3,99999999999;"         // out of range
                               "1,,N,1,2,3,4;"                       // no code
                               "1,1234567890123456,N,1,2,3,4;"       // code too long
                               "0,2317,H,500,600,400,550;";
    const QList<BuySellRecord> records = parseBuySellStates(payload, Region::Taiwan);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].code, "2317");
    EXPECT_FALSE(records[0].buy);
}

TEST(GainRanking, FourTextFields)
{
    // A gain record needs four fields, so "2317,H,900" with only three is dropped.
    const QList<GainRecord> records = parseGainRanking("2330,N,1200,5.5%;2317,H,900;1101,C,-3,-0.1;");
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].ratio, "5.5%");
    EXPECT_EQ(records[1].amount, "-3");
}

TEST(SelectedStocks, HeaderDecidesRealTimeAndTheFile)
{
    // The first ';' section is the header, and REAL in it sets realTime, which picks the
    // SelectStockReal file. Stock records are a code and a state, so "2317,x" without a numeric
    // state is dropped.
    const SelectedStocks real = parseSelectedStocks("SELECT REAL 0930;2330,4;2317,x;2454,1;");
    EXPECT_TRUE(real.realTime);
    EXPECT_EQ(selectedStocksFile(real.realTime), DataFile::SelectStockReal);
    ASSERT_EQ(real.stocks.size(), 2);
    EXPECT_EQ(real.stocks[1].code, "2454");
    EXPECT_EQ(real.stocks[1].state, 1);

    // "REAL" after the header does not count.
    const SelectedStocks end = parseSelectedStocks("SELECT END;REAL,3;");
    EXPECT_FALSE(end.realTime);
    EXPECT_EQ(selectedStocksFile(end.realTime), DataFile::SelectStockEnd);
    ASSERT_EQ(end.stocks.size(), 1);
    EXPECT_EQ(end.stocks[0].state, 3);

    // A lone header containing REAL is still real time but yields no stocks.
    EXPECT_TRUE(parseSelectedStocks("REAL").realTime);
    EXPECT_TRUE(parseSelectedStocks("REAL").stocks.isEmpty());
}

TEST(PickListsFromBs, SectionMarkersFollowTheirSection)
{
    const QByteArray payload = ":"                                             // leading ':' allowed
                               "A1,1.5,2;A2,1.5,0;A3,-1,2;A4,0,-2;A5,x,1;A6,1;"  // section 1
                               ":B2;"                                          // 2
                               ":B3;"                                          // 3
                               ":B4;"                                          // 4
                               ":B5;"                                          // 5
                               ":C6,-0.5,3;C6b,1;"                             // 6
                               ":"                                             // 7 empty
                               ":C8,1,2;"                                      // 8
                               ":C9,3,4;"                                      // 9
                               ":B10;"                                         // 10
                               ":B11,ignored;"                                 // 11
                               ":B12;";                                        // not read
    // Sections are split by ':'. In section 1 the marker comes from the signs of the two values:
    // (1.5, 2) gives 4, (1.5, 0) gives 3, (-1, 2) gives 1 and (0, -2) gives 2. A5 with a
    // non-number and A6 with a single value are dropped.
    const PickListsFromBs lists = parsePickListsFromBs(payload);
    const auto& s1 = lists.sections[0];
    ASSERT_EQ(s1.size(), 4);
    EXPECT_EQ(s1[0].marker, 4);
    EXPECT_EQ(s1[1].marker, 3);
    EXPECT_EQ(s1[2].marker, 1);
    EXPECT_EQ(s1[3].marker, 2);
    EXPECT_EQ(s1[0].first, "1.5");

    // Sections 2 to 5, 10 and 11 hold bare codes, and each section gives its codes a fixed marker.
    // Extra fields in section 11 are ignored, and text after section 11 is not read.
    const std::pair<int, int> codeSections[] = {{2, 1}, {3, 3}, {4, 2}, {5, 4}, {10, 5}, {11, 6}};
    for (const auto& [section, marker] : codeSections) {
        SCOPED_TRACE(section);
        const auto& records = lists.sections[static_cast<size_t>(section - 1)];
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].marker, marker);
    }
    ASSERT_EQ(lists.sections[5].size(), 1);   // C6b lacks its second value
    EXPECT_EQ(lists.sections[5][0].first, "-0.5");
    // Section 6 records carry two values, yet their marker stays 0.
    EXPECT_EQ(lists.sections[5][0].marker, 0);
    EXPECT_TRUE(lists.sections[6].isEmpty());
    EXPECT_EQ(lists.sections[8][0].second, "4");
}

TEST(PickListsFromBs, WithoutALeadingColonTheFirstSectionStartsAtOnce)
{
    // Without a leading ':' the text before the first ':' is section 1. Empty input and bare
    // colons give empty sections rather than a failure.
    const PickListsFromBs lists = parsePickListsFromBs("A1,1,1;:B2;");
    EXPECT_EQ(lists.sections[0].size(), 1);
    EXPECT_EQ(lists.sections[1].size(), 1);
    EXPECT_TRUE(parsePickListsFromBs("").sections[0].isEmpty());
    EXPECT_TRUE(parsePickListsFromBs("::::").sections[3].isEmpty());
}

TEST(UserPickList, HeaderNumberTitleAndOneValuePerColumn)
{
    // The header is the list number, the title and then the column titles. Each row is a code plus
    // one value per column; extra values are dropped.
    const auto list = parseUserPickList("7,My picks,Score,Note;2330,9,good;2317,8;2454,7,ok,extra;");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->number, 7);
    EXPECT_EQ(list->title, "My picks");
    EXPECT_EQ(list->columnTitles, (QList<QByteArray>{"Score", "Note"}));
    ASSERT_EQ(list->rows.size(), 2);   // 2317 lacks a value
    EXPECT_EQ(list->rows[1].values, (QList<QByteArray>{"7", "ok"}));
}

TEST(UserPickList, RefusesNumbersOutsideTheTwentyLists)
{
    // The list number must be 0 to 19. A header without a title, an empty payload or ";;" refuses
    // the whole list.
    for (const char* payload : {"20,T;2330;", "-1,T;", "x,T;", "3;2330;", "", ";;"}) {
        SCOPED_TRACE(payload);
        EXPECT_FALSE(parseUserPickList(QByteArrayView(payload)).has_value());
    }
    EXPECT_TRUE(parseUserPickList("19,T;").has_value());
    // With no column titles, a row is just a code.
    EXPECT_TRUE(parseUserPickList("0,T;2330;")->rows.size() == 1);   // no columns: bare codes
}

TEST(UserPickList, ColumnTitlesAreCapped)
{
    // The 100 titles are cut to kUserPickMaxColumnTitles.
    QByteArray header = "1,T";
    for (int i = 0; i < 100; ++i)
        header += ",c";
    const auto list = parseUserPickList(header + ";");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->columnTitles.size(), kUserPickMaxColumnTitles);
}

TEST(ConditionSearchResults, BareCodes)
{
    // Only the first field of each record is kept. The empty record and the 16-character code are
    // dropped, and the last code needs no trailing ';'.
    EXPECT_EQ(parseConditionSearchResults("2330;2317,extra;;" + QByteArray(16, '1') + ";2454"),
              (QList<QByteArray>{"2330", "2317", "2454"}));
}

TEST(StockStateList, StateIsTheCharacterCodeMinus48)
{
    // The state is the first character's code minus 48, so '3' gives 3, ':' gives 10, '<' gives
    // 12, '=' gives 13 and '0' gives 0. Records starting with '/', '>' or 'A', which would give
    // -1, 14 and 17, are dropped, as is "5" with no code.
    const QList<StockStateItem> items = parseStockStateList("32330;:2317;<2454;=1101;02002;/1216;>1301;A9999;5;");
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].state, 3);
    EXPECT_EQ(items[0].code, "2330");
    EXPECT_EQ(items[1].state, 10);
    EXPECT_EQ(items[2].state, 12);
    EXPECT_EQ(items[3].state, 13);
    EXPECT_EQ(items[4].state, 0);
}

TEST(StockStateList, StateColonReadsAsTenInTheSearchList)
{
    // conditionStateText returns the same text for state 10 in both scripts.
    const QList<StockStateItem> items = parseStockStateList(":2330;");
    ASSERT_EQ(items.size(), 1);
    for (TextMode mode : {TextMode::Big5, TextMode::Gb}) {
        TextModeGuard guard(mode);
        EXPECT_EQ(text(conditionStateText(items[0].state)), "可能(中多)短空");
    }
}

TEST(StockStateList, OnlyPayloadsLongerThan1000BytesAreSaved)
{
    // A 900-byte payload is still parsed and applied. Saving needs more than 1000 bytes, so 1000
    // is refused and 1001 accepted.
    QByteArray payload;
    while (payload.size() < 900)
        payload += "12330;";
    payload.truncate(900);
    EXPECT_FALSE(parseStockStateList(payload).isEmpty());   // applied
    EXPECT_FALSE(shouldSaveStockStates(payload.size()));    // not saved
    EXPECT_FALSE(shouldSaveStockStates(1000));
    EXPECT_TRUE(shouldSaveStockStates(1001));
}

TEST(RollingMessages, OnlyZeroAndOneAreKept)
{
    // Everything after the first ';' is the text, kept whole with any later ';' and markup. The
    // slot must be exactly 0 (Weight) or 1 (Other). Any other number, a non-number, a missing ';'
    // or an empty slot refuses the message.
    const auto weight = parseRollingMessage("0;</C0000FF/>hello;world");
    ASSERT_TRUE(weight.has_value());
    EXPECT_EQ(weight->slot, RollingSlot::Weight);
    EXPECT_EQ(weight->text, "</C0000FF/>hello;world");
    const auto other = parseRollingMessage("1;");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->slot, RollingSlot::Other);
    EXPECT_TRUE(other->text.isEmpty());
    for (const char* payload : {"2;text", "-1;text", "x;text", "0text", "", ";text"}) {
        SCOPED_TRACE(payload);
        EXPECT_FALSE(parseRollingMessage(QByteArrayView(payload)).has_value());
    }
}

TEST(ClassStockLists, KindMarkerAndSignSelectOneOfTwentyLists)
{
    struct Case {
        int kind;
        const char* marker;
        bool plus;
        std::optional<int> index;
    };
    // Kinds 1 to 4 each own five lists, and the index is (kind - 1) * 5 plus an offset. The offset
    // is 0 for "'" with plus, 1 for "'" with minus, 2 and 3 for "&", and 4 for "g" with either
    // sign, so kind 4 with g gives 19. Kinds 0 and 5, or an unknown, doubled or empty marker, give
    // none.
    const Case cases[] = {
        {1, "'", true, 0}, {1, "'", false, 1}, {1, "&", true, 2}, {1, "&", false, 3}, {1, "g", true, 4},
        {1, "g", false, 4}, {4, "g", false, 19}, {2, "'", true, 5},
        {0, "'", true, std::nullopt}, {5, "'", true, std::nullopt}, {1, "x", true, std::nullopt},
        {1, "''", true, std::nullopt}, {1, "", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + c.marker);
        EXPECT_EQ(classStockListIndex(c.kind, QByteArrayView(c.marker), c.plus), c.index);
    }
}

TEST(ClassStockLists, RecordsAreBoundedAndInvalidOnesSkipped)
{
    // Records are kind, marker, sign, then codes. "2,&,+" lands at index 7 and skips its empty
    // code, while kind 9, marker q and "3,g", which stops after the marker, are dropped. The last
    // record, kind 4 with "'" and minus, is index 16 and keeps only the first
    // kClassStockListMaxCodes of its 150 codes, ending at 1099.
    QByteArray payload = "2,&,+,2330,,2317;9,g,+,2330;1,q,+,1;3,g;";
    payload += "4,',-";
    for (int i = 0; i < 150; ++i)
        payload += "," + QByteArray::number(1000 + i);
    const QList<ClassStockList> lists = parseClassStockLists(payload);
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].index, 7);
    EXPECT_EQ(lists[0].codes, (QList<QByteArray>{"2330", "2317"}));
    EXPECT_EQ(lists[1].index, 16);
    EXPECT_EQ(lists[1].codes.size(), kClassStockListMaxCodes);
    EXPECT_EQ(lists[1].codes.last(), "1099");
}

TEST(ListTexts, TitlesAndStateTextsInBothScripts)
{
    struct Case {
        // Captureless lambdas convert to plain function pointers, so each case holds one text
        // getter that can be called under both modes.
        QString (*get)();
        const char* big5;
        const char* gb;
    };
    const Case cases[] = {
        {[] { return energyRankingTitle(false); }, "近日-力道能量前(後)30名排行", "近日-力道能量前(后)30名排行"},
        {[] { return energyRankingTitle(true); }, "即時-力道能量前(後)30名排行", "即时-力道能量前(后)30名排行"},
        {[] { return energyColumnTitle(4); }, "散戶", "散户"},
        {[] { return buyListTitle(); }, "參考買進各股", "参考买进各股"},
        {[] { return sellListTitle(); }, "參考賣出各股", "参考卖出各股"},
        {[] { return gainRankingTitle(true); }, "獲利(比率)排名列表(100名)", "获利(比率)排名列表(100名)"},
        {[] { return strengthStateText(4); }, "    強勢", "    强势"},
        {[] { return pickStateText(5); }, "持續多方", "继续持仓"},
        {[] { return pickStateText(6); }, "持續空方", "继续空仓"},
        {[] { return conditionStateText(1); }, "參考買進", "参考买进"},
        {[] { return conditionStateText(13); }, "可能(中空)短空", "可能(中空)短空"},
        {[] { return conditionSearchTitle(); }, "智能選股", "智能选股"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.big5);
        {
            // The inner scope ends the Big5 guard before the Gb guard starts, so each guard
            // restores the mode it found.
            TextModeGuard guard(TextMode::Big5);
            EXPECT_EQ(text(c.get()), c.big5);
        }
        TextModeGuard guard(TextMode::Gb);
        EXPECT_EQ(text(c.get()), c.gb);
    }
    // Numbers without a text give an empty one.
    for (int n : {0, 11, 14, -1}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(conditionStateText(n).isEmpty());
    }
    // Just past the numbers used above, strength 5, pick 7 and energy column 8 also give empty
    // text.
    EXPECT_TRUE(strengthStateText(5).isEmpty());
    EXPECT_TRUE(pickStateText(7).isEmpty());
    EXPECT_TRUE(energyColumnTitle(8).isEmpty());
}
