/*
 * Keeps each account's user block in a map and mirrors it into a text file of one line per
 * account: the account in hex, a tab, then the serialized block in base64. load fills the map;
 * each store call changes one account's block and then rewrites the whole file. An empty path
 * keeps the blocks in memory only.
 */
#include "user_block_store.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace qdx {

UserBlockStore::UserBlockStore(QString path) : path_(std::move(path)) {}

bool UserBlockStore::load(QString& error)
{
    if (path_.isEmpty())
        return true;
    QFile file(path_);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + path_ + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // Checked before readAll so an oversized file is never read into memory.
    if (file.size() > kMaxFileBytes) {
        error = path_ + QStringLiteral(" is larger than 16 MB");
        return false;
    }
    int bad = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        // A line with no tab (−1) or starting with one gives an empty account and counts as
        // damaged.
        const QByteArray account = tab > 0 ? QByteArray::fromHex(line.left(tab)) : QByteArray();
        const auto decoded = QByteArray::fromBase64Encoding(line.mid(tab + 1).trimmed(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        const auto block = decoded ? parseUserBlock(*decoded) : std::nullopt;
        if (account.isEmpty() || !block) {
            ++bad;
            continue;
        }
        // insert replaces, so a later line for the same account wins.
        blocks_.insert(account, *block);
    }
    // The good lines stay loaded even though false is returned.
    if (bad > 0) {
        error = path_ + QStringLiteral(": ") + QString::number(bad) + QStringLiteral(" damaged lines skipped");
        return false;
    }
    return true;
}

UserBlock UserBlockStore::block(const QByteArray& account) const
{
    // An unknown account gets a default-constructed block.
    return blocks_.value(account);
}

bool UserBlockStore::storeCondition(const QByteArray& account, int slot, const QByteArray& condition)
{
    if (slot < 0 || slot >= kConditionSlots)
        return false;
    blocks_[account].slots[size_t(slot)] = condition;
    return save();
}

bool UserBlockStore::storeAlarms(const QByteArray& account, const std::vector<AlarmRecord>& alarms)
{
    UserBlock& block = blocks_[account];
    block.alarms = {};
    // Alarms beyond the block's fixed capacity are dropped; unused entries stay default after the
    // reset above.
    std::copy_n(alarms.begin(), std::min<size_t>(alarms.size(), block.alarms.size()), block.alarms.begin());
    return save();
}

bool UserBlockStore::save() const
{
    if (path_.isEmpty())
        return true;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QList<QByteArray> accounts = blocks_.keys();
    // Sorted so the line order does not depend on the hash order.
    std::sort(accounts.begin(), accounts.end());
    for (const QByteArray& account : accounts)
        file.write(account.toHex() + '\t' + serializeUserBlock(blocks_.value(account)).toBase64() + '\n');
    // QSaveFile replaces the old file only when commit succeeds.
    return file.commit();
}

} // namespace qdx
