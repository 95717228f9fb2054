/*
 * Reads gain ranking records as four text fields each, in arrival order.
 */
#include "core/files/gain_ranking.h"

#include "core/text/list_text.h"

namespace qdx {

QList<GainRecord> parseGainRanking(QByteArrayView payload)
{
    QList<GainRecord> records;
    for (const QByteArrayView record : splitListRecords(payload)) {
        const QList<QByteArrayView> f = splitListFields(record);
        if (f.size() < 4)
            continue;
        // Fields go into code, name, amount and ratio, in that order. Extra fields are ignored.
        records.append({listText(f[0]), listText(f[1]), listText(f[2]), listText(f[3])});
    }
    return records;
}

} // namespace qdx
