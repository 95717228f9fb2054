#pragma once
// Numbers in the quote replies. A field is a number only when all of it is
// one: decimal text read in the C locale whatever the user's locale, no
// blanks, no NaN or infinity. Anything else is refused rather than read as
// zero, so a damaged field never overwrites a good value.
#include <QByteArrayView>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace qdx {

inline std::optional<int64_t> readQuoteInteger(QByteArrayView text)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.isEmpty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// The price divisor of a decimals item, 10^decimals, for a count the
// caller has already bounded.
inline double tenToThe(int64_t decimals)
{
    double value = 1.0;
    for (int64_t i = 0; i < decimals; ++i)
        value *= 10.0;
    return value;
}

inline std::optional<double> readQuoteDecimal(QByteArrayView text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.isEmpty() || error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace qdx
