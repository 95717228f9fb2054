/*
 * Parses common stock list replies and keeps up to kMaxCommonStockLists lists, each as positions
 * in the stock table. apply resolves the members and stamps the list with the table's generation.
 * member and memberRecords refuse a list whose generation differs, and dropStale removes such
 * lists. totalMembers_ sums the members of all lists so that apply can cap a list by what the
 * global limit leaves.
 */
#include "core/market/common_stock_list.h"

#include "core/market/stock_record_fields.h"
#include "core/market/stock_table.h"
#include "core/text/code_page.h"
#include "core/text/script_convert.h"

#include <algorithm>

namespace qdx {

namespace {

// An over-long field becomes empty rather than being truncated. With a maxBytes of 31, a 32-byte
// key is stored as empty.
QByteArray keptIfShorter(QByteArrayView text, qsizetype maxBytes)
{
    return text.size() <= maxBytes ? text.toByteArray() : QByteArray();
}

} // namespace

QString COMMON_STOCK_LIST::displayKey(Region region) const
{
    return decodeCodePage(region == Region::China ? keyChina : keyTaiwan, codePageFor(region));
}

QString COMMON_STOCK_LIST::displayTitle(Region region) const
{
    return decodeCodePage(region == Region::China ? titleGb : titleBig5, codePageFor(region));
}

std::optional<CommonStockListReply> parseCommonStockList(QByteArrayView text)
{
    // The header ends at the first ';', or at the end of the text when there is none.
    qsizetype headerEnd = text.indexOf(';');
    if (headerEnd < 0)
        headerEnd = text.size();
    const auto header = splitFields(text.first(headerEnd), 3);
    // A header with fewer than three fields rejects the whole reply.
    if (header.size() < 3)
        return std::nullopt;
    const auto count = parseDecimal(header[0]);
    if (!count)
        return std::nullopt;

    CommonStockListReply reply;
    // For example, a count of -5 becomes 0, and a count above kMaxRecords becomes kMaxRecords.
    reply.count = static_cast<int>(std::clamp<int64_t>(*count, 0, StockTable::kMaxRecords));
    reply.key = keptIfShorter(header[1], kCommonListKeyBytes);
    reply.title = keptIfShorter(header[2], kCommonListTitleBytes);

    // Without a ';', start is past the end and no member records are read.
    qsizetype start = headerEnd + 1;
    while (start < text.size()) {
        qsizetype end = text.indexOf(';', start);
        if (end < 0)
            end = text.size();
        const auto fields = splitFields(text.sliced(start, end - start), 2);
        start = end + 1;
        // Records lacking a code are skipped without ending the loop.
        if (fields.size() < 2 || fields[1].isEmpty())
            continue;
        // The kind must be a decimal from 0 to 0xFFFF, otherwise the record is skipped.
        const auto kind = parseDecimalIn(fields[0], 0, 0xFFFF);
        if (!kind)
            continue;
        reply.members.append({*kind, fields[1].toByteArray()});
    }
    return reply;
}

int CommonStockLists::indexOfTitle(QByteArrayView title) const
{
    // A linear search comparing the exact received bytes.
    for (std::size_t i = 0; i < lists_.size(); ++i)
        if (lists_[i].titleReceived == title)
            return static_cast<int>(i);
    return -1;
}

std::optional<int> CommonStockLists::apply(const CommonStockListReply& reply,
                                           const StockTable& table, Region region)
{
    int index = indexOfTitle(reply.title);
    // A new entry is taken only for an unseen title, and the reply is refused once
    // kMaxCommonStockLists entries exist.
    if (index < 0) {
        if (used() >= kMaxCommonStockLists)
            return std::nullopt;
        lists_.emplace_back();
        index = used() - 1;
    }
    COMMON_STOCK_LIST& list = lists_[std::size_t(index)];
    list.keyReceived = list.keyTaiwan = list.keyChina = reply.key;
    list.titleReceived = reply.title;
    // The region's own script keeps the title as received. The other script is converted and
    // truncated on a character boundary to kCommonListTitleBytes.
    if (region == Region::China) {
        list.titleGb = reply.title;
        list.titleBig5 = truncateOnCharBoundary(toBig5(reply.title), kCommonListTitleBytes);
    } else {
        list.titleBig5 = reply.title;
        list.titleGb = truncateOnCharBoundary(toGb(reply.title), kCommonListTitleBytes);
    }
    // The list's old members are removed from the total first, so a refilled list can reuse its
    // own share of the room.
    totalMembers_ -= qsizetype(list.members.size());
    // Swapping with an empty vector releases the old capacity, which clear() would keep.
    std::vector<int32_t>().swap(list.members);
    list.tableGeneration = table.generation();
    // For example, with 999,900 members in other lists, the room is 100. A reply count of 300 then
    // gives a limit of 100.
    const qsizetype room = kMaxCommonListMembersTotal - totalMembers_;
    const qsizetype limit = std::min<qsizetype>(reply.count, room);
    const STOCK_NAME* first = table.records().data();
    for (const CommonStockListMember& member : reply.members) {
        // The limit counts resolved members, so unresolved records cost nothing. A list is counted
        // as cut short only when the room, not the reply's count, set the limit and another record
        // was still waiting.
        if (qsizetype(list.members.size()) >= limit) {
            if (limit < reply.count)
                ++listsCutShort_;
            break;
        }
        if (const STOCK_NAME* record = table.FindStockByKindCode(member.kind, member.rawCode))
            list.members.push_back(static_cast<int32_t>(record - first));
    }
    list.members.shrink_to_fit();
    totalMembers_ += qsizetype(list.members.size());
    return index;
}

const STOCK_NAME* CommonStockLists::member(int list, int i, const StockTable& table) const
{
    if (list < 0 || list >= used())
        return nullptr;
    const COMMON_STOCK_LIST& l = lists_[std::size_t(list)];
    if (l.tableGeneration != table.generation() || i < 0 || i >= int(l.members.size()))
        return nullptr;
    const int32_t position = l.members[std::size_t(i)];
    // Besides the generation check, a position at or beyond the table's current count yields null.
    return position < table.count() ? &table.at(position) : nullptr;
}

STOCK_INFO_LIST CommonStockLists::memberRecords(int list, const StockTable& table) const
{
    STOCK_INFO_LIST out;
    // A stale list returns an empty result here. member() repeats the checks for each element.
    if (list < 0 || list >= used() || lists_[std::size_t(list)].tableGeneration != table.generation())
        return out;
    const std::vector<int32_t>& members = lists_[std::size_t(list)].members;
    out.stocks.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        if (const STOCK_NAME* record = member(list, int(i), table))
            out.stocks.push_back(*record);
    return out;
}

bool CommonStockLists::dropStale(const StockTable& table)
{
    const auto stale = [&table](const COMMON_STOCK_LIST& l) { return l.tableGeneration != table.generation(); };
    // remove_if keeps the surviving lists in order, but the indices of lists after a dropped one
    // shift down.
    const auto from = std::remove_if(lists_.begin(), lists_.end(), stale);
    if (from == lists_.end())
        return false;
    lists_.erase(from, lists_.end());
    // The total is recomputed from the surviving lists.
    totalMembers_ = 0;
    for (const COMMON_STOCK_LIST& l : lists_)
        totalMembers_ += qsizetype(l.members.size());
    return true;
}

} // namespace qdx
