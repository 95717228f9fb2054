#pragma once
// The web pane on Qt WebEngine. Pages get no access to local files and cannot
// open windows of their own; only http and https addresses are loaded.
#include "gui/web/web_pane.h"

#include <QMetaObject>

class QWebEngineView;

namespace qdx {

class WebEnginePane final : public WebPane {
public:
    explicit WebEnginePane(QWidget* parent);

    QWidget* widget() override;
    bool navigate(const QUrl& url) override;
    void stop() override;
    void clear() override;
    QUrl url() const override;
    void setProgressHandler(std::function<void(int percent)> handler) override;
    void setErrorPageShown(bool shown) override;

    QWebEngineView* view() const { return view_; }

private:
    QWebEngineView* view_;
    QUrl url_;
    QMetaObject::Connection progress_;
};

WebPaneFactory webEnginePaneFactory();

// The engine's sandbox cannot run as root; call before the application object
// exists.
void prepareWebEngineEnvironment();

} // namespace qdx
