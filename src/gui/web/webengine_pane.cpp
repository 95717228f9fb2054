/*
 * Implements the pane on a QWebEngineView whose page is a SafeWebPage, so each navigation passes
 * that page's check, including clear's about:blank. The stored address changes only on an accepted
 * navigate or on clear.
 */
#include "gui/web/webengine_pane.h"

#include "gui/web/safe_web_page.h"

#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace qdx {

WebEnginePane::WebEnginePane(QWidget* parent) : view_(new QWebEngineView(parent))
{
    view_->setObjectName(QStringLiteral("WebEngineView"));
    view_->setPage(new SafeWebPage(view_));
}

QWidget* WebEnginePane::widget()
{
    return view_;
}

bool WebEnginePane::navigate(const QUrl& url)
{
    if (!isLoadableWebUrl(url))
        return false;
    url_ = url;
    view_->load(url);
    return true;
}

void WebEnginePane::stop()
{
    view_->stop();
}

void WebEnginePane::clear()
{
    url_.clear();
    view_->setUrl(QUrl(QStringLiteral("about:blank")));
}

QUrl WebEnginePane::url() const
{
    return url_;
}

void WebEnginePane::setProgressHandler(std::function<void(int percent)> handler)
{
    // The previous connection is dropped first, so at most one handler is live; an empty handler
    // only removes it. With the view as context, the connection ends with the view.
    QObject::disconnect(progress_);
    if (handler)
        progress_ = QObject::connect(view_, &QWebEngineView::loadProgress, view_, std::move(handler));
}

void WebEnginePane::setErrorPageShown(bool shown)
{
    view_->page()->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, shown);
}

WebPaneFactory webEnginePaneFactory()
{
    return [](QWidget* parent) { return std::make_unique<WebEnginePane>(parent); };
}

void prepareWebEngineEnvironment()
{
    // As root with the variable unset, sets it so the engine starts without its sandbox; a value
    // already set is kept.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace qdx
