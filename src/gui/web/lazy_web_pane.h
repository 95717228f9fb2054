#pragma once
// A web pane that builds its real pane the first time it is shown. Every
// browser view costs tens of megabytes and may start engine helper
// processes, and most panes are hidden at start-up (the daily pop-up page,
// the news bar until the server names a page), so a pane the user never sees
// costs only an empty widget. An address given before then is kept and
// loaded when the real pane is built.
#include "gui/web/web_pane.h"

#include <QPointer>

namespace qdx {

class LazyWebPane final : public WebPane {
public:
    // real builds the pane once this one is shown; its widget fills ours.
    LazyWebPane(WebPaneFactory real, QWidget* parent);

    QWidget* widget() override;
    // Before the real pane exists: keeps a web address (true) or refuses
    // anything else (false), as the real pane would.
    bool navigate(const QUrl& url) override;
    void stop() override;
    void clear() override;
    QUrl url() const override;
    // Kept until the real pane exists, then handed to it.
    void setProgressHandler(std::function<void(int percent)> handler) override;
    void setErrorPageShown(bool shown) override;

    // The real pane; null until this one was first shown.
    WebPane* realPane() const;

    // A factory whose panes are lazy wrappers around real's panes.
    static WebPaneFactory factory(WebPaneFactory real);

private:
    class Holder;
    // The holder widget owns the real pane and the queued address, so both
    // live exactly as long as the widget the window placed.
    QPointer<Holder> holder_;
};

} // namespace qdx
