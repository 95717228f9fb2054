#pragma once
// Writes a whole file through QSaveFile: readers see the old content or the
// new one, never a half-written file, and a full disk or a crash leaves the
// previous file in place. A failure is logged with its path and reason.
#include <QByteArrayView>
#include <QString>

namespace qdx {

// With createDirectory the file's folder is created first when missing.
bool writeFileAtomically(const QString& path, QByteArrayView bytes, bool createDirectory = false);

} // namespace qdx
