/*
 * Builds and runs the terminal's main window: menus and their handlers, the workspace area with
 * the news bar, trend panel and message bars under it, the status bar, and the pop-up, browsers,
 * login flow and auxiliary windows it owns. Signals from the data link and the market session
 * become status text, pop-up messages and data for the open workspace windows, which are the
 * docked sub-windows plus WindowPlacement's floating ones. The constructor builds and restores;
 * startDeferredChain queues the auxiliary windows and the login; workspace windows open only once
 * the stock table has loaded. Closing saves placement and how many windows to reopen.
 */
#include "gui/app/main_window.h"

#include "core/conditions/user_block_requests.h"
#include "gui/dialogs/condition_search_dialog.h"
#include "gui/dialogs/user_setup_dialog.h"

#include "gui/app/login_flow.h"
#include "gui/chat/qa_dialog.h"
#include "gui/app/message_popup.h"
#include "gui/app/prompter.h"
#include "gui/app/scrolling_text_strip.h"
#include "gui/app/trend_strip.h"
#include "gui/app/url_opener.h"
#include "gui/app/window_placement.h"
#include "core/files/list_texts.h"
#include "core/files/rolling_messages.h"
#include "gui/app/common_futures_windows.h"
#include "gui/lists/class_ranking_window.h"
#include "gui/lists/list_windows.h"
#include "core/namelist/list_sources.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/session/server_config_owner.h"
#include "core/link/request_builder.h"
#include "core/link/popup_texts.h"
#include "core/link/server_config.h"
#include "gui/dialogs/external_programs_dialog.h"
#include "gui/dialogs/stock_picker_dialog.h"
#include "gui/dialogs/watch_list_manager_dialog.h"
#include "core/market/watch_group_request.h"
#include "core/picker/picker_shortcuts.h"
#include "core/settings/app_settings.h"
#include "core/settings/c_register.h"
#include "core/settings/provider_list.h"
#include "core/settings/scramble_settings.h"
#include "core/settings/stored_value_scrambler.h"
#include "core/text/code_page.h"
#include "core/text/script_convert.h"
#include "core/text/text_mode.h"
#include "gui/app/common_browsers.h"
#include "gui/web/lazy_web_pane.h"
#include "gui/web/null_web_pane.h"
#include "gui/app/workspace_contents.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/quote_board_page.h"
#include "core/quotes/quote_board_list.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QDateTime>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/workspace/workspace_commands.h"
#include "gui/workspace/workspace_settings_keeper.h"

namespace qdx {

namespace {

QString versionLabel() { return textFor("版號:", "版号:"); }

QString startupPanelText() { return textFor("初始信息載入中,請稍後...", "初始信息载入中,请稍后..."); }

} // namespace


TFormMainAP::TFormMainAP(AppConfig& config, const StartOptions& options, Prompter& prompter,
                         UrlOpener& urlOpener, DataLink& link, MarketSession& session,
                         WebPaneFactory webPanes, const Clock& clock, QWidget* parent)
    : QMainWindow(parent), config_(config), options_(options), prompter_(prompter),
      urlOpener_(urlOpener), clock_(clock), link_(&link), session_(&session),
      // Each browser view (news bar, daily pop-up, login guide) is built when
      // it is first shown, not with its window.
      webPanes_(LazyWebPane::factory(webPanes ? std::move(webPanes) : NullWebPane::factory()))
{
    setObjectName(QStringLiteral("TFormMainAP"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    applyWindowTitle();
    buildMenus();
    buildLayout();
    // placement_ needs workspace_ from buildLayout. restoreWindowState needs placement_, the
    // WeightIndexClose action from buildMenus and the panels that relayout touches, so these calls
    // keep this order.
    placement_ = std::make_unique<WindowPlacement>(*this, *workspace_, config_.appKey(), prompter_);
    restoreWindowState();

    PopupEnvironment popupEnvironment = popupEnvironmentFor(config_);
    popupEnvironment.webPane = webPanes_;
    popupEnvironment.clock = &clock_;
    popup_ = new TOKBottomDlgShowMsg(popupEnvironment, this);
    browsers_ = new CommonBrowsers(*this, webPanes_, *session_, [this] { return account(); });
    // Needs both workspaceCommands_, made in buildMenus, and browsers_ just above.
    connectCommandAvailability();
    // Pop-up timer: after a message closes, the next queued one shows.
    popupTimer_.setSingleShot(true);
    popupTimer_.setInterval(100);
    connect(&popupTimer_, &QTimer::timeout, this, &TFormMainAP::onPopupTimer);
    // Each queue-check request restarts the 100 ms single-shot timer, so requests close together
    // lead to one onPopupTimer call.
    connect(popup_, &TOKBottomDlgShowMsg::queueCheckRequested, &popupTimer_,
            qOverload<>(&QTimer::start));
    connect(link_, &DataLink::statusPrefixChanged, this, &TFormMainAP::setStatusPrefix);
    connect(link_, &DataLink::statusTextChanged, this, &TFormMainAP::setStatusText);
    connect(link_, &DataLink::progressChanged, this, [this](int received, int total) {
        // The maximum is at least 1, so a zero total still gives a valid range. With a positive
        // total the value is at least 1: e.g. 0 of 40 shows 1 of 40, while total 0 gives range
        // 0..1 at 0.
        progress_->setRange(0, std::max(1, total));
        progress_->setValue(total > 0 ? std::max(1, received) : 0);
    });
    connect(session_, &MarketSession::stockTableLoaded, this, [this](int count) {
        qInfo("stock table loaded: %d records (%s)", count, config_.offline ? "offline" : "online");
        // Every load, online or offline, may open the first workspace windows; see
        // setStockTableLoaded.
        setStockTableLoaded(true, count);
    });
    connect(session_, &MarketSession::rollingMessage, this, &TFormMainAP::applyRollingMessage);
    connect(session_, &MarketSession::popupTexts, this, &TFormMainAP::applyPopupTexts);
    const ServerConfigOwner& serverConfig = session_->serverConfig();
    connect(&serverConfig, &ServerConfigOwner::loginNoticeChanged, this, &TFormMainAP::applyLoginNotice);
    connect(&serverConfig, &ServerConfigOwner::helpMenuChanged, this,
            [this](const HelpMenu& menu) { applyHelpMenu(menu.items); });
    connect(&serverConfig, &ServerConfigOwner::keyTableChanged, this, &TFormMainAP::applyKeyTable);
    // Workspace windows show their common-list button by the lists there are
    // (message 1059), both when a list arrives and when the connection ends.
    connect(session_, &MarketSession::commonListsChanged, this,
            [this] { tellWorkspaces(WindowMessage::ConnectionGone); });
    connect(session_, &MarketSession::connectionLost, this, [this] {
        // The bar returns to empty before the windows are told.
        progress_->setRange(0, 1);
        progress_->setValue(0);
        tellWorkspaces(WindowMessage::ConnectionGone);
    });
    // Offline status writes the same prefix label the link uses.
    connect(session_, &MarketSession::offlineStatus, this, &TFormMainAP::setStatusPrefix);
    connect(session_, &MarketSession::newerVersionAvailable, this, [this](const QString& version) {
        popup_->addLine(textFor("目前網頁上已有更新版(%1),請至'主功能'選單內選擇'程式更新換版'",
                                "目前网页上已有更新版(%1),请至'主功能'选单内选择'程式更新换版'")
                            .arg(version));
        popup_->showPopup();
    });
    connect(link_, &DataLink::workspaceData, this,
            [this](WindowMessage message, int tag, const QByteArray& payload) {
                // Goes to every open workspace window, docked and floating, as listed at the
                // moment the data arrives.
                deliverWorkspaceData(workspaceWindows(), message, tag, payload);
            });
    // Minute profit data comes inside a list reply; it goes to the minute
    // profit page of every workspace window.
    connect(session_, &MarketSession::minuteProfitData, this, [this](const QByteArray& payload) {
        deliverWorkspaceData(workspaceWindows(), WindowMessage::Data, int(RoutingTag::MinuteProfit),
                             payload);
    });
    // The front timer started here calls into loginFlow_, but a timer fires only from the event
    // loop, after the constructor has built the flow.
    wirePopup();
    buildLoginFlow();
    // The guide address is kept in the common store, scrambled with the domain key; a missing or
    // undecodable value leaves it empty. saveWindowState writes it back the same way.
    guidePageAddress_ =
        unscrambleTextAddXor(C_REGISTER(config_.commonKey(), true)
                                 .readText(config_.brandCode() + QStringLiteral("_BillingLogin"))
                                 .value_or(QString()),
                             loadScrambleKeys(config_.appKey()).domain)
            .value_or(QString());
}

TFormMainAP::~TFormMainAP() = default;

void TFormMainAP::buildMenus()
{
    // Handlers come before the items, since each item's enabled state depends on whether
    // menuHandlers_ has its action.
    buildMenuHandlers();
    registerWorkspaceCommands();
    QMap<MenuId, QMenu*> menus;
    // One menu per table entry; the help menu is kept for applyHelpMenu to append server items to.
    for (const MenuEntry& entry : menuTable()) {
        QMenu* menu = menuBar()->addMenu(menuCaption(entry.id));
        if (entry.id == MenuId::Help)
            helpMenu_ = menu;
        // E.g. id 3 names the menu Menu3.
        menu->setObjectName(QStringLiteral("Menu%1").arg(static_cast<int>(entry.id)));
        // Visibility of each menu and item depends on the config and is fixed when the menus are
        // built.
        menu->menuAction()->setVisible(menuVisible(entry.id, config_));
        menus.insert(entry.id, menu);
    }
    for (const MenuItemEntry& item : menuItemTable()) {
        QMenu* menu = menus.value(item.menu);
        // An entry whose traditional flag is false becomes a separator. Its action is still stored
        // in actions_, and a later entry with the same action replaces it in the map.
        QAction* action = item.traditional ? menu->addAction(menuItemCaption(item.action))
                                           : menu->addSeparator();
        action->setCheckable(item.checkable);
        action->setVisible(menuItemVisible(item.action, config_));
        // An item whose feature is not built yet is greyed: it neither
        // pretends to work nor keeps a tick it cannot honour.
        action->setEnabled(!item.traditional || menuHandlers_.contains(item.action));
        actions_.insert(item.action, action);
        // Only real items are connected; the id is copied into the lambda because item is a loop
        // reference.
        if (item.traditional) {
            const MenuAction id = item.action;
            connect(action, &QAction::triggered, this, [this, id] { onMenuAction(id); });
        }
    }
    // The day chart of a typed code, until the workspace tool bar picks codes.
    if (QMenu* windows = menus.value(MenuId::Windows)) {
        addCodeMenuItem(windows, textFor("開啟日線圖...", "开启日线图..."), "MenuItemOpenDayChart", "DayChartCodeDialog", textFor("日線圖", "日线图"),
                        [this](const QByteArray& code) { openDayChart(code); });
        addCodeMenuItem(windows, textFor("開啟分線圖...", "开启分线图..."), "MenuItemOpenMinuteChart", "MinuteChartCodeDialog", textFor("分線圖", "分线图"),
                        [this](const QByteArray& code) { openMinuteChart(code); });
        addCodeMenuItem(windows, textFor("開啟分時圖...", "开启分时图..."), "MenuItemOpenTickChart", "TickChartCodeDialog", textFor("分時圖", "分时图"),
                        [this](const QByteArray& code) { openTickChart(code); });
        addCodeMenuItem(windows, textFor("開啟閃電圖...", "开启闪电图..."), "MenuItemOpenFlashChart", "FlashChartCodeDialog", textFor("閃電圖", "闪电图"),
                        [this](const QByteArray& code) { openFlashChart(code); });
        // The futures-and-spot edition asks for no stock messages.
        addCodeMenuItem(windows, textFor("開啟個股訊息...", "开启个股讯息..."), "MenuItemOpenStockMessages", "StockMessagesCodeDialog", textFor("個股訊息", "个股讯息"),
                        [this](const QByteArray& code) { openStockMessages(code); })
            ->setEnabled(!config_.futuresSpot());
    }
    // A quote board of a watch list or of every instrument.
    if (QMenu* windows = menus.value(MenuId::Windows)) {
        QAction* quoteBoard = windows->addAction(textFor("開啟報價表...", "开启报价表..."));
        quoteBoard->setObjectName(QStringLiteral("MenuItemOpenQuoteBoard"));
        connect(quoteBoard, &QAction::triggered, this, [this] {
            // Each choice pairs a list key with its caption. The chosen caption is mapped back by
            // its first match, so two choices with the same caption open the first one's list.
            const auto choices = quoteBoardChoices(session_->watchLists(), config_.region);
            QStringList captions;
            for (const auto& choice : choices)
                captions << choice.second;
            QInputDialog dialog(this);
            dialog.setObjectName(QStringLiteral("QuoteBoardListDialog"));
            dialog.setWindowTitle(textFor("報價表", "报价表"));
            dialog.setLabelText(textFor("商品群組:", "商品群组:"));
            dialog.setComboBoxItems(captions);
            if (prompter_.runModal(dialog) == QDialog::Accepted)
                if (const qsizetype i = captions.indexOf(dialog.textValue()); i >= 0)
                    openQuoteBoard(choices[std::size_t(i)].first);
        });
    }
    // setChecked emits toggled, not triggered, so setting these ticks from the config runs none of
    // the handlers.
    action(MenuAction::SaveInfo)->setChecked(config_.saveForOffline);
    action(MenuAction::StockNameRight)->setChecked(config_.stockNameRight);
    action(MenuAction::SingleClick)->setChecked(config_.singleClick);
    action(MenuAction::StockNameQuote)->setChecked(config_.stockListShowQuote);
}

void TFormMainAP::buildLayout()
{
    workspace_ = new QMdiArea(this);
    workspace_->setObjectName(QStringLiteral("WorkspaceArea"));
    workspace_->setBackground(QColor(0x40, 0x40, 0x48));

    // From the bottom edge up: status bar, message bar, trend panel, news bar.
    newsBar_ = new QFrame(this);
    newsBar_->setObjectName(QStringLiteral("PanelNews"));
    newsBar_->setFixedHeight(29);
    newsBar_->setFrameShape(QFrame::StyledPanel);
    newsBar_->hide();   // shown once the server names a news address
    newsPane_ = webPanes_(newsBar_);
    auto* newsLayout = new QHBoxLayout(newsBar_);
    newsLayout->setContentsMargins(0, 0, 0, 0);
    newsLayout->addWidget(newsPane_->widget());

    trendPanel_ = new QFrame(this);
    trendPanel_->setObjectName(QStringLiteral("PanelTrend"));
    trendPanel_->setFixedHeight(64);
    trendPanel_->setFrameShape(QFrame::StyledPanel);
    // The strip draws the session's trend series and redraws on each trendChanged.
    trendStrip_ = new TrendStrip(session_->trendSeries(), config_.region, trendPanel_);
    auto* trendLayout = new QHBoxLayout(trendPanel_);
    trendLayout->setContentsMargins(1, 1, 1, 1);
    trendLayout->addWidget(trendStrip_);
    connect(session_, &MarketSession::trendChanged, trendStrip_, &TrendStrip::redraw);

    messageBar_ = new QFrame(this);
    messageBar_->setObjectName(QStringLiteral("PanelMessageBar"));
    messageBar_->setFixedHeight(20);
    messageBar_->setCursor(Qt::PointingHandCursor);
    auto* messageLayout = new QHBoxLayout(messageBar_);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    // The first strip scrolls back and forth; the second scrolls horizontally at the fast step and
    // takes the rest of the bar's width.
    rollingFirst_ = new ScrollingTextStrip(ScrollingTextStrip::Mode::BackAndForth, messageBar_);
    rollingFirst_->setObjectName(QStringLiteral("MessagePanel0"));
    // The futures-spot edition gives the first panel no width.
    rollingFirst_->setFixedWidth(config_.futuresSpot() ? 0 : 300);
    rollingSecond_ = new ScrollingTextStrip(ScrollingTextStrip::Mode::Horizontal, messageBar_);
    rollingSecond_->setObjectName(QStringLiteral("MessagePanel1"));
    rollingSecond_->setStepInterval(ScrollingTextStrip::kFastStepMs);
    rollingSecond_->setCursor(Qt::PointingHandCursor);
    messageLayout->addWidget(rollingFirst_);
    messageLayout->addWidget(rollingSecond_, 1);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only the workspace area has stretch 1: the bars keep their fixed heights and the area takes
    // the rest.
    column->addWidget(workspace_, 1);
    column->addWidget(newsBar_);
    column->addWidget(trendPanel_);
    column->addWidget(messageBar_);
    setCentralWidget(central);

    statusPrefix_ = new QLabel(this);
    statusPrefix_->setObjectName(QStringLiteral("StatusPrefix"));
    statusPrefix_->setFixedWidth(120);
    statusPrefix_->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("StatusProgress"));
    progress_->setFixedWidth(50);
    progress_->setTextVisible(false);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    statusText_ = new QLabel(this);
    statusText_->setObjectName(QStringLiteral("StatusText"));
    statusText_->setTextFormat(Qt::PlainText);
    statusText_->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    statusBar()->addWidget(statusPrefix_);
    statusBar()->addWidget(progress_);
    statusBar()->addWidget(statusText_);
    rollingStatus_ = new ScrollingTextStrip(ScrollingTextStrip::Mode::Horizontal, this);
    rollingStatus_->setObjectName(QStringLiteral("StatusRolling"));
    rollingStatus_->setFixedHeight(18);
    // The rolling status strip takes the status bar's spare width.
    statusBar()->addWidget(rollingStatus_, 1);

    // A child of the workspace area, not of the layout, so showStartupPanel sizes and centres it
    // by hand and relayout recentres it on resizes.
    startupPanel_ = new QLabel(startupPanelText(), workspace_);
    startupPanel_->setObjectName(QStringLiteral("PanelStartup"));
    startupPanel_->setStyleSheet(
        QStringLiteral("QLabel { background: yellow; color: black; border: 1px solid gray; }"));
    QFont font = startupPanel_->font();
    font.setPointSize(13);
    startupPanel_->setFont(font);
    startupPanel_->setAlignment(Qt::AlignCenter);
    startupPanel_->hide();
}

void TFormMainAP::restoreWindowState()
{
    // The closed-trend flag and the number of windows to reopen come from the saved placement; the
    // windows open only when the stock table loads.
    const WindowPlacement::Restored restored = placement_->restore();
    trendClosed_ = restored.trendClosed;
    action(MenuAction::WeightIndexClose)->setChecked(trendClosed_);
    windowsToReopen_ = restored.windowsToReopen;
    relayout();
}

void TFormMainAP::saveWindowState()
{
    // Without a login the count saved is 0, so a session that never logged in reopens no windows
    // next time.
    placement_->save(loggedIn() ? windowsToReopen_ : 0);
    AppSettings settings(config_.appKey());
    settings.setSaveInfo(config_.saveForOffline);
    // Domains 1 and 2 come from positions 0 and 1 of config_.domains; value() gives an empty
    // string for a missing position.
    for (int i = 0; i < 2; ++i)
        settings.setConnectDomain(i + 1, config_.domains.value(i));
    // An empty guide address leaves the stored one as it is.
    if (!guidePageAddress_.isEmpty())
        C_REGISTER::writeOneText(config_.commonKey(),
                                 config_.brandCode() + QStringLiteral("_BillingLogin"),
                                 scrambleTextAddXor(guidePageAddress_,
                                                    loadScrambleKeys(config_.appKey()).domain));
}

void TFormMainAP::startDeferredChain()
{
    // Both steps are queued, and queued calls run in the order posted, so the auxiliary windows
    // exist before the login run opens any dialog.
    QMetaObject::invokeMethod(this, &TFormMainAP::buildAuxiliaryWindows, Qt::QueuedConnection);
    loginFlow_->post();
}

void TFormMainAP::buildAuxiliaryWindows()
{
    // Guarded so repeated calls build once; commonFutures_ may already exist if a menu or command
    // asked for it earlier.
    if (auxiliaryBuilt_)
        return;
    auxiliaryBuilt_ = true;
    if (!commonFutures_)
        buildCommonFuturesWindows();
    // Called for its side effect of building the list windows.
    listWindows();
    // The list windows, the trend strip and the browser pop-ups are built by
    // their own modules as they arrive; the chain's order is fixed here.
    Q_EMIT auxiliaryWindowsBuilt();
}

void TFormMainAP::buildCommonFuturesWindows()
{
    // Built on first need by any of three callers; all signal wiring is done here, so it happens
    // once.
    commonFutures_ = new CommonFuturesWindows(*session_, *link_, prompter_, this);
    // A chosen common list fills the active workspace window's name list
    // and quote board.
    connect(commonFutures_, &CommonFuturesWindows::commonListChosen, this,
            [this](const NameListChoice& choice, const QString& title) {
                // workspaceFor opens a new window when none is active, and gives null before the
                // table has loaded or at the window limit.
                TFormClient* client = workspaceFor();
                auto* names = client ? dynamic_cast<StockNameListPanel*>(client->page(PageComponent::StockNameList))
                                     : nullptr;
                if (names)
                    names->chooseList(choice, title);
            });
    connect(commonFutures_, &CommonFuturesWindows::futuresAlert, this, [this](const QString& message) {
        // The alarm sounds before the message is queued and shown; a click on any futures window
        // lowers it.
        popup_->raiseAlarm();
        popup_->addLine(message);
        popup_->showPopup();
    });
    connect(commonFutures_, &CommonFuturesWindows::futuresClicked, popup_, &TOKBottomDlgShowMsg::lowerAlarm);
}

void TFormMainAP::showCommonStockLists()
{
    if (!commonFutures_)
        buildCommonFuturesWindows();
    commonFutures_->showCommonStockLists();
}

void TFormMainAP::showFuturesSynthesis(QByteArrayView code)
{
    if (!commonFutures_)
        buildCommonFuturesWindows();
    commonFutures_->showFuturesSynthesis(code);
}

void TFormMainAP::buildLoginFlow()
{
    // popup_ must exist first: the flow keeps a reference to it.
    loginFlow_ = new LoginFlow(config_, options_, prompter_, webPanes_, *link_, *popup_, *this);
    loginFlow_->setGuidePageSource([this] { return guidePageAddress_; });
    // A refusal queues a new login run; a declined agreement or dialog closes this window, which
    // then saves its state.
    connect(link_, &DataLink::loginRefused, loginFlow_, &LoginFlow::onLoginRefused);
    connect(loginFlow_, &LoginFlow::declined, this, &QWidget::close);
    connect(loginFlow_, &LoginFlow::multiMonitorChanged, this, [this](bool available, bool on) {
        action(MenuAction::MultiMonitor)->setEnabled(available);
        action(MenuAction::MultiMonitor)->setChecked(on);
    });
    connect(loginFlow_, &LoginFlow::formTaken, this, [this](bool saveForOffline) {
        action(MenuAction::SaveInfo)->setChecked(saveForOffline);
        setStatusText(QString());
    });
    connect(loginFlow_, &LoginFlow::accepted, this, &TFormMainAP::onLoginAccepted);
}

void TFormMainAP::onLoginAccepted(const LoginForm& form)
{
    // Only an online login with no workspace window open shows the panel; setStockTableLoaded or
    // openWorkspaceWindow hides it.
    if (!config_.offline && workspace_->subWindowList().isEmpty())
        showStartupPanel(true);
    Q_EMIT loginAccepted(form);
    // Offline data loads from the event loop, after the loginAccepted listeners have run.
    if (config_.offline)
        QMetaObject::invokeMethod(session_, &MarketSession::loadOffline, Qt::QueuedConnection);
}

// Both forward to the login flow, which holds the account and logged-in state; loginFlow_ exists
// once buildLoginFlow has run in the constructor.
bool TFormMainAP::loggedIn() const { return loginFlow_->loggedIn(); }
const QString& TFormMainAP::account() const { return loginFlow_->account(); }

void TFormMainAP::wirePopup()
{
    // A signal about an instrument of the table offers the jump to it.
    popup_->setCodeLookup([this](const QByteArray& code) {
        return session_->stockTable().FindStockByCode(code) != nullptr;
    });
    connect(popup_, &TOKBottomDlgShowMsg::jumpRequested, this, &TFormMainAP::showStockInActiveWindow);
    // Every half second the pop-up, or else the login dialog, comes to the
    // front, so neither hides the other nor sits under the main window.
    frontTimer_.setInterval(500);
    connect(&frontTimer_, &QTimer::timeout, this, &TFormMainAP::bringPopupOrLoginToFront);
    frontTimer_.start();
    connect(rollingSecond_, &ScrollingTextStrip::clicked, this, &TFormMainAP::onMessageBarClicked);
}

void TFormMainAP::bringPopupOrLoginToFront()
{
    if (isMinimized())
        return;
    QDialog* login = loginFlow_->loginDialog();
    const bool loginVisible = login && login->isVisible();
    if (popup_->isVisible()) {
        // A modal question asked meanwhile blocks the pop-up; raising the
        // pop-up over it would hide the only window that takes clicks.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != popup_) {
            modal->raise();
            return;
        }
        popup_->raise();
        // Focus is taken only from the login dialog, whose stay-on-top
        // window would otherwise cover the text; elsewhere the user keeps it.
        if (loginVisible && QApplication::activeWindow() == login)
            popup_->activateWindow();
    } else if (loginVisible) {
        login->raise();
        // Focus moves to the login dialog only while the application has an active window, so a
        // terminal in the background keeps its place.
        if (QApplication::activeWindow() != nullptr)
            login->activateWindow();
    }
}

// Order of choice: the area's current sub-window, then an active floating window, then the first
// open window; null when none is open.
TFormClient* TFormMainAP::activeWorkspaceWindow() const
{
    // The current sub-window stays known while the pop-up holds the focus.
    if (QMdiSubWindow* sub = workspace_->currentSubWindow())
        if (auto* client = qobject_cast<TFormClient*>(sub->widget()))
            return client;
    for (TFormClient* client : placement_->floatingWindows())
        if (client->isActiveWindow())
            return client;
    const QList<TFormClient*> open = workspaceWindows();
    return open.isEmpty() ? nullptr : open.first();
}

void TFormMainAP::showStockInActiveWindow(const QByteArray& code)
{
    // Looked up again: the table may have been reloaded while the signal showed.
    const STOCK_NAME* stock = session_->stockTable().FindStockByCode(code);
    TFormClient* client = activeWorkspaceWindow();
    if (!stock || !client)
        return;
    client->showStock(*stock);
    // window() is the client's top-level: the main window for a docked client, the client itself
    // when floating.
    client->window()->raise();
}

void TFormMainAP::onMessageBarClicked()
{
    // The futures-spot edition opens the member page of the rolling
    // messages; the others run the real-time buy/sell pick list.
    if (config_.futuresSpot()) {
        if (!rollMessageMemberAddress_.isEmpty())
            urlOpener_.open(rollMessageMemberAddress_);
        return;
    }
    // Without any workspace window the click does nothing.
    if (TFormClient* client = activeWorkspaceWindow())
        client->runRealTimeBuySellPick();
}

void TFormMainAP::applyWindowTitle()
{
    // The product title is written in Traditional characters; the
    // Simplified mode shows it converted like every other caption.
    const QString product = config_.gbText() ? traditionalToSimplified(config_.variant.productTitle)
                                             : config_.variant.productTitle;
    // The application title is the product title and a one-space second
    // half joined by a space; the caption adds two spaces, the version label
    // and the version.
    const QString applicationTitle = product + QStringLiteral("  ");
    setWindowTitle(applicationTitle + QStringLiteral("  ") + versionLabel() + config_.version);
}

void TFormMainAP::applyPopupTexts(const PopupTexts& texts)
{
    // Alarm texts go in as one batch; other kinds go line by line, stock messages through their
    // own call. The pop-up is shown once at the end, even for an empty list.
    if (texts.kind == PopupKind::Alarm) {
        popup_->addAlarms(texts.texts);
    } else {
        for (const QString& text : texts.texts) {
            if (texts.kind == PopupKind::StockMessage)
                popup_->addStockMessage(text);
            else
                popup_->addLine(text);
        }
    }
    popup_->showPopup();
}

void TFormMainAP::applyRollingMessage(RollingSlot slot, const QString& text)
{
    // The weight slot feeds both the status bar strip and the first message panel; every other
    // slot feeds the second panel.
    if (slot == RollingSlot::Weight) {
        rollingStatus_->setText(text);
        rollingFirst_->setText(text);
    } else {
        rollingSecond_->setText(text);
    }
}

void TFormMainAP::applyLoginNotice()
{
    // The notice itself is stored for the login dialog by the session.
    applyWindowTitle();
}

void TFormMainAP::tellWorkspaces(WindowMessage message)
{
    // Tag -1 with an empty payload: used for connection loss, list changes and watch-list edits.
    for (TFormClient* client : workspaceWindows())
        client->receiveData(message, -1, {});
}

void TFormMainAP::applyHelpMenu(const QList<HelpItem>& items)
{
    // Each update first removes what the previous one added, separator included, so items never
    // pile up across key-table changes.
    for (QAction* action : std::as_const(helpActions_)) {
        helpMenu_->removeAction(action);
        action->deleteLater();
    }
    helpActions_.clear();
    helpActions_ << helpMenu_->addSeparator();
    for (const HelpItem& item : items) {
        // Server text: '&' is shown as itself, not as a shortcut marker.
        QAction* action = helpMenu_->addAction(QString(item.caption).replace(
            QLatin1Char('&'), QStringLiteral("&&")));
        // Copied per item, so each action opens its own address.
        const QString address = item.address;
        connect(action, &QAction::triggered, this, [this, address] { urlOpener_.open(address); });
        helpActions_ << action;
    }
}

// Absent fields leave the earlier domains, guide and update addresses as they were; the member
// address, sound services and news bar are reset when absent.
void TFormMainAP::applyKeyTable(const ServerKeyTable& table)
{
    // Runs on every table, but creates the dialog at most once.
    startQaDialog(table.chatServer.value_or(QString()));
    if (table.connectUrl1)
        config_.domains[0] = *table.connectUrl1;
    if (table.connectUrl2)
        config_.domains[1] = *table.connectUrl2;
    if (table.billingLogin)
        guidePageAddress_ = *table.billingLogin;
    if (table.update)
        updateAddress_ = *table.update;
    rollMessageMemberAddress_ = table.rollMsgMember.value_or(QString());
    // A browser pop-up address arms a one-shot check by the pop-up timer; onPopupTimer decides
    // whether it shows today.
    if (table.browserPopup) {
        browserPopupAddress_ = *table.browserPopup;
        browserPopupPending_ = true;
        popupTimer_.start();
    }
    popup_->setSoundServices({table.ttsSoundData.value_or(QString()), table.soundData.value_or(QString())});
    // Command buttons that depend on key-table addresses are evaluated again.
    workspaceCommands_->refresh();
    // The news page is told the bar's width; a short or missing address hides it.
    newsBar_->setVisible(table.rollNews.has_value());
    // The width is the bar's own, or the window's before the bar has been laid out; e.g. a
    // 1200-pixel bar appends "&Width=1200".
    if (table.rollNews)
        newsPane_->navigate(QUrl(*table.rollNews + QStringLiteral("&Width=")
                                 + QString::number(newsBar_->width() > 0 ? newsBar_->width() : width())));
    else
        newsPane_->clear();
}

void TFormMainAP::startQaDialog(const QString& chatServer)
{
    // Created once, after a login, and only for a usable address.
    if (qaDialog_ || chatServer.size() < 11)
        return;
    // The dialog lives for the rest of the session; qaDialogAvailable makes the command buttons
    // refresh.
    qaDialog_ = new TDlgMSNClient(codePageFor(config_.region), popup_, nullptr, this);
    qaDialog_->setServer(chatServer);
    qaDialog_->setLogin(account());
    Q_EMIT qaDialogAvailable(true);
}

void TFormMainAP::openQaDialog()
{
    // Does nothing until startQaDialog has created the dialog.
    if (qaDialog_)
        qaDialog_->showCollapsed();
}

void TFormMainAP::showStartupPanel(bool show)
{
    // Sized to its text plus 40 by 20 pixels and centred: e.g. a 300x30 label in an 800x600 area
    // becomes 340x50 at (230, 275).
    if (show) {
        startupPanel_->adjustSize();
        startupPanel_->resize(startupPanel_->width() + 40, startupPanel_->height() + 20);
        startupPanel_->move((workspace_->width() - startupPanel_->width()) / 2,
                            (workspace_->height() - startupPanel_->height()) / 2);
        startupPanel_->raise();
    }
    startupPanel_->setVisible(show);
}

void TFormMainAP::setStatusPrefix(const QString& text) { statusPrefix_->setText(text); }
void TFormMainAP::setStatusText(const QString& text) { statusText_->setText(text); }
QString TFormMainAP::statusPrefix() const { return statusPrefix_->text(); }
QString TFormMainAP::statusText() const { return statusText_->text(); }

void TFormMainAP::bringToFront()
{
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TFormMainAP::onMenuAction(MenuAction id)
{
    // An action without a handler gets an empty function from value() and does nothing.
    if (const auto handler = menuHandlers_.value(id))
        handler();
}

void TFormMainAP::buildMenuHandlers()
{
    auto& on = menuHandlers_;
    on[MenuAction::Quit] = [this] { close(); };
    on[MenuAction::Relink] = [this] { loginFlow_->relink(); };
    on[MenuAction::SaveInfo] = [this] { toggleSaveForOffline(); };
    on[MenuAction::MultiMonitor] = [this] {
        // Qt has already toggled a checkable action when triggered fires, so the new state is read
        // from it.
        config_.multiMonitor = action(MenuAction::MultiMonitor)->isChecked();
        AppSettings(config_.appKey()).setUseMultiMonitor(config_.multiMonitor);
        // Turning multi-monitor off closes the floating workspace windows.
        if (!config_.multiMonitor)
            placement_->closeFloating();
    };
    on[MenuAction::WeightIndexClose] = [this] {
        // The closed state is stored at once and applied through relayout.
        trendClosed_ = action(MenuAction::WeightIndexClose)->isChecked();
        AppSettings(config_.appKey()).setWeightIndexClosed(trendClosed_);
        relayout();
    };
    on[MenuAction::WeightIndexTop] = [this] { placeTrendPanel(action(MenuAction::WeightIndexTop)->isChecked()); };
    on[MenuAction::StockNameRight] = [this] {
        config_.stockNameRight = action(MenuAction::StockNameRight)->isChecked();
        AppSettings(config_.appKey()).setStockNameRight(config_.stockNameRight);
    };
    on[MenuAction::SingleClick] = [this] {
        config_.singleClick = action(MenuAction::SingleClick)->isChecked();
        AppSettings(config_.appKey()).setSingleClick(config_.singleClick);
    };
    on[MenuAction::StockNameQuote] = [this] {
        config_.stockListShowQuote = action(MenuAction::StockNameQuote)->isChecked();
        AppSettings(config_.appKey()).setCommonStockListShowQuote(config_.stockListShowQuote);
    };
    on[MenuAction::New] = [this] { openWorkspaceWindow(); };
    on[MenuAction::UserStock] = [this] { openWatchListManager(); };
    on[MenuAction::SearchStock] = [this] { openConditionSearch(); };
    on[MenuAction::WarningStock] = [this] { openUserSetup(TUserSetup::AlarmPage); };
    on[MenuAction::Other] = [this] { openUserSetup(TUserSetup::OtherPage); };
    // Each list menu item shows its own list window.
    const std::pair<MenuAction, TwoGridList> twoGridItems[] = {
        {MenuAction::DayEnergy, TwoGridList::EnergyDay},
        {MenuAction::RealEnergy, TwoGridList::EnergyReal},
        {MenuAction::EndPickStock, TwoGridList::SelectEnd},
        {MenuAction::RealPickStock, TwoGridList::SelectReal},
        {MenuAction::BsPickStock, TwoGridList::PickDecision},
        {MenuAction::HeadFundusList, TwoGridList::PickTopBottom},
        {MenuAction::OverUpDownList, TwoGridList::PickOverBoughtSold},
        {MenuAction::EnergyRatio3Days, TwoGridList::PickEnergy3Days},
        {MenuAction::EnergyRatio6Days, TwoGridList::PickEnergy6Days},
        {MenuAction::LastedBuySellList, TwoGridList::PickContinued},
        {MenuAction::MainEnergySort, TwoGridList::UserPick},
    };
    // Each lambda captures its list by value, so every item shows its own window; listWindows()
    // builds the list windows on first use.
    for (const auto& [id, list] : twoGridItems)
        on[id] = [this, list] { listWindows()->showTwoGrid(list); };
    const std::pair<MenuAction, SingleGridList> singleGridItems[] = {
        {MenuAction::BuyList, SingleGridList::BuyList},
        {MenuAction::SellList, SingleGridList::SellList},
        {MenuAction::GainMoney, SingleGridList::GainMoney},
        {MenuAction::GainPercent, SingleGridList::GainPercent},
        {MenuAction::UserDefinePick, SingleGridList::ConditionSearch},
    };
    for (const auto& [id, list] : singleGridItems)
        on[id] = [this, list] { listWindows()->showSingleGrid(list); };
    on[MenuAction::ExternalRun] = [this] {
        // Built on first use and always opened in setup mode.
        if (!externalApp_)
            externalApp_ = new TFormExternalApp(config_, prompter_, launcher_, this);
        externalApp_->openIn(TFormExternalApp::Mode::Setup);
    };
    on[MenuAction::WindowHoriz] = [this] { placement_->tile(Qt::Horizontal); };
    on[MenuAction::WindowVertical] = [this] { placement_->tile(Qt::Vertical); };
    on[MenuAction::WindowCascade] = [this] { placement_->cascade(); };
    on[MenuAction::PrintScreen] = [this] { printScreen(); };
    on[MenuAction::Update] = [this] { openUpdatePage(); };
    on[MenuAction::RestorePosition] = [this] { restorePositions(); };
    on[MenuAction::FuturesSynthesis] = [this] { showFuturesSynthesis("0000"); };
}

void TFormMainAP::registerWorkspaceCommands()
{
    // Created here in buildMenus, before applyKeyTable or connectCommandAvailability can refresh
    // it.
    workspaceCommands_ = new WorkspaceCommands(this);
    WorkspaceCommands& commands = *workspaceCommands_;
    // Until a dialog to pick the group exists, the watch-list manager takes
    // the instrument.
    commands.setHandler(WorkspaceCommand::WatchListChoice, [this](TFormClient&, int) { openWatchListManager(); });
    // Server addresses open in the system's browser, http and https only;
    // one of 5 characters or fewer counts as absent.
    const auto address = [this](std::optional<QString> ServerKeyTable::*field) {
        // The member pointer lets one helper read any optional address of the current key table;
        // e.g. a 4-character value gives an empty string, which the availability checks treat as
        // off.
        const std::optional<QString>& value = session_->keyTable().*field;
        return value && value->size() >= 5 ? *value : QString();
    };
    commands.setHandler(
        WorkspaceCommand::CustomerService,
        [this, address](TFormClient&, int) { urlOpener_.open(address(&ServerKeyTable::compService)); },
        [address] { return !address(&ServerKeyTable::compService).isEmpty(); });
    commands.setHandler(
        WorkspaceCommand::Help, [this, address](TFormClient&, int) { urlOpener_.open(address(&ServerKeyTable::helpCommon)); },
        [address] { return !address(&ServerKeyTable::helpCommon).isEmpty(); });
    // The windows the main window owns; each button follows whether its
    // window can show something (refreshed by connectCommandAvailability).
    commands.setHandler(
        WorkspaceCommand::QuestionsAndAnswers, [this](TFormClient&, int) { openQaDialog(); },
        [this] { return qaDialog_ != nullptr; });
    // Availability is read at each refresh: qaDialog_ appears only after a key table names a chat
    // server, and browsers_ is tested because these commands are registered before it is built.
    commands.setHandler(
        WorkspaceCommand::ChatBrowser, [this](TFormClient&, int) { showChatBrowser(); },
        [this] { return browsers_ && hasChatBrowser(); });
    commands.setHandler(
        WorkspaceCommand::CommonLists, [this](TFormClient&, int) { showCommonStockLists(); },
        [this] { return session_ && session_->commonLists().used() > 0; });
    commands.setHandler(WorkspaceCommand::RankingLists, [this](TFormClient&, int) { showRankingLists(); });
    commands.setHandler(WorkspaceCommand::ConditionSearch, [this](TFormClient&, int condition) {
        openConditionSearch();
        // Condition numbers 1..kConditionSlots pick a slot counted from 0: e.g. 3 shows slot 2,
        // while 0 or an out-of-range number only opens the dialog.
        if (condition >= 1 && condition <= kConditionSlots)
            conditionSearch_->showSlot(condition - 1);
    });
    // The alarm button offers the window's instrument to the alarm list,
    // then shows the alarm page either way.
    commands.setHandler(WorkspaceCommand::AlarmSetup, [this](TFormClient& window, int) {
        QByteArray code;
        // A window without an instrument goes straight to the alarm page.
        if (const STOCK_NAME* stock = window.currentStock()) {
            const Question question{
                textFor("--- 訊息 ---", "--- 讯息 ---"),
                textFor("是否要將 %1 %2 加入至警示股表列？", "是否要将 %1 %2 加入至警示股表列？")
                    .arg(QString::fromLatin1(stock->codeBytes()), stock->displayName(config_.region)),
                Answer::Yes};
            // A No leaves code empty, so the page opens without offering anything.
            if (prompter_.ask(this, question) == Answer::Yes)
                code = stock->codeBytes().toByteArray();
        }
        openUserSetup(TUserSetup::AlarmPage, code);
    });
}

void TFormMainAP::connectCommandAvailability()
{
    // Any of the three sources refreshes every command's availability; using workspaceCommands_ as
    // context ends the connections when it goes.
    const auto refresh = [this] { workspaceCommands_->refresh(); };
    connect(this, &TFormMainAP::qaDialogAvailable, workspaceCommands_, refresh);
    connect(browsers_, &CommonBrowsers::chatAvailableChanged, workspaceCommands_, refresh);
    connect(session_, &MarketSession::commonListsChanged, workspaceCommands_, refresh);
}

QList<TFormClient*> TFormMainAP::workspaceWindows() const
{
    QList<TFormClient*> windows;
    // Docked windows come first, in the area's order, then the floating ones;
    // activeWorkspaceWindow's fallback takes the first of this list.
    for (QMdiSubWindow* sub : workspace_->subWindowList())
        if (auto* client = qobject_cast<TFormClient*>(sub->widget()))
            windows << client;
    windows << placement_->floatingWindows();
    return windows;
}

void TFormMainAP::setStockTableLoaded(bool loaded, int stockCount)
{
    stockTableLoaded_ = loaded;
    stockCount_ = stockCount;
    for (TFormClient* client : workspaceWindows())
        client->setStockCount(stockCount);
    // Start-up work runs only on a load with no workspace window open; a reload while windows are
    // open only updates their counts.
    if (!loaded || !workspaceWindows().isEmpty())
        return;
    showStartupPanel(false);
    // First the remembered number of windows, then each window asked for on the command line,
    // which reuses the active window or opens one.
    for (int i = 0; i < windowsToReopen_; ++i)
        openWorkspaceWindow();
    if (!options_.dayChartCode.isEmpty())
        openDayChart(options_.dayChartCode.toLatin1());
    if (!options_.minuteChartCode.isEmpty())
        openMinuteChart(options_.minuteChartCode.toLatin1(), options_.minutePeriod);
    if (!options_.quoteBoardList.isEmpty())
        openQuoteBoard(options_.quoteBoardList);
    if (!options_.tickChartCode.isEmpty())
        openTickChart(options_.tickChartCode.toLatin1());
    if (!options_.flashChartCode.isEmpty())
        openFlashChart(options_.flashChartCode.toLatin1());
    if (!options_.stockMessagesCode.isEmpty())
        openStockMessages(options_.stockMessagesCode.toLatin1());
}

TFormClient* TFormMainAP::openQuoteBoard(const QString& list)
{
    const std::optional<QuoteBoardList> rows =
        quoteBoardList(list, session_->watchLists(), session_->stockTable(), config_.region);
    // An unknown list name is reported in the pop-up and no window is opened.
    if (!rows) {
        popup_->addLine(textFor("查無此商品群組: %1", "查无此商品群组: %1").arg(list));
        popup_->showPopup();
        return nullptr;
    }
    // Needs a window with a quote board page, the active one or a new one.
    TFormClient* client = workspaceFor();
    if (!client || !client->quoteBoard())
        return nullptr;
    // A board asked for by name stays on show: no first-show jump.
    TFormClient::armFirstShowJump(false);
    showQuoteRows(*client, *rows);
    client->showPage(FunctionPage::Quote);
    return client;
}

void TFormMainAP::showQuoteRows(TFormClient& client, const QuoteBoardList& rows)
{
    QuoteBoardPage* page = client.quoteBoard();
    // The title is set even offline; only the rows may be kept from the cache.
    page->setTitle(rows.title);
    // Offline, a board read from its cache keeps what was seen.
    if (!config_.offline || page->board().rowCount() == 0)
        page->setRows(rows.stocks);
}

namespace {

// The instrument of a code typed with or without its market prefix.
const STOCK_NAME* typedStock(const StockTable& table, const QByteArray& code)
{
    if (code.isEmpty())
        return nullptr;
    // An exact match wins; otherwise the first kind below that knows the code, so the order of the
    // kinds decides between instruments sharing a code.
    const STOCK_NAME* stock = table.FindStockByExactCode(code);
    // Without the prefix: the kinds of the region in turn.
    for (const int kind : {1, 2, 3, 4, 5, 176, 96, 128, 160, 168})
        if (!stock)
            stock = table.FindStockByKindCode(kind, code);
    return stock;
}

} // namespace

void TFormMainAP::openUserSetup(int page, const QByteArray& addCode)
{
    // Built on first use; its code lookup reads the session's table as it is at each call.
    if (!userSetup_) {
        userSetup_ = new TUserSetup(config_, prompter_, [this](const QByteArray& code) {
            return typedStock(session_->stockTable(), code);
        }, this);
        userSetup_->setAlarms(session_->userBlock().alarms);
        // A block from the server replaces the list unless the user is editing it.
        connect(session_, &MarketSession::userBlockChanged, userSetup_, [this] {
            if (!userSetup_->isVisible())
                userSetup_->setAlarms(session_->userBlock().alarms);
        });
        connect(userSetup_, &TUserSetup::alarmsConfirmed, this, [this](const QByteArray& text) {
            // Confirmed alarms go to the server only when alarmUploadRequest builds a frame from
            // the text.
            if (const auto frame = alarmUploadRequest(text))
                link_->sendFrame(*frame);
        });
    }
    userSetup_->openOnPage(page, addCode);
}

QAction* TFormMainAP::addCodeMenuItem(QMenu* menu, const QString& caption, const char* objectName,
                                  const char* dialogName, const QString& title,
                                  const std::function<void(const QByteArray&)>& open)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    // The lambda copies the name pointer, title and callback; the names passed are string
    // literals, which outlive the action.
    connect(action, &QAction::triggered, this, [this, dialogName, title, open] {
        QInputDialog dialog(this);
        dialog.setObjectName(QString::fromLatin1(dialogName));
        dialog.setWindowTitle(title);
        dialog.setLabelText(textFor("商品代號:", "商品代号:"));
        // The text is trimmed and taken as Latin-1; an empty entry reaches typedStock, which
        // returns null.
        if (prompter_.runModal(dialog) == QDialog::Accepted)
            open(dialog.textValue().trimmed().toLatin1());
    });
    return action;
}

TFormClient* TFormMainAP::workspaceFor()
{
    TFormClient* client = activeWorkspaceWindow();
    // Falls back to a new window, which is null before the table has loaded or at the window
    // limit.
    return client ? client : openWorkspaceWindow();
}

TFormClient* TFormMainAP::showCodeOnPage(const QByteArray& code, FunctionPage page)
{
    // The lookup comes before workspaceFor, so an unknown code is reported and opens no window.
    const STOCK_NAME* stock = typedStock(session_->stockTable(), code);
    if (!stock) {
        popup_->addLine(textFor("查無此商品代號: %1", "查无此商品代号: %1").arg(QString::fromLatin1(code)));
        popup_->showPopup();
        return nullptr;
    }
    TFormClient* client = workspaceFor();
    if (!client)
        return nullptr;
    // An instrument chosen by hand replaces the first-show jump.
    TFormClient::armFirstShowJump(false);
    client->showStockOnPage(*stock, page);
    return client;
}

void TFormMainAP::showStockInWorkspace(const STOCK_NAME& stock)
{
    TFormClient* client = workspaceFor();
    if (!client)
        return;
    TFormClient::armFirstShowJump(false);
    // Chosen on the quote board's page, the instrument opens on the tick page.
    if (client->activePage() == FunctionPage::Quote)
        client->showStockOnPage(stock, FunctionPage::Tick);
    else
        client->showStock(stock);
    client->window()->raise();
}

TFormClient* TFormMainAP::openDayChart(const QByteArray& code)
{
    return showCodeOnPage(code, FunctionPage::Day);
}

TFormClient* TFormMainAP::openMinuteChart(const QByteArray& code, int period)
{
    TFormClient* client = workspaceFor();
    if (!client)
        return nullptr;
    // The period is set on the first minute page before the code is shown; 0 or less keeps the
    // page's own.
    if (MinuteChartPage* first = client->minuteChart(FunctionPage::FirstMinute); first && period > 0)
        first->setPeriod(period);
    return showCodeOnPage(code, FunctionPage::FirstMinute);
}

TFormClient* TFormMainAP::openTickChart(const QByteArray& code)
{
    return showCodeOnPage(code, FunctionPage::Tick);
}

namespace {

constexpr int kFlashOpenPercent = 50;

} // namespace

TFormClient* TFormMainAP::openFlashChart(const QByteArray& code)
{
    // The flash chart sits under the tick chart; asked for by name, it
    // opens to half the page when its panel is folded.
    TFormClient* client = showCodeOnPage(code, FunctionPage::Tick);
    // E.g. a panel at 20 percent rises to 50; one at 70 stays.
    if (client && client->flashHeightPercent() < kFlashOpenPercent)
        client->setFlashHeightPercent(kFlashOpenPercent);
    return client;
}

TFormClient* TFormMainAP::openStockMessages(const QByteArray& code)
{
    return showCodeOnPage(code, FunctionPage::Messages);
}

TFormClient* TFormMainAP::openWorkspaceWindow()
{
    showStartupPanel(false);
    // Nothing opens before the stock table has loaded; the caller gets null.
    if (!stockTableLoaded_)
        return nullptr;
    const QList<TFormClient*> open = workspaceWindows();
    if (open.size() >= kMaxWorkspaceWindows) {
        popup_->addLine(textFor("抱歉您最多只能開啟 %1 個功能視窗.", "抱歉您最多只能开启 %1 个功能视窗.")
                            .arg(kMaxWorkspaceWindows));
        popup_->showPopup();
        return nullptr;
    }
    // The smallest tag no open window uses: e.g. windows 0 and 2 open gives tag 1. It keys the
    // window's settings, requests and placement slot.
    int tag = 0;
    while (std::any_of(open.begin(), open.end(), [tag](TFormClient* c) { return c->tag() == tag; }))
        ++tag;

    // Requests from the window go out tagged; the QPointer makes a send after the link is gone
    // return false instead of touching it.
    auto* client = new TFormClient(tag, std::make_unique<TaggedRequestSink>(
        tag, [link = QPointer<DataLink>(link_)](const QByteArray& frame) {
            return link && link->sendFrame(frame);
        }));
    client->setStockCount(stockCount_);
    WorkspaceSetup setup{config_, session_->stockTable(), clock_, 10, 20, nullptr, session_};
    setup.account = [this] { return account(); };
    setup.showCommonLists = [this] { showCommonStockLists(); };
    setup.showFuturesSynthesis = [this](const QByteArray& code) { showFuturesSynthesis(code); };
    setup.webPanes = webPanes_;
    setup.commands = workspaceCommands_;
    fillWorkspace(*client, setup);
    connect(client, &TFormClient::closing, this, &TFormMainAP::onWorkspaceClosing);
    connect(client, &TFormClient::notice, this, [this](const QString& text) {
        popup_->addLine(text);
        popup_->showPopup();
    });
    connect(client, &TFormClient::qaRequested, this, &TFormMainAP::openQaDialog);
    connect(client, &TFormClient::pickerRequested, this, [this, client](const QString& firstKey) {
        openStockPicker(client, firstKey);
    });

    // Placement is decided first, because the settings scope records whether the window is docked,
    // which decides whether a stored rectangle applies.
    const bool floating = placement_->placeFloating(client, tag, config_.multiMonitor);
    auto* settings = new WorkspaceSettingsKeeper(
        *client, WorkspaceSettingsScope{config_.appKey(), tag, config_.region, config_.futuresSpot(), !floating},
        session_->stockTable());
    // Whether a page was saved decides the first-show jump below.
    const bool keptPage = settings->restore();

    // A window without a saved page opens on the quote board of the first
    // watch list and jumps once to the day page at the first quote update;
    // one that kept its page opens on it; a display board stays on its
    // board with the lists it goes through.
    if (config_.displayBoard) {
        TFormClient::armFirstShowJump(false);
        client->showPage(FunctionPage::Quote);
    } else if (const std::optional<QuoteBoardList> rows =
            quoteBoardList(QStringLiteral("1"), session_->watchLists(), session_->stockTable(), config_.region)) {
        showQuoteRows(*client, *rows);
        TFormClient::armFirstShowJump(!keptPage);
    }

    if (floating)
        return client;
    // Docked windows are deleted with their sub-window, and their stored rectangle and state are
    // applied only once they are in the area.
    QMdiSubWindow* sub = workspace_->addSubWindow(client);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    settings->restorePlacement(*sub, *workspace_);
    return client;
}

void TFormMainAP::openStockPicker(TFormClient* client, const QString& firstKey)
{
    if (!picker_) {
        picker_ = new TDlgUserSelectStock(config_.region, prompter_, this);
        connect(picker_, &TDlgUserSelectStock::stockChosen, this, [this](QWidget* owner, const STOCK_NAME& stock) {
            auto* chosenFor = qobject_cast<TFormClient*>(owner);
            // The picker may have been shown for a window that has closed since; such a choice is
            // dropped.
            if (!chosenFor || !workspaceWindows().contains(chosenFor))
                return;
            // A shortcut entry names a list, not a stock: the window's name
            // list shows that list.
            if (!isPickerShortcut(stock))
                chosenFor->showStock(stock);
            else if (auto* names = chosenFor->findChild<StockNameListPanel*>())
                names->runShortcut(stock.rawCodeBytes());
        });
    }
    // Hidden while its candidates and owner change, then shown again for the new window.
    picker_->hide();
    // Preparing the candidates decodes every name: only a new table needs it.
    const StockTable& table = session_->stockTable();
    // A new generation or a changed count rebuilds; the values are kept for the next call.
    if (pickerGeneration_ != table.generation() || pickerCount_ != table.count()) {
        picker_->SetCandidates(client, table.records());
        pickerGeneration_ = table.generation();
        pickerCount_ = table.count();
    }
    picker_->setOwner(client);
    picker_->showWith(firstKey);
}

void TFormMainAP::openConditionSearch()
{
    if (!conditionSearch_) {
        conditionSearch_ = new TFormSerchStock(prompter_, this);
        // On creation it takes the user's stored conditions and the reference set; later session
        // changes reload them.
        conditionSearch_->LoadUserConditions(session_->userBlock().slots);
        conditionSearch_->SetReferenceConditions(session_->referenceConditions());
        connect(session_, &MarketSession::userBlockChanged, conditionSearch_,
                [this] { conditionSearch_->LoadUserConditions(session_->userBlock().slots); });
        connect(session_, &MarketSession::referenceConditionsChanged, conditionSearch_,
                [this] { conditionSearch_->SetReferenceConditions(session_->referenceConditions()); });
        connect(conditionSearch_, &TFormSerchStock::searchRequested, this,
                [this](int slot, const QByteArray& condition) {
                    // A search that builds a frame is sent and the condition-search list window is
                    // shown; one that builds none does nothing.
                    if (const auto frame = conditionSearchRequest(slot, condition)) {
                        link_->sendFrame(*frame);
                        listWindows()->showSingleGrid(SingleGridList::ConditionSearch);
                    }
                });
    }
    conditionSearch_->openDialog();
}

void TFormMainAP::openWatchListManager()
{
    if (!watchListManager_)
        watchListManager_ = new TUserStockManager(config_.region, prompter_, this);
    // Reloaded on every open from the current table and watch lists.
    watchListManager_->Load(session_->stockTable(), session_->watchLists());
    if (prompter_.runModal(*watchListManager_) != QDialog::Accepted)
        return;
    // Only groups that differ from the session's lists are sent and taken over; the windows are
    // told once, after all of them.
    const QList<int> changed = watchListManager_->editor().changedGroups(session_->watchLists());
    for (const int group : changed) {
        const QByteArray name = watchListManager_->NameOf(group);
        const auto& slots = watchListManager_->RecordsOf(group);
        // The session takes over the group even when no request could be built.
        if (const std::optional<QByteArray> request = watchGroupRequest(group, name, slots))
            link_->sendFrame(*request);
        session_->takeOverWatchGroup(group, name, slots);
    }
    if (!changed.isEmpty())
        tellWorkspaces(WindowMessage::WatchListsChanged);
}

void TFormMainAP::applyWatchGroupEdit(int group, const QByteArray& name, std::span<const STOCK_NAME> slots)
{
    // The request carries the filled slots in order, as the session keeps them.
    if (const std::optional<QByteArray> request = watchGroupRequest(group, name, slots))
        link_->sendFrame(*request);
    session_->takeOverWatchGroup(group, name, slots);
    tellWorkspaces(WindowMessage::WatchListsChanged);
}

ListWindows* TFormMainAP::listWindows()
{
    // Built on first call; its requests go out through the link, and a chosen group takes the same
    // path as a manager edit.
    if (!listWindows_) {
        listWindows_ = new ListWindows(*session_, config_, prompter_, this);
        connect(listWindows_, &ListWindows::requestReady, link_, [this](const QByteArray& frame) {
            link_->sendFrame(frame);
        });
        connect(listWindows_, &ListWindows::watchGroupChosen, this,
                [this](int group, const QByteArray& name, const std::array<STOCK_NAME, kWatchSlots>& slots) {
                    applyWatchGroupEdit(group, name, slots);
                });
        connect(listWindows_, &ListWindows::searchResultsWanted, this,
                &TFormMainAP::showSearchResultsInWorkspaces);
    }
    return listWindows_;
}

void TFormMainAP::showSearchResultsInWorkspaces()
{
    // Decoded once from the last condition-search payload, then shown in every open window's name
    // list.
    const NameListChoice results =
        rankingList(RankingSource::ConditionSearch, session_->listPayload(ReplyType::ConditionSearchResults),
                    session_->stockTable(), config_.region);
    for (TFormClient* client : workspaceWindows()) {
        if (auto* names = client->findChild<StockNameListPanel*>())
            names->chooseList(results, rankingCaption(RankingSource::ConditionSearch));
    }
}

void TFormMainAP::showRankingLists()
{
    if (!rankingLists_) {
        // The inputs come from a callback, so each use reads the class lists and the buy/sell
        // payload as they are then.
        rankingLists_ = new TDlgListStock(
            config_.region,
            [this] {
                ClassRankingInputs in;
                in.classes = session_->serverConfig().classLists();
                in.table = &session_->stockTable();
                const QByteArray buySell = session_->listPayload(ReplyType::BuySellStates);
                in.buyList = rankingList(RankingSource::BuyList, buySell, session_->stockTable(), config_.region).stocks;
                in.sellList = rankingList(RankingSource::SellList, buySell, session_->stockTable(), config_.region).stocks;
                return in;
            },
            this);
        connect(rankingLists_, &TDlgListStock::classChosen, this, &TFormMainAP::showIndustryClass);
    }
    // Docked at the bottom-right corner of the work area.
    const QRect area(workspace_->mapToGlobal(QPoint(0, 0)), workspace_->size());
    // Placed on every show: an area at (0,0) of 1000x700 and a 300x200 frame put it at (699, 499),
    // since right() and bottom() are width-1 and height-1.
    rankingLists_->move(area.right() - rankingLists_->frameGeometry().width(),
                        area.bottom() - rankingLists_->frameGeometry().height());
    rankingLists_->show();
    rankingLists_->raise();
}

void TFormMainAP::showIndustryClass(int classGroupNo, int classNo)
{
    TFormClient* client = activeWorkspaceWindow();
    auto* names = client ? client->findChild<StockNameListPanel*>() : nullptr;
    if (!names)
        return;
    const NameListChoice choice = stocksOfIndustryClass(session_->stockTable(), classGroupNo, classNo, config_.region);
    const auto& classes = session_->serverConfig().classLists();
    // A positive classNo reads the detailed table by classNo, otherwise the general table by
    // classGroupNo; both count from 1, e.g. classNo 3 reads detailed[2], and an index outside the
    // table leaves the title empty.
    const QList<IndustryClass>& table = classNo > 0 ? classes.detailed : classes.general;
    const int index = (classNo > 0 ? classNo : classGroupNo) - 1;
    const QString title = index >= 0 && index < table.size()
                              ? decodeCodePage(table[index].name, codePageFor(config_.region)).trimmed()
                              : QString();
    names->chooseList(choice, title);
    client->window()->raise();
}

void TFormMainAP::onWorkspaceClosing(int tag)
{
    // The placement slot is freed and the server is told to stop sending for that tag.
    placement_->releaseSlot(tag);
    link_->sendFrame(clearContentRequest(tag));
}

void TFormMainAP::printScreen()
{
    const Question question{QStringLiteral("Question"),
                            textFor("是否要列印目前視窗內容。", "是否要列印目前视窗内容。"), Answer::No};
    if (prompter_.ask(this, question) != Answer::Yes)
        return;
    QWidget* target = this;
    // The active sub-window is printed if there is one, else the whole main window.
    if (QMdiSubWindow* active = workspace_->activeSubWindow())
        target = active;
    const QPixmap picture = target->grab();
    QPrinter printer(QPrinter::HighResolution);
    QString pdfPath;
    // Without a printer the page goes to a PDF file in the work directory.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // The name carries the local date and time to the second, so prints a second apart get
        // different files.
        pdfPath = QDir(config_.workDir).filePath(
            QStringLiteral("print-%1.pdf").arg(QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss")));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    }
    QPainter painter;
    // A printer that cannot start reports an error and nothing is printed.
    if (!painter.begin(&printer)) {
        prompter_.inform(this, errorCaption(), textFor("無法列印.", "无法列印."), PromptIcon::Error);
        return;
    }
    const QRect page = painter.viewport();
    // Fitted to the page keeping its aspect ratio; with the window in picture coordinates, drawing
    // at (0,0) fills that fitted viewport. E.g. a 1600x900 grab on a 4800x6600 page prints at
    // 4800x2700.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(picture.rect());
    painter.drawPixmap(0, 0, picture);
    painter.end();
    // A path is shown only when the page went to a file.
    if (!pdfPath.isEmpty())
        prompter_.inform(this, textFor("說明", "说明"), pdfPath, PromptIcon::Information);
}

void TFormMainAP::openUpdatePage()
{
    const Question question{textFor("程式更新", "程式更新"),
                            textFor("選擇 '是' 將結束本程式,稍後進入下載程式畫面",
                                    "选择 '是' 将结束本程式,稍后进入下载程式画面"),
                            Answer::No};
    if (prompter_.ask(this, question) != Answer::Yes)
        return;
    // Only a secure page is opened; nothing is downloaded or run by the terminal.
    const QString address = !updateAddress_.isEmpty()
                                ? updateAddress_
                                : QStringLiteral("https://%1/download/cap/%2")
                                      .arg(config_.domains.value(0), config_.updateFile());
    // Without a server-given address one is built from the first domain and the update file. A
    // non-https address, or one the opener could not open, reports an error and the terminal keeps
    // running; success closes it.
    if (!address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || !urlOpener_.open(address)) {
        prompter_.inform(this, errorCaption(),
                         textFor("更新網址無效.", "更新网址无效."), PromptIcon::Error);
        return;
    }
    close();
}

void TFormMainAP::showChatBrowser()
{
    browsers_->showChat();
}

bool TFormMainAP::hasChatBrowser() const
{
    return browsers_->hasChat();
}

void TFormMainAP::onPopupTimer()
{
    // Queued messages come before the browser pop-up: while the pop-up is visible or messages
    // wait, the pending flag stays set for a later tick.
    if (popup_->isVisible())
        return;
    if (!popup_->isEmpty()) {
        popup_->showPopup();
        return;
    }
    // The browser pop-up comes at most once a calendar day.
    const bool pending = browserPopupPending_;
    browserPopupPending_ = false;
    // The flag is cleared before the checks, so an address of 10 characters or fewer, a date
    // already used or a failed setBrowser drops this request until a key table sets it again.
    if (!pending || browserPopupAddress_.size() <= 10)
        return;
    AppSettings settings(config_.appKey());
    // The day is the exchange date from the clock, not the local date.
    const QDate today = clock_.exchangeDate();
    if (settings.popupMsgDate() == today || !popup_->setBrowser(browserPopupAddress_))
        return;
    // Stored before the modal runs, so the page counts as shown today even if it is closed at
    // once.
    settings.setPopupMsgDate(today);
    prompter_.runModal(*popup_);
}

void TFormMainAP::restorePositions()
{
    // Only windows shown on the desktop are collected: the list windows' own choice, the ranking
    // and external windows when visible, and every floating workspace window.
    QList<QWidget*> desktopWindows;
    if (listWindows_)
        desktopWindows << listWindows_->visibleWindows();
    if (rankingLists_ && rankingLists_->isVisible())
        desktopWindows << rankingLists_;
    if (externalApp_ && externalApp_->isVisible())
        desktopWindows << externalApp_;
    for (TFormClient* client : placement_->floatingWindows())
        desktopWindows << client;
    placement_->restorePositions(desktopWindows);
    prompter_.inform(this, textFor("說明", "说明"),
                     textFor("所有功能畫面已還原到螢幕中心", "所有功能画面已还原到萤幕中心"),
                     PromptIcon::Information);
}

void TFormMainAP::toggleSaveForOffline()
{
    QAction* item = action(MenuAction::SaveInfo);
    // The action is already toggled: turning it on asks first and unticks it on anything but Yes;
    // turning it off takes effect at once with a notice.
    if (item->isChecked()) {
        const Question question{
            textFor("詢問", "询问"),
            textFor("注意，開啟此功能會產生文件在( %1 )", "注意，开启此功能会产生文件在( %1 )")
                .arg(QDir::toNativeSeparators(config_.workDir)),
            Answer::No};
        config_.saveForOffline = prompter_.ask(this, question) == Answer::Yes;
        item->setChecked(config_.saveForOffline);
        return;
    }
    config_.saveForOffline = false;
    prompter_.inform(this, textFor("說明", "说明"),
                     textFor("您已關閉了資料檔儲存的功能，如要開啟請再選此功能一次。",
                             "您已关闭了资料档储存的功能，如要开启请再选此功能一次。"),
                     PromptIcon::Information);
}

void TFormMainAP::placeTrendPanel(bool top)
{
    // Above the workspace area, or in its place between the news bar and
    // the message bar; moving it to the top opens a closed panel.
    auto* column = static_cast<QVBoxLayout*>(centralWidget()->layout());
    column->removeWidget(trendPanel_);
    // Bottom placement goes just above the message bar, found after the removal; top placement
    // reopens a closed panel and stores that.
    column->insertWidget(top ? 0 : column->indexOf(messageBar_), trendPanel_);
    if (top && trendClosed_) {
        action(MenuAction::WeightIndexClose)->setChecked(false);
        trendClosed_ = false;
        AppSettings(config_.appKey()).setWeightIndexClosed(false);
    }
    relayout();
}

void TFormMainAP::relayout()
{
    // The panel shows only when the window is at least 500 pixels high and not closed by the user;
    // e.g. a 480-pixel window hides it even when open.
    trendPanel_->setVisible(height() >= 500 && !trendClosed_);
    // A visible startup panel is resized and recentred for the new area.
    if (startupPanel_->isVisible())
        showStartupPanel(true);
}

void TFormMainAP::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    relayout();
}

void TFormMainAP::closeEvent(QCloseEvent* event)
{
    // Closing always succeeds: stop what runs, close the workspace windows,
    // then save the window state and the offline switch.
    loginFlow_->stop();
    frontTimer_.stop();
    // Counted before any window closes, since closing empties the list.
    const qsizetype open = workspaceWindows().size();
    placement_->closeFloating();
    workspace_->closeAllSubWindows();   // each tells the server to stop sending for it
    // The link goes offline after the windows have sent their closing requests.
    link_->goOffline();
    // A logged-in session reopens as many windows next time, at least one; otherwise the restored
    // count stays but saveWindowState stores 0.
    if (loggedIn())
        windowsToReopen_ = std::max<qsizetype>(1, open);
    saveWindowState();
    event->accept();
}

} // namespace qdx
