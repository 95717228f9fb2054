#include "core/config/domain_choice.h"

namespace qdx {

namespace {
bool isHostName(const QString& text)
{
    if (text.size() > 253)
        return false;
    for (const QChar ch : text) {
        const bool ok = (ch.unicode() < 128 && ch.isLetterOrNumber()) || ch == QLatin1Char('.')
                        || ch == QLatin1Char('-');
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

QString chooseDomain(const std::optional<QString>& stored, const QString& fallback,
                     const QStringList& stems)
{
    if (!stored || stored->size() < 6 || !isHostName(*stored))
        return fallback;
    for (const QString& stem : stems) {
        if (stored->startsWith(stem.left(6), Qt::CaseInsensitive))
            return *stored;
    }
    return fallback;
}

} // namespace qdx
