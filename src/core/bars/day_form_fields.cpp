/*
 * Implements the shared field helpers: the separator splitter, the capacity bound for text bars,
 * the kind and raw code check, the state text, and the header a text form builds.
 */
#include "core/bars/day_form_fields.h"

#include "core/bars/bar_text.h"

#include <algorithm>
#include <cstring>

namespace qdx {

bool FieldSplitter::next(QByteArrayView& field)
{
    if (done_)
        return false;
    const QByteArrayView tail = text_.sliced(pos_);
    const void* hit = std::memchr(tail.data(), static_cast<unsigned char>(separator_),
                                  static_cast<size_t>(tail.size()));
    // With no separator left, the rest is the last field: "a," yields "a" and then "".
    if (!hit) {
        field = tail;
        done_ = true;
        return true;
    }
    const qsizetype length = static_cast<const char*>(hit) - tail.data();
    field = tail.first(length);
    pos_ += length + 1;
    return true;
}

std::size_t textBarCapacity(QByteArrayView rest, int64_t announced)
{
    // The ';' count caps the reservation: an announced 1,000,000 bars with 3 ';' reserves 3, and a
    // negative count reserves 0.
    const auto ends = static_cast<int64_t>(std::count(rest.begin(), rest.end(), ';'));
    return static_cast<std::size_t>(std::max<int64_t>(0, std::min(ends, announced)));
}

bool sameKindAndRawCode(QByteArrayView kindText, QByteArrayView rawCode, const STOCK_NAME& stock)
{
    const std::optional<int64_t> kind = readInteger(kindText);
    return kind && *kind == stock.kind && !rawCode.isEmpty() && rawCode == stock.rawCodeBytes();
}

void setDayState(K_DAY_BAR& bar, QByteArrayView text)
{
    setBarText(bar.state, text);
}

SeriesHeader headerForShown(const SeriesHeader& current, const STOCK_NAME& shown, int64_t decimals)
{
    SeriesHeader header = current;
    header.stock = shown;
    // Decimals outside -1..9 are clamped: 12 becomes 9, and -5 becomes -1.
    header.setDecimals(static_cast<int>(std::clamp<int64_t>(decimals, -1, 9)));
    return header;
}

} // namespace qdx
