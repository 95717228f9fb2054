#pragma once
// Chooses the server domain from a stored value: used only when it is at least
// six characters long, begins with one of the operator's domain stems (case
// ignored) and is a plain host name; otherwise the row's default.
#include <QString>
#include <QStringList>
#include <optional>

namespace qdx {

QString chooseDomain(const std::optional<QString>& stored, const QString& fallback,
                     const QStringList& stems);

} // namespace qdx
