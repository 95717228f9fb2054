#pragma once
// Keeps the per-contract futures cache files ("FuturesEach." and
// "FuturesEachHis." + contract) within a number of files and bytes for each
// of the two stems. Contract codes come from the server and each names a new
// file, and the files outlive the session, so without a quota a peer could
// fill the work directory one contract at a time. The oldest files go first:
// those of earlier runs by modification time, then those of this session in
// the order it wrote them; the file just written always stays.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qdx {

class FuturesCacheQuota {
public:
    // Four contracts are served; this leaves room for the codes to roll over
    // several times before an old file goes.
    static constexpr int kMaxFiles = 16;
    // The largest reply is 140,000 bytes; the contract tables are far smaller.
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;

    // Notes that name, a file of the stem, was just written in workDir and
    // removes the oldest files of that stem beyond the quota. Only files named
    // stem + 1-8 upper-case letters or digits count and are ever removed.
    // Returns how many were removed.
    int written(const QString& workDir, const QString& stem, const QString& name);

private:
    QStringList order_;   // names written this session, oldest first
};

} // namespace qdx
