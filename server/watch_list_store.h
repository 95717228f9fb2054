#pragma once
// The watch-list groups each account changed with command 25, kept for the
// life of the server: the next login of that account gets them in place of
// the default groups.
#include "core/market/watch_group_request.h"

#include <QByteArray>
#include <QHash>
#include <QMap>

namespace qdx {

class WatchListStore {
public:
    void store(const QByteArray& account, const WatchGroupUpdate& update);

    // The login answer's watch-list section for an account: the default
    // section's version and groups, with every group the account changed
    // replacing the default group of its index, in index order.
    QByteArray sectionFor(const QByteArray& account, const QByteArray& defaultSection) const;

private:
    // Per account, per group index, the record as the login answer carries it.
    QHash<QByteArray, QMap<int, QByteArray>> records_;
};

} // namespace qdx
