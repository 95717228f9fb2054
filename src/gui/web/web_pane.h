#pragma once
// An embedded web page inside a window. The browser engine is heavy and
// optional, so windows hold this interface and get an implementation from a
// factory; without an engine the null pane shows the address as text.
//
// Only http and https addresses are ever loaded: addresses come from the
// server, and anything else (javascript:, file:, data:) is refused.
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace qdx {

class WebPane {
public:
    virtual ~WebPane() = default;

    // The widget to place in the window; owned by the pane's parent widget.
    virtual QWidget* widget() = 0;
    // Loads the page; false, and nothing loaded, for an address that is not
    // http or https with a host.
    virtual bool navigate(const QUrl& url) = 0;
    // Stops loading and any sound or script of the page.
    virtual void stop() = 0;
    // Shows an empty page and forgets the address.
    virtual void clear() = 0;
    // The address loaded last; empty after clear().
    virtual QUrl url() const = 0;
    // Told the loading progress (0-100) of each page; a pane without an
    // engine never calls it.
    virtual void setProgressHandler(std::function<void(int percent)> handler) { (void)handler; }
    // Off: a page that fails to load stays as it was instead of showing the
    // engine's error page.
    virtual void setErrorPageShown(bool shown) { (void)shown; }
};

// Builds a pane whose widget is a child of parent.
using WebPaneFactory = std::function<std::unique_ptr<WebPane>(QWidget* parent)>;

// http or https with a host: the only addresses a pane loads.
bool isLoadableWebUrl(const QUrl& url);

} // namespace qdx
