// Arbitrary stock names and typed texts in the stock picker. The first byte
// picks the region; the next is the name's length (up to 31 bytes); the name
// bytes follow, then the typed text as UTF-8. Names are untrusted bytes from
// the server: preparing them must never read past their end, and every
// result must be the candidate itself or a shortcut entry.
#include "core/picker/picker_shortcuts.h"
#include "core/picker/stock_picker_search.h"

#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const qdx::Region region = qdx::fuzz::regionOf(data);
    const std::size_t nameSize = std::min<std::size_t>(data[1] % 32, size - 2);
    const char* name = reinterpret_cast<const char*>(data + 2);
    const QString typed = QString::fromUtf8(name + nameSize, static_cast<qsizetype>(size - 2 - nameSize));

    qdx::STOCK_NAME record;
    record.setCode("600000");
    record.setRawCode("600000");
    record.setName(QByteArrayView(name, static_cast<qsizetype>(nameSize)));
    record.kind = 1;
    qdx::StockPickerSearch search(region);
    search.setCandidates(std::span(&record, 1));
    const auto results = search.run(typed);
    if (!results) {
        check(typed.size() > qdx::StockPickerSearch::kMaxTypedLength);
        return 0;
    }
    for (const qdx::STOCK_NAME& found : *results) {
        check(found == record || qdx::isPickerShortcut(found));
        check(!qdx::pickerRowText(found, region).isNull());
    }
    return 0;
}
