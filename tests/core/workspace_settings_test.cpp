// A workspace window's settings survive a save and a load, stored values
// that are absent, not numbers or out of range take their defaults, a
// floating window neither reads nor writes its rectangle, and a stored
// instrument is found again by the region's form.
#include "core/market/stock_table.h"
#include "core/settings/c_register.h"
#include "core/workspace/workspace_settings.h"
#include "market_test_support.h"
#include "settings_test_fixture.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::test;
using namespace qdx::market_test;

namespace {

// Application key under which workspaceSettingsKey builds one settings key per window tag.
const QString kApp = QStringLiteral("Software\\QDX\\Test");

class WorkspaceSettingsTest : public SettingsStoreTest {
protected:
    // Defaults to window tag 1, docked, in the China region and outside the futures-spot edition;
    // the docked flag decides whether the rectangle and window state are read and written.
    WorkspaceSettingsScope scope(int tag = 1, bool docked = true, bool futuresSpot = false) const
    {
        return WorkspaceSettingsScope{kApp, tag, Region::China, futuresSpot, docked};
    }
    // Writes one raw text value straight into the window's key, bypassing saveWorkspaceSettings,
    // so loads can be tested with strings a save would never write.
    void store(int tag, const char* name, const char* value)
    {
        ASSERT_TRUE(C_REGISTER::writeOneText(workspaceSettingsKey(kApp, tag), QLatin1String(name),
                                             QString::fromUtf8(value)));
    }
    // Reads one raw stored value back; empty when the name is absent, which lets tests check what
    // a save wrote or left alone.
    std::optional<QString> stored(int tag, const char* name) const
    {
        return C_REGISTER::readOneText(workspaceSettingsKey(kApp, tag), QLatin1String(name));
    }
};

} // namespace

TEST_F(WorkspaceSettingsTest, AbsentValuesTakeTheirDefaults)
{
    // Nothing is stored under this key, so every field shows its default.
    const WorkspaceSettings s = loadWorkspaceSettings(scope());
    EXPECT_EQ(s.rect, QRect(0, 0, 700, 400));
    EXPECT_TRUE(s.maximized);
    // No stored page code: the optional stays empty rather than holding page 0.
    EXPECT_FALSE(s.activePageCode);
    EXPECT_TRUE(s.stockId.isEmpty());
    EXPECT_EQ(s.firstMinute, 10);
    EXPECT_EQ(s.secondMinute, 20);
    EXPECT_TRUE(s.showSmallTick);
    EXPECT_EQ(s.flashPercent, 0);
    EXPECT_FALSE(s.flashDensity);
    EXPECT_FALSE(s.flashMode);
    const ChartSwitches& c = s.switches;
    EXPECT_TRUE(c.volumePane);
    EXPECT_FALSE(c.priceLine);
    EXPECT_FALSE(c.longShortArrows);
    EXPECT_TRUE(c.shortBuySell);
    EXPECT_TRUE(c.minuteArrows);
    EXPECT_TRUE(c.decisionLine);
    EXPECT_TRUE(c.energyPane);
    EXPECT_FALSE(c.inventoryPane);
    EXPECT_FALSE(c.trendPane);
    // The trend bars mode defaults to Navigation.
    EXPECT_EQ(c.trendBars(), TrendBarsMode::Navigation);

    // The futures-spot edition starts with the price line instead of the
    // volume pane.
    const WorkspaceSettings futures = loadWorkspaceSettings(scope(1, true, true));
    // The futures-spot edition starts with the price line on and the volume pane off, the reverse
    // of the other edition.
    EXPECT_FALSE(futures.switches.volumePane);
    EXPECT_TRUE(futures.switches.priceLine);
}

TEST_F(WorkspaceSettingsTest, EverythingComesBackAfterASave)
{
    WorkspaceSettings s;
    s.rect = QRect(40, 30, 640, 420);
    s.maximized = false;
    s.activePageCode = 1;
    s.stockId = QStringLiteral("1,600000");
    s.firstMinute = 7;
    s.secondMinute = 45;
    s.showSmallTick = false;
    s.switches.setArrowButtons(true, false);
    s.switches.headBottomHints = true;
    s.switches.inventoryPane = true;
    s.switches.inventoryMode = 4;
    s.switches.trendPane = true;
    s.switches.trendMode = 1;
    s.switches.priceLine = true;
    s.switches.volumePane = false;
    s.switches.setTrendBars(TrendBarsMode::Compare);
    s.flashPercent = 62;
    s.flashDensity = 250;
    s.flashMode = 2;
    // The save must succeed, or the comparisons below would only be checking defaults.
    ASSERT_TRUE(saveWorkspaceSettings(scope(), s));

    const WorkspaceSettings back = loadWorkspaceSettings(scope());
    EXPECT_EQ(back.rect, s.rect);
    EXPECT_FALSE(back.maximized);
    EXPECT_EQ(back.activePageCode, 1);
    EXPECT_EQ(back.stockId, s.stockId);
    EXPECT_EQ(back.firstMinute, 7);
    EXPECT_EQ(back.secondMinute, 45);
    EXPECT_FALSE(back.showSmallTick);
    EXPECT_EQ(back.flashPercent, 62);
    EXPECT_EQ(back.flashDensity, 250);
    EXPECT_EQ(back.flashMode, 2);
    // The energy-ratio line is not kept.
    ChartSwitches expected = s.switches;
    // The loaded energy-ratio line is copied into the expected switches so the whole-struct
    // comparison ignores the one switch that a save does not keep.
    expected.energyRatioLine = back.switches.energyRatioLine;
    EXPECT_EQ(back.switches, expected);
    // Another window's key is its own.
    EXPECT_EQ(loadWorkspaceSettings(scope(2)).firstMinute, 10);
}

// A stored value that is out of range or not a number falls back to its default, but a range edge
// is kept: width 150 becomes 200 while 201 stays 201, and first minute 0 or 75 both become 10.
TEST_F(WorkspaceSettingsTest, BadStoredValuesTakeDefaults)
{
    struct Case {
        const char* name;
        const char* value;
        std::function<void(const WorkspaceSettings&)> check;
    };
    const Case cases[] = {
        {"FirstMinute", "0", [](const WorkspaceSettings& s) { EXPECT_EQ(s.firstMinute, 10); }},
        {"FirstMinute", "75", [](const WorkspaceSettings& s) { EXPECT_EQ(s.firstMinute, 10); }},
        {"FirstMinute", "x7", [](const WorkspaceSettings& s) { EXPECT_EQ(s.firstMinute, 10); }},
        {"SecondMinute", "-3", [](const WorkspaceSettings& s) { EXPECT_EQ(s.secondMinute, 20); }},
        {"Width", "150", [](const WorkspaceSettings& s) { EXPECT_EQ(s.rect.width(), 200); }},
        {"Width", "201", [](const WorkspaceSettings& s) { EXPECT_EQ(s.rect.width(), 201); }},
        {"Height", "wide", [](const WorkspaceSettings& s) { EXPECT_EQ(s.rect.height(), 400); }},
        {"Left", "", [](const WorkspaceSettings& s) { EXPECT_EQ(s.rect.left(), 0); }},
        {"WindowState", "wsNormal", [](const WorkspaceSettings& s) { EXPECT_FALSE(s.maximized); }},
        {"WindowState", "wsMaximized", [](const WorkspaceSettings& s) { EXPECT_TRUE(s.maximized); }},
        {"TransactionHeightPercent", "250", [](const WorkspaceSettings& s) { EXPECT_EQ(s.flashPercent, 0); }},
        {"TransactionGraphDensityWidth", "501", [](const WorkspaceSettings& s) { EXPECT_FALSE(s.flashDensity); }},
        {"TransactionShowMode", "4", [](const WorkspaceSettings& s) { EXPECT_FALSE(s.flashMode); }},
        {"StockEnergyCount", "7", [](const WorkspaceSettings& s) { EXPECT_EQ(s.switches.inventoryMode, 2); }},
        {"StockEnergyCount", "-1", [](const WorkspaceSettings& s) { EXPECT_EQ(s.switches.inventoryMode, 4); }},
        {"ShowTrend", "2", [](const WorkspaceSettings& s) { EXPECT_EQ(s.switches.trendBars(), TrendBarsMode::Direction); }},
        {"ShowTrend", "9", [](const WorkspaceSettings& s) { EXPECT_EQ(s.switches.trendBars(), TrendBarsMode::None); }},
        {"ShowDecision", "0", [](const WorkspaceSettings& s) { EXPECT_FALSE(s.switches.decisionLine); }},
        {"ShowSmallTick", "0", [](const WorkspaceSettings& s) { EXPECT_FALSE(s.showSmallTick); }},
        {"ActiveFuncKey", "F5", [](const WorkspaceSettings& s) { EXPECT_FALSE(s.activePageCode); }},
    };
    // Each case is stored under its own window tag, so no value from an earlier case is still
    // present when the next case loads.
    int tag = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=" << c.value);
        store(tag, c.name, c.value);
        c.check(loadWorkspaceSettings(scope(tag)));
        ++tag;
    }
}

TEST_F(WorkspaceSettingsTest, TrendPaneModeIsReadOnlyWithThePaneAndKeptToItsTwoModes)
{
    // While the trend pane is off its mode is not read at all: the stored 3 loads as 0.
    store(1, "StockBarTrendCount", "3");
    EXPECT_EQ(loadWorkspaceSettings(scope()).switches.trendMode, 0);
    store(1, "ShowBarTrend", "1");
    const WorkspaceSettings s = loadWorkspaceSettings(scope());
    EXPECT_TRUE(s.switches.trendPane);
    // With the pane on, the stored 3 is not one of the two modes and loads as 1.
    EXPECT_EQ(s.switches.trendMode, 1);
    // The futures-spot edition has no trend pane at start-up.
    EXPECT_FALSE(loadWorkspaceSettings(scope(1, true, true)).switches.trendPane);
}

TEST_F(WorkspaceSettingsTest, FloatingWindowKeepsItsOwnPlacement)
{
    // A floating window (docked false) ignores the stored width 900 and normal state, loading the
    // default 700 by 400 rectangle and maximized.
    store(1, "Width", "900");
    store(1, "WindowState", "wsNormal");
    const WorkspaceSettings floating = loadWorkspaceSettings(scope(1, false));
    EXPECT_EQ(floating.rect, QRect(0, 0, 700, 400));
    EXPECT_TRUE(floating.maximized);

    WorkspaceSettings s;
    s.rect = QRect(5, 5, 300, 300);
    // Saving from the floating window leaves the stored width and state as they were and writes no
    // left edge.
    ASSERT_TRUE(saveWorkspaceSettings(scope(1, false), s));
    EXPECT_EQ(stored(1, "Width"), QStringLiteral("900"));
    EXPECT_EQ(stored(1, "WindowState"), QStringLiteral("wsNormal"));
    EXPECT_FALSE(stored(1, "Left"));
}

TEST_F(WorkspaceSettingsTest, UnsetPageAndInstrumentLeaveTheStoredOnes)
{
    store(1, "ActiveFuncKey", "4");
    store(1, "ChinaActiveStockID", "1,600000");
    // A default WorkspaceSettings has no page code and an empty instrument id; saving it keeps the
    // stored page and instrument rather than erasing them, and an out-of-range first minute is
    // skipped, while DCcombineMode is still written as "0".
    WorkspaceSettings s;   // a web page, no instrument
    s.firstMinute = 0;     // out of range: not written
    ASSERT_TRUE(saveWorkspaceSettings(scope(), s));
    EXPECT_EQ(stored(1, "ActiveFuncKey"), QStringLiteral("4"));
    EXPECT_EQ(stored(1, "ChinaActiveStockID"), QStringLiteral("1,600000"));
    EXPECT_FALSE(stored(1, "FirstMinute"));
    EXPECT_EQ(stored(1, "DCcombineMode"), QStringLiteral("0"));
}

// In the China region the stored id is the kind, a comma and the raw code; in the Taiwan region it
// is the code alone.
TEST(WorkspaceStoredStock, FoundByTheRegionsForm)
{
    StockTable table;
    // Each record gives a code, a kind and a raw code; the China ids below pair the kind with the
    // raw code, so "2,600000" finds nothing because 600000 is stored with kind 1.
    fillTable(table, {record("SH600000", 1, "600000"), record("SZ000001", 2, "000001"), record("2330", 96, "2330")});

    EXPECT_EQ(stockIdFor(*table.FindStockByExactCode("SH600000"), Region::China), QStringLiteral("1,600000"));
    EXPECT_EQ(stockIdFor(*table.FindStockByExactCode("2330"), Region::Taiwan), QStringLiteral("2330"));

    struct Case {
        const char* id;
        Region region;
        const char* code;   // null: not found
    };
    const Case cases[] = {
        {"1,600000", Region::China, "SH600000"},
        {"2,000001", Region::China, "SZ000001"},
        {"2,600000", Region::China, nullptr},    // wrong kind
        {"SZ000001", Region::China, "SZ000001"}, // no comma: by code alone
        {"x,600000", Region::China, nullptr},
        {"2330", Region::Taiwan, "2330"},
        {"233", Region::Taiwan, nullptr},        // a prefix is not the code
        {"", Region::Taiwan, nullptr},
    };
    // A China id without a comma is looked up by its whole code, a Taiwan id must match the code
    // exactly, and an empty id or a non-number kind finds nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const STOCK_NAME* found = findStoredStock(table, QString::fromLatin1(c.id), c.region);
        if (!c.code) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->codeBytes(), QByteArrayView(c.code));
    }
}

TEST(WorkspaceStoredRect, KeptInsideTheArea)
{
    struct Case {
        QRect stored;
        QSize area;
        QRect shown;
    };
    // A rectangle saved off the area is moved back inside it: 3000,2000 with size 640 by 420 in a
    // 1200 by 800 area goes to 1200-640 = 560 and 800-420 = 380; a negative position moves to 0,0;
    // one larger than the area shrinks to it; a zero area leaves the stored rectangle as it is.
    const Case cases[] = {
        {{40, 30, 640, 420}, {1200, 800}, {40, 30, 640, 420}},
        {{3000, 2000, 640, 420}, {1200, 800}, {560, 380, 640, 420}},   // saved on a larger monitor
        {{-500, -40, 640, 420}, {1200, 800}, {0, 0, 640, 420}},
        {{10, 10, 2000, 1500}, {1200, 800}, {0, 0, 1200, 800}},
        {{10, 10, 640, 420}, {0, 0}, {10, 10, 640, 420}},              // no area yet: as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.x());
        EXPECT_EQ(visibleChildRect(c.stored, c.area), c.shown);
    }
}
