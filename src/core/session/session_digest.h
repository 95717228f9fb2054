#pragma once
// Short fingerprints of what the session holds: the stock table, the stock
// states, the industry groups, every watch list and every server list. A
// fingerprint depends only on the content, never on whether it came from the
// server or from the cache files, so a run online and a later run offline can
// be compared dataset by dataset. The session logs them under the category
// qdx.session.loaded (off unless enabled, e.g. with
// QT_LOGGING_RULES="qdx.session.loaded.info=true").
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <initializer_list>

namespace qdx {

Q_DECLARE_LOGGING_CATEGORY(lcSessionLoaded)

class MarketSession;
class StockTable;
class WatchLists;

// One dataset: a stable key ("stock-table", "watch-list-3", "list-gain-money"),
// how many members it has and a hash over them.
struct DatasetDigest {
    QString key;
    int count = 0;
    QByteArray hash;   // 16 hex digits

    // "<key> count=<n> hash=<hex>": one log line, without the category.
    QString line() const;
    bool operator==(const DatasetDigest&) const = default;
};

// Collects the members of one dataset. Where order carries meaning (table
// order, ranking order, watch-list slots) it goes into the hash; where it
// does not (the states or groups of stocks) the same members in any order
// give the same hash.
class DigestBuilder {
public:
    enum class Order { Meaningful, Ignored };

    explicit DigestBuilder(Order order) : order_(order) {}

    // What names the dataset rather than belongs to it (a watch list's name):
    // hashed, not counted.
    void setHeader(QByteArrayView header) { header_ = header.toByteArray(); }
    // One member made of fields; each field is length-prefixed, so ("ab","c")
    // and ("a","bc") are different members.
    void add(std::initializer_list<QByteArrayView> fields);
    DatasetDigest finish(const QString& key) const;

private:
    Order order_;
    QByteArray header_;
    QList<QByteArray> members_;
};

// Every record's code, raw code, name, kind, decimals, price scale and market, in table order.
DatasetDigest stockTableDigest(const StockTable& table);
// The records with a decision state: code and state.
DatasetDigest stockStatesDigest(const StockTable& table);
// The records in an industry class: code, class and group.
DatasetDigest industryGroupsDigest(const StockTable& table);
// One digest per group that has a name or a stock: the name, then each slot's
// code and name in slot order (a name shows the slot is linked to the table).
QList<DatasetDigest> watchListDigests(const WatchLists& lists);

// Every dataset the session holds, sorted by key; empty lists are left out.
QList<DatasetDigest> sessionDigests(const MarketSession& session);

// Logs, under lcSessionLoaded, the digest of every dataset whose content
// changed since it was last logged: as the server sends them online, and as
// the cache files are read offline. A dataset that is emptied is logged with
// count 0 and hash "none". The last line of each key is what the session
// holds.
class SessionDigestLog : public QObject {
    Q_OBJECT
public:
    explicit SessionDigestLog(MarketSession& session);

    void logChanges();

private:
    MarketSession& session_;
    QHash<QString, QString> logged_;   // key -> last line
};

} // namespace qdx
