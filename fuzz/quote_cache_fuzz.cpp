// Arbitrary bytes as a quote board cache file: refused, or read as exactly
// the rows its count names, each with bounded decimals and flash counters,
// finite values and terminated texts, and written back to the same bytes
// except where loading bounded a field.
#include "core/quotes/quote_cache.h"

#include "fuzz_check.h"

#include <cmath>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView bytes = qdx::fuzz::restOf(data, size);
    const auto rows = qdx::parseQuoteCache(bytes);
    if (!rows)
        return 0;
    check(bytes.size() == qdx::kQuoteCacheHeaderSize + qsizetype(rows->size()) * 824);
    check(rows->size() <= std::size_t(qdx::kQuoteCacheMaxRows));
    for (const qdx::QUOTE_ROW& row : *rows) {
        check(row.decimals >= 0 && row.decimals <= qdx::kQuoteMaxDecimals);
        for (int32_t counter : row.flash)
            check(counter >= 0 && counter <= qdx::kQuoteFlashStart);
        for (double value : row.values)
            check(std::isfinite(value));
        check(row.stock.codeBytes().size() < 16 && row.stock.nameBytes().size() < 32);
    }
    // What was read writes and reads back to itself.
    const QByteArray saved = qdx::quoteCacheBytes(*rows);
    const auto again = qdx::parseQuoteCache(saved);
    check(again && qdx::quoteCacheBytes(*again) == saved);
    return 0;
}
