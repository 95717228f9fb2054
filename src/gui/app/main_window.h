#pragma once
// TFormMainAP: the terminal's frame. Holds the menu bar, the workspace area,
// the status bar, the scrolling message bar, the trend panel and the news bar,
// runs the deferred start-up chain and saves its state when it closes.
#include "core/config/app_config.h"
#include "core/config/clock.h"
#include "core/config/command_line.h"
#include "core/settings/login_form.h"
#include "core/files/rolling_messages.h"
#include "core/link/popup_texts.h"
#include "core/link/window_message.h"
#include "core/market/stock_name.h"
#include "core/market/watch_lists.h"
#include "core/shell/menu_table.h"
#include "core/shell/process_launcher.h"
#include "core/workspace/function_page.h"
#include "gui/web/web_pane.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <QHash>
#include <QMap>

class QLabel;
class QMdiArea;
class QProgressBar;
class QFrame;

namespace qdx {

class CommonBrowsers;
class DataLink;
class LoginFlow;
class MarketSession;
class TFormClient;
class TDlgMSNClient;
class TFormExternalApp;
class TFormSerchStock;
class TUserSetup;
class TDlgUserSelectStock;
class TUserStockManager;
class CommonFuturesWindows;
class ListWindows;
class TDlgListStock;
class ScrollingTextStrip;
class TrendStrip;
class Prompter;
class TOKBottomDlgShowMsg;
class UrlOpener;
class WindowPlacement;
class WorkspaceCommands;
struct QuoteBoardList;
struct ServerKeyTable;

class TFormMainAP : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 600;
    static constexpr int kMinimumHeight = 390;
    static constexpr int kMaxWorkspaceWindows = 5;

    // The link and the session are made by the caller and outlive the window;
    // the window applies what the session hands on and sends requests through
    // the link. webPanes builds the embedded browsers (news bar, pop-up,
    // login guide), each when it is first shown; without one they show their
    // address as text.
    // The clock paces the pop-up and decides the once-a-day rules.
    TFormMainAP(AppConfig& config, const StartOptions& options, Prompter& prompter,
                UrlOpener& urlOpener, DataLink& link, MarketSession& session,
                WebPaneFactory webPanes = {}, const Clock& clock = SystemClock::instance(),
                QWidget* parent = nullptr);
    ~TFormMainAP() override;

    // Posts the build-auxiliary-windows and login-flow steps, in that order.
    void startDeferredChain();

    QAction* action(MenuAction action) const { return actions_.value(action); }
    QMdiArea* workspaceArea() const { return workspace_; }
    TrendStrip* trendStrip() const { return trendStrip_; }
    const AppConfig& config() const { return config_; }
    bool loggedIn() const;
    const QString& account() const;
    int windowsToReopen() const { return windowsToReopen_; }

    void setStatusPrefix(const QString& text);
    void setStatusText(const QString& text);
    QString statusPrefix() const;
    QString statusText() const;

    // Raises the window, restoring it when minimised (a second start asks this).
    void bringToFront();

    DataLink* dataLink() const { return link_; }
    MarketSession* marketSession() const { return session_; }
    // The common stock list tree and the futures synthesis windows (made
    // with the auxiliary windows; null before).
    CommonFuturesWindows* commonFuturesWindows() const { return commonFutures_; }
    // Shows the common stock list window (the workspace tool bar's button).
    void showCommonStockLists();
    // Asks for the futures tables and shows a contract's synthesis window;
    // "0000" or an unknown code shows the synthesis table.
    void showFuturesSynthesis(QByteArrayView code);
    // The ranking and pick list windows (built with the auxiliary windows,
    // or on first use).
    ListWindows* listWindows();
    // The industry class ranking window, docked at the bottom-right corner of
    // the work area (the workspace tool bar opens it).
    void showRankingLists();
    TDlgListStock* rankingListsWindow() const { return rankingLists_; }

    // Opens a workspace window with the lowest free tag; nothing before the
    // instrument table has arrived, and a message once five are open.
    TFormClient* openWorkspaceWindow();
    // Opens a workspace window showing the day chart of a typed code (code
    // with or without its market prefix); null when the code is unknown or
    // no window can open.
    TFormClient* openDayChart(const QByteArray& code);
    // The two minute pages of a typed code in a workspace window, the first
    // one with period minutes per bar (0: its default, 10) and active.
    TFormClient* openMinuteChart(const QByteArray& code, int period = 0);
    // Opens a workspace window showing a quote board of a watch list (1-10)
    // or of every instrument ("ALL"); null when the list is unknown or no
    // window can open.
    TFormClient* openQuoteBoard(const QString& list);
    // The same for the tick chart.
    TFormClient* openTickChart(const QByteArray& code);
    // The flash chart (tick page) or the stock message card (messages page)
    // of a typed code, in a workspace window that does not show one yet.
    TFormClient* openFlashChart(const QByteArray& code);
    TFormClient* openStockMessages(const QByteArray& code);
    // The picker's answer and other chosen instruments: the active workspace
    // window shows it (from its quote page, on the tick page), or a new one.
    void showStockInWorkspace(const STOCK_NAME& stock);
    QList<TFormClient*> workspaceWindows() const;
    void setStockTableLoaded(bool loaded, int stockCount);
    TOKBottomDlgShowMsg* messagePopup() const { return popup_; }
    WebPane* newsPane() const { return newsPane_.get(); }
    QList<QAction*> serverHelpActions() const { return helpActions_; }
    // The Q&A window on its robot side; nothing happens while no chat server
    // is known (the window exists only once the key table names one).
    void openQaDialog();
    TDlgMSNClient* qaDialog() const { return qaDialog_; }
    // The chat window (the workspace tool bar's chat button) and the notice
    // pop-up; their availability follows the key table
    // (CommonBrowsers::chatAvailableChanged).
    void showChatBrowser();
    bool hasChatBrowser() const;
    CommonBrowsers* commonBrowsers() const { return browsers_; }
    // What the workspace windows' tool bar buttons run; a feature registers
    // its handler here and the buttons for it come alive.
    WorkspaceCommands& workspaceCommands() { return *workspaceCommands_; }

Q_SIGNALS:
    // The login flow accepted the account: online or offline work starts.
    void loginAccepted(const qdx::LoginForm& form);
    void auxiliaryWindowsBuilt();
    // The Q&A window now exists: workspace Q&A buttons may show.
    void qaDialogAvailable(bool available);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startQaDialog(const QString& chatServer);
    // The active workspace window, or a new one when none is open.
    TFormClient* workspaceFor();
    // A typed code (with or without its market prefix) on a page of the
    // active workspace window; an unknown code is reported to the user.
    TFormClient* showCodeOnPage(const QByteArray& code, FunctionPage page);
    void showQuoteRows(TFormClient& client, const QuoteBoardList& rows);
    // The stock picker, opened by a key typed in a workspace window.
    void openStockPicker(TFormClient* client, const QString& firstKey);
    // The watch-list manager; after OK every changed group is sent to the
    // server and taken over by the session.
    void openWatchListManager();
public:
    // The condition stock search dialog (the Setup menu and the workspace
    // tool bar); a search it asks for is sent and its results open in the
    // list window.
    void openConditionSearch();
    TFormSerchStock* conditionSearchDialog() const { return conditionSearch_; }
    // The user setup dialog on a page (0 decision alarms, 1 other settings);
    // a code handed over is added to the alarms. Confirm uploads the alarms.
    void openUserSetup(int page, const QByteArray& addCode = {});
    TUserSetup* userSetupDialog() const { return userSetup_; }
private:
    // A Windows menu item that asks for an instrument code and opens it.
    QAction* addCodeMenuItem(QMenu* menu, const QString& caption, const char* objectName, const char* dialogName,
                         const QString& title, const std::function<void(const QByteArray&)>& open);
    void buildMenuHandlers();
    void registerWorkspaceCommands();
    void connectCommandAvailability();
    void buildMenus();
    void buildLayout();
    void buildLoginFlow();
    void wirePopup();
    void restoreWindowState();
    void saveWindowState();
    void buildAuxiliaryWindows();
    void buildCommonFuturesWindows();
    void applyWindowTitle();
    void onMenuAction(MenuAction action);
    void relayout();
    void placeTrendPanel(bool top);
    void showStartupPanel(bool show);
    void onLoginAccepted(const LoginForm& form);
    void toggleSaveForOffline();
    void onWorkspaceClosing(int tag);
    void printScreen();
    void openUpdatePage();
    void restorePositions();
    void onPopupTimer();
    void bringPopupOrLoginToFront();
    void onMessageBarClicked();
    TFormClient* activeWorkspaceWindow() const;
    void showStockInActiveWindow(const QByteArray& code);
    // Shows the list of a reply type, asking the server again where the menu does.
    // A watch-list group edited by the user: sent to the server, taken over
    // and announced to the workspace windows.
    void applyWatchGroupEdit(int group, const QByteArray& name, std::span<const STOCK_NAME> slots);
    void showSearchResultsInWorkspaces();
    void showIndustryClass(int classGroupNo, int classNo);
    void applyLoginNotice();
    void applyRollingMessage(RollingSlot slot, const QString& text);
    void applyPopupTexts(const PopupTexts& texts);
    void applyHelpMenu(const QList<struct HelpItem>& items);
    void applyKeyTable(const ServerKeyTable& table);
    // Tells every workspace window a message without payload.
    void tellWorkspaces(WindowMessage message);

    AppConfig& config_;
    StartOptions options_;
    Prompter& prompter_;
    UrlOpener& urlOpener_;
    const Clock& clock_;
    DataLink* link_ = nullptr;
    MarketSession* session_ = nullptr;
    TOKBottomDlgShowMsg* popup_ = nullptr;
    TDlgMSNClient* qaDialog_ = nullptr;
    CommonBrowsers* browsers_ = nullptr;
    QList<QAction*> helpActions_;
    QMenu* helpMenu_ = nullptr;
    QString guidePageAddress_;
    QString updateAddress_;
    std::unique_ptr<WindowPlacement> placement_;
    LoginFlow* loginFlow_ = nullptr;
    QHash<MenuAction, std::function<void()>> menuHandlers_;
    WorkspaceCommands* workspaceCommands_ = nullptr;
    QProcessLauncher launcher_;
    TFormExternalApp* externalApp_ = nullptr;
    TFormSerchStock* conditionSearch_ = nullptr;
    TUserSetup* userSetup_ = nullptr;
    TDlgUserSelectStock* picker_ = nullptr;
    quint64 pickerGeneration_ = 0;
    int pickerCount_ = -1;
    TUserStockManager* watchListManager_ = nullptr;
    CommonFuturesWindows* commonFutures_ = nullptr;
    ListWindows* listWindows_ = nullptr;
    TDlgListStock* rankingLists_ = nullptr;
    WebPaneFactory webPanes_;
    std::unique_ptr<WebPane> newsPane_;
    QTimer popupTimer_;
    QTimer frontTimer_;
    QString rollMessageMemberAddress_;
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
    TrendStrip* trendStrip_ = nullptr;
    QFrame* newsBar_ = nullptr;
    QLabel* startupPanel_ = nullptr;
    ScrollingTextStrip* rollingStatus_ = nullptr;
    ScrollingTextStrip* rollingFirst_ = nullptr;
    ScrollingTextStrip* rollingSecond_ = nullptr;
    bool auxiliaryBuilt_ = false;
    bool trendClosed_ = true;
    int windowsToReopen_ = 1;
};

} // namespace qdx
