// Arbitrary bytes as a stock message reply (reply 1) for a card whose
// instrument the table knows; the first byte picks the region and the
// column count the texts are wrapped to. A reply is refused or stored with
// every text within 199 bytes, and wrapping never writes a line wider than
// its columns nor loses a character.
#include "core/market/stock_table.h"
#include "core/messages/display_width.h"
#include "core/messages/stock_message_card.h"

#include "fuzz_check.h"

#include <cstdint>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const qdx::StockTable table = [] {
        qdx::StockTable t;
        t.startTable(2);
        for (const char* code : {"1101", "2330"}) {
            qdx::STOCK_NAME r;
            r.setCode(code);
            r.setRawCode(code);
            r.kind = 96;
            t.append(r);
        }
        t.sortRunsByCode();
        t.markLoaded();
        return t;
    }();
    const qdx::Region region = qdx::fuzz::regionOf(data);
    const int columns = data[0] >> 1;
    qdx::StockMessageCard card(region);
    const QByteArrayView payload = qdx::fuzz::restOf(data, size);
    const bool applied = card.apply(payload, {}, table);
    check(applied == card.hasCode());
    for (int i = 0; i < qdx::kStockMessageTexts; ++i) {
        check(card.textBytes(i).size() <= qdx::kStockMessageMaxBytes);
        const QString text = card.text(i);
        const QStringList lines = qdx::wrapByDisplayWidth(text, columns);
        for (const QString& line : lines)
            check(qdx::displayWidth(line) <= std::min(columns, 199));
        if (columns >= 3)
            check(lines.join(QString()) == text);
    }
    check(card.nameBytes().size() <= qdx::STOCK_NAME::kMaxNameBytes);
    return 0;
}
