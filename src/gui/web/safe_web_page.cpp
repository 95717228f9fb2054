#include "gui/web/safe_web_page.h"

#include "gui/web/web_pane.h"

#include <QWebEngineSettings>

namespace qdx {

SafeWebPage::SafeWebPage(QObject* parent) : QWebEnginePage(parent)
{
    QWebEngineSettings* page = settings();
    page->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // The default lets a click hand any unknown scheme to the desktop.
    page->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

bool SafeWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    // about:blank is how a pane is emptied; everything else must be the web.
    if (isLoadableWebUrl(url) || url == QUrl(QStringLiteral("about:blank")))
        return true;
    ++refused_;
    return false;
}

} // namespace qdx
