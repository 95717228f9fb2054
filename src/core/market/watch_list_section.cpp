/*
 * Reads and writes the watch-list section text and compares version texts. parseWatchListSection
 * splits off the version, then reads group records through the list-text helpers into a section
 * whose groups start empty. writeWatchListSection produces text that the parser reads back to the
 * same groups. isNewerVersion turns both version texts into digit strings with decimalText and
 * orders them with compareDecimal, never through floating point.
 */
#include "core/market/watch_list_section.h"

#include "core/text/list_text.h"

#include <QString>

namespace qdx {

namespace {

// Holds the trimmed digit strings of a version text; stripping the zeros makes "03.10" and "3.1"
// equal.
struct DecimalText {
    QByteArray whole;      // digits without leading zeros
    QByteArray fraction;   // digits without trailing zeros
};

std::optional<DecimalText> decimalText(QByteArrayView text)
{
    text = text.trimmed();
    const qsizetype point = text.indexOf('.');
    const QByteArrayView whole = point < 0 ? text : text.first(point);
    const QByteArrayView fraction = point < 0 ? QByteArrayView() : text.sliced(point + 1);
    // A lone "." or an empty text has neither part and is not a number; "5." and ".5" are
    // accepted.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    auto allDigits = [](QByteArrayView digits) {
        for (const char c : digits) {
            if (c < '0' || c > '9')
                return false;
        }
        return true;
    };
    // Only the first '.' splits, so "1.2.3" leaves "2.3" as the fraction and fails here.
    if (!allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    DecimalText result{whole.toByteArray(), fraction.toByteArray()};
    while (result.whole.startsWith('0'))
        result.whole.remove(0, 1);
    while (result.fraction.endsWith('0'))
        result.fraction.chop(1);
    return result;
}

// Exact comparison of two non-negative decimal texts: no rounding through
// floating point, so "3.02920001" is newer than "3.0292".
int compareDecimal(const DecimalText& a, const DecimalText& b)
{
    // Whole parts carry no leading zeros, so the longer one is larger: "10" beats "3" on length
    // alone.
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int c = a.whole.compare(b.whole); c != 0)
        return c < 0 ? -1 : 1;
    const qsizetype width = std::max(a.fraction.size(), b.fraction.size());
    // Right-padding lets the fractions compare digit by digit. "03" against "0292" becomes "0300"
    // against "0292", so 3.03 is newer.
    const QByteArray fa = a.fraction.leftJustified(width, '0');
    const QByteArray fb = b.fraction.leftJustified(width, '0');
    const int c = fa.compare(fb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

WatchListSection parseWatchListSection(QByteArrayView section)
{
    WatchListSection lists;
    const qsizetype versionEnd = section.indexOf(';');
    // Without a ';' the whole text is the version and every group stays cleared.
    if (versionEnd < 0) {
        lists.version = section.toByteArray();
        return lists;
    }
    lists.version = section.first(versionEnd).toByteArray();

    const QList<QByteArrayView> records = splitListRecords(section.sliced(versionEnd + 1));
    const qsizetype readable = std::min<qsizetype>(records.size(), kWatchGroupCount);
    for (qsizetype r = 0; r < readable; ++r) {
        const QList<QByteArrayView> fields = splitListFields(records[r]);
        if (fields.size() < 2)
            continue;
        const auto index = parseListInt(fields[0]);
        if (!index || *index < 0 || *index >= kWatchGroupCount)
            continue;
        WatchGroupRecord group;
        group.name = listText(fields[1], kWatchGroupNameMaxBytes);
        // Codes past the twentieth are dropped. A code that fails isListCode becomes an empty
        // slot, so later codes keep their positions.
        const qsizetype codeFields = std::min<qsizetype>(fields.size() - 2, kWatchSlotCount);
        for (qsizetype i = 0; i < codeFields; ++i) {
            const QByteArrayView code = fields[2 + i];
            group.codes.append(isListCode(code) ? code.toByteArray() : QByteArray());
        }
        lists.groups[static_cast<size_t>(*index)] = std::move(group);
    }
    return lists;
}

QByteArray writeWatchListSection(const WatchListSection& lists)
{
    QByteArray section = lists.version + ';';
    for (int index = 0; index < kWatchGroupCount; ++index) {
        const WatchGroupRecord& group = lists.groups[static_cast<size_t>(index)];
        qsizetype used = group.codes.size();
        // Trailing empty slots are trimmed, but inner ones are written as ",,". Group 2 named A
        // with X, empty, Y, empty becomes "2,A,X,,Y;".
        while (used > 0 && group.codes[used - 1].isEmpty())
            --used;
        if (group.name.isEmpty() && used == 0)
            continue;
        const bool nameFits = !group.name.contains(';') && !group.name.contains(',');
        section += QByteArray::number(index) + ',' + (nameFits ? group.name : QByteArray());
        for (qsizetype i = 0; i < used; ++i)
            section += ',' + group.codes[i];
        section += ';';
    }
    return section;
}

bool isNewerVersion(QByteArrayView serverVersion, QStringView runningVersion)
{
    if (serverVersion.isEmpty() || serverVersion.size() > kVersionNoticeMaxBytes)
        return false;
    const auto server = decimalText(serverVersion);
    const QByteArray runningBytes = runningVersion.toLatin1();
    const auto running = decimalText(runningBytes);
    if (!server || !running)
        return false;
    return compareDecimal(*server, *running) > 0;
}

} // namespace qdx
