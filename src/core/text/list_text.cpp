/*
 * Parses the server's list payloads as views into the caller's bytes: records are split first,
 * then each record into fields, and each field is read as an integer, a decimal, a code or a cut
 * text. The number parsers share the blank trimming and leading-plus handling, and they reject any
 * field that from_chars does not consume entirely.
 */
#include "core/text/list_text.h"

#include "core/text/code_page.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qdx {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strips spaces, tabs, CR and LF from both ends; an all-blank field becomes empty, which the
// parsers reject.
QByteArrayView trimmed(QByteArrayView field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isBlank(field[begin]))
        ++begin;
    while (end > begin && isBlank(field[end - 1]))
        --end;
    return field.sliced(begin, end - begin);
}

// from_chars takes no leading '+'; drop one unless a second sign follows.
QByteArrayView withoutPlus(QByteArrayView text)
{
    // "+5" becomes "5", while "+-5" and a lone "+" stay as they are and then fail to parse.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        return text.sliced(1);
    return text;
}

} // namespace

QList<QByteArrayView> splitListRecords(QByteArrayView text, char separator)
{
    QList<QByteArrayView> records;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(separator, start);
        if (end < 0)
            end = text.size();
        // Adjacent separators yield nothing: "a;;b;" gives "a" and "b".
        if (end > start)
            records.append(text.sliced(start, end - start));
        start = end + 1;
    }
    return records;
}

QList<QByteArrayView> splitListFields(QByteArrayView record, char separator)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = record.indexOf(separator, start);
        // The text after the last separator is always appended, so "" gives one empty field and
        // "a," gives "a" and an empty field.
        if (end < 0) {
            fields.append(record.sliced(start));
            return fields;
        }
        fields.append(record.sliced(start, end - start));
        start = end + 1;
    }
}

std::optional<qint64> parseListInteger(QByteArrayView field)
{
    const QByteArrayView text = withoutPlus(trimmed(field));
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value, 10);
    // Trailing text such as "12x" and values past the 64-bit range both fail here.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<int> parseListInt(QByteArrayView field)
{
    const auto value = parseListInteger(field);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<double> parseListDecimal(QByteArrayView field)
{
    const QByteArrayView text = withoutPlus(trimmed(field));
    if (text.isEmpty())
        return std::nullopt;
    // Only plain decimal notation: no hexadecimal, no "inf" or "nan" words.
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e'
                             || c == 'E';
        if (!allowed)
            return std::nullopt;
    }
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // "1.5e" parses only "1.5" and fails the end check; "1e3" gives 1000.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isListCode(QByteArrayView field)
{
    return !field.isEmpty() && field.size() <= kListCodeMaxBytes && !field.contains('\0');
}

// Cuts by the rule that a lead byte of 0x81 or more takes one trail byte, so a lead byte is never
// left without its trail byte.
QByteArray listText(QByteArrayView field, qsizetype maxBytes)
{
    return truncateOnCharBoundary(field, maxBytes);
}

} // namespace qdx
