// Arbitrary bytes as per-row quote replies of the stock name list (reply
// 110 sub-kind 2, the text after that byte), applied to a list of three
// rows through the list model: every updated row is one of the list's, the
// quote records stay one per row, and the visible-row text asked next stays
// within its bound. The first byte picks the list's visible window.
#include "core/namelist/name_list_model.h"

#include "fuzz_check.h"

#include <cstdint>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<qdx::STOCK_NAME> rows(3);
    const char* codes[] = {"600000", "000001", "2330"};
    const uint16_t kinds[] = {1, 2, 96};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].setCode(codes[i]);
        rows[i].setRawCode(codes[i]);
        rows[i].kind = kinds[i];
        rows[i].decimals = uint8_t(i + 1);
    }
    qdx::NameListModel model;
    model.setList(rows);
    model.setViewport(data[0] % 4, data[0] / 4 % 8);
    const QByteArrayView text(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qdx::RowQuoteResult result = model.applyQuotes(text);
    check(int(result.updatedRows.size()) == result.applied);
    for (int row : result.updatedRows) {
        check(row >= 0 && row < model.count());
        check(model.quote(row).decimals == model.stock(row).decimals);
    }
    check(model.visibleRows() >= 0 && model.visibleRows() <= model.count());
    if (const auto request = model.setQuoteMode(true))
        check(request->size() <= qdx::kMaxVisibleRowText);
    return 0;
}
