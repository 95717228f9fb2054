/*
 * Holds the market data of one session. Replies come from the data link, or from cache files when
 * offline, and are routed by reply type through apply into the stock table, watch lists, stored
 * lists, futures tables, the trend series and other state, each followed by a signal for what
 * changed. Online replies arrive with fromCache false and, while saving is on, are written to
 * their cache file as received or as decoded. loadOffline replays the cache files in the region's
 * load order with fromCache true, so those replies are not written back. Login and loss of the
 * connection only set flags and the notice; the watch-list section from the login answer is
 * applied like a reply.
 */
#include "core/session/market_session.h"

#include "core/config/data_file_names.h"
#include "core/files/cache_file.h"
#include "core/files/cache_names.h"
#include "core/files/futures_cache_quota.h"
#include "core/files/offline_order.h"
#include "core/files/selected_stocks.h"
#include "core/files/user_pick_lists.h"
#include "core/link/data_link.h"
#include "core/market/industry_groups.h"
#include "core/market/legacy_stock_table.h"
#include "core/market/spot_market_names.h"
#include "core/market/stock_state_list.h"
#include "core/market/stock_states.h"
#include "core/market/stock_table_file.h"
#include "core/market/stock_table_reply.h"
#include "core/market/sub_typed_list.h"
#include "core/market/watch_list_section.h"
#include "core/session/session_digest.h"
#include "core/settings/app_settings.h"
#include "core/settings/provider_list.h"
#include "core/text/code_page.h"
#include "core/trend/trend_cache.h"

#include <QElapsedTimer>

namespace qdx {

namespace {

// No cache file the terminal writes comes near this; a larger one is not ours.
constexpr qsizetype kMaxCacheFileBytes = 16 * 1024 * 1024;

// Returns the text before the first ';', or an empty array when there is no ';'. For example,
// "ab1;..." gives "ab1" and "ab1" gives nothing.
QByteArray firstField(const QByteArray& payload)
{
    const qsizetype end = payload.indexOf(';');
    return end < 0 ? QByteArray() : payload.left(end);
}

// Server configuration sub-types kept for offline use.
bool cachedServerConfig(int subType)
{
    // Other sub-types are still applied by the owner but are never written to a file.
    return subType == 0 || subType == 1 || subType == 4;
}

QList<QByteArray> codesOf(const QList<IndustryClass>& classes)
{
    QList<QByteArray> codes;
    codes.reserve(classes.size());
    for (const IndustryClass& c : classes)
        codes.append(c.code);
    return codes;
}

} // namespace

// The server configuration owner's signals are connected before any reply can arrive, so class
// lists and notice text from it reach this session.
MarketSession::MarketSession(AppConfig& config, const ScrambleKeys& keys, QObject* parent)
    : QObject(parent), config_(config), keys_(keys), serverConfig_(config)
{
    connect(&serverConfig_, &ServerConfigOwner::classListsChanged, this, &MarketSession::applyClassLists);
    connect(&serverConfig_, &ServerConfigOwner::keyTableChanged, this,
            [this](const ServerKeyTable& table) { notice_.setNotice(table.notice); });
    // Fingerprints of what was loaded, for comparing an online run with an
    // offline one; computed only when their log category is on.
    if (lcSessionLoaded().isInfoEnabled())
        new SessionDigestLog(*this);
}

void MarketSession::listenTo(DataLink& link)
{
    connect(&link, &DataLink::mainReply, this, [this](int type, const QByteArray& payload) {
        // Types outside 0..255 are dropped before being narrowed to a byte.
        if (type >= 0 && type <= 0xFF)
            applyReply(replyTypeOfByte(static_cast<uint8_t>(type)), payload);
    });
    connect(&link, &DataLink::loginAccepted, this, &MarketSession::applyLoginAnswer);
    connect(&link, &DataLink::connectionGone, this, &MarketSession::onConnectionGone);
}

void MarketSession::applyReply(ReplyType type, const QByteArray& payload)
{
    apply(type, payload, false);
}

void MarketSession::applyLoginAnswer(const LoginAnswer& answer)
{
    // A refused login leaves every flag and the notice unchanged.
    if (!answer.accepted)
        return;
    loggedIn_ = true;
    loginTime_ = now_();
    afterHours_ = answer.afterHours;
    notice_.setLoggedIn(true);
    notice_.setConnected(true);
    // Applied with fromCache false, so the login's watch-list section is saved like any reply when
    // saving is on.
    applyWatchLists(answer.watchListSection, false);
}

void MarketSession::applyWatchListSection(const QByteArray& section)
{
    applyWatchLists(section, false);
}

void MarketSession::onConnectionGone()
{
    loggedIn_ = false;
    notice_.setLoggedIn(false);
    notice_.setConnected(false);
    Q_EMIT connectionLost();
}

StockLoadOptions MarketSession::loadOptions() const
{
    // The class and group texts come from the latest class lists. A table loaded before they
    // arrive gets its groups later, in applyClassLists.
    StockLoadOptions options = StockLoadOptions::from(config_);
    options.classTexts = classTexts_;
    options.groupTexts = groupTexts_;
    return options;
}

void MarketSession::apply(ReplyType type, const QByteArray& payload, bool fromCache)
{
    using R = ReplyType;
    // Reply types not listed here are ignored and never cached.
    switch (type) {
    case R::StockTableLegacy:
    case R::StockTableShort:
    case R::StockTableLong:
        applyStockTable(type, payload, fromCache);
        return;
    case R::StockStates:
        applyStockStates(payload, fromCache);
        return;
    case R::SubTypedList:
        applySubTypedList(payload);
        return;
    case R::ServerConfig:
        applyServerConfig(payload, fromCache);
        return;
    case R::RollingMessage:
        applyRolling(payload, fromCache);
        return;
    case R::FuturesContract:
    case R::FuturesHistory:
        applyFutures(type, payload, fromCache);
        return;
    case R::MarketTrend:
        applyTrend(payload);
        return;
    case R::ConditionSearchSetup:
        // A block shorter than its 4,560 bytes is not taken.
        if (const auto block = parseUserBlock(payload)) {
            userBlock_ = *block;
            Q_EMIT userBlockChanged();
        }
        return;
    case R::ConditionSearchItems:
        // Replaced whole on every reply, whatever it parses to.
        references_ = parseReferenceConditions(payload, config_.region);
        Q_EMIT referenceConditionsChanged();
        return;
    case R::ProviderList:
        // The provider list goes under the application key, in a sub-key chosen by region, after
        // decoding with the region's code page.
        writeProviderList(config_.appKey() + (config_.region == Region::Taiwan ? QStringLiteral("\\Provider")
                                                                                 : QStringLiteral("\\ChinaProvider")),
                          decodeCodePage(payload, codePageFor(config_.region)));
        return;
    case R::PopupStockMessage:
    case R::PopupLine:
    case R::AlarmTexts:
        // Emitted only when the texts parse; otherwise the reply is dropped silently.
        if (const auto texts = parsePopupTexts(toByte(type), payload, config_.region,
                                               config_.decisionTag().toLatin1()))
            Q_EMIT popupTexts(*texts);
        return;
    case R::EnergyDay: case R::EnergyReal: case R::BuySellStates: case R::GainMoney:
    case R::GainPercent: case R::SelectedStocks: case R::PickListsFromBs:
    case R::FuturesSynthesis: case R::UserPickList: case R::ConditionSearchResults:
    case R::ClassLists:
        applyList(type, payload, fromCache);
        return;
    default:
        return;
    }
}

void MarketSession::applyList(ReplyType type, const QByteArray& payload, bool fromCache)
{
    const Region region = config_.region;
    // A file is written only for online replies. If no name is found (class lists, an unreadable
    // pick list, a number with no file name), name stays empty and saveCache writes nothing.
    if (!fromCache && saving()) {
        QString name;
        switch (type) {
        case ReplyType::EnergyDay: name = dataFileName(DataFile::EnergyDay, region); break;
        case ReplyType::EnergyReal: name = dataFileName(DataFile::EnergyReal, region); break;
        case ReplyType::BuySellStates: name = dataFileName(DataFile::BuySellStock, region); break;
        case ReplyType::GainMoney: name = dataFileName(DataFile::GainMoney, region); break;
        case ReplyType::GainPercent: name = dataFileName(DataFile::GainPercent, region); break;
        case ReplyType::SelectedStocks:
            // The payload itself decides between the real-time and the end-of-day selection file.
            name = dataFileName(isRealTimeSelection(payload) ? DataFile::SelectStockReal
                                                             : DataFile::SelectStockEnd,
                                region);
            break;
        case ReplyType::PickListsFromBs: name = dataFileName(DataFile::PickStockFromBS, region); break;
        case ReplyType::FuturesSynthesis: name = dataFileName(DataFile::FuturesSynthesis, region); break;
        case ReplyType::UserPickList:
            if (const auto list = parseUserPickList(payload))
                name = userPickListFileName(list->number, region).value_or(QString());
            break;
        case ReplyType::ConditionSearchResults: name = conditionSearchFileName(region); break;
        default: break;   // class lists are not cached
        }
        saveCache(name, payload);
    }
    // A real-time selection is kept apart from lists_, so it does not replace the end-of-day
    // selection that shares its type byte.
    if (type == ReplyType::SelectedStocks && isRealTimeSelection(payload)) {
        selectedRealTime_ = payload;
    } else if (type == ReplyType::UserPickList) {
        // Twenty numbered lists share the reply type; each keeps its own slot.
        const auto list = parseUserPickList(payload);
        // An unreadable pick list is neither stored nor signalled.
        if (!list)
            return;
        userPickLists_.insert(list->number, payload);
        lastUserPickList_ = list->number;
    } else {
        // Keyed by type byte, so each reply replaces the previous one of its type.
        lists_.insert(toByte(type), payload);
    }
    Q_EMIT listChanged(toByte(type));
}

void MarketSession::applyFutures(ReplyType type, const QByteArray& payload, bool fromCache)
{
    // The contract code names the table; one that cannot name a file is not ours.
    const QByteArray contract = firstField(payload).toUpper();
    const auto name = type == ReplyType::FuturesContract ? futuresEachFileName(contract, config_.region)
                                                         : futuresHistoryFileName(contract, config_.region);
    // A contract with no file name is dropped whole, not just left unsaved.
    if (!name)
        return;
    QMap<QByteArray, QByteArray>& tables = futures_[toByte(type)];
    // Each type holds at most kMaxFuturesContracts contracts. A contract already held is still
    // replaced when the limit is reached.
    if (!tables.contains(contract) && tables.size() >= kMaxFuturesContracts)
        return;
    // A contract the stock table does not know is never shown, so it gets no
    // file; the files there are stay within a quota.
    if (!fromCache && saving() && table_.FindStockByExactCode(contract)) {
        saveCache(*name, payload);
        const auto stem = type == ReplyType::FuturesContract ? DataFileStem::FuturesEach
                                                              : DataFileStem::FuturesEachHis;
        // The quota is told about each file after it is written, with the stem that matches this
        // type.
        futuresQuota_.written(config_.workDir, dataFileStem(stem, config_.region), *name);
    }
    tables.insert(contract, payload);
    Q_EMIT futuresChanged(toByte(type), contract);
    Q_EMIT listChanged(toByte(type));
}

QByteArray MarketSession::futuresPayload(ReplyType type, const QByteArray& contract) const
{
    // Returns an empty array for an unknown type or contract.
    return futures_.value(toByte(type)).value(contract.toUpper());
}

QList<QByteArray> MarketSession::futuresContracts(ReplyType type) const
{
    return futures_.value(toByte(type)).keys();
}

void MarketSession::applyRolling(const QByteArray& payload, bool fromCache)
{
    const auto message = parseRollingMessage(payload);
    if (!message)
        return;   // another leading number: ignored and not saved
    if (!fromCache && saving())
        saveCache(rollingMessageFileName(message->slot, config_.region), payload);
    // One payload per slot; a new message replaces the old one in its slot.
    rollingPayloads_.insert(int(message->slot), payload);
    Q_EMIT rollingMessage(message->slot, decodeCodePage(message->text, codePageFor(config_.region)));
}

void MarketSession::applyServerConfig(const QByteArray& payload, bool fromCache)
{
    const std::optional<int> subType = serverConfig_.apply(payload);
    // The sub-type comes from the owner's parse. With no sub-type, nothing is saved.
    if (subType && !fromCache && saving() && cachedServerConfig(*subType))
        saveCache(loginMsgUrlFileName(*subType, config_.region).value_or(QString()), payload);
}

void MarketSession::applyTrend(const QByteArray& payload)
{
    // A dropped reply is neither saved nor signalled.
    if (trend_.apply(payload) == TrendApply::Dropped)
        return;
    // The whole buffer is written on every change, so the file always holds
    // the latest series even if the terminal does not close cleanly.
    if (saving())
        saveCache(trendCacheFileName(config_.region), trendCacheBytes(trend_));
    Q_EMIT trendChanged();
}

void MarketSession::loadTrendCacheFile()
{
    const auto data = readCache(trendCacheFileName(config_.region));
    // trendChanged is emitted even without a usable file, so views redraw from whatever trend_
    // holds.
    if (!data || !loadTrendCache(trend_, *data))
        qInfo("no usable trend cache; the strip stays empty");
    Q_EMIT trendChanged();
}

void MarketSession::applyClassLists(const ClassLists& lists)
{
    // General classes become the group texts and detailed classes become the class texts.
    groupTexts_ = codesOf(lists.general);
    classTexts_ = codesOf(lists.detailed);
    // Classes that arrive after the table still give its records their groups.
    if (table_.count() > 0)
        applyIndustryGroups(table_, classTexts_, groupTexts_);
}

void MarketSession::applySubTypedList(const QByteArray& payload)
{
    const auto list = parseSubTypedList(payload);
    if (!list)
        return;
    if (const auto* common = std::get_if<CommonStockListReply>(&*list)) {
        // Signals only when the common lists report a change.
        if (commonLists_.apply(*common, table_, config_.region))
            Q_EMIT commonListsChanged();
    } else if (const auto* names = std::get_if<SpotMarketNames>(&*list)) {
        spotMarketNames_ = names->texts;
        Q_EMIT spotMarketNamesChanged();
    } else if (const auto* exchanges = std::get_if<ExchangeList>(&*list)) {
        exchanges_ = exchanges->exchanges;
        Q_EMIT exchangesChanged();
    } else if (const auto* profit = std::get_if<MinuteProfitData>(&*list)) {
        Q_EMIT minuteProfitData(profit->payload);
    }
}

std::optional<QByteArray> MarketSession::spotMarketName(int market) const
{
    return qdx::spotMarketName(spotMarketNames_, market);
}

void MarketSession::applyStockTable(ReplyType type, const QByteArray& payload, bool fromCache)
{
    StockLoadOptions options = loadOptions();
    const bool legacy = type == ReplyType::StockTableLegacy;
    // Only the short and long forms keep a decoded file image. The legacy form is saved as its raw
    // payload before loading instead.
    options.keepFileImage = saving() && !legacy;
    StockLoadResult result;
    if (legacy) {
        if (!fromCache && saving())
            saveCache(dataFileName(DataFile::StockName, config_.region), payload);
        result = LoadLegacyStockTable(table_, &watchLists_, payload, options);
    } else {
        result = LoadStockTableReply(table_, &watchLists_, payload, type == ReplyType::StockTableShort, options);
    }
    // Until a load reports completed, nothing is saved, the notice is not updated and no signal is
    // sent.
    if (!result.completed)
        return;
    // The decoded table is cached, not the parts it arrived in.
    if (!fromCache && saving() && !result.fileImage.isEmpty())
        saveCache(stockTableFileName(config_.region), result.fileImage);
    stockTableCompleted();
}

void MarketSession::applyStockTableFile(const QByteArray& data)
{
    const StockLoadResult result = LoadStockTableFile(table_, &watchLists_, data, loadOptions());
    if (!result.completed)
        return;
    // A table read from its file gets its industry groups applied here.
    applyIndustryGroups(table_, classTexts_, groupTexts_);
    stockTableCompleted();
}

void MarketSession::stockTableCompleted()
{
    // Shared completion path for replies and files. The notice timer starts only online and only
    // once.
    notice_.setStockTableComplete(true);
    // The notice comes a few seconds after the first complete table online.
    if (!config_.offline && !notice_.isRunning())
        notice_.start();
    Q_EMIT stockTableLoaded(table_.count());
    Q_EMIT watchListsChanged();
    // Common lists hold positions in the table they were resolved against.
    if (commonLists_.dropStale(table_))
        Q_EMIT commonListsChanged();
}

void MarketSession::applyStockStates(const QByteArray& payload, bool fromCache)
{
    // Whether the payload is worth a file is decided from its size alone.
    if (!fromCache && saving() && shouldSaveStockStates(payload.size()))
        saveCache(dataFileName(DataFile::StockState, config_.region), payload);
    // Signals only when the load applied something.
    if (LoadStockStates(table_, payload).applied)
        Q_EMIT stockStatesChanged();
}

void MarketSession::applyWatchLists(const QByteArray& section, bool fromCache)
{
    if (!fromCache && saving())
        saveCache(dataFileName(DataFile::UserStock, config_.region), section);
    const WatchListSection parsed = parseWatchListSection(section);
    // Kept so that takeOverWatchGroup can rewrite the section with the same version.
    watchListVersion_ = parsed.version;
    if (isNewerVersion(parsed.version, config_.version))
        Q_EMIT newerVersionAvailable(QString::fromLatin1(parsed.version));
    // Cleared first. Only groups with a name or codes are set, and each keeps its index, so empty
    // groups leave gaps rather than shifting later ones.
    watchLists_.clear();
    for (int i = 0; i < int(parsed.groups.size()); ++i) {
        const WatchGroupRecord& group = parsed.groups[std::size_t(i)];
        if (!group.name.isEmpty() || !group.codes.isEmpty())
            watchLists_.setGroup(i, group.name, std::span(group.codes.constData(), size_t(group.codes.size())));
    }
    // Slots are resolved against the table only once it is loaded.
    if (table_.isLoaded())
        watchLists_.refresh(table_);
    Q_EMIT watchListsChanged();
}

void MarketSession::takeOverWatchGroup(int index, QByteArrayView name, std::span<const STOCK_NAME> slots)
{
    // If either step fails, the method returns without refreshing, saving or signalling.
    if (!watchLists_.setGroupName(index, name) || !watchLists_.replaceSlots(index, slots))
        return;
    if (table_.isLoaded())
        watchLists_.refresh(table_);
    if (saving()) {
        WatchListSection section;
        section.version = watchListVersion_;
        // Rebuilds the whole section from every group. Empty slots are written as empty codes, so
        // the positions survive a reload.
        for (int g = 0; g < kWatchGroups; ++g) {
            const WatchGroup& group = watchLists_.group(g);
            WatchGroupRecord& record = section.groups[std::size_t(g)];
            record.name = group.name;
            for (const STOCK_NAME& slot : group.slots)
                record.codes << (slot.isEmptySlot() ? QByteArray() : slot.codeBytes().toByteArray());
        }
        saveCache(dataFileName(DataFile::UserStock, config_.region), writeWatchListSection(section));
    }
    Q_EMIT watchListsChanged();
}

void MarketSession::saveCache(const QString& name, const QByteArray& payload)
{
    const QString path = cachePath(config_.workDir, name);
    // Empty names, paths or payloads are skipped silently. The name check is what turns unknown
    // list types into no write.
    if (name.isEmpty() || path.isEmpty() || payload.isEmpty())
        return;
    // A failed write is only logged; the in-memory state is already updated.
    if (!writeCacheFile(path, payload, keys_.file))
        qWarning("cannot write the cache file %s", qPrintable(name));
}

std::optional<QByteArray> MarketSession::readCache(const QString& name) const
{
    const QString path = cachePath(config_.workDir, name);
    if (path.isEmpty())
        return std::nullopt;
    // Files larger than kMaxCacheFileBytes are not accepted.
    return readCacheFile(path, keys_.file, std::nullopt, kMaxCacheFileBytes);
}

void MarketSession::loadOffline()
{
    QElapsedTimer timer;
    timer.start();
    // The version stored in the application settings picks which stock table file name is current
    // for this region.
    const QString stockTableName =
        offlineStockTableFile(AppSettings(config_.appKey(), keys_).version(), config_.region);
    // Steps run in the region's order, so later lists can use the table and class texts loaded
    // before them.
    for (const OfflineLoadEntry& entry : offlineLoadOrder(config_.region)) {
        if (entry.step == OfflineStep::ShowOfflineStatus) {
            Q_EMIT offlineStatus(offlineModeStatusText());
            continue;
        }
        if (entry.step == OfflineStep::RedrawTrend) {
            loadTrendCacheFile();
            continue;
        }
        if (entry.step == OfflineStep::StockTable) {
            // The stored version says which of the two table files is current.
            const auto data = readCache(stockTableName);
            if (!data)
                continue;
            // The current decoded table file loads directly. Any other name is replayed as a
            // legacy table reply with fromCache true, so it is not written again.
            if (stockTableName == stockTableFileName(config_.region))
                applyStockTableFile(*data);
            else
                applyStockTable(ReplyType::StockTableLegacy, *data, true);
            continue;
        }
        // Only the first readable file of the entry is applied. The later names act as fallbacks.
        for (const QString& name : entry.fileNames) {
            const auto data = readCache(name);
            if (!data)
                continue;   // a missing file leaves its list empty, without a message
            if (entry.step == OfflineStep::WatchLists)
                applyWatchLists(*data, true);
            else if (entry.replyType >= 0 && entry.replyType <= 0xFF)
                apply(replyTypeOfByte(static_cast<uint8_t>(entry.replyType)), *data, true);
            break;
        }
    }
    // Logs how long the whole offline replay took.
    qInfo("offline load finished in %lld ms", static_cast<long long>(timer.elapsed()));
}

} // namespace qdx
