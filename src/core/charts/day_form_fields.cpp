/*
 * Reads the text forms of day payloads. FieldSplitter hands out separator-delimited fields one at
 * a time, keeping a position and a done flag, so next is called in a loop until it returns false.
 * readInteger, readInt32 and readDecimal parse leniently: they fail only on overflow or a
 * non-finite result. The remaining helpers cap bar storage by the ';' count, compare instrument
 * identity, store a state code and copy a header with clamped decimals.
 */
#include "charts/day_form_fields.h"

#include "charts/bar_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace qdx {

bool FieldSplitter::next(QByteArrayView& field)
{
    if (done_)
        return false;
    const QByteArrayView tail = text_.sliced(pos_);
    const void* hit = std::memchr(tail.data(), static_cast<unsigned char>(separator_),
                                  static_cast<size_t>(tail.size()));
    // With no separator left, the tail is the last field, even when it is empty: "a," yields "a"
    // and then "".
    if (!hit) {
        field = tail;
        done_ = true;
        return true;
    }
    const qsizetype length = static_cast<const char*>(hit) - tail.data();
    field = tail.first(length);
    // Moves past the separator so the next call starts at the following field.
    pos_ += length + 1;
    return true;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

QByteArrayView skipBlanks(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.sliced(i);
}

} // namespace

std::optional<int64_t> readInteger(QByteArrayView text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.isEmpty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text = text.sliced(1);
    }
    // Accumulate negatively so that the most negative value still fits.
    int64_t value = 0;
    constexpr int64_t minimum = std::numeric_limits<int64_t>::min();
    for (char c : text) {
        // Reading stops at the first non-digit: "12ab" reads 12, and "" or "-" reads 0.
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        // For "9223372036854775808" the last step has value −922337203685477580 and digit 8. The
        // test passes and value becomes the minimum, which is accepted with a minus sign but
        // rejected positive below.
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == minimum)
        return std::nullopt;
    return -value;
}

std::optional<int32_t> readInt32(QByteArrayView text)
{
    const std::optional<int64_t> value = readInteger(text);
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::optional<double> readDecimal(QByteArrayView text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.isEmpty() && text[0] == '+')
        text = text.sliced(1);
    else if (!text.isEmpty() && text[0] == '-') {
        negative = true;
        text = text.sliced(1);
    }
    // from_chars would take a second '-': "--1" is no number and reads 0.
    if (!text.isEmpty() && text[0] == '-')
        return 0.0;
    double value = 0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    // No digits (e.g. "abc") reads 0. Out of range gives nothing, and so do "inf" and "nan", since
    // from_chars accepts them but they are not finite.
    if (error == std::errc::invalid_argument)
        return 0.0;
    if (error != std::errc{} || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::size_t textBarCapacity(QByteArrayView rest, int64_t announced)
{
    // An announced 10 with three ';' gives 3, and a negative announcement gives 0.
    const auto ends = static_cast<int64_t>(std::count(rest.begin(), rest.end(), ';'));
    return static_cast<std::size_t>(std::max<int64_t>(0, std::min(ends, announced)));
}

bool sameKindAndRawCode(QByteArrayView kindText, QByteArrayView rawCode, const STOCK_NAME& stock)
{
    const std::optional<int64_t> kind = readInteger(kindText);
    // The kind text must parse and equal the stock's kind, and the raw code must be non-empty and
    // match byte for byte.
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
    // Decimals are clamped to [−1, 9] before storing: 12 becomes 9.
    header.setDecimals(static_cast<int>(std::clamp<int64_t>(decimals, -1, 9)));
    return header;
}

} // namespace qdx
