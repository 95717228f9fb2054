/*
 * Validates server domains: a text must be a plain ASCII host name and begin like one of the
 * operator's stems.
 */
#include "core/config/domain_choice.h"

namespace qdx {

namespace {
bool isHostName(const QString& text)
{
    // 253 characters is the longest a DNS name can be written.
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

bool isOperatorDomain(const QString& text, const QStringList& stems)
{
    if (text.size() < 6 || !isHostName(text))
        return false;
    for (const QString& stem : stems) {
        // Only the stem's first six characters count, so the stem "example.net" accepts
        // "EXAMPLE-2.org".
        if (text.startsWith(stem.left(6), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString chooseDomain(const std::optional<QString>& stored, const QString& fallback,
                     const QStringList& stems)
{
    // When the stored value is absent or fails the test, fallback is returned without being
    // checked.
    return stored && isOperatorDomain(*stored, stems) ? *stored : fallback;
}

} // namespace qdx
