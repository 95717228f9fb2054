/*
 * Collects the leading code of each record, in arrival order.
 */
#include "core/files/condition_search_results.h"

#include "core/text/list_text.h"

namespace qdx {

QList<QByteArray> parseConditionSearchResults(QByteArrayView payload)
{
    QList<QByteArray> codes;
    for (const QByteArrayView record : splitListRecords(payload)) {
        const qsizetype comma = record.indexOf(',');
        // A record without a comma is taken whole. For example, "2330,7" yields "2330" only if
        // isListCode accepts it.
        const QByteArrayView code = comma < 0 ? record : record.first(comma);
        if (isListCode(code))
            codes.append(code.toByteArray());
    }
    return codes;
}

} // namespace qdx
