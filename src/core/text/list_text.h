#pragma once
// The text conventions shared by the server's list payloads: records end with
// ';', fields inside a record are separated by ','; numbers are decimal text.
// Separators are ASCII below 0x40, so they never fall inside a Big5 or GB2312
// character. Every helper works on views with explicit lengths.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace qdx {

// A display code holds at most 15 bytes (the stock record's code field).
inline constexpr qsizetype kListCodeMaxBytes = 15;
// A cell of a list window holds at most 99 bytes.
inline constexpr qsizetype kListFieldMaxBytes = 99;

// The non-empty pieces of text between separators. A last piece without a
// closing separator counts too.
QList<QByteArrayView> splitListRecords(QByteArrayView text, char separator = ';');

// Every field of a record, empty ones included ("a,,b" gives three).
QList<QByteArrayView> splitListFields(QByteArrayView record, char separator = ',');

// Whole-field decimal numbers: optional blanks around, an optional sign, then
// digits (and for decimals a point and an exponent). Anything else, a value
// out of range, NaN or an infinity gives nothing.
std::optional<qint64> parseListInteger(QByteArrayView field);
std::optional<int> parseListInt(QByteArrayView field);   // 32-bit range
std::optional<double> parseListDecimal(QByteArrayView field);

// A code as a list names it: 1 to 15 bytes, no NUL.
bool isListCode(QByteArrayView field);

// A text field cut to maxBytes on a character boundary.
QByteArray listText(QByteArrayView field, qsizetype maxBytes = kListFieldMaxBytes);

} // namespace qdx
