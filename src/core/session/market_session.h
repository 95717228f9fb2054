#pragma once
// Everything the server sends after login that is not for one window: the
// stock table, watch lists, stock states, common lists, the ranking and pick
// lists, the server configuration, rolling messages and pop-up texts. Each
// main-window reply is parsed once here and handed on as typed values; the
// main window only applies them. Online, each payload is applied (and, in
// save-data mode, first written to its cache file); offline, the same
// payloads are read back from the work directory in a fixed order and
// applied the same way.
#include "core/codec/scramble_keys.h"
#include "core/config/app_config.h"
#include "core/files/futures_cache_quota.h"
#include "core/files/rolling_messages.h"
#include "core/link/login_answer.h"
#include "core/link/popup_texts.h"
#include "core/link/protocol_numbers.h"
#include "core/market/common_stock_list.h"
#include "core/market/exchange_info.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_load.h"
#include "core/market/watch_lists.h"
#include "core/session/notice_schedule.h"
#include "core/session/server_config_owner.h"
#include "core/trend/trend_series.h"
#include "core/usersetup/user_block.h"
#include "core/conditions/reference_conditions.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

namespace qdx {

class DataLink;

class MarketSession : public QObject {
    Q_OBJECT
public:
    // Futures tables and history grids kept per contract; the server names
    // four contracts, so this only bounds what a faulty peer can make us keep.
    static constexpr int kMaxFuturesContracts = 16;

    MarketSession(AppConfig& config, const ScrambleKeys& keys, QObject* parent = nullptr);

    // Takes the main-window replies, the login answer and the end of the
    // connection from the link.
    void listenTo(DataLink& link);

    // A main-window reply from the link (expanded payload).
    void applyReply(ReplyType type, const QByteArray& payload);
    // An accepted login: its watch-list section, time and after-hours flag.
    void applyLoginAnswer(const LoginAnswer& answer);
    // The watch-list section that follows the login answer's status message.
    void applyWatchListSection(const QByteArray& section);
    // A watch-list group the user edited: its name and slots replace the
    // group's (filled slots packed to the front), the slots are linked to
    // the stock table again and watchListsChanged is emitted. In save-data
    // mode the watch-list cache is written again, so an offline start shows
    // the edit.
    void takeOverWatchGroup(int index, QByteArrayView name, std::span<const STOCK_NAME> slots);
    // The connection closed: the notice pauses until the next login.
    void onConnectionGone();
    // Reads every cache file in the offline order and applies it.
    void loadOffline();

    // The wall clock the login time is taken from (tests fix it).
    void setWallClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    const StockTable& stockTable() const { return table_; }
    const WatchLists& watchLists() const { return watchLists_; }
    const CommonStockLists& commonLists() const { return commonLists_; }
    Region region() const { return config_.region; }
    // The last payload of each list reply type (kept whole; the list windows parse them).
    QByteArray listPayload(ReplyType type) const { return lists_.value(toByte(type)); }
    // The user pick lists (reply 26) are kept by their list number, as they are cached.
    QByteArray userPickListPayload(int number) const { return userPickLists_.value(number); }
    QList<int> userPickListNumbers() const { return userPickLists_.keys(); }
    // The number of the user pick list that arrived last, -1 before any.
    int lastUserPickList() const { return lastUserPickList_; }
    // The last rolling message (reply 104) of each panel.
    QByteArray rollingPayload(RollingSlot slot) const { return rollingPayloads_.value(int(slot)); }
    // Both selected-stock lists arrive as reply 15; the header tells them apart.
    QByteArray selectedStocksPayload(bool realTime) const
    {
        return realTime ? selectedRealTime_ : lists_.value(toByte(ReplyType::SelectedStocks));
    }
    // The last futures table (reply 24) or history grid (reply 25) of a
    // contract, by its code compared without case; empty when none arrived.
    QByteArray futuresPayload(ReplyType type, const QByteArray& contract) const;
    QList<QByteArray> futuresContracts(ReplyType type) const;

    // Spot market texts "market,name" (list sub-type 3) and the exchanges
    // (sub-type 6), for the futures and spot menu.
    const QList<QByteArray>& spotMarketNames() const { return spotMarketNames_; }
    std::optional<QByteArray> spotMarketName(int market) const;
    const QList<EXCHANGE_INFO>& exchanges() const { return exchanges_; }

    // The server configuration: key table, help menu and industry classes.
    const ServerConfigOwner& serverConfig() const { return serverConfig_; }
    ServerConfigOwner& serverConfig() { return serverConfig_; }
    const ServerKeyTable& keyTable() const { return serverConfig_.keyTable(); }
    NoticeSchedule& noticeSchedule() { return notice_; }
    // The market trend strip's samples (reply 13, or the cache offline). The
    // strip moves its window through the mutable one.
    const TrendSeries& trendSeries() const { return trend_; }
    TrendSeries& trendSeries() { return trend_; }

    // The last accepted login: when it was and whether the server said the
    // session is after hours. Absent before the first login and offline.
    std::optional<QDateTime> loginTime() const { return loginTime_; }
    bool afterHours() const { return afterHours_; }
    bool loggedIn() const { return loggedIn_; }

    // The user block the server keeps (reply 28): condition slots and
    // decision alarms; empty until one arrives. The reference conditions
    // (reply 252) replace each other.
    const UserBlock& userBlock() const { return userBlock_; }
    const QList<SERCH_CONDITION_CONTENT>& referenceConditions() const { return references_; }

Q_SIGNALS:
    void stockTableLoaded(int count);
    void stockStatesChanged();
    void listChanged(int replyType);
    // A contract's futures table (reply 24) or history grid (reply 25)
    // arrived; the contract code is in capitals.
    void futuresChanged(int replyType, const QByteArray& contract);
    void watchListsChanged();
    void commonListsChanged();
    void rollingMessage(qdx::RollingSlot slot, const QString& text);
    void popupTexts(const qdx::PopupTexts& texts);
    void spotMarketNamesChanged();
    void exchangesChanged();
    // Minute profit data (list sub-type 10) for the workspace windows.
    void minuteProfitData(const QByteArray& payload);
    void newerVersionAvailable(const QString& version);
    void offlineStatus(const QString& text);
    void connectionLost();
    // The trend samples changed (a reply, or the offline cache was read).
    void trendChanged();
    void userBlockChanged();
    void referenceConditionsChanged();

private:
    void apply(ReplyType type, const QByteArray& payload, bool fromCache);
    void applyList(ReplyType type, const QByteArray& payload, bool fromCache);
    void applyFutures(ReplyType type, const QByteArray& payload, bool fromCache);
    void applyRolling(const QByteArray& payload, bool fromCache);
    void applyServerConfig(const QByteArray& payload, bool fromCache);
    void applyTrend(const QByteArray& payload);
    void loadTrendCacheFile();
    void applySubTypedList(const QByteArray& payload);
    void applyStockTable(ReplyType type, const QByteArray& payload, bool fromCache);
    void applyStockTableFile(const QByteArray& data);
    void stockTableCompleted();
    void applyStockStates(const QByteArray& payload, bool fromCache);
    void applyWatchLists(const QByteArray& section, bool fromCache);
    void applyClassLists(const ClassLists& lists);
    void saveCache(const QString& name, const QByteArray& payload);
    std::optional<QByteArray> readCache(const QString& name) const;
    StockLoadOptions loadOptions() const;
    bool saving() const { return config_.saveForOffline && !config_.offline; }

    AppConfig& config_;
    ScrambleKeys keys_;
    StockTable table_;
    WatchLists watchLists_;
    QByteArray watchListVersion_;   // the server's version text of the last section
    CommonStockLists commonLists_;
    QHash<int, QByteArray> lists_;
    QByteArray selectedRealTime_;
    QMap<int, QByteArray> userPickLists_;     // list number -> payload
    int lastUserPickList_ = -1;
    QMap<int, QByteArray> rollingPayloads_;   // RollingSlot -> payload
    QHash<int, QMap<QByteArray, QByteArray>> futures_;   // reply type -> contract -> payload
    FuturesCacheQuota futuresQuota_;
    QList<QByteArray> spotMarketNames_;
    QList<EXCHANGE_INFO> exchanges_;
    QList<QByteArray> classTexts_;
    QList<QByteArray> groupTexts_;
    ServerConfigOwner serverConfig_;
    NoticeSchedule notice_;
    TrendSeries trend_;
    UserBlock userBlock_;
    QList<SERCH_CONDITION_CONTENT> references_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    std::optional<QDateTime> loginTime_;
    bool afterHours_ = false;
    bool loggedIn_ = false;
};

} // namespace qdx
