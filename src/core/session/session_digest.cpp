/*
 * Reduces each dataset the session holds to a short fingerprint (a key, a member count and the
 * first eight bytes of a SHA-256 in hex) and logs the ones that changed. DigestBuilder
 * length-prefixes each member's fields, sorts the members when their order does not matter, and
 * hashes a header followed by each member and its length. sessionDigests builds one digest per
 * non-empty dataset, sorted by key. SessionDigestLog recomputes all of them on each change signal
 * of the session and its server configuration, and logs only the lines that differ from the last
 * logged set, plus keys that disappeared.
 */
#include "core/session/session_digest.h"

#include "core/files/server_list_table.h"
#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"
#include "core/session/market_session.h"
#include "core/text/list_text.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <algorithm>

namespace qdx {

// The category is at warning level by default, so the qCInfo lines below appear only when it is
// enabled.
Q_LOGGING_CATEGORY(lcSessionLoaded, "qdx.session.loaded", QtWarningMsg)

namespace {

QByteArray number(qint64 value) { return QByteArray::number(value); }

// Keys are single words in the log line; server text in a key is
// percent-encoded so a blank or a non-ASCII byte cannot split it.
QString keyText(QByteArrayView bytes)
{
    // For example, a contract "ab c" becomes the key text "ab%20c".
    return QString::fromLatin1(bytes.toByteArray().toPercentEncoding());
}

// Pairs a server list with the log key of its digest.
struct ListName {
    ServerList list;
    const char* key;
};

// The lists as the list windows show them. The selected stocks are listed
// apart, once per header, below.
constexpr ListName kShownLists[] = {
    {ServerList::EnergyDay, "list-energy-day"},
    {ServerList::EnergyReal, "list-energy-real"},
    {ServerList::BuyList, "list-buy"},
    {ServerList::SellList, "list-sell"},
    {ServerList::GainMoney, "list-gain-money"},
    {ServerList::GainPercent, "list-gain-percent"},
    {ServerList::PickDecision, "list-pick-decision"},
    {ServerList::PickTopBottom, "list-pick-top-bottom"},
    {ServerList::PickOverBoughtSold, "list-pick-over-bought-sold"},
    {ServerList::PickContinued, "list-pick-continued"},
    {ServerList::PickEnergy3Days, "list-pick-energy-3-days"},
    {ServerList::PickEnergy6Days, "list-pick-energy-6-days"},
    {ServerList::ConditionSearch, "list-condition-search"},
};

// A list as its window shows it: each row's cells in ranking order.
std::optional<DatasetDigest> shownListDigest(const QString& key, ServerList list, const QByteArray& payload,
                                             const MarketSession& session)
{
    // An empty payload (none kept) yields no digest, so its key is left out of the log.
    if (payload.isEmpty())
        return std::nullopt;
    // The rows are built the way the list window builds them, so the digest depends on the stock
    // table and the region as well as on the payload.
    const ServerListTable table =
        buildServerListTable(list, payload, session.stockTable(), session.region());
    DigestBuilder builder(DigestBuilder::Order::Meaningful);
    for (const QStringList& row : table.rows) {
        QByteArray cells;
        for (const QString& cell : row) {
            const QByteArray bytes = cell.toUtf8();
            // Each cell is written as its UTF-8 length, a colon and its bytes: cells "AB" and "C"
            // give "2:AB1:C", which differs from "1:A2:BC" even though the joined text is the
            // same.
            cells += number(bytes.size()) + ':' + bytes;
        }
        // A whole row is one member, so row order counts and the count is the row count.
        builder.add({cells});
    }
    return builder.finish(key);
}

// A list kept as its payload: its records in order.
std::optional<DatasetDigest> recordsDigest(const QString& key, const QByteArray& payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    DigestBuilder builder(DigestBuilder::Order::Meaningful);
    // Each record is one member, in payload order; splitListRecords decides where one record ends
    // and the next begins.
    for (const QByteArrayView record : splitListRecords(payload))
        builder.add({record});
    return builder.finish(key);
}

void addStockMembers(DigestBuilder& builder, const STOCK_INFO_LIST& stocks)
{
    for (const STOCK_NAME& stock : stocks.stocks)
        builder.add({stock.codeBytes(), stock.nameBytes()});
}

} // namespace

QString DatasetDigest::line() const
{
    // For example "stock-table count=1200 hash=" followed by sixteen hex digits.
    return QStringLiteral("%1 count=%2 hash=%3").arg(key).arg(count).arg(QString::fromLatin1(hash));
}

void DigestBuilder::add(std::initializer_list<QByteArrayView> fields)
{
    // Each field is written as a four-byte little-endian length followed by its bytes, so the
    // fields "ab","c" and "a","bc" make different members.
    QByteArray member;
    for (const QByteArrayView field : fields) {
        char size[4];
        qToLittleEndian(quint32(field.size()), size);
        member.append(size, sizeof size);
        member.append(field);
    }
    members_.append(member);
}

DatasetDigest DigestBuilder::finish(const QString& key) const
{
    // Sorting works on a copy, so the builder keeps the order in which members were added and
    // finish can be called again.
    QList<QByteArray> members = members_;
    // With Order::Ignored the members are sorted bytewise, so the same set added in any order
    // gives the same hash.
    if (order_ == Order::Ignored)
        std::sort(members.begin(), members.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(header_);
    // A zero byte closes the header before the first member.
    hash.addData(QByteArrayView("\0", 1));
    for (const QByteArray& member : std::as_const(members)) {
        // Each member is closed by its own length, so the boundaries between
        // members cannot shift without changing the hash.
        hash.addData(member);
        char size[4];
        qToLittleEndian(quint32(member.size()), size);
        hash.addData(QByteArrayView(size, sizeof size));
    }
    // The count is the number of members, and only the first eight hash bytes are kept, which
    // gives sixteen hex digits.
    return {key, int(members.size()), hash.result().left(8).toHex()};
}

DatasetDigest stockTableDigest(const StockTable& table)
{
    DigestBuilder builder(DigestBuilder::Order::Meaningful);
    // Record order counts, and a change to any of the seven fields changes the hash.
    for (const STOCK_NAME& stock : table.records())
        builder.add({stock.codeBytes(), stock.rawCodeBytes(), stock.nameBytes(), number(stock.kind),
                     number(stock.decimals), number(stock.priceScale), number(stock.market)});
    return builder.finish(QStringLiteral("stock-table"));
}

DatasetDigest stockStatesDigest(const StockTable& table)
{
    DigestBuilder builder(DigestBuilder::Order::Ignored);
    // Only stocks with a nonzero state are members, in any order, so the count is the number of
    // stocks with a state.
    for (const STOCK_NAME& stock : table.records())
        if (stock.signalState != 0)
            builder.add({stock.codeBytes(), number(stock.signalState)});
    return builder.finish(QStringLiteral("stock-states"));
}

DatasetDigest industryGroupsDigest(const StockTable& table)
{
    DigestBuilder builder(DigestBuilder::Order::Ignored);
    // Stocks with neither class number set are left out.
    for (const STOCK_NAME& stock : table.records())
        if (stock.classNo != 0 || stock.classGroupNo != 0)
            builder.add({stock.codeBytes(), number(stock.classNo), number(stock.classGroupNo)});
    return builder.finish(QStringLiteral("industry-groups"));
}

QList<DatasetDigest> watchListDigests(const WatchLists& lists)
{
    QList<DatasetDigest> digests;
    // There is one digest per group index, with the group name as the header, so a rename changes
    // the hash even when the members stay the same.
    for (int i = 0; i < kWatchGroups; ++i) {
        const WatchGroup& group = lists.group(i);
        DigestBuilder builder(DigestBuilder::Order::Meaningful);
        builder.setHeader(group.name);
        // Empty slots are skipped, so gaps between stocks do not count, but the order of the
        // filled slots does.
        for (const STOCK_NAME& slot : group.slots)
            if (!slot.isEmptySlot())
                builder.add({slot.codeBytes(), slot.nameBytes()});
        const DatasetDigest digest = builder.finish(QStringLiteral("watch-list-%1").arg(i));
        // A group with no name and no members produces no line.
        if (!group.name.isEmpty() || digest.count > 0)
            digests.append(digest);
    }
    return digests;
}

QList<DatasetDigest> sessionDigests(const MarketSession& session)
{
    QList<DatasetDigest> digests;
    auto add = [&digests](std::optional<DatasetDigest> digest) {
        if (digest)
            digests.append(*digest);
    };
    const StockTable& table = session.stockTable();
    // The three table digests exist only once the table is loaded; before that their keys are
    // absent.
    if (table.isLoaded()) {
        digests << stockTableDigest(table) << stockStatesDigest(table) << industryGroupsDigest(table);
    }
    digests << watchListDigests(session.watchLists());

    for (const ListName& shown : kShownLists)
        add(shownListDigest(QString::fromLatin1(shown.key), shown.list,
                            session.listPayload(replyTypeOf(shown.list)), session));
    // Reply 15 carries both selected-stock lists, and each one is digested under its own key.
    add(shownListDigest(QStringLiteral("list-selected-end"), ServerList::SelectedStocks,
                        session.selectedStocksPayload(false), session));
    add(shownListDigest(QStringLiteral("list-selected-real"), ServerList::SelectedStocks,
                        session.selectedStocksPayload(true), session));
    // One digest is made for each user pick list number kept.
    for (int n : session.userPickListNumbers())
        add(recordsDigest(QStringLiteral("user-pick-list-%1").arg(n), session.userPickListPayload(n)));
    add(recordsDigest(QStringLiteral("futures-synthesis"), session.listPayload(ReplyType::FuturesSynthesis)));
    add(recordsDigest(QStringLiteral("class-stock-lists"), session.listPayload(ReplyType::ClassLists)));
    // One digest is made per contract of each type, with the contract code percent-encoded into
    // the key.
    for (const ReplyType type : {ReplyType::FuturesContract, ReplyType::FuturesHistory})
        for (const QByteArray& contract : session.futuresContracts(type))
            add(recordsDigest(QStringLiteral("futures-%1-%2").arg(toByte(type)).arg(keyText(contract)),
                              session.futuresPayload(type, contract)));
    add(recordsDigest(QStringLiteral("rolling-weight"), session.rollingPayload(RollingSlot::Weight)));
    add(recordsDigest(QStringLiteral("rolling-other"), session.rollingPayload(RollingSlot::Other)));

    if (session.trendSeries().count() > 0) {
        DigestBuilder builder(DigestBuilder::Order::Meaningful);
        // Samples go in series order, and each member holds the sample's four values as decimal
        // text.
        for (const TrendSample& sample : session.trendSeries().samples())
            builder.add({QByteArray::number(sample.time), QByteArray::number(sample.trend),
                         QByteArray::number(sample.dragon), QByteArray::number(sample.phoenix)});
        digests.append(builder.finish(QStringLiteral("trend")));
    }

    const CommonStockLists& common = session.commonLists();
    // Each common list is keyed by its received title and hashed with its received key as the
    // header; its members are looked up through the stock table.
    for (int i = 0; i < common.used(); ++i) {
        const COMMON_STOCK_LIST& list = common.at(i);
        DigestBuilder builder(DigestBuilder::Order::Meaningful);
        builder.setHeader(list.keyReceived);
        addStockMembers(builder, common.memberRecords(i, table));
        digests.append(builder.finish(QStringLiteral("common-list-") + keyText(list.titleReceived)));
    }
    if (!session.spotMarketNames().isEmpty()) {
        DigestBuilder builder(DigestBuilder::Order::Meaningful);
        for (const QByteArray& text : session.spotMarketNames())
            builder.add({text});
        digests.append(builder.finish(QStringLiteral("spot-market-names")));
    }
    if (!session.exchanges().isEmpty()) {
        DigestBuilder builder(DigestBuilder::Order::Meaningful);
        for (const EXCHANGE_INFO& exchange : session.exchanges())
            builder.add({exchange.code, exchange.name});
        digests.append(builder.finish(QStringLiteral("exchanges")));
    }

    const ServerConfigOwner& config = session.serverConfig();
    // Each part of the server configuration gets a digest only when it holds something.
    if (!config.helpMenu().items.isEmpty()) {
        DigestBuilder builder(DigestBuilder::Order::Meaningful);
        for (const HelpItem& item : config.helpMenu().items)
            builder.add({item.caption.toUtf8(), item.address.toUtf8()});
        digests.append(builder.finish(QStringLiteral("help-menu")));
    }
    const ClassLists& classes = config.classLists();
    if (!classes.general.isEmpty() || !classes.detailed.isEmpty()) {
        DigestBuilder builder(DigestBuilder::Order::Meaningful);
        // General and detailed classes are tagged, so moving a class from one group to the other
        // changes the hash.
        for (const IndustryClass& c : classes.general)
            builder.add({"general", c.code, c.name});
        for (const IndustryClass& c : classes.detailed)
            builder.add({"detailed", c.code, c.name});
        digests.append(builder.finish(QStringLiteral("industry-classes")));
    }

    // Sorting by key gives the list a stable order.
    std::sort(digests.begin(), digests.end(),
              [](const DatasetDigest& a, const DatasetDigest& b) { return a.key < b.key; });
    return digests;
}

// Parented to the session, so it is deleted together with it.
SessionDigestLog::SessionDigestLog(MarketSession& session) : QObject(&session), session_(session)
{
    // Every signal after which a dataset may hold something else.
    auto changed = [this] { logChanges(); };
    // Each signal recomputes every digest, not only the one it concerns; the comparison in
    // logChanges picks out what changed.
    connect(&session, &MarketSession::stockTableLoaded, this, changed);
    connect(&session, &MarketSession::stockStatesChanged, this, changed);
    connect(&session, &MarketSession::listChanged, this, changed);
    connect(&session, &MarketSession::watchListsChanged, this, changed);
    connect(&session, &MarketSession::commonListsChanged, this, changed);
    connect(&session, &MarketSession::rollingMessage, this, changed);
    connect(&session, &MarketSession::spotMarketNamesChanged, this, changed);
    connect(&session, &MarketSession::exchangesChanged, this, changed);
    connect(&session, &MarketSession::trendChanged, this, changed);
    // The help menu and the class lists are held by the server configuration owner, so their
    // signals come from there.
    const ServerConfigOwner& config = session.serverConfig();
    connect(&config, &ServerConfigOwner::helpMenuChanged, this, changed);
    connect(&config, &ServerConfigOwner::classListsChanged, this, changed);
}

void SessionDigestLog::logChanges()
{
    QHash<QString, QString> now;
    for (const DatasetDigest& digest : sessionDigests(session_))
        now.insert(digest.key, digest.line());
    QStringList lines;
    // A key that is new, or whose line differs from the one last logged, is logged again.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (logged_.value(it.key()) != it.value())
            lines << it.value();
    // A key that has vanished is logged once with count 0 and hash none.
    for (auto it = logged_.cbegin(); it != logged_.cend(); ++it)
        if (!now.contains(it.key()))
            lines << it.key() + QStringLiteral(" count=0 hash=none");
    // Every line begins with its key, so sorting puts each batch in key order rather than hash
    // order.
    lines.sort();
    for (const QString& line : std::as_const(lines))
        qCInfo(lcSessionLoaded).noquote() << line;
    // The current set becomes the logged one, so an unchanged key is not repeated and a removed
    // key is reported only once.
    logged_ = std::move(now);
}

} // namespace qdx
