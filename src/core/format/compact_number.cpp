/*
 * Writes a number as the terminal's compact text. plainText covers values below a million with no
 * exponent or trailing zeros, unitText chooses the scale and the unit word by size and region, and
 * CompactNumber right-aligns the result by code-page bytes and may also copy it into the caller's
 * byte buffer.
 */
#include "core/format/compact_number.h"

#include "core/format/fixed_text.h"
#include "core/market/stock_name.h"
#include "core/text/code_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qdx {

namespace {

// Significant digits of the plain text: enough for any whole volume or
// amount, few enough that binary fractions (0.1 + 0.2) do not show.
constexpr int kPlainDigits = 15;

QString plainText(double value)
{
    const double magnitude = std::fabs(value);
    // Counts the digits before the point so the decimals keep 15 significant digits in all:
    // 12345.6 has log10 ≈ 4.09, so 5 digits and 10 decimals; any value below 1 counts as one
    // digit.
    const int integerDigits = magnitude >= 1 ? static_cast<int>(std::log10(magnitude)) + 1 : 1;
    QString text = fixedText(value, std::max(0, kPlainDigits - integerDigits));
    // Zeros are trimmed only after a point, so "100" keeps its zeros while "12.500" becomes
    // "12.5".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative value rounded to zero decimals is written "-0".
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

int hundredMillionDecimals(double value)
{
    if (value < 1e9)
        return 4;
    if (value < 1e10)
        return 3;
    if (value < 1e11)
        return 2;
    if (value < 1e12)
        return 1;
    return 0;
}

QString unitText(double value, Region region)
{
    const bool taiwan = region == Region::Taiwan;
    if (value < 1e6)
        return plainText(value);
    const QString tenThousand = taiwan ? QStringLiteral("萬") : QStringLiteral("万");
    if (value < 1e7)
        return fixedText(value * 0.0001, 2) + tenThousand;
    if (value < 1e8)
        return fixedText(value * 0.0001, 1) + tenThousand;
    const QString hundredMillion = taiwan ? QStringLiteral("億") : QStringLiteral("亿");
    return fixedText(value * 0.00000001, hundredMillionDecimals(value)) + hundredMillion;
}

} // namespace

QString CompactNumber(double value, Region region, int width, std::span<char> buffer)
{
    const QString text = std::isfinite(value) ? unitText(value, region) : QString();
    const QByteArray bytes = encodeCodePage(text, codePageFor(region));
    const qsizetype alignTo = std::max(0, width);
    const qsizetype padding = std::max<qsizetype>(0, alignTo - bytes.size());

    if (!buffer.empty()) {
        buffer[0] = '\0';
        // The aligned text is at most length + width bytes; "below" leaves the NUL its byte.
        const qsizetype padded = bytes.size() + padding;
        // The copy needs room for text, blanks and NUL: an 8-byte text with width 10 needs a
        // buffer of at least 19 bytes.
        if (bytes.size() + alignTo < qsizetype(buffer.size())) {
            std::fill_n(buffer.data(), padding, ' ');
            std::memcpy(buffer.data() + padding, bytes.constData(), std::size_t(bytes.size()));
            buffer[std::size_t(padded)] = '\0';
        }
    }
    // The padding counts code-page bytes, not characters, so a text with a two-byte unit gets one
    // blank fewer per unit.
    return QString(padding, u' ') + text;
}

} // namespace qdx
