// The order in which offline mode reads the cache files.
#include "core/config/app_config.h"
#include "core/files/offline_order.h"
#include "core/text/text_mode.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Flattens each entry to its file names joined by '|', then '#' and the reply type, then "/number"
// only when number is non-negative. A whole order then compares as one list of strings, and a
// mismatch points at the entry. For example, names {SNameNew.dat, StockName.dat} with type 238 and
// number -1 give "SNameNew.dat|StockName.dat#238".
std::vector<std::string> describe(const QList<OfflineLoadEntry>& order)
{
    std::vector<std::string> out;
    for (const OfflineLoadEntry& e : order)
        out.push_back(e.fileNames.join(QLatin1Char('|')).toStdString() + "#" + std::to_string(e.replyType)
                      + (e.number >= 0 ? "/" + std::to_string(e.number) : std::string()));
    return out;
}

} // namespace

// The expected order begins and ends with entries that have no files and reply type -1. The first
// is checked to be the offline-status step and the last the trend redraw.
TEST(OfflineOrder, TaiwanLoadsEverythingIncludingFutures)
{
    const QList<OfflineLoadEntry> order = offlineLoadOrder(Region::Taiwan);
    std::vector<std::string> expected = {
        "#-1",
        "LoginMsgURL0.dat#253/0",
        "LoginMsgURL1.dat#253/1",
        "LoginMsgURL4.dat#253/4",
        "UserStock.dat#0",
        "SNameNew.dat|StockName.dat#238",
        "StockState.dat#254",
        "BuySellStock.dat#8",
        "GainMoney.dat#10",
        "GainPercent.dat#11",
        "EnergyDay.dat#4",
        "EnergyReal.dat#7",
        "SelectStockEnd.dat#15",
        "SelectStockReal.dat#15",
        "PickStockFromBS.dat#22",
    };
    // Twenty user pick files, numbered 0 to 19, each carry their own index as the entry number.
    for (int n = 0; n < 20; ++n)
        expected.push_back("PickStockFromUser" + std::to_string(n) + ".dat#26/" + std::to_string(n));
    // The futures entries here are one synthesis, four contract and four history entries: nine in
    // all.
    for (const char* s : {"SerchStock.dat#27", "RollWeightMessage.dat#104", "RollMessage.dat#104",
                          "FuturesSynthesis.dat#23/0", "FuturesEach.A001#24/1", "FuturesEach.A004#24/2",
                          "FuturesEach.A007#24/3", "FuturesEach.B001#24/4", "FuturesEachHis.A001#25/1",
                          "FuturesEachHis.A004#25/2", "FuturesEachHis.A007#25/3",
                          "FuturesEachHis.B001#25/4", "#-1"})
        expected.push_back(s);
    EXPECT_EQ(describe(order), expected);
    EXPECT_EQ(order.first().step, OfflineStep::ShowOfflineStatus);
    EXPECT_EQ(order.last().step, OfflineStep::RedrawTrend);
}

TEST(OfflineOrder, ChinaUsesItsNamesAndHasNoFutures)
{
    const QList<OfflineLoadEntry> order = offlineLoadOrder(Region::China);
    for (const OfflineLoadEntry& e : order) {
        EXPECT_NE(e.step, OfflineStep::FuturesSynthesis);
        EXPECT_NE(e.step, OfflineStep::FuturesContract);
        EXPECT_NE(e.step, OfflineStep::FuturesHistory);
        for (const QString& name : e.fileNames) {
            SCOPED_TRACE(name.toStdString());
            // Every China file name either has the "C_" prefix or is one of two named exceptions.
            EXPECT_TRUE(name.startsWith(u"C_") || name == u"ChinaC_StockState.dat"
                        || name == u"ChinaSNameNew.dat");
        }
    }
    const auto states = std::find_if(order.begin(), order.end(),
                                     [](const auto& e) { return e.step == OfflineStep::StockStates; });
    ASSERT_NE(states, order.end());
    EXPECT_EQ(states->fileNames, QStringList{"ChinaC_StockState.dat"});
    // The China order is exactly nine entries shorter, matching the nine Taiwan futures entries it
    // leaves out.
    EXPECT_EQ(order.size(), offlineLoadOrder(Region::Taiwan).size() - 9);
}

// The binary table from version 1.21 on; before it, and without a readable
// version, the legacy text table.
TEST(OfflineOrder, StockTableFileFollowsTheStoredVersion)
{
    // Versions compare as numbers, so "1.3" counts as at least 1.21 while "1.20" does not.
    // Unreadable text such as "new", or no version at all, falls back to the legacy file.
    const struct {
        std::optional<QString> version;
        Region region;
        const char* file;
    } cases[] = {
        {QStringLiteral("2.2196"), Region::Taiwan, "SNameNew.dat"},
        {QStringLiteral("1.21"), Region::Taiwan, "SNameNew.dat"},
        {QStringLiteral("1.3"), Region::Taiwan, "SNameNew.dat"},
        {QStringLiteral("1.20"), Region::Taiwan, "StockName.dat"},
        {QStringLiteral("1.08"), Region::China, "C_StockName.dat"},
        {QStringLiteral("3.0292"), Region::China, "ChinaSNameNew.dat"},
        {QStringLiteral("new"), Region::Taiwan, "StockName.dat"},
        {std::nullopt, Region::Taiwan, "StockName.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.value_or("(none)").toStdString());
        EXPECT_EQ(offlineStockTableFile(c.version, c.region).toStdString(), c.file);
    }
}

TEST(OfflineOrder, Texts)
{
    // The text mode is global, so it is saved here and restored at the end to leave other tests
    // unaffected.
    const TextMode saved = currentTextMode();
    setCurrentTextMode(TextMode::Big5);
    EXPECT_EQ(offlineModeStatusText().toStdString(), "離線模式.");
    // The question embeds the directory it is given.
    EXPECT_EQ(saveForOfflineQuestion("/home/u/qdx").toStdString(), "注意，開啟此功能會產生文件在( /home/u/qdx )");
    setCurrentTextMode(TextMode::Gb);
    EXPECT_EQ(saveForOfflineQuestionCaption().toStdString(), "询问");
    EXPECT_EQ(saveForOfflineOffText().toStdString(), "您已关闭了资料档储存的功能，如要开启请再选此功能一次。");
    setCurrentTextMode(saved);
}
