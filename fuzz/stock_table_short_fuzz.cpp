// Arbitrary type 237 replies (short form) through the stock table loader. The
// first byte chooses the region (bit 0) and save-data mode (bit 2); the rest
// is cut at "\xFF\xFE" into parts applied in order to one table.
#include "core/market/stock_code_index.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_record_fields.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_reply.h"

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    qdx::StockLoadOptions options;
    options.region = qdx::fuzz::regionOf(data);
    // Bit 1 of the first byte is not read here.
    options.keepFileImage = data[0] & 4;
    const QByteArrayView input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    qdx::StockTable table;
    qsizetype start = 0;
    while (start <= input.size()) {
        qsizetype end = input.indexOf("\xFF\xFE", start);
        if (end < 0)
            end = input.size();
        // Passing true selects the short form, with no watch lists.
        const auto result = qdx::LoadStockTableReply(table, nullptr, input.sliced(start, end - start),
                                                     true, options);
        check(table.count() <= table.capacity() && table.capacity() <= qdx::StockTable::kMaxRecords);
        // A load that was not applied may not add any record.
        check(result.status == qdx::StockLoadStatus::Applied || result.applied == 0);
        for (int i = 0; i < table.count(); ++i) {
            const qdx::STOCK_NAME& r = table.at(i);
            // The short form leaves the raw code empty, and the code and name terminators must
            // hold.
            check(r.code[15] == '\0' && r.name[31] == '\0' && r.rawCodeBytes().isEmpty());
            check(qdx::isAcceptableCode(r.codeBytes()));
            check(qdx::priceScaleFor(r.decimals) == r.priceScale);
            // Only the first 64 rows are checked against a linear scan, which bounds the cost of
            // each part.
            if (i < 64)
                check(table.positionOfCode(r.codeBytes())
                      == qdx::scanForCode(table.records(), r.codeBytes()));
        }
        // A completed load with save-data on must produce an image of exactly 76 bytes per record.
        check(!result.completed || !options.keepFileImage
              || result.fileImage.size() == table.count() * 76);
        // The offset `end + 2` skips the marker; after the last part it passes the input size and
        // stops the loop.
        start = end + 2;
    }
    return 0;
}
