#pragma once
// A server page on a workspace window's page (announcement F9, basic data
// F10, virtual market F11, and the message page on F6 in the futures-spot
// edition). The address is built from the key table when the
// page is entered and, for the basic-data page, when the instrument changes;
// a page is loaded only when its address changed since it was last loaded
// (the random key number of a scrambled query does not count as a change).
// The page never takes data messages.
#include "core/config/clock.h"
#include "core/link/server_config.h"
#include "core/settings/web_address_settings.h"
#include "core/web/web_page_address.h"
#include "core/workspace/function_page.h"
#include "gui/web/web_pane.h"
#include "gui/workspace/workspace_page.h"

#include <QWidget>
#include <functional>
#include <memory>

class QProgressBar;

namespace qdx {

struct WorkspaceWebEnvironment {
    WebPaneFactory panes;               // null: panes that show the address as text
    Region region = Region::China;
    bool futuresSpot = false;
    WebAddressSettings settings;
    std::function<QString()> account;   // the account typed at login
    const Clock* clock = nullptr;       // the exchange date's day signs basic-data addresses
    std::function<int()> drawKeyNumber; // 0-9; null: at random
};

class WorkspaceWebPage : public QWidget, public WorkspacePage {
    Q_OBJECT
public:
    WorkspaceWebPage(WebPageKind kind, WorkspaceWebEnvironment environment, QWidget* parent = nullptr);
    ~WorkspaceWebPage() override;

    WebPageKind kind() const { return kind_; }
    PageComponent component() const;

    void receive(WindowMessage, std::optional<RoutingTag>, const QByteArray&) override {}
    // The basic-data page loads the instrument's page, the message page its
    // one page; the others keep theirs.
    void setCurrentStock(const STOCK_NAME& stock) override;

    // The addresses to build from; what is loaded stays until the page is
    // entered again.
    void setKeyTable(const ServerKeyTable& table);
    // Whether the key table names this page's address.
    bool hasAddress() const;
    // The page became the window's active one; current is the window's
    // instrument, if any.
    void enter(const STOCK_NAME* current);
    // Shows a chosen link's address (the link menu); false when it is not
    // http or https.
    bool showLink(const QString& address);
    // The window closes: stop and show an empty page.
    void blank();

    WebPane* pane() const { return pane_.get(); }
    int loads() const { return loads_; }

private:
    std::optional<QUrl> build(const STOCK_NAME* stock, int keyNumber) const;
    void load(const STOCK_NAME* stock);
    WebAddressContext context(int keyNumber) const;

    WebPageKind kind_;
    WorkspaceWebEnvironment environment_;
    ServerKeyTable table_;
    std::unique_ptr<WebPane> pane_;
    QProgressBar* progress_;
    QString loaded_;   // the address last loaded, as built with key number 0
    int loads_ = 0;
};

} // namespace qdx
