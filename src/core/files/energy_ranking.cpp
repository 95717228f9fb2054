/*
 * Reads energy ranking records into text fields and marks the records whose energy is negative.
 */
#include "core/files/energy_ranking.h"

#include "core/text/list_text.h"

namespace qdx {

QList<EnergyRecord> parseEnergyRanking(QByteArrayView payload)
{
    QList<EnergyRecord> records;
    for (const QByteArrayView record : splitListRecords(payload)) {
        const QList<QByteArrayView> f = splitListFields(record);
        // A record of seven fields is skipped whole. Fields beyond the eighth are never read.
        if (f.size() < kEnergyFieldCount)
            continue;
        EnergyRecord r;
        r.code = listText(f[0]);
        r.name = listText(f[1]);
        r.rank = listText(f[2]);
        r.energy = listText(f[3]);
        r.retailHolder = listText(f[4]);
        r.solidHolder = listText(f[5]);
        r.largeHolder = listText(f[6]);
        r.mainPlayer = listText(f[7]);
        // The test runs on the cut text, so "-3.2" sets the flag and "3.2" does not.
        r.lowerGrid = r.energy.startsWith('-');
        records.append(std::move(r));
    }
    return records;
}

} // namespace qdx
