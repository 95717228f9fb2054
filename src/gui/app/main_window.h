#pragma once
// TFormMainAP: the terminal's frame. Holds the menu bar, the workspace area,
// the status bar, the scrolling message bar, the trend panel and the news bar,
// runs the deferred start-up chain and saves its state when it closes.
#include "core/config/app_config.h"
#include "core/config/command_line.h"
#include "gui/dialogs/password_dialog.h"
#include "core/files/server_list_table.h"
#include "core/shell/menu_table.h"
#include "core/shell/process_launcher.h"
#include "gui/web/web_pane.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <QMap>

class QLabel;
class QMdiArea;
class QProgressBar;
class QFrame;

namespace qdx {

class DataLink;
class PasswordKeyring;
class MarketSession;
class TFormClient;
class TFormExternalApp;
class ListTableWindow;
class ScrollingTextStrip;
class Prompter;
class TOKBottomDlgShowMsg;
class UrlOpener;
struct ServerKeyTable;

class TFormMainAP : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 600;
    static constexpr int kMinimumHeight = 390;
    static constexpr int kMaxWorkspaceWindows = 5;

    // webPanes builds the embedded browsers (news bar, pop-up); without one
    // they show their address as text.
    TFormMainAP(AppConfig& config, const StartOptions& options, Prompter& prompter,
                UrlOpener& urlOpener, WebPaneFactory webPanes = {}, QWidget* parent = nullptr);
    ~TFormMainAP() override;

    // Posts the build-auxiliary-windows and login-flow steps, in that order.
    void startDeferredChain();

    QAction* action(MenuAction action) const { return actions_.value(action); }
    QMdiArea* workspaceArea() const { return workspace_; }
    const AppConfig& config() const { return config_; }
    bool loggedIn() const { return loggedIn_; }
    const QString& account() const { return account_; }
    int windowsToReopen() const { return windowsToReopen_; }

    void setStatusPrefix(const QString& text);
    void setStatusText(const QString& text);
    QString statusPrefix() const;
    QString statusText() const;

    // Raises the window, restoring it when minimised (a second start asks this).
    void bringToFront();

    DataLink* dataLink() const { return link_; }
    MarketSession* marketSession() const { return session_; }
    ListTableWindow* listWindow() const { return listWindow_; }

    // Opens a workspace window with the lowest free tag; nothing before the
    // instrument table has arrived, and a message once five are open.
    TFormClient* openWorkspaceWindow();
    QList<TFormClient*> workspaceWindows() const;
    void setStockTableLoaded(bool loaded, int stockCount);
    TOKBottomDlgShowMsg* messagePopup() const { return popup_; }
    WebPane* newsPane() const { return newsPane_.get(); }
    QList<QAction*> serverHelpActions() const { return helpActions_; }

Q_SIGNALS:
    // The login flow accepted the account: online or offline work starts.
    void loginAccepted(const qdx::LoginInput& input);
    void auxiliaryWindowsBuilt();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildLayout();
    void restoreWindowState();
    void saveWindowState();
    void buildAuxiliaryWindows();
    void runLoginFlow();
    bool askMultiMonitorQuestion();
    bool obtainLoginInput(LoginInput& input);
    PasswordKeyring& keyring();
    void onMenuAction(MenuAction action);
    void relayout();
    void showStartupPanel(bool show);
    void notAvailableYet(MenuAction action);
    void goOnline(const LoginInput& input);
    void relink();
    void toggleSaveForOffline();
    void onWorkspaceClosing(int tag);
    void closeFloatingWindows();
    void tileWindows(Qt::Orientation orientation);
    void printScreen();
    void openUpdatePage();
    void restorePositions();
    void onPopupTimer();
    // Shows the list of a reply type, asking the server again where the menu does.
    void showServerList(ServerList list, const QString& title, const QByteArray& request);
    ServerListTable serverListTable(ServerList list) const;
    void onMainReply(int type, const QByteArray& payload);
    void onLoginRefused(const QString& message);
    void applyServerConfig(const QByteArray& payload);
    void applyRollingMessage(const QByteArray& payload);
    void applyHelpMenu(const QList<struct HelpItem>& items);
    void applyKeyTable(const ServerKeyTable& table);

    AppConfig& config_;
    StartOptions options_;
    Prompter& prompter_;
    UrlOpener& urlOpener_;
    DataLink* link_ = nullptr;
    MarketSession* session_ = nullptr;
    TOKBottomDlgShowMsg* popup_ = nullptr;
    QList<QAction*> helpActions_;
    QMenu* helpMenu_ = nullptr;
    QString guidePageAddress_;
    QString updateAddress_;
    TFormClient* floating_[kMaxWorkspaceWindows] = {};
    QProcessLauncher launcher_;
    TFormExternalApp* externalApp_ = nullptr;
    ListTableWindow* listWindow_ = nullptr;
    std::unique_ptr<PasswordKeyring> keyring_;
    WebPaneFactory webPanes_;
    std::unique_ptr<WebPane> newsPane_;
    ServerList shownList_ = ServerList::EnergyDay;
    bool shownSelectionRealTime_ = false;
    QTimer popupTimer_;
    QString browserPopupAddress_;
    bool browserPopupPending_ = false;
    bool stockTableLoaded_ = false;
    int stockCount_ = 0;
    QMap<MenuAction, QAction*> actions_;
    QMdiArea* workspace_ = nullptr;
    QLabel* statusPrefix_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* statusText_ = nullptr;
    QFrame* messageBar_ = nullptr;
    QFrame* trendPanel_ = nullptr;
    QFrame* newsBar_ = nullptr;
    QLabel* startupPanel_ = nullptr;
    ScrollingTextStrip* rollingStatus_ = nullptr;
    ScrollingTextStrip* rollingFirst_ = nullptr;
    ScrollingTextStrip* rollingSecond_ = nullptr;
    bool auxiliaryBuilt_ = false;
    bool multiMonitorAsked_ = false;
    bool trendClosed_ = true;
    bool loggedIn_ = false;
    bool closing_ = false;
    int windowsToReopen_ = 1;
    QString account_;
};

} // namespace qdx
