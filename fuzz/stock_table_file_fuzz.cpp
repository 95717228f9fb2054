// Arbitrary stock table files: the first byte chooses the region (bit 0); the
// rest is the file image. A kept record must be as safe as one from the
// server, and saving the table must give back a file that loads the same.
#include "core/market/stock_kind.h"
#include "core/market/stock_record_fields.h"
#include "core/market/stock_table.h"
#include "core/market/stock_table_file.h"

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
    const QByteArrayView image = qdx::fuzz::restOf(data, size);

    qdx::StockTable table;
    const auto result = qdx::LoadStockTableFile(table, nullptr, image, options);
    const bool wellSized = !image.isEmpty() && image.size() % 76 == 0;
    check((result.status == qdx::StockLoadStatus::Applied) == wellSized);
    check(!wellSized || result.applied + result.skipped == image.size() / 76);
    for (const qdx::STOCK_NAME& r : table.records()) {
        check(r.code[15] == '\0' && r.rawCode[15] == '\0' && r.name[31] == '\0' && r.spare == 0);
        check(qdx::isAcceptableCode(r.codeBytes()));
        check(qdx::priceScaleFor(r.decimals) == r.priceScale && r.signalState <= 13);
    }

    const QByteArray saved = qdx::stockTableFileImage(table.records());
    qdx::StockTable again;
    if (!saved.isEmpty()) {
        qdx::LoadStockTableFile(again, nullptr, saved, options);
        check(again.count() == table.count());
        for (int i = 0; i < table.count(); ++i)
            check(again.at(i) == table.at(i));
    }
    return 0;
}
