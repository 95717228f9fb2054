// Arbitrary type 200 replies: the first byte chooses the region (bit 0); the
// rest is the expanded payload, applied twice to one table of common lists
// over a small stock table.
#include "core/market/common_stock_list.h"
#include "core/market/spot_market_names.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_reply.h"
#include "core/market/sub_typed_list.h"

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

namespace {

const qdx::StockTable& stockTable()
{
    // Built once and shared by every run, so each input is applied to the same stock table and no
    // run's state reaches the next one through it.
    static const qdx::StockTable table = [] {
        qdx::StockTable t;
        qdx::StockLoadOptions options;
        qdx::LoadStockTableReply(t, nullptr,
                                 "4,1,0,1,1,0,2,600000,A.2,1,0,2,000001,B.4,0,0,0,CU2409,C."
                                 "176,1,0,4,EURUSD,D",
                                 false, options);
        return t;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Only the first byte picks the region; everything after it is the payload, so the parser
    // never sees the selector byte.
    const qdx::Region region = qdx::fuzz::regionOf(data);
    const QByteArrayView payload = qdx::fuzz::restOf(data, size);
    const auto parsed = qdx::parseSubTypedList(payload);
    if (!parsed)
        return 0;
    // The parse result holds one of several reply kinds; each branch checks the bounds that kind
    // must keep, and a kind with no branch passes unchecked.
    if (const auto* reply = std::get_if<qdx::CommonStockListReply>(&*parsed)) {
        check(reply->key.size() <= qdx::kCommonListKeyBytes);
        check(reply->title.size() <= qdx::kCommonListTitleBytes);
        check(reply->count >= 0 && reply->count <= qdx::StockTable::kMaxRecords);
        qdx::CommonStockLists lists;
        // Applying the same reply twice must land in the same slot, so a repeated list replaces
        // its earlier copy instead of taking a second slot (used() stays 1).
        const auto first = lists.apply(*reply, stockTable(), region);
        const auto second = lists.apply(*reply, stockTable(), region);
        check(first && second && *first == *second && lists.used() == 1);
        const qdx::COMMON_STOCK_LIST& list = lists.at(*first);
        const auto kept = qsizetype(list.members.size());
        // Kept members can be fewer than announced or sent, but never more than either.
        check(kept <= reply->count && kept <= reply->members.size());
        // Every kept member must resolve to a record in the stock table.
        check(lists.memberRecords(*first, stockTable()).count() == kept);
        check(list.titleBig5.size() <= qdx::kCommonListTitleBytes
              && list.titleGb.size() <= qdx::kCommonListTitleBytes);
    } else if (const auto* names = std::get_if<qdx::SpotMarketNames>(&*parsed)) {
        check(names->texts.size() <= qdx::kMaxSpotMarketTexts);
        for (const QByteArray& text : names->texts)
            check(!text.isEmpty() && text.size() <= qdx::kMaxSpotMarketTextBytes);
        // Runs the name lookup over the parsed texts so a malformed list reaches it.
        qdx::spotMarketName(names->texts, 1);
    } else if (const auto* exchanges = std::get_if<qdx::ExchangeList>(&*parsed)) {
        check(!exchanges->exchanges.isEmpty() && exchanges->exchanges.size() <= qdx::kMaxExchanges);
        for (const qdx::EXCHANGE_INFO& exchange : exchanges->exchanges)
            check(!exchange.code.isEmpty()
                  && exchange.code.size() + 1 + exchange.name.size() <= qdx::kMaxExchangeRecordBytes);
    }
    return 0;
}
