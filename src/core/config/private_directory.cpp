#include "core/config/private_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace qdx {

bool makePrivatePath(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    // Walk up to the deepest folder that exists, then create downwards.
    QStringList missing;
    QString existing = clean;
    while (!QFileInfo(existing).exists()) {
        missing.prepend(QFileInfo(existing).fileName());
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return false;
        existing = parent;
    }
    if (!QFileInfo(existing).isDir())
        return false;   // a file is in the way
    QDir dir(existing);
    for (const QString& name : std::as_const(missing)) {
        if (!dir.mkdir(name, kOwnerOnlyDirectory) && !dir.exists(name))
            return false;
        if (!dir.cd(name))
            return false;
    }
    return true;
}

} // namespace qdx
