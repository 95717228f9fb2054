#include "gui/app/main_window.h"

#include "gui/app/message_popup.h"
#include "gui/app/prompter.h"
#include "gui/app/scrolling_text_strip.h"
#include "gui/app/url_opener.h"
#include "core/files/list_texts.h"
#include "core/files/rolling_messages.h"
#include "gui/lists/list_table_window.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/link/request_builder.h"
#include "core/link/popup_texts.h"
#include "core/link/server_config.h"
#include "core/config/account_check.h"
#include "gui/dialogs/agreement_dialog.h"
#include "gui/dialogs/external_programs_dialog.h"
#include "core/settings/app_settings.h"
#include "core/settings/c_register.h"
#include "core/settings/provider_list.h"
#include "core/settings/remembered_login.h"
#include "core/settings/system_keyring.h"
#include "core/settings/scramble_settings.h"
#include "core/settings/stored_value_scrambler.h"
#include "core/text/code_page.h"
#include "core/text/script_convert.h"
#include "core/text/text_mode.h"
#include "gui/web/null_web_pane.h"
#include "gui/workspace/client_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QDateTime>
#include <QMenuBar>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qdx {

namespace {

QString versionLabel() { return textFor("版號:", "版号:"); }

QString startupPanelText() { return textFor("初始信息載入中,請稍後...", "初始信息载入中,请稍后..."); }

} // namespace

namespace {
ServerList pickListFor(MenuAction id)
{
    switch (id) {
    case MenuAction::HeadFundusList: return ServerList::PickTopBottom;
    case MenuAction::OverUpDownList: return ServerList::PickOverBoughtSold;
    case MenuAction::LastedBuySellList: return ServerList::PickContinued;
    case MenuAction::EnergyRatio3Days: return ServerList::PickEnergy3Days;
    case MenuAction::EnergyRatio6Days: return ServerList::PickEnergy6Days;
    default: return ServerList::PickDecision;
    }
}
} // namespace

TFormMainAP::TFormMainAP(AppConfig& config, const StartOptions& options, Prompter& prompter,
                         UrlOpener& urlOpener, WebPaneFactory webPanes, QWidget* parent)
    : QMainWindow(parent), config_(config), options_(options), prompter_(prompter),
      urlOpener_(urlOpener), webPanes_(webPanes ? std::move(webPanes) : NullWebPane::factory())
{
    setObjectName(QStringLiteral("TFormMainAP"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    const QString title = config_.variant.productTitle;
    setWindowTitle(title + QStringLiteral("   ") + versionLabel() + config_.version);
    buildMenus();
    buildLayout();
    restoreWindowState();

    PopupEnvironment popupEnvironment = popupEnvironmentFor(config_);
    popupEnvironment.webPane = webPanes_;
    popup_ = new TOKBottomDlgShowMsg(popupEnvironment, this);
    // Pop-up timer: after a message closes, the next queued one shows.
    popupTimer_.setSingleShot(true);
    popupTimer_.setInterval(100);
    connect(&popupTimer_, &QTimer::timeout, this, &TFormMainAP::onPopupTimer);
    connect(popup_, &TOKBottomDlgShowMsg::queueCheckRequested, &popupTimer_,
            qOverload<>(&QTimer::start));
    link_ = new DataLink(config_, loadScrambleKeys(config_.appKey()), this);
    connect(link_, &DataLink::statusPrefixChanged, this, &TFormMainAP::setStatusPrefix);
    connect(link_, &DataLink::statusTextChanged, this, &TFormMainAP::setStatusText);
    connect(link_, &DataLink::progressChanged, this, [this](int received, int total) {
        progress_->setRange(0, std::max(1, total));
        progress_->setValue(total > 0 ? std::max(1, received) : 0);
    });
    connect(link_, &DataLink::mainReply, this, &TFormMainAP::onMainReply);
    session_ = new MarketSession(config_, loadScrambleKeys(config_.appKey()), this);
    connect(link_, &DataLink::loginAccepted, this, [this](const LoginAnswer& answer) {
        session_->applyWatchListSection(answer.watchListSection);
    });
    connect(session_, &MarketSession::stockTableLoaded, this, [this](int count) {
        qInfo("stock table loaded: %d records (%s)", count, config_.offline ? "offline" : "online");
        setStockTableLoaded(true, count);
    });
    connect(session_, &MarketSession::rollingMessage, this,
            [this](int, const QByteArray& payload) { applyRollingMessage(payload); });
    connect(session_, &MarketSession::serverConfigCached, this,
            [this](int, const QByteArray& payload) { applyServerConfig(payload); });
    connect(session_, &MarketSession::offlineStatus, this, &TFormMainAP::setStatusPrefix);
    connect(session_, &MarketSession::newerVersionAvailable, this, [this](const QString& version) {
        popup_->addLine(textFor("目前網頁上已有更新版(%1),請至'主功能'選單內選擇'程式更新換版'",
                                "目前网页上已有更新版(%1),请至'主功能'选单内选择'程式更新换版'")
                            .arg(version));
        popup_->showPopup();
    });
    connect(link_, &DataLink::workspaceData, this,
            [this](WindowMessage message, int tag, const QByteArray& payload) {
                for (TFormClient* client : workspaceWindows())
                    client->receiveData(message, tag, payload);
            });
    connect(link_, &DataLink::loginRefused, this, &TFormMainAP::onLoginRefused);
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
    QMap<MenuId, QMenu*> menus;
    for (const MenuEntry& entry : menuTable()) {
        QMenu* menu = menuBar()->addMenu(menuCaption(entry.id));
        if (entry.id == MenuId::Help)
            helpMenu_ = menu;
        menu->setObjectName(QStringLiteral("Menu%1").arg(static_cast<int>(entry.id)));
        menu->menuAction()->setVisible(menuVisible(entry.id, config_));
        menus.insert(entry.id, menu);
    }
    for (const MenuItemEntry& item : menuItemTable()) {
        QMenu* menu = menus.value(item.menu);
        QAction* action = item.traditional ? menu->addAction(menuItemCaption(item.action))
                                           : menu->addSeparator();
        action->setCheckable(item.checkable);
        action->setVisible(menuItemVisible(item.action, config_));
        actions_.insert(item.action, action);
        if (item.traditional) {
            const MenuAction id = item.action;
            connect(action, &QAction::triggered, this, [this, id] { onMenuAction(id); });
        }
    }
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
    auto* trendCaption = new QLabel(config_.region == Region::China
                                        ? QStringLiteral("大盘多空趋势线图")
                                        : textFor("大盤多空趨勢線圖", "大盘多空趋势线图"),
                                    trendPanel_);
    trendCaption->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(trendPanel_))->addWidget(trendCaption);

    messageBar_ = new QFrame(this);
    messageBar_->setObjectName(QStringLiteral("PanelMessageBar"));
    messageBar_->setFixedHeight(20);
    messageBar_->setCursor(Qt::PointingHandCursor);
    auto* messageLayout = new QHBoxLayout(messageBar_);
    messageLayout->setContentsMargins(0, 0, 0, 0);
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
    statusBar()->addWidget(rollingStatus_, 1);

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
    const AppSettings settings(config_.appKey());
    trendClosed_ = settings.weightIndexClosed();
    action(MenuAction::WeightIndexClose)->setChecked(trendClosed_);
    resize(settings.mainWindowSize(QSize(1024, 700)));
    if (settings.mainWindowMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    windowsToReopen_ = settings.activeWindows();
    relayout();
}

void TFormMainAP::saveWindowState()
{
    AppSettings settings(config_.appKey());
    settings.setMainWindowMaximized(isMaximized());
    if (!isMaximized())
        settings.setMainWindowSize(size());
    if (loggedIn_)
        settings.setActiveWindows(windowsToReopen_);
    settings.setSaveInfo(config_.saveForOffline);
    for (int i = 0; i < 2; ++i)
        settings.setConnectDomain(i + 1, config_.domains.value(i));
    if (!guidePageAddress_.isEmpty())
        C_REGISTER::writeOneText(config_.commonKey(),
                                 config_.brandCode() + QStringLiteral("_BillingLogin"),
                                 scrambleTextAddXor(guidePageAddress_,
                                                    loadScrambleKeys(config_.appKey()).domain));
}

void TFormMainAP::startDeferredChain()
{
    QMetaObject::invokeMethod(this, &TFormMainAP::buildAuxiliaryWindows, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &TFormMainAP::runLoginFlow, Qt::QueuedConnection);
}

void TFormMainAP::buildAuxiliaryWindows()
{
    if (auxiliaryBuilt_)
        return;
    auxiliaryBuilt_ = true;
    // The list windows, the trend strip and the browser pop-ups are built by
    // their own modules as they arrive; the chain's order is fixed here.
    if (windowsToReopen_ > 1) {
        Question question{textFor("詢問", "询问"),
                          textFor("是否還原上次離開時，視窗開啟數量", "是否还原上次离开时，视窗开启数量"),
                          Answer::Yes, true};
        if (prompter_.ask(this, question) == Answer::No)
            windowsToReopen_ = 1;
    }
    Q_EMIT auxiliaryWindowsBuilt();
}

bool TFormMainAP::askMultiMonitorQuestion()
{
    const auto screens = QGuiApplication::screens();
    QAction* multi = action(MenuAction::MultiMonitor);
    if (screens.size() < 2) {
        multi->setEnabled(false);
        return false;
    }
    AppSettings settings(config_.appKey());
    if (!settings.unShowMultiMonitorQuestion() && !multiMonitorAsked_) {
        multiMonitorAsked_ = true;
        const QStringList lines{
            textFor("目前發現有 %1 個螢幕可供使用", "目前发现有 %1 个萤幕可供使用").arg(screens.size()),
            textFor("請以下列步驟操作:", "请以下列步骤操作:"),
            textFor("1.選擇'運行',即可使用多螢幕功能", "1.选择'运行',即可使用多萤幕功能"),
            textFor("2.選擇左上角選單'主功能'", "2.选择左上角选单'主功能'"),
            textFor("3.選擇'新建功能視窗',即可將新視窗放入多螢幕上", "3.选择'新建功能视窗',即可将新视窗放入多萤幕上")};
        const PopupAnswer answer = popup_->ask(prompter_, lines, textFor("運行", "运行"),
                                               textFor("不運行", "不运行"));
        settings.setUseMultiMonitor(answer.accepted);
        if (answer.dontAskAgain)
            settings.setUnShowMultiMonitorQuestion(true);
    }
    config_.multiMonitor = settings.useMultiMonitor();
    return config_.multiMonitor;
}

bool TFormMainAP::obtainLoginInput(LoginInput& input)
{
    if (options_.account) {
        // Unattended login for the demo and for tests; the password never
        // appears on the command line, only in the environment.
        input.account = *options_.account;
        input.password = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QDX_PASSWORD"));
        input.offline = options_.offline;
        input.saveForOffline = config_.saveForOffline;
        options_.account.reset();   // a failed check falls back to the dialog
        return true;
    }
    if (options_.offline) {
        input.offline = true;
        options_.offline = false;
        return true;
    }
    TPasswordDlg dialog(config_, prompter_, webPanes_, this);
    dialog.setGuidePage(guidePageAddress_);
    const ScrambleKeys keys = loadScrambleKeys(config_.appKey());
    // The keyring is asked only when the user chose to be remembered.
    const bool remembered = C_REGISTER::readOneText(config_.commonKey(), QStringLiteral("SaveInfo"))
                            == QStringLiteral("1");
    const RememberedLogin stored = loadRememberedLogin(config_, remembered ? &keyring() : nullptr, keys);
    LoginInput shown;
    shown.account = stored.account;
    shown.password = stored.password;
    shown.remember = stored.remember;
    shown.saveForOffline = stored.saveForOffline || config_.saveForOffline;
    shown.useProxy = stored.useProxy;
    shown.proxyKind = stored.proxyKind;
    shown.proxyAddress = stored.proxyAddress;
    shown.proxyPort = stored.proxyPort;
    shown.proxyUser = stored.proxyUser;
    shown.proxyPassword = stored.proxyPassword;
    dialog.setInput(shown);
    // The notice the server sent at an earlier login, in the script shown.
    const QString memo = C_REGISTER::readOneText(config_.commonKey(),
                                                 config_.region == Region::Taiwan
                                                     ? QStringLiteral("LoginMemoContent")
                                                     : QStringLiteral("ChinaLoginMemoContent"))
                             .value_or(textFor("如有任何問題,請洽客服人員。", "如有任何问题,请洽客服人员。"));
    dialog.setNotice(config_.gbText() ? traditionalToSimplified(memo) : simplifiedToTraditional(memo));
    if (prompter_.runModal(dialog) != QDialog::Accepted)
        return false;
    input = dialog.input();

    RememberedLogin chosen;
    chosen.remember = input.remember;
    chosen.saveForOffline = input.saveForOffline;
    chosen.account = input.account;
    chosen.password = input.password;
    chosen.useProxy = input.useProxy;
    chosen.proxyKind = input.proxyKind;
    chosen.proxyAddress = input.proxyAddress;
    chosen.proxyPort = input.proxyPort;
    chosen.proxyUser = input.proxyUser;
    chosen.proxyPassword = input.proxyPassword;
    const PasswordStoreStatus status =
        saveRememberedLogin(config_, input.remember ? &keyring() : nullptr, chosen);
    if (input.remember && status != PasswordStoreStatus::Stored) {
        prompter_.inform(this, noticeCaption(),
                         textFor("系統沒有可用的密碼鑰匙圈,帳號名稱已保存,密碼不會被記住。",
                                 "系统没有可用的密码钥匙圈,帐号名称已保存,密码不会被记住。"),
                         PromptIcon::Information);
    }
    return true;
}

PasswordKeyring& TFormMainAP::keyring()
{
    if (!keyring_)
        keyring_ = std::make_unique<SystemKeyring>(SystemKeyring::serviceFor(config_.appKey()));
    return *keyring_;
}

void TFormMainAP::runLoginFlow()
{
    if (closing_)
        return;
    link_->goOffline();
    loggedIn_ = false;
    askMultiMonitorQuestion();
    action(MenuAction::MultiMonitor)->setChecked(config_.multiMonitor);

    AppSettings settings(config_.appKey());
    if (!settings.contractAccepted()) {
        TOKBottomDlgContract agreement(this);
        if (prompter_.runModal(agreement) != QDialog::Accepted) {
            close();
            return;
        }
        settings.setContractAccepted(true);
    }

    LoginInput input;
    if (!obtainLoginInput(input)) {
        close();
        return;
    }
    config_.saveForOffline = input.saveForOffline;
    action(MenuAction::SaveInfo)->setChecked(config_.saveForOffline);
    setStatusText(QString());

    if (!input.offline) {
        const AccountCheck check = checkAccount(input.account, input.password);
        if (check != AccountCheck::Ok) {
            prompter_.inform(this, errorCaption(), accountCheckMessage(check), PromptIcon::Error);
            QMetaObject::invokeMethod(this, &TFormMainAP::runLoginFlow, Qt::QueuedConnection);
            return;
        }
    }
    config_.offline = input.offline;
    if (config_.offline)
        config_.saveForOffline = false;
    account_ = input.account;
    loggedIn_ = true;
    if (!config_.offline && workspace_->subWindowList().isEmpty())
        showStartupPanel(true);
    Q_EMIT loginAccepted(input);
    if (config_.offline)
        QMetaObject::invokeMethod(session_, &MarketSession::loadOffline, Qt::QueuedConnection);
    else
        goOnline(input);
}

void TFormMainAP::goOnline(const LoginInput& input)
{
    ProxySettings proxy;
    proxy.use = input.useProxy;
    proxy.kind = input.proxyKind;
    // An empty address or port takes the usual defaults for this run only.
    proxy.address = input.proxyAddress.isEmpty() ? QStringLiteral("192.168.0.1") : input.proxyAddress;
    bool portOk = true;
    const uint port = input.proxyPort.isEmpty() ? 1080u : input.proxyPort.toUInt(&portOk);
    if (proxy.use && (!portOk || port == 0 || port > 65535)) {
        prompter_.inform(this, errorCaption(),
                         textFor("代理伺服器接口必須是 1 至 65535 的數字", "代理服务器端口必须是 1 至 65535 的数字"),
                         PromptIcon::Error);
        QMetaObject::invokeMethod(this, &TFormMainAP::runLoginFlow, Qt::QueuedConnection);
        return;
    }
    proxy.port = static_cast<quint16>(port);
    proxy.user = input.proxyUser;
    proxy.password = input.proxyPassword;
    link_->setProxy(proxy);
    link_->setCredentials(input.account, input.password);
    link_->setAttemptCounter(static_cast<unsigned>(AppSettings(config_.appKey()).serverCount()));
    link_->goOnline();
}

void TFormMainAP::relink()
{
    link_->goOffline();
    loggedIn_ = false;
    QMetaObject::invokeMethod(this, &TFormMainAP::runLoginFlow, Qt::QueuedConnection);
}

void TFormMainAP::onLoginRefused(const QString& message)
{
    loggedIn_ = false;
    popup_->clearMessages();
    popup_->addLine(message);
    popup_->showPopup();
    // The dialog comes back after the reply handler has returned.
    QMetaObject::invokeMethod(this, &TFormMainAP::runLoginFlow, Qt::QueuedConnection);
}

void TFormMainAP::onMainReply(int type, const QByteArray& payload)
{
    session_->applyReply(type, payload);
    switch (type) {
    case 253:
        applyServerConfig(payload);
        return;
    case 239:
        writeProviderList(config_.appKey() + (config_.region == Region::Taiwan
                                                  ? QStringLiteral("\\Provider")
                                                  : QStringLiteral("\\ChinaProvider")),
                          decodeCodePage(payload, codePageFor(config_.region)));
        return;
    case 240:
    case 241:
    case 29: {
        const auto texts = parsePopupTexts(static_cast<uint8_t>(type), payload, config_.region,
                                           config_.decisionTag().toLatin1());
        if (!texts)
            return;
        if (texts->kind == PopupKind::Alarm) {
            popup_->addAlarms(texts->texts);
        } else {
            for (const QString& text : texts->texts) {
                if (texts->kind == PopupKind::StockMessage)
                    popup_->addStockMessage(text);
                else
                    popup_->addLine(text);
            }
        }
        popup_->showPopup();
        return;
    }
    default:
        return;   // lists and tables are taken by their own modules
    }
}

void TFormMainAP::applyRollingMessage(const QByteArray& payload)
{
    const auto message = parseRollingMessage(payload);
    if (!message)
        return;
    const QString text = decodeCodePage(message->text, codePageFor(config_.region));
    if (message->slot == RollingSlot::Weight) {
        rollingStatus_->setText(text);
        rollingFirst_->setText(text);
    } else {
        rollingSecond_->setText(text);
    }
}

void TFormMainAP::applyServerConfig(const QByteArray& payload)
{
    const auto parsed = parseServerConfig(payload, config_);
    if (!parsed)
        return;
    if (const auto* notice = std::get_if<LoginNotice>(&*parsed)) {
        const CodePage page = codePageFor(config_.region);
        C_REGISTER::writeOneText(config_.commonKey(),
                                 config_.region == Region::Taiwan ? QStringLiteral("LoginMemoContent")
                                                                  : QStringLiteral("ChinaLoginMemoContent"),
                                 decodeCodePage(notice->text, page));
        setWindowTitle(config_.variant.productTitle + QStringLiteral("   ") + versionLabel()
                       + config_.version);
    } else if (const auto* help = std::get_if<HelpMenu>(&*parsed)) {
        applyHelpMenu(help->items);
    } else if (const auto* keys = std::get_if<ServerKeyTable>(&*parsed)) {
        applyKeyTable(*keys);
    }
}

void TFormMainAP::applyHelpMenu(const QList<HelpItem>& items)
{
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
        const QString address = item.address;
        connect(action, &QAction::triggered, this, [this, address] { urlOpener_.open(address); });
        helpActions_ << action;
    }
}

void TFormMainAP::applyKeyTable(const ServerKeyTable& table)
{
    if (table.connectUrl1)
        config_.domains[0] = *table.connectUrl1;
    if (table.connectUrl2)
        config_.domains[1] = *table.connectUrl2;
    if (table.billingLogin)
        guidePageAddress_ = *table.billingLogin;
    if (table.update)
        updateAddress_ = *table.update;
    if (table.browserPopup) {
        browserPopupAddress_ = *table.browserPopup;
        browserPopupPending_ = true;
        popupTimer_.start();
    }
    popup_->setSoundServices({table.ttsSoundData.value_or(QString()), table.soundData.value_or(QString())});
    // The news page is told the bar's width; a short or missing address hides it.
    newsBar_->setVisible(table.rollNews.has_value());
    if (table.rollNews)
        newsPane_->navigate(QUrl(*table.rollNews + QStringLiteral("&Width=")
                                 + QString::number(newsBar_->width() > 0 ? newsBar_->width() : width())));
    else
        newsPane_->clear();
}

void TFormMainAP::showStartupPanel(bool show)
{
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
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TFormMainAP::notAvailableYet(MenuAction action)
{
    prompter_.inform(this, noticeCaption(),
                     textFor("「%1」此功能尚未開放。", "「%1」此功能尚未开放。")
                         .arg(menuItemCaption(action).remove(QLatin1Char('&'))),
                     PromptIcon::Information);
}

void TFormMainAP::onMenuAction(MenuAction id)
{
    switch (id) {
    case MenuAction::Quit:
        close();
        return;
    case MenuAction::Relink:
        relink();
        return;
    case MenuAction::SaveInfo:
        toggleSaveForOffline();
        return;
    case MenuAction::MultiMonitor:
        config_.multiMonitor = action(id)->isChecked();
        AppSettings(config_.appKey()).setUseMultiMonitor(config_.multiMonitor);
        if (!config_.multiMonitor)
            closeFloatingWindows();
        return;
    case MenuAction::WeightIndexClose:
        trendClosed_ = action(id)->isChecked();
        AppSettings(config_.appKey()).setWeightIndexClosed(trendClosed_);
        relayout();
        return;
    case MenuAction::StockNameRight:
        config_.stockNameRight = action(id)->isChecked();
        AppSettings(config_.appKey()).setStockNameRight(config_.stockNameRight);
        return;
    case MenuAction::SingleClick:
        config_.singleClick = action(id)->isChecked();
        AppSettings(config_.appKey()).setSingleClick(config_.singleClick);
        return;
    case MenuAction::StockNameQuote:
        config_.stockListShowQuote = action(id)->isChecked();
        AppSettings(config_.appKey()).setCommonStockListShowQuote(config_.stockListShowQuote);
        return;
    case MenuAction::New:
        openWorkspaceWindow();
        return;
    case MenuAction::DayEnergy:
        showServerList(ServerList::EnergyDay, energyRankingTitle(false), {});
        return;
    case MenuAction::RealEnergy:
        showServerList(ServerList::EnergyReal, energyRankingTitle(true), realtimeEnergyRequest());
        return;
    case MenuAction::BuyList:
    case MenuAction::SellList:
        showServerList(id == MenuAction::BuyList ? ServerList::BuyList : ServerList::SellList,
                       id == MenuAction::BuyList ? buyListTitle() : sellListTitle(),
                       buySellListRequest());
        return;
    case MenuAction::GainMoney:
        showServerList(ServerList::GainMoney, gainRankingTitle(false), gainMoneyListRequest());
        return;
    case MenuAction::GainPercent:
        showServerList(ServerList::GainPercent, gainRankingTitle(true), gainPercentListRequest());
        return;
    case MenuAction::EndPickStock:
    case MenuAction::RealPickStock:
        shownSelectionRealTime_ = id == MenuAction::RealPickStock;
        showServerList(ServerList::SelectedStocks, menuItemCaption(id).remove(QLatin1Char('&')),
                       selectStockRequest(id == MenuAction::EndPickStock ? SelectStockKind::AfterHours
                                                                         : SelectStockKind::Realtime,
                                          config_.region));
        return;
    case MenuAction::BsPickStock:
    case MenuAction::HeadFundusList:
    case MenuAction::OverUpDownList:
    case MenuAction::LastedBuySellList:
    case MenuAction::EnergyRatio3Days:
    case MenuAction::EnergyRatio6Days:
        showServerList(pickListFor(id), menuItemCaption(id).remove(QLatin1Char('&')), {});
        return;
    case MenuAction::UserDefinePick:
        showServerList(ServerList::ConditionSearch, conditionSearchTitle(), {});
        return;
    case MenuAction::ExternalRun:
        if (!externalApp_)
            externalApp_ = new TFormExternalApp(config_, prompter_, launcher_, this);
        externalApp_->openIn(TFormExternalApp::Mode::Setup);
        return;
    case MenuAction::WindowHoriz:
        tileWindows(Qt::Horizontal);
        return;
    case MenuAction::WindowVertical:
        tileWindows(Qt::Vertical);
        return;
    case MenuAction::WindowCascade:
        for (QMdiSubWindow* window : workspace_->subWindowList())
            window->showNormal();
        workspace_->cascadeSubWindows();
        return;
    case MenuAction::PrintScreen:
        printScreen();
        return;
    case MenuAction::Update:
        openUpdatePage();
        return;
    case MenuAction::RestorePosition:
        restorePositions();
        return;
    default:
        notAvailableYet(id);
        return;
    }
}

QList<TFormClient*> TFormMainAP::workspaceWindows() const
{
    QList<TFormClient*> windows;
    for (QMdiSubWindow* sub : workspace_->subWindowList())
        if (auto* client = qobject_cast<TFormClient*>(sub->widget()))
            windows << client;
    for (TFormClient* client : floating_)
        if (client)
            windows << client;
    return windows;
}

void TFormMainAP::setStockTableLoaded(bool loaded, int stockCount)
{
    stockTableLoaded_ = loaded;
    stockCount_ = stockCount;
    for (TFormClient* client : workspaceWindows())
        client->setStockCount(stockCount);
    if (!loaded || !workspaceWindows().isEmpty())
        return;
    showStartupPanel(false);
    for (int i = 0; i < windowsToReopen_; ++i)
        openWorkspaceWindow();
}

TFormClient* TFormMainAP::openWorkspaceWindow()
{
    showStartupPanel(false);
    if (!stockTableLoaded_)
        return nullptr;
    const QList<TFormClient*> open = workspaceWindows();
    if (open.size() >= kMaxWorkspaceWindows) {
        popup_->addLine(textFor("抱歉您最多只能開啟 %1 個功能視窗.", "抱歉您最多只能开启 %1 个功能视窗.")
                            .arg(kMaxWorkspaceWindows));
        popup_->showPopup();
        return nullptr;
    }
    int tag = 0;
    while (std::any_of(open.begin(), open.end(), [tag](TFormClient* c) { return c->tag() == tag; }))
        ++tag;

    auto* client = new TFormClient(tag);
    client->setStockCount(stockCount_);
    connect(client, &TFormClient::closing, this, &TFormMainAP::onWorkspaceClosing);

    // On several screens, windows beyond the first docked ones float
    // maximised on a screen of their own.
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int floatingCount = static_cast<int>(std::count_if(
        std::begin(floating_), std::end(floating_), [](TFormClient* c) { return c != nullptr; }));
    const qsizetype docked = workspace_->subWindowList().size();
    if (config_.multiMonitor && floatingCount < screens.size() - 1 && docked > 1) {
        QScreen* own = screen();
        for (QScreen* candidate : screens) {
            const bool taken = std::any_of(std::begin(floating_), std::end(floating_),
                                           [candidate](TFormClient* c) { return c && c->screen() == candidate; });
            if (candidate == own || taken)
                continue;
            floating_[tag] = client;
            client->setWindowFlag(Qt::Window);
            client->setGeometry(QRect(candidate->geometry().topLeft(), QSize(700, 400)));
            client->showMaximized();
            return client;
        }
    }
    QMdiSubWindow* sub = workspace_->addSubWindow(client);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(700, 400);
    client->show();
    return client;
}

void TFormMainAP::onWorkspaceClosing(int tag)
{
    if (tag >= 0 && tag < kMaxWorkspaceWindows)
        floating_[tag] = nullptr;
    link_->sendFrame(clearContentRequest(tag));
}

void TFormMainAP::closeFloatingWindows()
{
    for (TFormClient*& client : floating_) {
        if (client) {
            TFormClient* closing = client;
            client = nullptr;
            closing->close();
        }
    }
}

void TFormMainAP::tileWindows(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> windows = workspace_->subWindowList();
    if (windows.isEmpty())
        return;
    const QRect area = workspace_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows.at(i);
        window->showNormal();
        if (orientation == Qt::Horizontal)
            window->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            window->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
    if (orientation == Qt::Horizontal)
        workspace_->setActiveSubWindow(windows.last());
}

void TFormMainAP::printScreen()
{
    const Question question{QStringLiteral("Question"),
                            textFor("是否要列印目前視窗內容。", "是否要列印目前视窗内容。"), Answer::No};
    if (prompter_.ask(this, question) != Answer::Yes)
        return;
    QWidget* target = this;
    if (QMdiSubWindow* active = workspace_->activeSubWindow())
        target = active;
    const QPixmap picture = target->grab();
    QPrinter printer(QPrinter::HighResolution);
    QString pdfPath;
    // Without a printer the page goes to a PDF file in the work directory.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        pdfPath = QDir(config_.workDir).filePath(
            QStringLiteral("print-%1.pdf").arg(QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss")));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        prompter_.inform(this, errorCaption(), textFor("無法列印.", "无法列印."), PromptIcon::Error);
        return;
    }
    const QRect page = painter.viewport();
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(picture.rect());
    painter.drawPixmap(0, 0, picture);
    painter.end();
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
    if (!address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || !urlOpener_.open(address)) {
        prompter_.inform(this, errorCaption(),
                         textFor("更新網址無效.", "更新网址无效."), PromptIcon::Error);
        return;
    }
    close();
}

ServerListTable TFormMainAP::serverListTable(ServerList list) const
{
    const QByteArray payload = list == ServerList::SelectedStocks
                                   ? session_->selectedStocksPayload(shownSelectionRealTime_)
                                   : session_->listPayload(replyTypeOf(list));
    return buildServerListTable(list, payload, session_->stockTable(), config_.region);
}

void TFormMainAP::showServerList(ServerList list, const QString& title, const QByteArray& request)
{
    if (!request.isEmpty())
        link_->sendFrame(request);
    if (!listWindow_) {
        listWindow_ = new ListTableWindow(this);
        // A list that arrives while its window is open replaces what it shows.
        connect(session_, &MarketSession::listChanged, listWindow_, [this](int type) {
            if (listWindow_->isVisible() && type == replyTypeOf(shownList_))
                listWindow_->showList(listWindow_->windowTitle(), serverListTable(shownList_));
        });
    }
    shownList_ = list;
    listWindow_->showList(title, serverListTable(list));
}

void TFormMainAP::onPopupTimer()
{
    if (popup_->isVisible())
        return;
    if (!popup_->isEmpty()) {
        popup_->showPopup();
        return;
    }
    // The browser pop-up comes at most once a calendar day.
    const bool pending = browserPopupPending_;
    browserPopupPending_ = false;
    if (!pending || browserPopupAddress_.size() <= 10)
        return;
    AppSettings settings(config_.appKey());
    const QDate today = QDate::currentDate();
    if (settings.popupMsgDate() == today || !popup_->setBrowser(browserPopupAddress_))
        return;
    settings.setPopupMsgDate(today);
    prompter_.runModal(*popup_);
}

void TFormMainAP::restorePositions()
{
    if (!isMaximized()) {
        const QRect desktop = screen()->availableGeometry();
        move(desktop.center() - rect().center());
    }
    prompter_.inform(this, textFor("說明", "说明"),
                     textFor("所有功能畫面已還原到螢幕中心", "所有功能画面已还原到萤幕中心"),
                     PromptIcon::Information);
}

void TFormMainAP::toggleSaveForOffline()
{
    QAction* item = action(MenuAction::SaveInfo);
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

void TFormMainAP::relayout()
{
    trendPanel_->setVisible(height() >= 500 && !trendClosed_);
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
    closing_ = true;
    const qsizetype open = workspaceWindows().size();
    closeFloatingWindows();
    workspace_->closeAllSubWindows();   // each tells the server to stop sending for it
    link_->goOffline();
    if (loggedIn_)
        windowsToReopen_ = std::max<qsizetype>(1, open);
    saveWindowState();
    event->accept();
}

} // namespace qdx
