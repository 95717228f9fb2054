#pragma once
// The main window's two common browser windows: the chat window, which shows
// the key table's chat page with the user's name, and the notice pop-up,
// which shows the notice page each time the notice schedule says it is due.
#include "gui/web/web_pane.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace qdx {

class MarketSession;
class TCommonBrowser;
struct NoticeSetting;
struct ServerKeyTable;

class CommonBrowsers : public QObject {
    Q_OBJECT
public:
    // Chat page addresses this short count as none.
    static constexpr int kMinChatAddressLength = 11;

    // anchor: the main window; the browsers are its child windows.
    CommonBrowsers(QWidget& anchor, WebPaneFactory panes, MarketSession& session,
                   std::function<QString()> account);
    ~CommonBrowsers() override;

    // Whether the key table names a chat page.
    bool hasChat() const { return hasChat_; }
    // Shows the chat window (loading its page when it changed or the window
    // was closed); nothing without a chat page.
    void showChat();
    // Shows a page in the notice pop-up (the notice schedule; a help page).
    void showNotice(const QString& address);

    TCommonBrowser* chat() const { return chat_; }
    TCommonBrowser* notice() const { return notice_; }

Q_SIGNALS:
    // The key table named a chat page, or stopped naming one.
    void chatAvailableChanged(bool available);

private:
    void applyKeyTable(const ServerKeyTable& table);
    void onNoticeDue(const NoticeSetting& notice);

    std::function<QString()> account_;
    TCommonBrowser* chat_;
    TCommonBrowser* notice_;
    bool hasChat_ = false;
};

} // namespace qdx
