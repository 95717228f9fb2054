/*
 * Passes an address to QDesktopServices only after isWebAddress accepts it; a refused address is
 * logged and returns false.
 */
#include "gui/app/url_opener.h"

#include "core/link/server_config.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

namespace qdx {

bool DesktopUrlOpener::open(const QString& address)
{
    if (!isWebAddress(address)) {
        qWarning("refused to open a non-web address");
        return false;
    }
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace qdx
