// Arbitrary type 238 replies (long form) through the stock table loader. The
// first byte chooses the region (bit 0), the stocks-only build (bit 1) and
// save-data mode (bit 2); the rest is cut at "\xFF\xFE" into parts applied in
// order to one table. Whatever the table keeps must be a record the terminal
// can trust.
#include "core/market/stock_code_index.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_record_fields.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_file.h"
#include "core/market/stock_table_reply.h"
#include "core/market/watch_lists.h"

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

namespace {

// Runs after every part, because the parts accumulate in one table and each one must leave it
// consistent.
void checkTable(const qdx::StockTable& table, const qdx::StockLoadOptions& options,
                const qdx::StockLoadResult& result)
{
    check(table.count() <= table.capacity() && table.capacity() <= qdx::StockTable::kMaxRecords);
    int kindLists = 0;
    for (int i = 0; i < table.count(); ++i) {
        const qdx::STOCK_NAME& r = table.at(i);
        // Byte 15 of the code and of the raw code, and byte 31 of the name, must be zero whatever
        // the reply held.
        check(r.code[15] == '\0' && r.rawCode[15] == '\0' && r.name[31] == '\0');
        check(qdx::isAcceptableCode(r.codeBytes()) && qdx::isAcceptableRawCode(r.rawCodeBytes()));
        check(qdx::priceScaleFor(r.decimals) == r.priceScale);
        // Kept names are at least 8 bytes long.
        check(r.nameBytes().size() >= 8);
        // In the stocks-only build, only Shanghai and Shenzhen kinds may remain.
        if (options.stocksOnly)
            check(r.kind == qdx::kKindShanghai || r.kind == qdx::kKindShenzhen);
        // In China the first code byte must be the prefix byte for the record's kind and market,
        // and such a prefix must exist; elsewhere the code equals the raw code.
        if (options.region == qdx::Region::China) {
            const auto prefix = qdx::chinaPrefixByte(r.kind, r.market);
            check(prefix && static_cast<uint8_t>(r.code[0]) == *prefix);
        } else {
            check(r.codeBytes() == r.rawCodeBytes());
        }
        // Records whose kind lies in the index-products through spot range are counted, so that
        // the three kind lists can be compared against them.
        if (r.kind >= qdx::kKindIndexProducts && r.kind <= qdx::kKindSpot)
            ++kindLists;
        // Only the first 64 rows are compared with linear scans, which keeps each part to at most
        // 64 scans of each kind.
        if (i < 64) {
            // The code index must agree with a plain scan of the records, so it stays in step with
            // the records.
            check(table.positionOfCode(r.codeBytes()) == qdx::scanForCode(table.records(), r.codeBytes()));
            const auto* byKind = table.FindStockByKindCode(r.kind, r.rawCodeBytes());
            const int scanned = qdx::scanForKindCode(table.records(), r.kind, r.rawCodeBytes());
            // A lookup by kind and raw code must return the very record the scan finds, or null
            // when the scan finds nothing.
            check(byKind ? byKind == &table.at(scanned) : scanned < 0);
        }
    }
    if (result.completed) {
        check(table.futuresIndexList().count() + table.futuresList().count()
              + table.spotList().count() == kindLists);
        // With save-data on, a completed load yields an image of 76 bytes per record: 3 records
        // give 228 bytes.
        check(!options.keepFileImage || result.fileImage.size() == table.count() * 76);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    qdx::StockLoadOptions options;
    options.region = qdx::fuzz::regionOf(data);
    options.stocksOnly = data[0] & 2;
    options.keepFileImage = data[0] & 4;
    // Class and group texts are supplied so that the loader has texts to match reply fields
    // against.
    options.classTexts = {"AB", "ABC", "X"};
    options.groupTexts = {"A", "AB"};
    const QByteArrayView input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    qdx::StockTable table;
    qdx::WatchLists watch;
    const QList<QByteArray> codes = {"Q000001", "2330", "0600000"};
    // A watch group 0 holds codes in several forms so that loads meet watch entries.
    watch.setGroup(0, "G", codes);
    qsizetype start = 0;
    // The `<=` test also applies the empty part after a trailing marker: "AB\xFF\xFE" gives "AB",
    // then "".
    while (start <= input.size()) {
        qsizetype end = input.indexOf("\xFF\xFE", start);
        if (end < 0)
            end = input.size();
        // Passing false selects the long form; the short-form target passes true.
        const auto result = qdx::LoadStockTableReply(table, &watch, input.sliced(start, end - start),
                                                     false, options);
        checkTable(table, options, result);
        if (!result.fileImage.isEmpty()) {
            qdx::StockTable reloaded;
            const auto again = qdx::LoadStockTableFile(reloaded, nullptr, result.fileImage, options);
            // The saved image, loaded into a fresh table, must apply as many records as the live
            // table holds.
            check(again.applied == table.count());
        }
        // The offset `end + 2` skips the marker; with no marker left this passes the input size
        // and ends the loop.
        start = end + 2;
    }
    return 0;
}
