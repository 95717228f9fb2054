#pragma once
// The block each account keeps on the server: its ten condition slots (set
// by command 254) and its decision alarms (set by binary command 1). Kept in
// memory and, when a file is named, written there after every change and
// read back at start, so a restarted server still has them. The file holds
// one line per account: the account name in hex, a tab, the 4,560-byte
// block in Base64.
#include "core/usersetup/user_block.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace qdx {

class UserBlockStore {
public:
    // A file larger than this is not read.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // No file: memory only. A missing file is an empty store; an unreadable
    // or damaged one is reported in error and the lines that do parse are kept.
    explicit UserBlockStore(QString path = {});
    bool load(QString& error);

    // An account's block; an empty one when it never stored anything.
    UserBlock block(const QByteArray& account) const;

    // Each returns false when the file could not be written (memory keeps it).
    bool storeCondition(const QByteArray& account, int slot, const QByteArray& condition);
    bool storeAlarms(const QByteArray& account, const std::vector<AlarmRecord>& alarms);

    const QString& path() const { return path_; }

private:
    bool save() const;

    QString path_;
    QHash<QByteArray, UserBlock> blocks_;
};

} // namespace qdx
