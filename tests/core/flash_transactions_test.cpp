// The flash chart's transaction replies, its viewport and its texts.
#include "core/flash/flash_chart_model.h"
#include "core/flash/flash_texts.h"
#include "core/flash/flash_viewport.h"
#include "core/flash/transaction_store.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

// Builds the instrument every reply below must match: code 600000, kind 1 and two decimals, with a
// price scale of 100, so a header base of 1000 reads as 10.00 and a delta of P5 reads as +0.05.
STOCK_NAME stock()
{
    STOCK_NAME s;
    s.setCode("600000");
    s.setRawCode("600000");
    s.kind = 1;
    s.decimals = 2;
    s.priceScale = 100;
    return s;
}

// Prepends the one-byte sub-kind: 1 is a full load, 2 a live page and 3 an older page. The
// rejection table shows that 4 is ignored.
QByteArray reply(char subKind, const QByteArray& text) { return QByteArray(1, subKind) + text; }

TEST(FlashTransactions, FullLoadDecodesDeltas)
{
    TransactionStore store;
    store.setInstrument(stock());
    // Base 10.00; the first record moves the price up 5 units; the second
    // has no volume and keeps the cumulative volume.
    const auto r = store.apply(reply(1, "1,600000,2,1000,0,3,1704186000,500,48600;"
                                        "T2,P5,B-1,A1,V100,U95,D-105;T3,P-2,B0,A2;T1,V7.5;"));
    ASSERT_EQ(r.status, TransactionApplyStatus::Applied);
    ASSERT_EQ(store.size(), 3);
    const auto rows = store.rows();
    EXPECT_EQ(rows[0].time, 1704186002u);
    EXPECT_DOUBLE_EQ(rows[0].price, 10.05);
    EXPECT_DOUBLE_EQ(rows[0].bid, 10.04);
    EXPECT_DOUBLE_EQ(rows[0].ask, 10.06);
    EXPECT_DOUBLE_EQ(rows[0].change, 0.05);   // against the base, the first reference
    // The header's cumulative volume of 500 plus V100 gives 600.
    EXPECT_DOUBLE_EQ(rows[0].cumulative, 600);
    EXPECT_DOUBLE_EQ(store.limitUp(), 11.00);
    EXPECT_DOUBLE_EQ(store.limitDown(), 9.00);
    EXPECT_EQ(rows[1].time, 1704186005u);
    EXPECT_DOUBLE_EQ(rows[1].price, 10.03);
    EXPECT_DOUBLE_EQ(rows[1].change, -0.02);
    EXPECT_DOUBLE_EQ(rows[1].volume, 0);
    EXPECT_DOUBLE_EQ(rows[1].cumulative, 600);
    EXPECT_EQ(rows[1].side, 1);               // below the mid of 10.03 and 10.05
    EXPECT_EQ(rows[0].side, 0);               // at the mid
    EXPECT_DOUBLE_EQ(rows[2].price, 10.03);   // no "P": the running base
    EXPECT_DOUBLE_EQ(rows[2].cumulative, 607.5);
    EXPECT_EQ(rows[2].side, 0);               // no bid or ask
    EXPECT_EQ(store.sessionEnd(), 48600);
    EXPECT_DOUBLE_EQ(store.referencePrice(), 10.00);
}

TEST(FlashTransactions, LivePagesAndOlderPagesFillTheirPlaces)
{
    TransactionStore store;
    store.setInstrument(stock());
    // With a first index of 2 and two records, rows 0 and 1 are placeholders, so the size is 4.
    // Row 2 is 10.00+0.01.
    ASSERT_TRUE(store.apply(reply(1, "1,600000,2,1000,2,2,1704186000,0,0;T10,P1,V1;T1,P1,V1;")).stored());
    EXPECT_EQ(store.size(), 4);
    EXPECT_FALSE(store.rows()[0].loaded());
    EXPECT_DOUBLE_EQ(store.rows()[2].change, 0.01);
    // A live page past the end leaves a gap of rows not loaded.
    ASSERT_TRUE(store.apply(reply(2, "1,600000,2,1002,5,1,1704186011,2,0;T1,P3,V1;")).stored());
    EXPECT_EQ(store.size(), 6);
    EXPECT_FALSE(store.rows()[4].loaded());
    // Row 5 is 10.02+0.03 = 10.05, compared against row 3 (10.02), because row 4 holds no price.
    EXPECT_DOUBLE_EQ(store.rows()[5].change, 0.03);   // from the last loaded price
    // The older page fills the front; the row after it gets its change again.
    ASSERT_TRUE(store.apply(reply(3, "1,600000,2,990,0,2,1704185990,0,0;T0,P0,V1;T1,P5,V1;")).stored());
    EXPECT_DOUBLE_EQ(store.rows()[1].price, 9.95);
    EXPECT_DOUBLE_EQ(store.rows()[2].change, 0.06);
    EXPECT_EQ(store.lastLoaded(), 5);
}

TEST(FlashTransactions, RejectsBadRepliesWithoutChangingAnything)
{
    struct Case {
        const char* name;
        QByteArray payload;
        TransactionApplyStatus status;
        int rows;
    };
    // Ignored and Malformed replies keep the single loaded row. A Partial reply keeps only its
    // records that decode, so "fewer records than announced" adds row 1 and nothing else.
    const Case cases[] = {
        {"another instrument", reply(1, "1,600001,2,1000,0,1,1,0,0;T1,P1;"), TransactionApplyStatus::Ignored, 1},
        {"another kind", reply(1, "2,600000,2,1000,0,1,1,0,0;T1,P1;"), TransactionApplyStatus::Ignored, 1},
        {"unknown sub-kind", reply(4, "1,600000,2,1000,0,1,1,0,0;T1,P1;"), TransactionApplyStatus::Ignored, 1},
        {"negative decimals", reply(1, "1,600000,-1,1000,0,1,1,0,0;T1,P1;"), TransactionApplyStatus::Malformed, 1},
        {"nine decimals", reply(1, "1,600000,9,1000,0,1,1,0,0;T1,P1;"), TransactionApplyStatus::Malformed, 1},
        {"start past the cap", reply(1, "1,600000,2,1000,1000000,1,1,0,0;T1;"), TransactionApplyStatus::Malformed, 1},
        {"count past the cap", reply(1, "1,600000,2,1000,1,1000000,1,0,0;T1;"), TransactionApplyStatus::Malformed, 1},
        {"overflowing count", reply(1, "1,600000,2,1000,1,9223372036854775807,1,0,0;"),
         TransactionApplyStatus::Malformed, 1},
        {"header without end", reply(1, "1,600000,2,1000,0,1"), TransactionApplyStatus::Malformed, 1},
        {"short header", reply(1, "1,600000,2;"), TransactionApplyStatus::Malformed, 1},
        {"text in a number", reply(1, "1,600000,2,10x0,0,1,1,0,0;T1;"), TransactionApplyStatus::Malformed, 1},
        {"huge price delta", reply(2, "1,600000,2,1000,1,1,1,0,0;P99999999999999999;"),
         TransactionApplyStatus::Partial, 1},
        {"time before 1970", reply(2, "1,600000,2,1000,1,1,1,0,0;T-5;"), TransactionApplyStatus::Partial, 1},
        {"negative volume", reply(2, "1,600000,2,1000,1,1,1,0,0;T1,V-5;"), TransactionApplyStatus::Partial, 1},
        {"fewer records than announced", reply(2, "1,600000,2,1000,1,3,1,0,0;T1,P1;"),
         TransactionApplyStatus::Partial, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransactionStore store;
        store.setInstrument(stock());
        // A fresh store with one loaded row for each case. Its price is read first, so the check
        // after the bad reply shows that the row was left untouched.
        ASSERT_TRUE(store.apply(reply(1, "1,600000,2,1000,0,1,1704186000,0,0;T1,P1,V1;")).stored());
        const double price = store.rows()[0].price;
        EXPECT_EQ(store.apply(c.payload).status, c.status);
        EXPECT_EQ(store.size(), c.rows);
        EXPECT_DOUBLE_EQ(store.rows()[0].price, price);
    }
}

TEST(FlashViewport, DensitySteps)
{
    struct Step { int from, up, down; };
    // Each entry is a density with the next density up and the next one down. At 500 the upward
    // step stays at 500, matching the clamp tested below.
    const Step steps[] = {{1, 2, 1},     {5, 6, 4},       {9, 10, 8},   {10, 15, 9},  {11, 16, 6},
                          {95, 100, 90}, {100, 200, 95},  {200, 300, 100}, {450, 500, 350}, {500, 500, 400}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        EXPECT_EQ(FlashViewport::densityUp(s.from), s.up);
        EXPECT_EQ(FlashViewport::densityDown(s.from), s.down);
    }
}

TEST(FlashViewport, WindowStaysInsideTheTransactions)
{
    struct Case {
        const char* name;
        int density, count, width, cursor;
        double fraction;
        int start, end, visible;
    };
    // One transaction takes density/100 pixels. The window holds width·100/density transactions
    // and places the cursor at the given fraction of it.
    const Case cases[] = {
        // 0.05 px each: 1000 px hold 20,000 transactions, so 500 all show.
        {"all fit, cursor at the end", 5, 500, 1000, 499, 1.0, 0, 499, 20000},
        // 5 px each: 10 px hold 2 transactions.
        {"density 500", 500, 100, 10, 99, 1.0, 98, 99, 2},
        {"density 1: 100 per column", 1, 100000, 100, 99999, 1.0, 90000, 99999, 10000},
        {"cursor in the middle keeps its fraction", 100, 1000, 100, 500, 0.5, 450, 549, 100},
        {"start clamped to the first transaction", 100, 1000, 100, 10, 0.5, 0, 99, 100},
        {"cursor 0 of many", 100, 1000, 100, 0, 1.0, 0, 99, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlashViewport v;
        v.setDensity(c.density);
        v.setCursor(c.cursor, c.count);
        v.setFraction(c.fraction);
        v.place(c.count, c.width);
        EXPECT_EQ(v.visibleCount(c.width), c.visible);
        EXPECT_EQ(v.start(), c.start);
        EXPECT_EQ(v.end(), c.end);
        EXPECT_GE(v.cursor(), v.start());
        EXPECT_LE(v.cursor(), v.end());
        // The last transaction in the window must still be drawn inside the given width.
        EXPECT_LE(v.offsetOf(v.end()), c.width);
    }
}

TEST(FlashViewport, DensityIsClampedAndZoomLimitsRecentre)
{
    FlashViewport v;
    v.setDensity(0);
    // Density 0 is raised to 1 and 9999 is lowered to 500.
    EXPECT_EQ(v.density(), 1);
    v.setDensity(9999);
    EXPECT_EQ(v.density(), 500);
    // A short window at 0.05 px: the limit zoom centres on the cursor.
    v.setDensity(5);
    v.setCursor(300, 1000);
    v.place(1000, 1000);
    // At density 500 a transaction takes 5 px, so 1000 px hold 200 transactions. Cursor 300 minus
    // 100 gives 200, so the window runs 200..399.
    v.zoomInLimit(1000, 1000);
    EXPECT_EQ(v.density(), 500);
    EXPECT_EQ(v.start(), 300 - 100);
    EXPECT_EQ(v.end(), 300 + 99);
    // At density 1 a transaction takes 0.01 px, so 1000 px hold 100000 transactions. All 1000 fit,
    // and the window runs 0..999.
    v.zoomOutLimit(1000, 1000);
    EXPECT_EQ(v.density(), 1);
    EXPECT_EQ(v.start(), 0);
    EXPECT_EQ(v.end(), 999);
}

TEST(FlashTexts, ColumnsFollowTheCaptionWidths)
{
    // The text mode is global, so it is saved and then restored at the end. Only EXPECTs come
    // before the restore, so it always runs.
    const TextMode saved = currentTextMode();
    setCurrentTextMode(TextMode::Big5);
    TRANSACTION_ROW row;
    row.time = 1704186000 + 3723;   // 10:02:03
    row.price = 10.05;
    row.change = -0.02;
    row.bid = 10.04;
    row.ask = 10.06;
    row.volume = 120;
    row.cumulative = 98765;
    row.signal = FlashSignal::ShortOpen;
    const auto texts = transactionTexts(row, 2);
    EXPECT_EQ(texts[0], QStringLiteral("10:02:03"));
    EXPECT_EQ(texts[1], QStringLiteral("空開"));
    EXPECT_EQ(texts[2], QStringLiteral("    10.05"));   // "   逐筆價" is 9 columns wide
    // The change is shown without its sign, right-aligned to six columns.
    EXPECT_EQ(texts[3], QStringLiteral("  0.02"));      // one less than "  漲/跌"
    EXPECT_EQ(texts[6], QStringLiteral("   120"));
    EXPECT_EQ(texts[7], QStringLiteral("     98765"));
    EXPECT_EQ(transactionDateText(row.time), QStringLiteral(" 01/02 10:02:03"));
    // A peer's decimals never widen a format past 8.
    EXPECT_EQ(transactionTexts(row, 99)[2], QStringLiteral("10.05000000"));
    setCurrentTextMode(saved);
}

TEST(FlashChartModel, LiveRepliesFollowTheEndOnlyFromNearIt)
{
    C_TRANSACTION_LIST chart;
    chart.resize(QSize(1000, 500));
    chart.setMode(3);
    // At 1000 px wide and one pixel per transaction, a screen holds 1000 transactions.
    chart.setDensity(100);   // one pixel per transaction
    chart.reset(stock(), QString());
    QByteArray records;
    for (int i = 0; i < 2000; ++i)
        records += "T1,P" + QByteArray(i % 2 ? "1" : "-1") + ",V1;";
    // Loads 2000 alternating ±0.01 records. The selection lands on the last one, 1999.
    chart.apply(reply(1, "1,600000,2,1000,0,2000,1704186000,0,0;" + records));
    EXPECT_EQ(chart.selected(), 1999);
    chart.apply(reply(2, "1,600000,2,1000,2000,1,1704188000,2000,0;T1,P1,V1;"));
    // The selection was at the end, so a live record at index 2000 moves it along.
    EXPECT_EQ(chart.selected(), 2000);
    // Far back (more than a screen from the end): the selection stays.
    for (int i = 0; i < 1500; ++i)
        chart.key(ChartKey::Left);
    // 2000 − 1500 = 500, which is 1500 back from the end, more than the 1000 that fit on a screen.
    EXPECT_EQ(chart.selected(), 500);
    chart.apply(reply(2, "1,600000,2,1001,2001,1,1704188001,2001,0;T1,P1,V1;"));
    EXPECT_EQ(chart.selected(), 500);
    chart.key(ChartKey::End);
    EXPECT_EQ(chart.selected(), 2001);
}

TEST(FlashChartModel, ScrollingIntoUnloadedRowsAsksForOlderPages)
{
    C_TRANSACTION_LIST chart;
    chart.resize(QSize(800, 400));
    chart.reset(stock(), QString());
    QList<QPair<int, int>> asked;
    chart.setOlderRequest([&](int index, int count) { asked.append({index, count}); });
    // Only rows 250 and 251 are loaded. Rows 0..249 are placeholders.
    chart.apply(reply(1, "1,600000,2,1000,250,2,1704186000,0,0;T1,P1,V1;T1,P1,V1;"));
    chart.key(ChartKey::Left);
    EXPECT_TRUE(asked.isEmpty());
    chart.key(ChartKey::Left);   // row 249 is not loaded
    // Requests are (index, count) pairs.
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{249, 100}, {149, 100}}));
    chart.key(ChartKey::Left);   // one request at a time until the page arrives
    // A third step left asks for nothing more while those pages are outstanding.
    EXPECT_EQ(asked.size(), 2);
}

TEST(FlashChartModel, ClickOnAMarkerSelectsItsTransaction)
{
    C_TRANSACTION_LIST chart;
    chart.resize(QSize(1000, 500));
    chart.setMode(3);
    chart.reset(stock(), QString());
    chart.setDensity(100);
    DECITION_SETUP setup;
    setup.strategyNo = 2;
    chart.setStrategy(setup);
    // Strategy 2 must leave at least one message for these six records, or the test stops here.
    chart.apply(reply(1, "1,600000,2,1000,0,6,1704186000,0,0;T1,P1;T1,P1;T1,P1;T1,P1;T1,P1;T1,P1;"));
    ASSERT_FALSE(chart.simulator().messages().isEmpty());
    const int marked = chart.simulator().messages().first().transaction;
    const auto x = chart.xOf(marked);
    ASSERT_TRUE(x.has_value());
    // A point 3 px right of the marker still finds message 0.
    EXPECT_EQ(chart.messagesNear(*x + 3), QList<int>{0});
    // Moving to the first transaction first means the click below is what makes the selection
    // change.
    chart.key(ChartKey::Home);
    chart.clickAt(QPoint(*x + 3, chart.layout().pricePane.center().y()));
    EXPECT_EQ(chart.selected(), marked);
    EXPECT_EQ(chart.selectedMessage(), 0);
    EXPECT_TRUE(chart.overlay().cursorX.has_value());
}

} // namespace
} // namespace qdx
