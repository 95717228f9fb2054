// The quote board model: column map, cell texts and colours, the two reply
// parsers, visible rows and their requests, flash fading and the cache file.
#include "core/config/clock.h"
#include "core/quotes/quote_board_model.h"
#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"
#include "core/quotes/quote_board_list.h"
#include "core/quotes/quote_cache.h"
#include "core/quotes/quote_column_setting.h"
#include "core/quotes/quote_update.h"
#include "core/text/text_mode.h"
#include "settings_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qdx {
namespace {

namespace F = quote_field;

// Builds a STOCK_NAME whose name is its code and whose raw code is the code unless raw is given.
// The defaults are kind 1, market 0 and two decimals. The tests vary kind and market because they
// choose which updates apply to a row and how the traded amount is scaled.
STOCK_NAME stock(const char* code, int kind = 1, int market = 0, const char* raw = nullptr, int decimals = 2)
{
    STOCK_NAME s;
    s.setCode(QByteArray(code));
    s.setRawCode(QByteArray(raw ? raw : code));
    s.setName(QByteArray(code));
    s.kind = uint16_t(kind);
    s.market = uint8_t(market);
    s.decimals = uint8_t(decimals);
    return s;
}

// A board of the given stocks with every row visible.
struct Board {
    // Declared before quote on purpose: members are built in declaration order, and quote is built
    // with this clock, so the clock must exist first. Tests move time only through advanceMs.
    ManualClock clock;
    C_QUOTE quote{clock};
    // Each visible row is 10 pixels high, so the viewport height is visible × 10. The default of
    // 31 shows every row of the small boards used here, because updates reach only the visible
    // rows.
    explicit Board(std::vector<STOCK_NAME> stocks, int visible = 31)
    {
        quote.SetRows(stocks);
        quote.setViewport(visible * 10, 10);
        // SetRows and setViewport raise the rows-grew flag, so it is cleared here and each test
        // starts with it clear.
        quote.clearRowsGrew();
    }
};

// Rows 0 and 1 are kind 1 on market 0. Row 2 is kind 2 on market 1, which lets the tests show
// records of another kind and the market-1 amount scale.
Board threeShares()
{
    return Board({stock("600000"), stock("600001"), stock("000001", 2, 1)});
}

// Each "id," entry in the item maps to the next column, starting at column 1. Column 0 keeps field
// 0. Ids from 0 to 36 are taken. "37", "-1" and "x" each leave their column on its own field, and
// an entry still counts a column when it is skipped: in "37,-1,x,5," the 5 lands on column 4.
TEST(QuoteColumnMap, IdentityUntilQuoteItemNamesOtherFields)
{
    struct Case {
        const char* item;
        std::vector<std::pair<int, int>> columnField;   // expected (column, field)
    };
    const Case cases[] = {
        {"", {{0, 0}, {1, 1}, {35, 35}}},
        {"36,2,", {{0, 0}, {1, 36}, {2, 2}, {3, 3}}},
        // Out of range, negative or no number: that column keeps its field.
        {"37,-1,x,5,", {{1, 1}, {2, 2}, {3, 3}, {4, 5}}},
        // An id without its comma is no entry.
        {"7,8", {{1, 7}, {2, 2}}},
        {"0,", {{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QuoteColumnMap map;
        map.applyQuoteItem(QByteArray(c.item));
        for (const auto& [column, field] : c.columnField)
            EXPECT_EQ(map.field(column), field) << "column " << column;
    }
    // Forty entries overfill the map. Columns 1 to 35 take 9, and column 0 stays 0. Column 36 lies
    // outside the map, so field() answers -1 for it.
    QuoteColumnMap map;
    map.applyQuoteItem(QByteArray("9,").repeated(40));
    EXPECT_EQ(map.field(35), 9);
    EXPECT_EQ(map.field(0), 0);
    EXPECT_EQ(map.field(36), -1);
}

class QuoteColumnSettingTest : public test::SettingsStoreTest {};

// loadQuoteColumnMap reads the QuoteItem value under the setup key, and with nothing stored it
// gives the identity map. In "36,4,99," the entry 99 is out of range, so column 3 keeps field 3.
TEST_F(QuoteColumnSettingTest, QuoteItemUnderSetupChoosesTheColumns)
{
    const QString setup = QStringLiteral("Software\\QDX\\Setup");
    EXPECT_EQ(loadQuoteColumnMap(setup).field(1), 1);   // nothing stored: identity
    {
        C_REGISTER key(setup, false);
        ASSERT_TRUE(key.writeText(kQuoteItemValueName, QStringLiteral("36,4,99,")));
    }
    const QuoteColumnMap map = loadQuoteColumnMap(setup);
    EXPECT_EQ(map.field(1), 36);
    EXPECT_EQ(map.field(2), 4);
    EXPECT_EQ(map.field(3), 3);
    EXPECT_EQ(map.field(4), 4);
}

// A caption's width counts each wide character as two. For example, "   現價  " is 3 + 2×2 + 2 = 9,
// and "買一量" is 3×2 = 6. A field with no caption, such as 40, gives four spaces. The text mode
// chooses between the Big5 and Gb spellings of a caption.
TEST(QuoteFields, CaptionWidthsCountWideCharactersTwice)
{
    EXPECT_EQ(quoteFieldWidth(F::Last), 9);          // "   現價  "
    EXPECT_EQ(quoteFieldWidth(F::Change), 8);
    EXPECT_EQ(quoteFieldWidth(F::BidVolume1), 6);    // "買一量"
    EXPECT_EQ(quoteFieldWidth(F::Code), 6);          // "代  號"
    EXPECT_EQ(quoteCaption(40), QStringLiteral("    "));
    setCurrentTextMode(TextMode::Big5);
    EXPECT_EQ(quoteCaption(F::Last), QStringLiteral("   現價  "));
    setCurrentTextMode(TextMode::Gb);
    EXPECT_EQ(quoteCaption(F::Last), QStringLiteral("   现价  "));
}

// One field of a row with given values, as the board shows it.
TEST(QuoteCell, TextAndColoursFollowCloseLimitsAndKind)
{
    // The expected texts, such as the "万" suffix, are the Gb mode ones. The text mode is global,
    // so each test sets it.
    setCurrentTextMode(TextMode::Gb);
    const Bgr up = quote_colour::up;
    const Bgr row1 = quote_colour::oddRow;
    struct Case {
        const char* name;
        int field;
        double value;
        double prevClose, limitUp, limitDown;
        bool percent;
        int decimals;
        const char* text;
        Bgr background, foreground;
    };
    // Price fields are coloured against the previous close. A price at or above the limit up is
    // drawn yellow on maroon, and one at or below the limit down lime on teal. A limit of 0 counts
    // as unknown. A price that is zero, or rounds to zero (0.001 at two decimals), is blank.
    // Volumes are yellow and a zero volume is still written. With the percent option, 12345678
    // becomes 1234.5678 ten-thousands, shown as "1234.6万".
    const Case cases[] = {
        {"price above close", F::Last, 12.34, 12.0, 13.2, 10.8, false, 2, "    12.34", row1, up},
        {"price below close", F::Bid1, 11.5, 12.0, 13.2, 10.8, false, 2, "   11.50", row1, bgr::lime},
        {"price at close", F::High, 12.0, 12.0, 13.2, 10.8, false, 2, "    12.00", row1, bgr::white},
        {"price at limit up", F::Last, 13.2, 12.0, 13.2, 10.8, false, 2, "    13.20", bgr::maroon, bgr::yellow},
        {"price below limit down", F::Ask1, 10.0, 12.0, 13.2, 10.8, false, 2, "   10.00", bgr::teal, bgr::lime},
        {"limits unknown", F::Last, 13.2, 12.0, 0, 10.8, false, 2, "    13.20", row1, up},
        {"limit-up column", F::LimitUp, 13.2, 12.0, 13.2, 10.8, false, 2, "    13.20", bgr::maroon, bgr::yellow},
        {"zero price is blank", F::Open, 0, 12.0, 13.2, 10.8, false, 2, "", row1, bgr::lime},
        {"rounds to zero", F::Low, 0.001, 12.0, 0, 0, false, 2, "", row1, bgr::lime},
        {"three decimals", F::Last, 1.5, 1.4, 0, 0, false, 3, "    1.500", row1, up},
        {"volume", F::Volume, 1234567, 12.0, 0, 0, false, 2, "  1234567", row1, bgr::yellow},
        {"zero volume is written", F::BidVolume1, 0, 12.0, 0, 0, false, 2, "     0", row1, bgr::yellow},
        {"compact volume", F::Volume, 12345678, 12.0, 0, 0, true, 2, " 1234.6万", row1, bgr::yellow},
        {"amount", F::Amount, 5000, 12.0, 0, 0, false, 2, "     5000", row1, bgr::white},
        {"zero amount is blank", F::Amount, 0, 12.0, 0, 0, false, 2, "", row1, bgr::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QUOTE_ROW row;
        row.decimals = c.decimals;
        row.values[std::size_t(c.field)] = c.value;
        row.values[F::PrevClose] = c.prevClose;
        row.values[F::LimitUp] = c.limitUp;
        row.values[F::LimitDown] = c.limitDown;
        // The line above the three limit assignments set the field, and the LimitUp case then had
        // it overwritten by c.limitUp. This puts the value under test back.
        if (c.field == F::LimitUp)
            row.values[F::LimitUp] = c.value;
        QuoteTextOptions options{Region::China, c.percent};
        // Row index 1 is an odd row, so the plain background is oddRow.
        const QuoteCell cell = quoteCell(row, c.field, 1, options);
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
        EXPECT_EQ(cell.background, c.background);
        EXPECT_EQ(cell.foreground, c.foreground);
    }
}

// A change takes ▲ when the last price is above the close and ▼ when it is below. In percent view
// it is divided by the close: 1.0 / 10.0 gives "▲10.00%", and at three decimals 0.01 / 1.0 gives
// "▲1.000%". quoteFieldText still writes a zero change, but the cell blanks it. Row 2 is even, so
// the background is evenRow.
TEST(QuoteCell, ChangeCarriesItsArrowAndPercentView)
{
    setCurrentTextMode(TextMode::Gb);
    struct Case {
        const char* name;
        double last, prevClose;
        int decimals;
        bool percent;
        const char* fieldText;   // before blanking
        const char* cellText;
        Bgr foreground;
    };
    const Case cases[] = {
        {"rise", 12.34, 12.24, 2, false, "▲  0.10", "▲  0.10", quote_colour::up},
        {"fall", 12.14, 12.24, 2, false, "▼  0.10", "▼  0.10", bgr::lime},
        {"unchanged", 12.24, 12.24, 2, false, "    0.00", "", quote_colour::up},
        {"percent, two decimals", 11.0, 10.0, 2, true, "▲10.00%", "▲10.00%", quote_colour::up},
        {"percent, three decimals", 1.01, 1.0, 3, true, "▲1.000%", "▲1.000%", quote_colour::up},
        {"percent of a zero change", 1.0, 1.0, 3, true, "      0%", "", quote_colour::up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QUOTE_ROW row;
        row.decimals = c.decimals;
        row.values[F::Last] = c.last;
        row.values[F::PrevClose] = c.prevClose;
        // Subtracting floating-point prices can leave a tiny residue. It is snapped to exact zero
        // so that the unchanged cases hit the blanking the cell expects.
        row.values[F::Change] = c.last - c.prevClose;
        if (std::fabs(row.values[F::Change]) < 1e-9)
            row.values[F::Change] = 0;
        const QuoteTextOptions options{Region::China, c.percent};
        EXPECT_EQ(quoteFieldText(row, F::Change, options), QString::fromUtf8(c.fieldText));
        const QuoteCell cell = quoteCell(row, F::Change, 2, options);
        EXPECT_EQ(cell.text, QString::fromUtf8(c.cellText));
        EXPECT_EQ(cell.foreground, c.foreground);
        EXPECT_EQ(cell.background, quote_colour::evenRow);
    }
}

// A flash counter of 100 on row 1 and one of 10 on row 2 give the brightened colours written
// below. A counter of 2 gives the plain row colour. A limit colour takes precedence over any
// flash.
TEST(QuoteCell, FlashBrightensTheRowColourUnlessALimitColoursIt)
{
    QUOTE_ROW row;
    row.values[F::Last] = 12.0;
    row.values[F::PrevClose] = 11.0;
    row.flash[F::Last] = 100;
    row.flash[F::Volume] = 10;
    const QuoteTextOptions options;
    EXPECT_EQ(quoteCell(row, F::Last, 1, options).background, Bgr::fromRgb(20 + 98, 98, 20 + 98));
    EXPECT_EQ(quoteCell(row, F::Volume, 2, options).background, Bgr::fromRgb(48, 8, 48));
    row.flash[F::Volume] = 2;
    EXPECT_EQ(quoteCell(row, F::Volume, 2, options).background, quote_colour::evenRow);
    row.values[F::LimitUp] = 12.0;
    row.values[F::LimitDown] = 10.0;
    // With the limit up set, the last price of 12.0 now equals it, so the cell turns maroon even
    // though it is flashing.
    EXPECT_EQ(quoteCell(row, F::Last, 1, options).background, bgr::maroon);
}

// Expected state of one field after a reply: its value, and whether its flash counter is 100 (set)
// or 0.
struct UpdateExpect {
    int field;
    double value;
    bool flashing;
};

// Each item is a tag letter and a number. E gives the kind, A the code, B the decimals, and N the
// last price as an integer scaled by 10^B: N1234 with B2 gives 12.34. R, U, D, O, H, L and the
// first a price are each subtracted from N: R10 gives 1224, so a close of 12.24 and a change of
// 0.10. The c entry is subtracted too, so c-1 gives an ask of 1235. Further a prices are
// subtracted from N each on their own: a1'2 gives 12.33 and 12.32. Volumes are taken as written.
TEST(QuoteUpdate, TaggedRecordsSetFieldsRelativeToTheLastPrice)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<UpdateExpect> row0;   // fields of 600000 after the update
    };
    const Case cases[] = {
        {"last, close and change", "E1,A600000,B2,N1234,R10",
         {{F::Last, 12.34, true}, {F::PrevClose, 12.24, false}, {F::Change, 0.10, true}}},
        {"close before the last price is ignored", "E1,A600000,B2,R10,N1234",
         {{F::Last, 12.34, true}, {F::PrevClose, 0, false}, {F::Change, 0, false}}},
        {"limits, open, high and low", "E1,A600000,B2,N1000,U-100,D100,O10,H-20,L30",
         {{F::LimitUp, 11.0, false}, {F::LimitDown, 9.0, false}, {F::Open, 9.9, true},
          {F::High, 10.2, true}, {F::Low, 9.7, true}}},
        {"a price that would be zero is ignored", "E1,A600000,B2,N1000,O1000",
         {{F::Open, 0, false}}},
        {"bid list whose first price would be zero", "E1,A600000,B2,N1234,a1234'1'2'3'4",
         {{F::Bid1, 0, false}, {bidPriceField(2), 0, false}}},
        {"fewer than five levels", "E1,A600000,B2,N1234,a1'2,c-1,b5'6,d7",
         {{F::Bid1, 12.33, true}, {bidPriceField(2), 12.32, true}, {bidPriceField(3), 0, false},
          {F::Ask1, 12.35, true}, {F::BidVolume1, 5, true}, {bidVolumeField(2), 6, true},
          {bidVolumeField(3), 0, false}, {F::AskVolume1, 7, true}}},
        {"volumes and open interest", "E1,A600000,V5000,W30,I7",
         {{F::Volume, 5000, true}, {F::LastVolume, 30, false}, {F::OpenInterest, 7, true}}},
        {"amount of a market-0 share in ten thousands", "E1,A600000,M12.5", {{F::Amount, 125000, true}}},
        {"a value that is no number is ignored", "E1,A600000,B2,N12x,V1e5,W-,I7",
         {{F::Last, 0, false}, {F::Volume, 0, false}, {F::LastVolume, 0, false}, {F::OpenInterest, 7, true}}},
        {"decimals past eight are clamped", "E1,A600000,B99,N123456789",
         {{F::Last, 1.23456789, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = threeShares();
        const QuoteApplyResult result = board.quote.ApplyUpdate(QByteArray(c.text));
        EXPECT_EQ(result.applied, 1);
        const QUOTE_ROW& row = board.quote.row(0);
        for (const UpdateExpect& e : c.row0) {
            SCOPED_TRACE(e.field);
            EXPECT_NEAR(row.value(e.field), e.value, 1e-9);
            EXPECT_EQ(row.flash[std::size_t(e.field)], e.flashing ? 100 : 0);
        }
        // Only the addressed row changes, so row 1 stays untouched.
        EXPECT_EQ(board.quote.row(1).value(F::Last), 0);
    }
}

// Records of one message are split by ';'. The kind from E and the divisor from B carry over to
// later records, and a new E keeps the divisor. So N5 in the last record divides by 100 and gives
// 0.05, and A000001 with N300 gives 3.0. Its M4 is scaled by 100 for market 1, which gives 400.
TEST(QuoteUpdate, KindAndDivisorCarryAcrossRecordsOfOneMessage)
{
    Board board = threeShares();
    const QuoteApplyResult result =
        board.quote.ApplyUpdate("E1,A600000,B2,N1000;A600001,N2000;E2,A000001,N300,M4;E1,A600000,N5");
    EXPECT_EQ(result, (QuoteApplyResult{4, 0, 0}));
    EXPECT_DOUBLE_EQ(board.quote.row(0).value(F::Last), 0.05);
    EXPECT_DOUBLE_EQ(board.quote.row(1).value(F::Last), 20.0);
    EXPECT_DOUBLE_EQ(board.quote.row(2).value(F::Last), 3.0);
    // Shenzhen market 1: hundreds.
    EXPECT_DOUBLE_EQ(board.quote.row(2).value(F::Amount), 400.0);
    // A new message starts again from divisor 1 and no kind.
    EXPECT_EQ(board.quote.ApplyUpdate("A600000,N5"), (QuoteApplyResult{0, 1, 0}));
    EXPECT_DOUBLE_EQ(board.quote.row(0).value(F::Last), 0.05);
    // A fresh message starts at divisor 1, so the same N5 now gives 5.0.
    board.quote.ApplyUpdate("E1,A600000,N5");
    EXPECT_DOUBLE_EQ(board.quote.row(0).value(F::Last), 5.0);
}

TEST(QuoteUpdate, AmountMultiplierFollowsKindAndMarket)
{
    struct Case { int kind, market; double multiplier; };
    // The cases show that kinds 1, 2 and 3 scale by 10000 except kind 1 on market 1, which scales
    // by 100, and that kinds 4 and 96 scale by 100 on market 0.
    const Case cases[] = {{1, 0, 10000}, {2, 0, 10000}, {1, 1, 100}, {3, 4, 10000}, {4, 0, 100}, {96, 0, 100}};
    for (const Case& c : cases) {
        // The trace label packs kind and market together: for example, 304 is kind 3 on market 4.
        SCOPED_TRACE(c.kind * 100 + c.market);
        EXPECT_EQ(quoteAmountMultiplier(stock("X", c.kind, c.market)), c.multiplier);
    }
}

// The long record is 18 + 1020 = 1038 characters. It counts in the third slot, and even its N1000
// is not applied. A code of another kind, or one not on the board, counts in the second slot.
// Items before any A code, empty records and stray bytes count nowhere.
TEST(QuoteUpdate, MalformedOrForeignRecordsLeaveTheBoardUnchanged)
{
    const QByteArray longRecord = "E1,A600000,N1000,V" + QByteArray(1020, '1');
    struct Case {
        const char* name;
        QByteArray text;
        QuoteApplyResult result;
    };
    const Case cases[] = {
        {"record over 1023 characters", longRecord, {0, 0, 1}},
        {"code of another kind", "E2,A600000,N1000", {0, 1, 0}},
        {"code not on the board", "E1,A999999,N1000", {0, 1, 0}},
        {"items before the code", "N1000,V5,E1", {0, 0, 0}},
        {"empty records and garbage", ";;,,;\x01\xff;", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = threeShares();
        const std::vector<QUOTE_ROW> before = board.quote.rows();
        EXPECT_EQ(board.quote.ApplyUpdate(c.text), c.result);
        // The cache bytes of all rows are compared, so any changed field or counter shows up.
        EXPECT_EQ(quoteCacheBytes(board.quote.rows()), quoteCacheBytes(before));
    }
}

// Builds one positional record in the order listed. Bid k is 10.2 − 0.01k with volume 100k, and
// ask k is 10.2 + 0.01k with volume 200k. The trailing ';' ends the record.
QByteArray fullSnapshot(const char* code)
{
    // decimals, open, high, low, last, volume, close, last volume, amount,
    // limit up, limit down, open interest, 5 × (bid, bid volume), 5 × (ask, ask volume)
    QByteArray text = QByteArray(code) + ",2,10.1,10.5,9.9,10.2,5000,10.0,20,51000,11.0,9.0,0";
    for (int k = 1; k <= 5; ++k)
        text += ',' + QByteArray::number(10.2 - 0.01 * k, 'f', 2) + ',' + QByteArray::number(100 * k);
    for (int k = 1; k <= 5; ++k)
        text += ',' + QByteArray::number(10.2 + 0.01 * k, 'f', 2) + ',' + QByteArray::number(200 * k);
    return text + ';';
}

TEST(QuoteSnapshot, PositionalRecordFillsEveryFieldAndFlashesTheChanges)
{
    // The second record's code is not on the board, so it counts in the second slot while 600001
    // is applied.
    Board board = threeShares();
    const QuoteApplyResult result = board.quote.ApplySnapshot(fullSnapshot("600001") + "999999,2,1;");
    EXPECT_EQ(result, (QuoteApplyResult{1, 1, 0}));
    const QUOTE_ROW& row = board.quote.row(1);
    // The change is derived as last minus close: 10.2 − 10.0 = 0.2. Only fields marked true are
    // expected to flash. The close, the last volume, the limits and the unchanged open interest
    // are not.
    const std::vector<UpdateExpect> expected = {
        {F::Open, 10.1, true}, {F::High, 10.5, true}, {F::Low, 9.9, true}, {F::Last, 10.2, true},
        {F::Volume, 5000, true}, {F::PrevClose, 10.0, false}, {F::LastVolume, 20, false},
        {F::Amount, 51000, true}, {F::LimitUp, 11.0, false}, {F::LimitDown, 9.0, false},
        {F::OpenInterest, 0, false}, {F::Bid1, 10.19, true}, {F::BidVolume1, 100, true},
        {bidPriceField(5), 10.15, true}, {bidVolumeField(5), 500, true}, {F::Ask1, 10.21, true},
        {F::AskVolume1, 200, true}, {askPriceField(5), 10.25, true}, {askVolumeField(5), 1000, true},
        {F::Change, 0.2, true},
    };
    for (const UpdateExpect& e : expected) {
        SCOPED_TRACE(e.field);
        EXPECT_NEAR(row.value(e.field), e.value, 1e-9);
        EXPECT_EQ(row.flash[std::size_t(e.field)], e.flashing ? 100 : 0);
    }
    EXPECT_EQ(row.decimals, 2);
}

// A record may end early. The fields read so far are applied, and the change is not recomputed:
// after "…,4.5" the last price is 4.5, but the change stays 0.2. Decimals above 8 become 8. A
// field that is not a number, such as "x", "nan", " 4.5" or a fractional volume, makes the record
// malformed (third slot), and then even its earlier fields are dropped.
TEST(QuoteSnapshot, ShortRecordKeepsWhatItReadAndMalformedRecordNothing)
{
    struct Case {
        const char* name;
        const char* text;
        QuoteApplyResult result;
        double last, change;
        int decimals;
    };
    const Case cases[] = {
        // The full record set last 10.2 and change 0.2 first.
        {"ends after the last price", "600000,3,1,2,3,4.5", {1, 0, 0}, 4.5, 0.2, 3},
        {"ends after the code", "600000", {1, 0, 0}, 10.2, 0.2, 2},
        {"decimals out of range are clamped", "600000,12,1,2,3,4.5", {1, 0, 0}, 4.5, 0.2, 8},
        {"no number as decimals", "600000,x,1,2,3,4.5", {0, 0, 1}, 10.2, 0.2, 2},
        {"no number in the middle", "600000,2,1,2,3,nan,7", {0, 0, 1}, 10.2, 0.2, 2},
        {"blank value", "600000,2,1,2,3, 4.5", {0, 0, 1}, 10.2, 0.2, 2},
        {"fraction in a volume", "600000,2,1,2,3,4.5,6.5", {0, 0, 1}, 10.2, 0.2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = threeShares();
        // Each case starts from the full record: last 10.2, change 0.2, decimals 2.
        board.quote.ApplySnapshot(fullSnapshot("600000"));
        EXPECT_EQ(board.quote.ApplySnapshot(QByteArray(c.text)), c.result);
        const QUOTE_ROW& row = board.quote.row(0);
        EXPECT_DOUBLE_EQ(row.value(F::Last), c.last);
        EXPECT_NEAR(row.value(F::Change), c.change, 1e-9);
        EXPECT_EQ(row.decimals, c.decimals);
    }
}

// With no stocks the grid still has two rows and nothing is selected. Header 0 shows the Name
// caption, and an update finds no row to apply to.
TEST(QuoteBoard, EmptyListHasTwoGridRowsAndNoCodes)
{
    Board board({});
    EXPECT_EQ(board.quote.gridRowCount(), 2);
    EXPECT_TRUE(board.quote.VisibleCodes().isEmpty());
    EXPECT_EQ(board.quote.selectedRow(), -1);
    EXPECT_TRUE(board.quote.selectionHint().isEmpty());
    EXPECT_EQ(board.quote.headerText(0), quoteCaption(F::Name));
    EXPECT_EQ(board.quote.ApplyUpdate("E1,A600000,N1"), QuoteApplyResult{});
    EXPECT_EQ(board.quote.cell(0, 1).text, QString());
}

// The grid has one row more than the stocks, so 50 stocks give 51 rows.
TEST(QuoteBoard, OnlyVisibleRowsAreListedAndUpdated)
{
    std::vector<STOCK_NAME> stocks;
    for (int i = 0; i < 50; ++i)
        stocks.push_back(stock(QByteArray::number(600000 + i).constData()));
    ManualClock clock;
    C_QUOTE quote(clock);
    quote.SetRows(stocks);
    EXPECT_EQ(quote.gridRowCount(), 51);

    // 95 pixels of 16-pixel rows: five whole rows and a part of the sixth.
    quote.setViewport(95, 16);
    EXPECT_EQ(quote.visibleRows(), 6);
    EXPECT_TRUE(quote.rowsGrew());
    quote.clearRowsGrew();
    EXPECT_EQ(quote.VisibleCodes(), "600000;600001;600002;600003;600004;600005;");
    quote.setViewport(95, 16);
    quote.setViewport(60, 16);
    EXPECT_FALSE(quote.rowsGrew());
    // 2000 / 16 = 125 rows, which is capped at kQuoteMaxVisibleRows.
    quote.setViewport(2000, 16);
    EXPECT_EQ(quote.visibleRows(), kQuoteMaxVisibleRows);
    EXPECT_TRUE(quote.rowsGrew());

    quote.setViewport(95, 16);
    // Setting the first row it already has answers false, and a real change answers true.
    EXPECT_FALSE(quote.SetFirstVisible(0));
    EXPECT_TRUE(quote.SetFirstVisible(10));
    EXPECT_EQ(quote.VisibleCodes(), "600010;600011;600012;600013;600014;600015;");
    // Row 0 has scrolled off, so its record counts in the second slot and only 600012 is updated.
    EXPECT_EQ(quote.ApplyUpdate("E1,A600000,N5;E1,A600012,N7"), (QuoteApplyResult{1, 1, 0}));
    EXPECT_EQ(quote.row(0).value(F::Last), 0);
    EXPECT_EQ(quote.row(12).value(F::Last), 7);
    // The last rows: fewer than a screen remain.
    EXPECT_TRUE(quote.SetFirstVisible(1000));
    EXPECT_EQ(quote.firstVisible(), 49);
    EXPECT_EQ(quote.VisibleCodes(), "600049;");
}

// Each code is 15 bytes plus ';', that is 16 bytes. Fifteen of them make 240 bytes, and a
// sixteenth would make 256, past the 255-byte limit. So the list ends at the fifteenth code,
// LONGCODE1000014.
TEST(QuoteBoard, CodeListStopsBeforePassing255Bytes)
{
    std::vector<STOCK_NAME> stocks;
    for (int i = 0; i < 31; ++i)
        stocks.push_back(stock(QByteArray("LONGCODE") + QByteArray::number(1000000 + i)));   // 15 bytes
    Board board(stocks);
    EXPECT_EQ(board.quote.VisibleCodes().size(), 16 * 15);
    EXPECT_TRUE(board.quote.VisibleCodes().endsWith("LONGCODE1000014;"));
}

// Counters fade only in PeriodicRefresh, which acts once 60 ms have passed and answers whether a
// paint is needed. Reading cells never changes a counter.
TEST(QuoteBoard, FlashFadesOnTheRefreshTickNeverWhenCellsAreRead)
{
    Board board = threeShares();
    C_QUOTE& quote = board.quote;
    EXPECT_TRUE(quote.PeriodicRefresh());   // the rows were set: paint them once
    board.clock.advanceMs(60);
    EXPECT_FALSE(quote.PeriodicRefresh());  // nothing changed, nothing fading

    quote.ApplyUpdate("E1,A600000,B2,N1234");
    EXPECT_TRUE(quote.needsPaint());
    // Reading the cell as often as a paint would changes nothing.
    for (int i = 0; i < 100; ++i)
        quote.cell(0, F::Last);
    EXPECT_EQ(quote.row(0).flash[F::Last], 100);

    // Each loop turn is one tick: the first 30 ms do nothing, and the second 30 ms fade. It takes
    // 49 ticks for the visible level to reach zero, and one more tick brings the counter itself to
    // 0. After that nothing is left to repaint.
    int visibleTicks = 0;
    while (quoteFlashLevel(quote.row(0).flash[F::Last]) > 0) {
        ++visibleTicks;
        board.clock.advanceMs(30);
        EXPECT_FALSE(quote.PeriodicRefresh()) << "a tick within 60 ms";
        board.clock.advanceMs(30);
        EXPECT_TRUE(quote.PeriodicRefresh());
        // Keeps the loop from running forever if the level never falls to zero.
        ASSERT_LT(visibleTicks, 100);
    }
    EXPECT_EQ(visibleTicks, 49);
    EXPECT_EQ(quote.cell(0, F::Last).background, quote_colour::oddRow);
    board.clock.advanceMs(60);
    EXPECT_TRUE(quote.PeriodicRefresh());   // the counter reaches 0
    board.clock.advanceMs(60);
    EXPECT_FALSE(quote.PeriodicRefresh());
}

TEST(QuoteBoard, SelectionNamesTheCodeInHeaderAndHint)
{
    // Big5 is set for the hint text, and the global mode is put back to Gb at the end for the
    // tests that follow.
    setCurrentTextMode(TextMode::Big5);
    Board board = threeShares();
    board.quote.selectRow(1);
    // While a row is selected, header 0 shows its code after a space, and the other headers keep
    // their captions.
    EXPECT_EQ(board.quote.headerText(0), QStringLiteral(" 600001"));
    EXPECT_EQ(board.quote.headerText(1), quoteCaption(F::Last));
    EXPECT_EQ(board.quote.selectionHint(), QStringLiteral("目前選取商品代號為 600001"));
    // An index past the end selects the last row, row 2.
    board.quote.selectRow(99);
    EXPECT_EQ(board.quote.selectedRow(), 2);
    setCurrentTextMode(TextMode::Gb);
}

// The table's codes carry a leading character that their raw codes lack, because code + 1 skips
// it. The watch list's "------" slot and the unknown 1999999 are dropped, and the remaining codes
// keep the list's order.
TEST(QuoteBoardList, WatchListOrAllInstrumentsInTheirOrder)
{
    setCurrentTextMode(TextMode::Gb);
    StockTable table;
    table.startTable(3);
    for (const char* code : {"1600000", "1600036", "P000001"})
        table.append(stock(code, 1, 0, code + 1));
    table.markLoaded();
    WatchLists lists;
    const QByteArray first[] = {"P000001", "------", "1999999", "1600000"};
    lists.setGroup(0, encodeCodePage(QStringLiteral("自选股一"), CodePage::Gb2312), first);
    // Group 3 has no name and no codes, so the choices below leave it out.
    lists.setGroup(3, "", std::span<const QByteArray>());

    // List numbers start at 1, so "1" names group 0.
    const auto watch = quoteBoardList(QStringLiteral("1"), lists, table, Region::China);
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->title, QStringLiteral("自选股一"));
    // Empty slots and codes the table lacks are left out; the order stays.
    ASSERT_EQ(watch->stocks.size(), 2u);
    EXPECT_EQ(watch->stocks[0].codeBytes(), "P000001");
    EXPECT_EQ(watch->stocks[1].codeBytes(), "1600000");

    // " all " is accepted with its spaces and in lower case. "2" names a slot that holds nothing
    // and gives an empty list, not a failure. Numbers outside 1 to 10 and anything that is not a
    // number give no list.
    const auto all = quoteBoardList(QStringLiteral(" all "), lists, table, Region::China);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->stocks.size(), 3u);
    EXPECT_EQ(quoteBoardList(QStringLiteral("2"), lists, table, Region::China)->stocks.size(), 0u);
    for (const char* bad : {"0", "11", "-1", "x", ""})
        EXPECT_FALSE(quoteBoardList(QString::fromLatin1(bad), lists, table, Region::China)) << bad;

    // The menu offers the named lists, then all instruments.
    const auto choices = quoteBoardChoices(lists, Region::China);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0], std::make_pair(QStringLiteral("1"), QStringLiteral("自选股一")));
    EXPECT_EQ(choices[1].first, QStringLiteral("ALL"));
}

// Each test gets a fresh temporary directory, and the cache path is that of window 2 in the China
// region.
class QuoteCacheTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return quoteCachePath(dir.path(), 2, Region::China); }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(QuoteCacheTest, NamesFollowRegionAndWindow)
{
    // China names take a "C_" prefix and Taiwan names none. A relative directory gives an empty
    // path.
    EXPECT_EQ(quoteCacheFileName(2, Region::China), QStringLiteral("C_WIN2"));
    EXPECT_EQ(quoteCacheFileName(0, Region::Taiwan), QStringLiteral("WIN0"));
    EXPECT_EQ(quoteCachePath(dir.path(), 2, Region::Taiwan), QDir(dir.path()).filePath("WIN2"));
    EXPECT_TRUE(quoteCachePath(QStringLiteral("relative"), 2, Region::Taiwan).isEmpty());
}

TEST_F(QuoteCacheTest, RowsRoundTripThroughTheFile)
{
    Board board = threeShares();
    board.quote.ApplySnapshot(fullSnapshot("600001"));
    ASSERT_TRUE(saveQuoteCache(path(), board.quote.rows()));
    QFile file(path());
    // The file is a 12-byte header plus 824 bytes per row: 12 + 3 × 824 = 2484.
    EXPECT_EQ(file.size(), 12 + 3 * 824);
    const auto rows = loadQuoteCache(path());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(quoteCacheBytes(*rows), quoteCacheBytes(board.quote.rows()));
    EXPECT_EQ((*rows)[1].stock.codeBytes(), "600001");
    EXPECT_DOUBLE_EQ((*rows)[1].value(F::Last), 10.2);

    // A board built without a clock can take the loaded rows, and once it has a viewport its cells
    // are readable.
    C_QUOTE restored;
    restored.restoreRows(*rows);
    restored.setViewport(100, 10);
    EXPECT_EQ(restored.cell(1, F::Last).text, QStringLiteral("    10.20"));
    // An empty board saves a file that loads as zero rows, not as a failure.
    ASSERT_TRUE(saveQuoteCache(path(), {}));
    EXPECT_EQ(loadQuoteCache(path())->size(), 0u);
}

TEST_F(QuoteCacheTest, DamagedFilesAreRefused)
{
    Board board = threeShares();
    const QByteArray good = quoteCacheBytes(board.quote.rows());
    // The int32 at offset 8 is the row count, as the count cases show.
    auto withCount = [&](int32_t count) {
        QByteArray bytes = good;
        qToLittleEndian<int32_t>(count, bytes.data() + 8);
        return bytes;
    };
    auto withDouble = [&](qsizetype offset, double value) {
        QByteArray bytes = good;
        qToLittleEndian<double>(value, bytes.data() + offset);
        return bytes;
    };
    struct Case { const char* name; QByteArray bytes; };
    // A truncated file, a trailing byte, or a count that does not match the rows is refused. So is
    // a header double other than the expected one, or a NaN or infinite value: the NaN sits in row
    // 0 and the infinity in row 1, at offset 12 + 824 + 88.
    const Case cases[] = {
        {"truncated", good.chopped(1)},
        {"trailing byte", good + 'x'},
        {"count larger than the rows", withCount(4)},
        {"negative count", withCount(-1)},
        {"huge count", withCount(std::numeric_limits<int32_t>::max())},
        {"other version", withDouble(0, 1.03)},
        {"header only, cut", good.left(11)},
        {"NaN value", withDouble(12 + 80 + 8, std::numeric_limits<double>::quiet_NaN())},
        {"infinite value", withDouble(12 + 824 + 88, std::numeric_limits<double>::infinity())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(), c.bytes);
        EXPECT_FALSE(loadQuoteCache(path()));
    }
    EXPECT_FALSE(loadQuoteCache(dir.filePath("missing")));
    // Larger than any count allows: refused before it is read.
    writeFile(path(), QByteArray(12 + 824 * (kQuoteCacheMaxRows + 1), '\0'));
    EXPECT_FALSE(loadQuoteCache(path()));
}

// In the first row, the int32 at 376 holds the decimals, and flash counters follow from 380 at 4
// bytes each. On parsing, decimals of 400 become 8, a counter of -5 becomes 0, and 2^30 becomes
// 100.
TEST_F(QuoteCacheTest, DecimalsAndFlashCountersAreBoundedOnLoad)
{
    Board board = threeShares();
    QByteArray bytes = quoteCacheBytes(board.quote.rows());
    qToLittleEndian<int32_t>(400, bytes.data() + 12 + 376);
    qToLittleEndian<int32_t>(-5, bytes.data() + 12 + 380 + 4);
    qToLittleEndian<int32_t>(1 << 30, bytes.data() + 12 + 380 + 8);
    const auto rows = parseQuoteCache(bytes);
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0].decimals, 8);
    EXPECT_EQ((*rows)[0].flash[1], 0);
    EXPECT_EQ((*rows)[0].flash[2], 100);
}

} // namespace
} // namespace qdx
