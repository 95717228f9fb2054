#pragma once
// The page every embedded browser shows. Pages come from server addresses and
// run server script, so every navigation is checked, not only the first
// address: a link, a script or a redirect may lead only to http or https.
// Other schemes are refused inside the page and never handed to the desktop's
// handler for that scheme.
#include <QWebEnginePage>

namespace qdx {

class SafeWebPage final : public QWebEnginePage {
    Q_OBJECT
public:
    explicit SafeWebPage(QObject* parent = nullptr);

    int refusedNavigations() const { return refused_; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    int refused_ = 0;
};

} // namespace qdx
