#include "core/files/offline_order.h"

#include "core/config/app_config.h"
#include "core/files/cache_names.h"
#include "core/files/futures_tables.h"
#include "core/files/user_pick_lists.h"
#include "core/text/text_mode.h"

namespace qdx {

namespace {

// Reply types of the cached payloads.
constexpr int kReplyWatchLists = 0;
constexpr int kReplyStockTable = 238;
constexpr int kReplyEnergyDay = 4;
constexpr int kReplyEnergyReal = 7;
constexpr int kReplyBuySell = 8;
constexpr int kReplyGainMoney = 10;
constexpr int kReplyGainPercent = 11;
constexpr int kReplySelectStock = 15;
constexpr int kReplyPickFromBs = 22;
constexpr int kReplyFuturesSynthesis = 23;
constexpr int kReplyFuturesContract = 24;
constexpr int kReplyFuturesHistory = 25;
constexpr int kReplyUserPick = 26;
constexpr int kReplyConditionSearch = 27;
constexpr int kReplyRolling = 104;
constexpr int kReplyServerConfig = 253;
constexpr int kReplyStockStates = 254;

constexpr int kOfflineServerConfigSubTypes[] = {0, 1};

// The binary stock table file (76-byte records) the stock table writes.
QString binaryStockTableName(Region region)
{
    return region == Region::Taiwan ? QStringLiteral("SNameNew.dat") : QStringLiteral("ChinaSNameNew.dat");
}

} // namespace

QList<OfflineLoadEntry> offlineLoadOrder(Region region)
{
    QList<OfflineLoadEntry> order;
    auto add = [&](OfflineStep step, QStringList names, int replyType, int number = -1) {
        order.append({step, std::move(names), replyType, number});
    };
    auto file = [region](DataFile f) { return dataFileName(f, region); };

    add(OfflineStep::ShowOfflineStatus, {}, -1);
    for (const int subType : kOfflineServerConfigSubTypes)
        add(OfflineStep::ServerConfig, {*loginMsgUrlFileName(subType, region)}, kReplyServerConfig, subType);
    add(OfflineStep::WatchLists, {file(DataFile::UserStock)}, kReplyWatchLists);
    add(OfflineStep::StockTable, {binaryStockTableName(region), file(DataFile::StockName)}, kReplyStockTable);
    add(OfflineStep::StockStates, {file(DataFile::StockState)}, kReplyStockStates);
    add(OfflineStep::BuySellStates, {file(DataFile::BuySellStock)}, kReplyBuySell);
    add(OfflineStep::GainMoney, {file(DataFile::GainMoney)}, kReplyGainMoney);
    add(OfflineStep::GainPercent, {file(DataFile::GainPercent)}, kReplyGainPercent);
    add(OfflineStep::EnergyDay, {file(DataFile::EnergyDay)}, kReplyEnergyDay);
    add(OfflineStep::EnergyReal, {file(DataFile::EnergyReal)}, kReplyEnergyReal);
    add(OfflineStep::SelectStockEnd, {file(DataFile::SelectStockEnd)}, kReplySelectStock);
    add(OfflineStep::SelectStockReal, {file(DataFile::SelectStockReal)}, kReplySelectStock);
    add(OfflineStep::PickListsFromBs, {file(DataFile::PickStockFromBS)}, kReplyPickFromBs);
    for (int n = 0; n < kUserPickListCount; ++n)
        add(OfflineStep::UserPickList, {*userPickListFileName(n, region)}, kReplyUserPick, n);
    add(OfflineStep::ConditionSearch, {conditionSearchFileName(region)}, kReplyConditionSearch);
    add(OfflineStep::RollWeightMessage, {rollingMessageFileName(RollingSlot::Weight, region)}, kReplyRolling);
    add(OfflineStep::RollMessage, {rollingMessageFileName(RollingSlot::Other, region)}, kReplyRolling);
    if (region == Region::Taiwan) {
        add(OfflineStep::FuturesSynthesis, {file(DataFile::FuturesSynthesis)}, kReplyFuturesSynthesis, 0);
        for (size_t i = 0; i < kFuturesContracts.size(); ++i)
            add(OfflineStep::FuturesContract, {*futuresEachFileName(kFuturesContracts[i], region)},
                kReplyFuturesContract, static_cast<int>(i) + 1);
        for (size_t i = 0; i < kFuturesContracts.size(); ++i)
            add(OfflineStep::FuturesHistory, {*futuresHistoryFileName(kFuturesContracts[i], region)},
                kReplyFuturesHistory, static_cast<int>(i) + 1);
    }
    add(OfflineStep::RedrawTrend, {}, -1);
    return order;
}

QString offlineModeStatusText() { return textFor("離線模式.", "离线模式."); }

QString saveForOfflineQuestion(const QString& workDir)
{
    return textFor("注意，開啟此功能會產生文件在( %1 )", "注意，开启此功能会产生文件在( %1 )").arg(workDir);
}

QString saveForOfflineQuestionCaption() { return textFor("詢問", "询问"); }

QString saveForOfflineOffText()
{
    return textFor("您已關閉了資料檔儲存的功能，如要開啟請再選此功能一次。",
                   "您已关闭了资料档储存的功能，如要开启请再选此功能一次。");
}

} // namespace qdx
