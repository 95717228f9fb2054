/*
 * Turns each class-stock record into a list index from 0 to 19 plus up to 100 raw codes.
 */
#include "core/files/class_stock_lists.h"

#include "core/text/list_text.h"

namespace qdx {

std::optional<int> classStockListIndex(int kind, QByteArrayView marker, bool plus)
{
    if (kind < 1 || kind > 4)
        return std::nullopt;
    int offset = 0;
    if (marker == QByteArrayView("'"))
        offset = plus ? 0 : 1;
    else if (marker == QByteArrayView("&"))
        offset = plus ? 2 : 3;
    else if (marker == QByteArrayView("g"))
        offset = 4;
    else
        return std::nullopt;
    // Example: kind 3 with marker "&" and no plus gives (3 - 1) * 5 + 3 = 13. Kind 4 with "g"
    // gives the last index, 19.
    return (kind - 1) * 5 + offset;
}

QList<ClassStockList> parseClassStockLists(QByteArrayView payload)
{
    QList<ClassStockList> lists;
    for (const QByteArrayView record : splitListRecords(payload)) {
        const QList<QByteArrayView> f = splitListFields(record);
        if (f.size() < 3)
            continue;
        const auto kind = parseListInt(f[0]);
        // Any sign other than exactly "+" counts as unsigned. A kind that does not parse skips the
        // record.
        const auto index = kind ? classStockListIndex(*kind, f[1], f[2] == QByteArrayView("+"))
                                : std::nullopt;
        if (!index)
            continue;
        ClassStockList list;
        list.index = *index;
        for (qsizetype i = 3; i < f.size() && list.codes.size() < kClassStockListMaxCodes; ++i) {
            if (isListCode(f[i]))
                list.codes.append(f[i].toByteArray());
        }
        // The list is appended even when it has no valid codes. Two records that select one index
        // give two entries.
        lists.append(std::move(list));
    }
    return lists;
}

} // namespace qdx
