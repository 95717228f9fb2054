/*
 * Keeps, per account, the group records given to store and lays them over a default login section
 * in sectionFor. The map lives only in memory.
 */
#include "watch_list_store.h"

namespace qdx {

void WatchListStore::store(const QByteArray& account, const WatchGroupUpdate& update)
{
    // The record reads "index,name,code,code…". A later update for the same index replaces the
    // earlier record.
    QByteArray record = QByteArray::number(update.index) + ',' + update.name;
    for (const QByteArray& code : update.codes)
        record += ',' + code;
    records_[account][update.index] = record;
}

QByteArray WatchListStore::sectionFor(const QByteArray& account, const QByteArray& defaultSection) const
{
    const auto stored = records_.constFind(account);
    if (stored == records_.constEnd())
        return defaultSection;
    // Field 0 is the version; each later field is one group keyed by the integer before its first
    // comma. So "5;0,A,x;1,B,y;" with a stored "1,C,z" gives "5;0,A,x;1,C,z;".
    const QList<QByteArray> fields = defaultSection.split(';');
    QMap<int, QByteArray> groups;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (fields[i].isEmpty())
            continue;
        bool ok = false;
        // A field with no comma is read whole, since left(-1) keeps it all. A field whose index
        // does not parse is dropped, and for a repeated index the last field wins.
        const int index = fields[i].left(fields[i].indexOf(',')).toInt(&ok);
        if (ok)
            groups[index] = fields[i];
    }
    for (auto it = stored->constBegin(); it != stored->constEnd(); ++it)
        groups[it.key()] = it.value();
    QByteArray section = fields.value(0) + ';';
    for (const QByteArray& record : groups)
        section += record + ';';
    return section;
}

} // namespace qdx
