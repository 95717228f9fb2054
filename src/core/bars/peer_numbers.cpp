/*
 * Reads integers and decimals from the peer's text fields. Blanks and one sign are skipped, digits
 * are read up to the first character that does not continue the number, and out-of-range or
 * non-finite results return nothing. The int32 reader narrows the int64 result, and the decimal
 * reader leaves the digits to std::from_chars.
 */
#include "core/bars/peer_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qdx {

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
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        // The overflow test comes before the step. For "-9223372036854775808" the last digit 8
        // meets value -922337203685477580, which equals (min + 8) / 10, so the value still fits.
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // Without a minus sign, INT64_MIN's magnitude has no positive counterpart, so
    // "9223372036854775808" is refused.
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
    // invalid_argument means no digits were found, as in an empty or letter-only field, and that
    // reads 0 like the integer reader.
    if (error == std::errc::invalid_argument)
        return 0.0;
    if (error != std::errc{} || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace qdx
