#pragma once
// Everything the server sends after login that is not for one window: the
// stock table, watch lists, stock states, common lists and the ranking and
// pick lists. Online, each payload is applied (and, in save-data mode, first
// written to its cache file); offline, the same payloads are read back from
// the work directory in a fixed order and applied the same way.
#include "core/codec/scramble_keys.h"
#include "core/config/app_config.h"
#include "core/market/common_stock_list.h"
#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

namespace qdx {

class MarketSession : public QObject {
    Q_OBJECT
public:
    MarketSession(AppConfig& config, const ScrambleKeys& keys, QObject* parent = nullptr);

    // A main-window reply from the link (expanded payload).
    void applyReply(int type, const QByteArray& payload);
    // The watch-list section that follows the login answer's status message.
    void applyWatchListSection(const QByteArray& section);
    // Reads every cache file in the offline order and applies it.
    void loadOffline();

    const StockTable& stockTable() const { return table_; }
    const WatchLists& watchLists() const { return watchLists_; }
    const CommonStockLists& commonLists() const { return commonLists_; }
    // The last payload of each list reply type (kept whole; the list windows parse them).
    QByteArray listPayload(int type) const { return lists_.value(type); }
    // Both selected-stock lists arrive as reply 15; the header tells them apart.
    QByteArray selectedStocksPayload(bool realTime) const
    {
        return realTime ? selectedRealTime_ : lists_.value(15);
    }

Q_SIGNALS:
    void stockTableLoaded(int count);
    void stockStatesChanged();
    void listChanged(int replyType);
    void watchListsChanged();
    void commonListsChanged();
    void rollingMessage(int slot, const QByteArray& payload);
    void newerVersionAvailable(const QString& version);
    void offlineStatus(const QString& text);
    void serverConfigCached(int subType, const QByteArray& payload);

private:
    void apply(int type, const QByteArray& payload, bool fromCache);
    void applyStockTable(int type, const QByteArray& payload, bool fromCache);
    void applyStockStates(const QByteArray& payload, bool fromCache);
    void applyWatchLists(const QByteArray& section, bool fromCache);
    void saveCache(const QString& name, const QByteArray& payload);
    std::optional<QByteArray> readCache(const QString& name) const;
    // The cache file name of a list reply, or empty for types not cached.
    QString cacheNameFor(int type, const QByteArray& payload) const;
    bool saving() const { return config_.saveForOffline && !config_.offline; }

    AppConfig& config_;
    ScrambleKeys keys_;
    StockTable table_;
    WatchLists watchLists_;
    CommonStockLists commonLists_;
    QHash<int, QByteArray> lists_;
    QByteArray selectedRealTime_;
};

} // namespace qdx
