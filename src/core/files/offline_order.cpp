/*
 * Lists, in order, the steps an offline start runs. Each step carries cache file names, a reply
 * type and a number such as a server configuration sub-type, a pick list number or a futures slot.
 * The file also chooses the stock table file from the stored version and supplies the offline-mode
 * texts.
 */
#include "core/files/offline_order.h"

#include "core/config/app_config.h"
#include "core/files/cache_names.h"
#include "core/files/futures_tables.h"
#include "core/files/user_pick_lists.h"
#include "core/link/protocol_numbers.h"
#include "core/text/text_mode.h"

#include <cmath>

namespace qdx {

namespace {

// Reply types are stored in each entry as plain ints, so a step without a reply can use -1.
constexpr int reply(ReplyType type) { return toByte(type); }

// Server configuration sub-types kept for offline use: the login notice, the
// help menu and the industry classes (which give the stock table its groups).
constexpr int kOfflineServerConfigSubTypes[] = {0, 1, 4};

// The binary stock table file (76-byte records) the stock table writes.
QString binaryStockTableName(Region region)
{
    return region == Region::Taiwan ? QStringLiteral("SNameNew.dat") : QStringLiteral("ChinaSNameNew.dat");
}

// The stored version from which on the stock table is kept as the binary
// file; versions compare as decimal numbers (2.2196 is after 1.21).
constexpr double kBinaryStockTableVersion = 1.21;

} // namespace

QString offlineStockTableFile(const std::optional<QString>& storedVersion, Region region)
{
    bool ok = false;
    // A missing or non-numeric stored version leaves ok false, which selects the text file name.
    const double version = storedVersion ? storedVersion->trimmed().toDouble(&ok) : 0.0;
    // The epsilon keeps 1.21 itself from falling below the threshold in binary.
    if (ok && std::isfinite(version) && version >= kBinaryStockTableVersion - 1e-9)
        return binaryStockTableName(region);
    // Example: "2.2196" gives the binary name; "1.2" or an absent version gives the
    // DataFile::StockName file.
    return dataFileName(DataFile::StockName, region);
}

QList<OfflineLoadEntry> offlineLoadOrder(Region region)
{
    QList<OfflineLoadEntry> order;
    // Entries keep the order of the add calls below. The number defaults to -1 where no sub-type,
    // list or slot applies.
    auto add = [&](OfflineStep step, QStringList names, int replyType, int number = -1) {
        order.append({step, std::move(names), replyType, number});
    };
    auto file = [region](DataFile f) { return dataFileName(f, region); };

    // The status step comes first and the redraw step last. Both have no files and reply -1.
    add(OfflineStep::ShowOfflineStatus, {}, -1);
    for (const int subType : kOfflineServerConfigSubTypes)
        add(OfflineStep::ServerConfig, {*loginMsgUrlFileName(subType, region)}, reply(ReplyType::ServerConfig), subType);
    add(OfflineStep::WatchLists, {file(DataFile::UserStock)}, reply(ReplyType::LoginAnswer));
    // Both stock table names are listed, the binary file first and then the text file.
    // offlineStockTableFile tells which one a stored version selects.
    add(OfflineStep::StockTable, {binaryStockTableName(region), file(DataFile::StockName)}, reply(ReplyType::StockTableLong));
    add(OfflineStep::StockStates, {file(DataFile::StockState)}, reply(ReplyType::StockStates));
    add(OfflineStep::BuySellStates, {file(DataFile::BuySellStock)}, reply(ReplyType::BuySellStates));
    add(OfflineStep::GainMoney, {file(DataFile::GainMoney)}, reply(ReplyType::GainMoney));
    add(OfflineStep::GainPercent, {file(DataFile::GainPercent)}, reply(ReplyType::GainPercent));
    add(OfflineStep::EnergyDay, {file(DataFile::EnergyDay)}, reply(ReplyType::EnergyDay));
    add(OfflineStep::EnergyReal, {file(DataFile::EnergyReal)}, reply(ReplyType::EnergyReal));
    // The two selected-stock files share one reply type, as do the two rolling message files
    // below.
    add(OfflineStep::SelectStockEnd, {file(DataFile::SelectStockEnd)}, reply(ReplyType::SelectedStocks));
    add(OfflineStep::SelectStockReal, {file(DataFile::SelectStockReal)}, reply(ReplyType::SelectedStocks));
    add(OfflineStep::PickListsFromBs, {file(DataFile::PickStockFromBS)}, reply(ReplyType::PickListsFromBs));
    for (int n = 0; n < kUserPickListCount; ++n)
        add(OfflineStep::UserPickList, {*userPickListFileName(n, region)}, reply(ReplyType::UserPickList), n);
    add(OfflineStep::ConditionSearch, {conditionSearchFileName(region)}, reply(ReplyType::ConditionSearchResults));
    add(OfflineStep::RollWeightMessage, {rollingMessageFileName(RollingSlot::Weight, region)}, reply(ReplyType::RollingMessage));
    add(OfflineStep::RollMessage, {rollingMessageFileName(RollingSlot::Other, region)}, reply(ReplyType::RollingMessage));
    // Futures steps exist only for Taiwan. Their numbers match futuresSlotForContract: 0 for the
    // synthesis table and 1-4 for the contracts in kFuturesContracts order.
    if (region == Region::Taiwan) {
        add(OfflineStep::FuturesSynthesis, {file(DataFile::FuturesSynthesis)}, reply(ReplyType::FuturesSynthesis), 0);
        for (size_t i = 0; i < kFuturesContracts.size(); ++i)
            add(OfflineStep::FuturesContract, {*futuresEachFileName(kFuturesContracts[i], region)},
                reply(ReplyType::FuturesContract), static_cast<int>(i) + 1);
        for (size_t i = 0; i < kFuturesContracts.size(); ++i)
            add(OfflineStep::FuturesHistory, {*futuresHistoryFileName(kFuturesContracts[i], region)},
                reply(ReplyType::FuturesHistory), static_cast<int>(i) + 1);
    }
    add(OfflineStep::RedrawTrend, {}, -1);
    return order;
}

QString offlineModeStatusText() { return textFor("離線模式.", "离线模式."); }

QString saveForOfflineQuestion(const QString& workDir)
{
    // %1 is replaced by the work directory in either script.
    return textFor("注意，開啟此功能會產生文件在( %1 )", "注意，开启此功能会产生文件在( %1 )").arg(workDir);
}

QString saveForOfflineQuestionCaption() { return textFor("詢問", "询问"); }

QString saveForOfflineOffText()
{
    return textFor("您已關閉了資料檔儲存的功能，如要開啟請再選此功能一次。",
                   "您已关闭了资料档储存的功能，如要开启请再选此功能一次。");
}

} // namespace qdx
