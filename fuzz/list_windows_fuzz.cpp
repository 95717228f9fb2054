// Arbitrary payloads through the list windows' content builders, over a
// small stock table. The first byte picks the window (low nibble), the grid
// kind (bit 4) and the region (bit 5). Whatever arrives, every kept stock
// belongs to a row, the kept count never passes the table's room and the
// grids stay within their row cap.
#include "core/files/user_pick_lists.h"
#include "core/lists/single_grid_list.h"
#include "core/lists/two_grid_list.h"
#include "core/market/stock_table.h"
#include "fuzz_check.h"

#include <cstdint>

using qdx::fuzz::check;

namespace {

const qdx::StockTable& table()
{
    static const qdx::StockTable t = [] {
        qdx::StockTable out;
        out.startTable(4);
        for (const char* code : {"2330", "2317", "0600000", "P000001"}) {
            qdx::STOCK_NAME r;
            r.setCode(code);
            r.setName("N");
            r.kind = 96;
            out.append(r);
        }
        out.markLoaded();
        return out;
    }();
    return t;
}

void checkGrid(const qdx::ListGrid& grid, int room)
{
    check(grid.keptCount() <= grid.rows.size());
    check(grid.keptCount() <= room);
    check(grid.rows.size() <= qdx::kMaxListGridRows);
    check(grid.titles.size() <= 2 + qdx::kUserPickMaxColumnTitles);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    const qdx::Region region = (choice & 0x20) ? qdx::Region::Taiwan : qdx::Region::China;
    const QByteArrayView payload = qdx::fuzz::restOf(data, size);
    if (choice & 0x10) {
        const auto list = static_cast<qdx::SingleGridList>((choice & 0x0F) % qdx::kSingleGridListCount);
        const qdx::SingleGridContent c = qdx::buildSingleGridList(list, payload, table(), region);
        checkGrid(c.grid, table().count());
        (void)c.caption();
    } else {
        const auto list = static_cast<qdx::TwoGridList>((choice & 0x0F) % qdx::kTwoGridListCount);
        const qdx::TwoGridContent c = qdx::buildTwoGridList(list, payload, table(), region);
        checkGrid(c.upper, table().count() + 2);
        checkGrid(c.lower, table().count() + 2);
        check(c.upper.headingRows.size() <= 1 && c.lower.headingRows.size() <= 1);
        (void)c.caption();
    }
    return 0;
}
