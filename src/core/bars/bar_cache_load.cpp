#include "core/bars/bar_cache_load.h"

#include <QFile>
#include <QFileInfo>

namespace qdx {

BarCacheLoad readBarCacheFile(const QString& path, qint64 maxSize, QByteArray& content)
{
    content.clear();
    if (path.isEmpty())
        return BarCacheLoad::NoFile;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return BarCacheLoad::NoFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return BarCacheLoad::NoFile;
    // Measured before reading, so a huge file is never read for nothing.
    if (info.size() > maxSize)
        return BarCacheLoad::Rejected;
    // One byte past the measured size shows a file that grew since it was
    // measured; a file that changed size is refused either way.
    content = file.read(info.size() + 1);
    if (content.size() != info.size()) {
        content.clear();
        return BarCacheLoad::Rejected;
    }
    return BarCacheLoad::Loaded;
}

} // namespace qdx
