/*
 * Writes a whole file through QSaveFile, first creating its folder owner-only when asked. It logs
 * and returns false at the first step that fails.
 */
#include "core/files/atomic_file.h"

#include "core/config/private_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

namespace qdx {

namespace {
Q_LOGGING_CATEGORY(lcAtomicFile, "qdx.files.write")
} // namespace

bool writeFileAtomically(const QString& path, QByteArrayView bytes, bool createDirectory)
{
    if (createDirectory) {
        const QString directory = QFileInfo(path).path();
        if (!makePrivatePath(directory)) {
            qCWarning(lcAtomicFile).noquote() << "cannot create" << directory;
            return false;
        }
    }
    // QSaveFile writes into a temporary file beside path; only commit() replaces the target.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcAtomicFile).noquote() << "cannot write" << path << file.errorString();
        return false;
    }
    // The new file replaces the old one with these rights, whatever it had.
    file.setPermissions(kOwnerOnlyFile);
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        qCWarning(lcAtomicFile).noquote() << "cannot write" << path << file.errorString();
        // Discards the temporary file, so the partial content is never committed.
        file.cancelWriting();
        return false;
    }
    // A failed commit leaves the previous file as it was.
    if (!file.commit()) {
        qCWarning(lcAtomicFile).noquote() << "cannot save" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace qdx
