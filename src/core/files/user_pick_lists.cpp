/*
 * Parses a user pick list. The first record is the header, with the list number, the title and the
 * column titles. Each later record is a row of a code followed by one value per title.
 */
#include "core/files/user_pick_lists.h"

#include "core/text/list_text.h"

namespace qdx {

std::optional<UserPickList> parseUserPickList(QByteArrayView payload)
{
    const QList<QByteArrayView> records = splitListRecords(payload);
    if (records.isEmpty())
        return std::nullopt;
    const QList<QByteArrayView> header = splitListFields(records.first());
    if (header.size() < 2)
        return std::nullopt;
    const auto number = parseListInt(header[0]);
    if (!number || *number < 0 || *number >= kUserPickListCount)
        return std::nullopt;

    UserPickList list;
    list.number = *number;
    list.title = listText(header[1]);
    // The titles are capped at kUserPickMaxColumnTitles. The header "3,T,A,B" gives two titles, so
    // every row then needs at least two values after its code.
    const qsizetype titles = std::min<qsizetype>(header.size() - 2, kUserPickMaxColumnTitles);
    for (qsizetype i = 0; i < titles; ++i)
        list.columnTitles.append(listText(header[2 + i]));

    for (qsizetype r = 1; r < records.size(); ++r) {
        const QList<QByteArrayView> f = splitListFields(records[r]);
        // f.size() - 1 counts the values after the code; a row with more values than titles is cut
        // to the title count.
        if (!isListCode(f[0]) || f.size() - 1 < titles)
            continue;
        UserPickRow row;
        row.code = f[0].toByteArray();
        for (qsizetype i = 0; i < titles; ++i)
            row.values.append(listText(f[1 + i]));
        list.rows.append(std::move(row));
    }
    return list;
}

} // namespace qdx
