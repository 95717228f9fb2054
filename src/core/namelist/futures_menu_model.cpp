/*
 * Builds the three-level futures and spot menu from the stock table's index, futures and spot
 * lists. buildFuturesMenu always makes the three top items, then fills each from its list. Index
 * products and spot markets come from runs of adjacent records that share a code prefix or market
 * number. Futures go either under the server's exchange list or, without one, under three built-in
 * exchanges. Leaf captions come from the first record's name up to its first digit, decoded in the
 * region's code page. countFuturesMenu walks the finished tree and totals leaves and records.
 */
#include "core/namelist/futures_menu_model.h"

#include "core/market/spot_market_names.h"
#include "core/market/stock_table.h"
#include "core/text/script_convert.h"
#include "core/text/text_mode.h"

namespace qdx {

namespace {

// The first n bytes, or all of a shorter view.
QByteArrayView head(QByteArrayView bytes, qsizetype n)
{
    return bytes.first(std::min(n, bytes.size()));
}

// Texts from stock names and the server are in the region's code page; a
// Traditional-Chinese system shows them in its own script.
QString serverCaption(QByteArrayView bytes, Region region)
{
    const QString text = decodeCodePage(bytes, codePageFor(region));
    // Conversion follows decoding whatever the region, so a Big5 text mode shows China-region
    // names in traditional script as well.
    return currentTextMode() == TextMode::Big5 ? simplifiedToTraditional(text) : text;
}

FuturesMenuItem newChild(const QString& caption, int tag = 0)
{
    FuturesMenuItem item;
    item.caption = caption;
    item.tag = tag;
    return item;
}

void addIndexProducts(FuturesMenuItem& top, const StockTable& table, Region region)
{
    QByteArray previous;
    bool first = true;
    for (const STOCK_NAME& record : table.futuresIndexList().stocks) {
        const QByteArray key = head(record.codeBytes(), 4).toByteArray();
        // A new product item starts only when the four-byte key differs from the previous
        // record's, so a product's records must be adjacent; a key that comes back after another
        // gets a second item.
        if (first || key != previous)
            top.children.push_back(newChild(serverCaption(namePrefix(record, kIndexPrefixBytes), region)));
        first = false;
        previous = key;
        top.children.back().stocks.push_back(record);
    }
}

void addFuturesByExchangeList(FuturesMenuItem& top, const StockTable& table,
                              const QList<EXCHANGE_INFO>& exchanges, Region region)
{
    // The product keys met under each exchange, in the order their items were made.
    std::vector<std::vector<QByteArray>> products(std::size_t(exchanges.size()));
    // Every exchange gets an item, even one that no record matches; such an item has no children
    // and counts as a leaf with no records. Its tag is 10200 plus the exchange's position.
    for (qsizetype i = 0; i < exchanges.size(); ++i)
        top.children.push_back(newChild(serverCaption(exchanges[i].name, region),
                                        kFuturesMenuFuturesTag * 100 + int(i)));
    for (const STOCK_NAME& record : table.futuresList().stocks) {
        const QByteArrayView raw = record.rawCodeBytes();
        const QByteArrayView exchangeKey = head(raw, 2);
        qsizetype exchange = -1;
        for (qsizetype i = 0; i < exchanges.size() && exchange < 0; ++i) {
            if (head(exchanges[i].code, 2) == exchangeKey)
                exchange = i;
        }
        if (exchange < 0)
            continue;   // no exchange of its code: not listed
        const QByteArray productKey = head(raw, 4).toByteArray();
        std::vector<QByteArray>& keys = products[std::size_t(exchange)];
        FuturesMenuItem& parent = top.children[std::size_t(exchange)];
        // Here products are found by key anywhere within the exchange, not only in adjacent runs.
        // keys and parent.children grow together, so slot indexes both.
        std::size_t slot = 0;
        while (slot < keys.size() && keys[slot] != productKey)
            ++slot;
        if (slot == keys.size()) {
            // Records of a new product beyond the cap are dropped, but products that already have
            // a slot keep receiving records.
            if (keys.size() >= std::size_t(kExchangeProductSlots))
                continue;   // every product slot of the exchange is taken
            keys.push_back(productKey);
            parent.children.push_back(newChild(serverCaption(namePrefix(record, kFuturesPrefixBytes), region)));
        }
        parent.children[slot].stocks.push_back(record);
    }
}

void addFuturesByCode(FuturesMenuItem& top, const StockTable& table, Region region)
{
    struct Builtin {
        const char* number;
        const char* traditional;
        const char* simplified;
    };
    static constexpr Builtin kExchanges[] = {
        {"01", "上海", "上海"}, {"02", "大連", "大连"}, {"03", "鄭州", "郑州"}};
    QByteArray previousExchange;
    QByteArray previousProduct;
    FuturesMenuItem* exchange = nullptr;
    for (const STOCK_NAME& record : table.futuresList().stocks) {
        const QByteArrayView raw = record.rawCodeBytes();
        const QByteArray exchangeKey = head(raw, 2).toByteArray();
        // A new exchange item is made each time the two-byte key changes, so an exchange that
        // recurs after another gets a second item with the same tag. A key that matches none of
        // the built-ins leaves exchange null, and its records are skipped.
        if (exchange == nullptr || exchangeKey != previousExchange) {
            exchange = nullptr;
            previousExchange = exchangeKey;
            // Clearing the product key, together with the empty() check below, makes the first
            // record of each exchange start a product item.
            previousProduct.clear();
            for (int i = 0; i < 3; ++i) {
                if (exchangeKey == kExchanges[i].number) {
                    top.children.push_back(newChild(textFor(kExchanges[i].traditional, kExchanges[i].simplified),
                                                    kFuturesMenuFuturesTag * 100 + i));
                    exchange = &top.children.back();
                }
            }
        }
        if (exchange == nullptr)
            continue;   // another exchange: not listed
        const QByteArray productKey = head(raw, 4).toByteArray();
        if (exchange->children.empty() || productKey != previousProduct)
            exchange->children.push_back(newChild(serverCaption(namePrefix(record, kFuturesPrefixBytes), region)));
        previousProduct = productKey;
        exchange->children.back().stocks.push_back(record);
    }
}

QString spotCaption(int market, const QList<QByteArray>& names, Region region)
{
    const QString other = textFor("其他商品---%1", "其他商品---%1").arg(market);
    if (!names.isEmpty()) {
        const std::optional<QByteArray> name = spotMarketName(names, market);
        // With server names present, a market missing from them falls back to the numbered
        // caption, e.g. market 7 gives 其他商品---7. The two built-in names are used only when the
        // server sent no names.
        return name ? serverCaption(*name, region) : other;
    }
    switch (market) {
    case 1: return textFor("重慶渝涪農副產品", "重庆渝涪农副产品");
    case 2: return textFor("河北濱海大宗商品", "河北滨海大宗商品");
    default: return other;
    }
}

void addSpot(FuturesMenuItem& top, const StockTable& table, const QList<QByteArray>& names, Region region)
{
    int previous = -1;
    for (const STOCK_NAME& record : table.spotList().stocks) {
        if (top.children.empty() || record.market != previous)
            top.children.push_back(newChild(spotCaption(record.market, names, region)));
        previous = record.market;
        top.children.back().stocks.push_back(record);
    }
}

void count(const std::vector<FuturesMenuItem>& items, FuturesMenuCounts& counts)
{
    for (const FuturesMenuItem& item : items) {
        // Any item without children counts as a leaf, including a top item or exchange item left
        // empty.
        if (item.isLeaf()) {
            ++counts.leaves;
            counts.records += qsizetype(item.stocks.size());
        } else {
            count(item.children, counts);
        }
    }
}

} // namespace

QByteArray namePrefix(const STOCK_NAME& record, qsizetype maxBytes)
{
    const QByteArrayView name = record.nameBytes();
    qsizetype end = 0;
    // Digits are ASCII and never the second byte of a Big5 or GB2312 character.
    while (end < name.size() && !(name[end] >= '0' && name[end] <= '9'))
        ++end;
    // E.g. a name of three two-byte characters followed by 2406 yields a 6-byte prefix, which the
    // 4-byte index limit cuts to its first two characters.
    return truncateOnCharBoundary(name.first(end), maxBytes);
}

std::vector<FuturesMenuItem> buildFuturesMenu(const FuturesMenuSources& sources)
{
    std::vector<FuturesMenuItem> top;
    top.push_back(newChild(textFor("期 指", "期 指"), kFuturesMenuIndexTag));
    top.push_back(newChild(textFor("期 貨", "期 货"), kFuturesMenuFuturesTag));
    top.push_back(newChild(textFor("現 貨", "现 货"), kFuturesMenuSpotTag));
    // Without a table the three top items are returned empty, so callers always get the same top
    // structure.
    if (!sources.table)
        return top;
    addIndexProducts(top[0], *sources.table, sources.region);
    if (!sources.exchanges.isEmpty())
        addFuturesByExchangeList(top[1], *sources.table, sources.exchanges, sources.region);
    else
        addFuturesByCode(top[1], *sources.table, sources.region);
    addSpot(top[2], *sources.table, sources.spotMarketNames, sources.region);
    return top;
}

FuturesMenuCounts countFuturesMenu(const std::vector<FuturesMenuItem>& items)
{
    FuturesMenuCounts counts;
    count(items, counts);
    return counts;
}

} // namespace qdx
