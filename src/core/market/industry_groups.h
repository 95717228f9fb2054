#pragma once
// Industry groups of the stock table. The server configuration names two
// lists of industry classes: the general ones (the groups) and the detailed
// ones (the classes a record's classNo counts into, 1-based). A record's
// classGroupNo is the 1-based index of the first group whose code begins the
// code of its class, 0 when none does or the record has no class.
#include <QByteArray>
#include <QList>
#include <cstdint>

namespace qdx {

class StockTable;

uint8_t classGroupOf(int classNo, const QList<QByteArray>& classTexts,
                     const QList<QByteArray>& groupTexts);

// Sets classGroupNo of every record from its classNo; returns the records
// that now carry a group. Without class texts nothing changes, so a table read
// back from its file keeps the groups it was saved with.
int applyIndustryGroups(StockTable& table, const QList<QByteArray>& classTexts,
                        const QList<QByteArray>& groupTexts);

} // namespace qdx
