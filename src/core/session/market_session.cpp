#include "core/session/market_session.h"

#include "core/config/data_file_names.h"
#include "core/files/cache_file.h"
#include "core/files/cache_names.h"
#include "core/files/offline_order.h"
#include "core/files/rolling_messages.h"
#include "core/files/selected_stocks.h"
#include "core/market/stock_state_list.h"
#include "core/files/user_pick_lists.h"
#include "core/market/watch_list_section.h"
#include "core/market/legacy_stock_table.h"
#include "core/market/stock_states.h"
#include "core/market/stock_table_file.h"
#include "core/market/stock_table_reply.h"
#include "core/market/sub_typed_list.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace qdx {

namespace {

// No cache file the terminal writes comes near this; a larger one is not ours.
constexpr qsizetype kMaxCacheFileBytes = 16 * 1024 * 1024;

QByteArray firstField(const QByteArray& payload)
{
    const qsizetype end = payload.indexOf(';');
    return end < 0 ? QByteArray() : payload.left(end);
}

} // namespace

MarketSession::MarketSession(AppConfig& config, const ScrambleKeys& keys, QObject* parent)
    : QObject(parent), config_(config), keys_(keys)
{
}

void MarketSession::applyReply(int type, const QByteArray& payload)
{
    apply(type, payload, false);
}

void MarketSession::applyWatchListSection(const QByteArray& section)
{
    applyWatchLists(section, false);
}

QString MarketSession::cacheNameFor(int type, const QByteArray& payload) const
{
    const Region region = config_.region;
    switch (type) {
    case 3: return dataFileName(DataFile::StockName, region);
    case 4: return dataFileName(DataFile::EnergyDay, region);
    case 7: return dataFileName(DataFile::EnergyReal, region);
    case 8: return dataFileName(DataFile::BuySellStock, region);
    case 10: return dataFileName(DataFile::GainMoney, region);
    case 11: return dataFileName(DataFile::GainPercent, region);
    case 15:
        return dataFileName(isRealTimeSelection(payload) ? DataFile::SelectStockReal : DataFile::SelectStockEnd,
                            region);
    case 22: return dataFileName(DataFile::PickStockFromBS, region);
    case 23: return dataFileName(DataFile::FuturesSynthesis, region);
    case 24: return futuresEachFileName(firstField(payload), region).value_or(QString());
    case 25: return futuresHistoryFileName(firstField(payload), region).value_or(QString());
    case 26: {
        const auto list = parseUserPickList(payload);
        return list ? userPickListFileName(list->number, region).value_or(QString()) : QString();
    }
    case 27: return conditionSearchFileName(region);
    case 104: {
        const auto message = parseRollingMessage(payload);
        return message ? rollingMessageFileName(message->slot, region) : QString();
    }
    case 253: return loginMsgUrlFileName(firstField(payload).toInt(), region).value_or(QString());
    default: return {};
    }
}

void MarketSession::apply(int type, const QByteArray& payload, bool fromCache)
{
    switch (type) {
    case 3:
    case 237:
    case 238:
        applyStockTable(type, payload, fromCache);
        return;
    case 254:
        applyStockStates(payload, fromCache);
        return;
    case 200: {
        const auto list = parseSubTypedList(payload);
        if (!list)
            return;
        if (const auto* common = std::get_if<CommonStockListReply>(&*list)) {
            if (commonLists_.apply(*common, table_, config_.region))
                Q_EMIT commonListsChanged();
        }
        return;
    }
    case 253:
        // Only the notice and the help menu are kept for offline use.
        if (!fromCache && saving()) {
            const int subType = firstField(payload).toInt();
            if (subType == 0 || subType == 1)
                saveCache(cacheNameFor(type, payload), payload);
        }
        if (fromCache)
            Q_EMIT serverConfigCached(firstField(payload).toInt(), payload);
        return;
    case 4: case 7: case 8: case 10: case 11: case 15: case 22: case 23: case 24: case 25:
    case 26: case 27: case 30: case 104:
        break;
    default:
        return;
    }
    if (!fromCache && saving() && type != 30)
        saveCache(cacheNameFor(type, payload), payload);
    if (type == 15 && isRealTimeSelection(payload))
        selectedRealTime_ = payload;
    else
        lists_.insert(type, payload);
    if (type == 104) {
        if (const auto message = parseRollingMessage(payload))
            Q_EMIT rollingMessage(message->slot == RollingSlot::Weight ? 0 : 1, payload);
        return;
    }
    Q_EMIT listChanged(type);
}

void MarketSession::applyStockTable(int type, const QByteArray& payload, bool fromCache)
{
    StockLoadOptions options = StockLoadOptions::from(config_);
    options.keepFileImage = saving() && type != 3;
    StockLoadResult result;
    if (type == 3) {
        if (!fromCache && saving())
            saveCache(cacheNameFor(3, payload), payload);
        result = LoadLegacyStockTable(table_, &watchLists_, payload, options);
    } else {
        result = LoadStockTableReply(table_, &watchLists_, payload, type == 237, options);
    }
    if (!result.completed)
        return;
    // The decoded table is cached, not the parts it arrived in.
    if (!fromCache && saving() && !result.fileImage.isEmpty())
        saveCache(stockTableFileName(config_.region), result.fileImage);
    Q_EMIT stockTableLoaded(table_.count());
    Q_EMIT watchListsChanged();
}

void MarketSession::applyStockStates(const QByteArray& payload, bool fromCache)
{
    if (!fromCache && saving() && shouldSaveStockStates(payload.size()))
        saveCache(dataFileName(DataFile::StockState, config_.region), payload);
    if (LoadStockStates(table_, payload).applied)
        Q_EMIT stockStatesChanged();
}

void MarketSession::applyWatchLists(const QByteArray& section, bool fromCache)
{
    if (!fromCache && saving())
        saveCache(dataFileName(DataFile::UserStock, config_.region), section);
    const WatchListSection parsed = parseWatchListSection(section);
    if (isNewerVersion(parsed.version, config_.version))
        Q_EMIT newerVersionAvailable(QString::fromLatin1(parsed.version));
    watchLists_.clear();
    for (int i = 0; i < int(parsed.groups.size()); ++i) {
        const WatchGroupRecord& group = parsed.groups[std::size_t(i)];
        if (!group.name.isEmpty() || !group.codes.isEmpty())
            watchLists_.setGroup(i, group.name, std::span(group.codes.constData(), size_t(group.codes.size())));
    }
    if (table_.isLoaded())
        watchLists_.refresh(table_);
    Q_EMIT watchListsChanged();
}

void MarketSession::saveCache(const QString& name, const QByteArray& payload)
{
    const QString path = cachePath(config_.workDir, name);
    if (name.isEmpty() || path.isEmpty() || payload.isEmpty())
        return;
    if (!writeCacheFile(path, payload, keys_.file))
        qWarning("cannot write the cache file %s", qPrintable(name));
}

std::optional<QByteArray> MarketSession::readCache(const QString& name) const
{
    const QString path = cachePath(config_.workDir, name);
    if (path.isEmpty())
        return std::nullopt;
    return readCacheFile(path, keys_.file, std::nullopt, kMaxCacheFileBytes);
}

void MarketSession::loadOffline()
{
    QElapsedTimer timer;
    timer.start();
    for (const OfflineLoadEntry& entry : offlineLoadOrder(config_.region)) {
        if (entry.step == OfflineStep::ShowOfflineStatus) {
            Q_EMIT offlineStatus(offlineModeStatusText());
            continue;
        }
        for (const QString& name : entry.fileNames) {
            const auto data = readCache(name);
            if (!data)
                continue;   // a missing file leaves its list empty, without a message
            switch (entry.step) {
            case OfflineStep::WatchLists:
                applyWatchLists(*data, true);
                break;
            case OfflineStep::StockTable:
                if (name == stockTableFileName(config_.region)) {
                    const StockLoadResult result = LoadStockTableFile(
                        table_, &watchLists_, *data, StockLoadOptions::from(config_));
                    if (result.completed) {
                        Q_EMIT stockTableLoaded(table_.count());
                        Q_EMIT watchListsChanged();
                    }
                } else {
                    applyStockTable(3, *data, true);
                }
                break;
            default:
                apply(entry.replyType, *data, true);
                break;
            }
            break;   // the first file found of a step is the one used
        }
    }
    qInfo("offline load finished in %lld ms", static_cast<long long>(timer.elapsed()));
}

} // namespace qdx
