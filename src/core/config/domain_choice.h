#pragma once
// Chooses the server domain from a stored value: used only when it is at least
// six characters long, begins with one of the operator's domain stems (case
// ignored) and is a plain host name; otherwise the row's default. The same
// test decides whether a domain the server names later may replace it.
#include <QString>
#include <QStringList>
#include <optional>

namespace qdx {

// Whether text may serve as a server domain: a plain host name of at least
// six characters that begins with one of the stems (their first six
// characters, case ignored).
bool isOperatorDomain(const QString& text, const QStringList& stems);

QString chooseDomain(const std::optional<QString>& stored, const QString& fallback,
                     const QStringList& stems);

} // namespace qdx
