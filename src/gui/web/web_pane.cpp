/*
 * Decides for every pane: a valid address, http or https, and a non-empty host.
 */
#include "gui/web/web_pane.h"

namespace qdx {

bool isLoadableWebUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace qdx
