#include "core/files/futures_cache_quota.h"

#include "core/files/cache_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qdx {

namespace {

// The names the cache writes for a stem: the contract suffix is 1-8 upper-case
// letters or digits.
bool isStemFile(const QString& name, const QString& stem)
{
    if (!name.startsWith(stem))
        return false;
    const QStringView suffix = QStringView(name).sliced(stem.size());
    if (suffix.isEmpty() || suffix.size() > kCacheContractMaxChars)
        return false;
    return std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
    });
}

} // namespace

int FuturesCacheQuota::written(const QString& workDir, const QString& stem, const QString& name)
{
    if (!isStemFile(name, stem))
        return 0;
    order_.removeAll(name);
    order_.append(name);

    const QString dirPath = cachePath(workDir, name).isEmpty() ? QString() : QDir::cleanPath(workDir);
    if (dirPath.isEmpty())
        return 0;
    QFileInfoList files;
    const QFileInfoList entries =
        QDir(dirPath).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& info : entries)
        if (isStemFile(info.fileName(), stem))
            files.append(info);

    // Oldest first: earlier runs' files by time, then this session's by order.
    const auto rank = [this](const QFileInfo& info) { return order_.indexOf(info.fileName()); };
    std::stable_sort(files.begin(), files.end(), [&rank](const QFileInfo& a, const QFileInfo& b) {
        const qsizetype ra = rank(a), rb = rank(b);
        if (ra < 0 && rb < 0)
            return a.lastModified() < b.lastModified();
        return ra < rb;   // -1 (an earlier run) sorts before any of ours
    });

    qint64 bytes = 0;
    for (const QFileInfo& info : files)
        bytes += info.size();
    int removed = 0;
    qsizetype count = files.size();
    for (const QFileInfo& info : files) {
        if (count <= kMaxFiles && bytes <= kMaxBytes)
            break;
        if (info.fileName() == name)
            continue;   // the newest stays even when it alone is over
        if (!QFile::remove(info.filePath()))
            continue;
        order_.removeAll(info.fileName());
        --count;
        bytes -= info.size();
        ++removed;
    }
    return removed;
}

} // namespace qdx
