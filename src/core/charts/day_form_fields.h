#pragma once
// The text pieces the day payload forms share: separator-split fields,
// numbers read the way the peer writes them, and the instrument checks.
#include "charts/k_day_bar.h"
#include "market/stock_name.h"

#include <QByteArrayView>
#include <cstdint>
#include <optional>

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

// A signed decimal integer as the peer writes it: leading blanks and a sign
// allowed, reading stops at the first non-digit, no digits reads 0. Nothing
// when the value does not fit.
std::optional<int64_t> readInteger(QByteArrayView text);
std::optional<int32_t> readInt32(QByteArrayView text);
// A decimal number likewise (no digits reads 0). Nothing for NaN, infinities
// and values out of the range of a double.
std::optional<double> readDecimal(QByteArrayView text);

// Room for the bars of a text form: no more than the peer announced and no
// more than the ';' that end them, so a count alone never sizes anything.
std::size_t textBarCapacity(QByteArrayView rest, int64_t announced);

// Kind and raw code of a header, compared with an instrument's record.
bool sameKindAndRawCode(QByteArrayView kindText, QByteArrayView rawCode, const STOCK_NAME& stock);

// The server's state code of a day bar: at most 7 bytes, NUL-terminated.
void setDayState(K_DAY_BAR& bar, QByteArrayView text);

} // namespace qdx
