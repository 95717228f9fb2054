#pragma once
// The text pieces the day payload forms share: separator-split fields,
// numbers read the way the peer writes them, and the instrument checks.
#include "core/bars/day_labels.h"
#include "core/bars/k_day_bar.h"
#include "core/bars/peer_numbers.h"
#include "core/bars/series_header.h"
#include "core/codec/byte_reader.h"
#include "core/market/stock_name.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace qdx {

// Walks the fields of a token split at a separator. An empty token has one
// empty field; "a,,b" has three fields.
class FieldSplitter {
public:
    FieldSplitter(QByteArrayView text, char separator) : text_(text), separator_(separator) {}
    bool next(QByteArrayView& field);

private:
    QByteArrayView text_;
    char separator_;
    qsizetype pos_ = 0;
    bool done_ = false;
};

// Room for the bars of a text form: no more than the peer announced and no
// more than the ';' that end them, so a count alone never sizes anything.
std::size_t textBarCapacity(QByteArrayView rest, int64_t announced);

// Kind and raw code of a header, compared with an instrument's record.
bool sameKindAndRawCode(QByteArrayView kindText, QByteArrayView rawCode, const STOCK_NAME& stock);

// The server's state code of a day bar: at most 7 bytes, NUL-terminated.
void setDayState(K_DAY_BAR& bar, QByteArrayView text);

// The header a text form gives a series: the shown instrument and the
// form's price decimals (clamped), the rest of the current header kept.
SeriesHeader headerForShown(const SeriesHeader& current, const STOCK_NAME& shown, int64_t decimals);

enum class ItemBarsRead { complete, ended, malformed };

// The bars of the letter and tagged forms, up to wanted of them: each an i32
// time (labelled here) and an item list up to ';' that parseItems(bar,
// items) reads, returning false for a malformed item. Stops, keeping what it
// read, when the bytes end first.
template <typename ParseItems>
ItemBarsRead readItemBars(ByteReader& reader, int64_t wanted, const DayLabelStyle& labels,
                          std::vector<K_DAY_BAR>& out, ParseItems parseItems)
{
    out.reserve(textBarCapacity(reader.rest(), wanted));
    while (static_cast<int64_t>(out.size()) < wanted) {
        int32_t time = 0;
        QByteArrayView items;
        if (!reader.readI32(time))
            return ItemBarsRead::ended;
        if (!reader.readToken(';', items))
            return ItemBarsRead::ended;
        K_DAY_BAR bar;
        bar.time = time;
        writeDayLabel(bar.dateText, time, labels);
        if (!parseItems(bar, items))
            return ItemBarsRead::malformed;
        out.push_back(bar);
    }
    return ItemBarsRead::complete;
}

} // namespace qdx
