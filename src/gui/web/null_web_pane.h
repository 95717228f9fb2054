#pragma once
// A WebPane without a browser engine: shows the address it was given as
// plain text. Used where the engine is not built in, and by tests.
#include "gui/web/web_pane.h"

class QLabel;

namespace qdx {

class NullWebPane : public WebPane {
public:
    explicit NullWebPane(QWidget* parent);

    QWidget* widget() override;
    bool navigate(const QUrl& url) override;
    void stop() override {}
    void clear() override;
    QUrl url() const override { return url_; }

    static WebPaneFactory factory();

private:
    QLabel* label_;
    QUrl url_;
};

} // namespace qdx
