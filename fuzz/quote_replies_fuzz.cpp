// Arbitrary bytes as quote board replies. Bit 1 of the first byte picks the
// form (0 positional snapshot, 1 tagged update); bit 2 applies it to a
// board scrolled so that only some rows are visible. The rest of the input
// is split at each 0x00 into successive messages, so state that must not
// outlive a message (divisor, kind) is exercised across messages too.
// Whatever arrives, every row keeps decimals 0..8, flash counters 0..100 and
// finite values, rows off screen never change, every cell can be drawn, and
// the rows save to a cache file and read back unchanged.
#include "core/quotes/quote_board_model.h"
#include "core/quotes/quote_cache.h"

#include "fuzz_check.h"

#include <cmath>
#include <vector>

using qdx::fuzz::check;

namespace {

std::vector<qdx::STOCK_NAME> stocks()
{
    struct Row { const char* code; const char* raw; int kind; int market; };
    const Row rows[] = {
        {"0600000", "600000", 1, 0}, {"P000001", "000001", 2, 1}, {"p1IF2406", "IF2406", 3, 1},
        {"2330", "2330", 96, 1}, {"\x91" "cu2407", "cu2407", 4, 1}, {"A001", "A001", 128, 0},
        {"0600036", "600036", 1, 1}, {"XAUUSD", "XAUUSD", 176, 0},
    };
    std::vector<qdx::STOCK_NAME> out;
    for (const Row& r : rows) {
        qdx::STOCK_NAME s;
        s.setCode(QByteArray(r.code));
        s.setRawCode(QByteArray(r.raw));
        s.setName(QByteArray(r.raw));
        s.kind = uint16_t(r.kind);
        s.market = uint8_t(r.market);
        s.decimals = 2;
        out.push_back(s);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const std::vector<qdx::STOCK_NAME> rows = stocks();
    const bool update = (data[0] & 2) != 0;
    const bool scrolled = (data[0] & 4) != 0;
    qdx::ManualClock clock;
    qdx::C_QUOTE board(clock);
    board.setRegion(qdx::fuzz::regionOf(data));
    board.SetRows(rows);
    board.setViewport(scrolled ? 40 : 400, 10);   // 4 rows from the third, or all
    if (scrolled)
        board.SetFirstVisible(2);
    const QByteArray before = qdx::quoteCacheBytes(board.rows());

    const QByteArrayView input = qdx::fuzz::restOf(data, size);
    qsizetype start = 0;
    while (start <= input.size()) {
        qsizetype end = input.indexOf('\0', start);
        if (end < 0)
            end = input.size();
        const QByteArrayView message = input.sliced(start, end - start);
        const qdx::QuoteApplyResult result = update ? board.ApplyUpdate(message) : board.ApplySnapshot(message);
        check(result.applied >= 0 && result.skipped >= 0 && result.malformed >= 0);
        check(result.applied + result.skipped + result.malformed <= message.count(';') + 1);
        start = end + 1;
    }

    for (int i = 0; i < board.rowCount(); ++i) {
        const qdx::QUOTE_ROW& row = board.row(i);
        check(row.decimals >= 0 && row.decimals <= qdx::kQuoteMaxDecimals);
        for (int32_t counter : row.flash)
            check(counter >= 0 && counter <= qdx::kQuoteFlashStart);
        for (double value : row.values)
            check(std::isfinite(value));
        if (!board.isVisible(i))
            check(QByteArrayView(reinterpret_cast<const char*>(row.toBytes().data()), 824)
                  == before.sliced(12 + i * 824, 824));
        for (int c = 0; c < qdx::kQuoteColumnCount; ++c)
            check(board.cell(i, c).text.size() < 400);
    }
    board.setPercentView(true);
    for (int c = 0; c < qdx::kQuoteColumnCount; ++c)
        board.cell(board.firstVisible(), c);

    const QByteArray saved = qdx::quoteCacheBytes(board.rows());
    const auto loaded = qdx::parseQuoteCache(saved);
    check(loaded && qdx::quoteCacheBytes(*loaded) == saved);
    return 0;
}
