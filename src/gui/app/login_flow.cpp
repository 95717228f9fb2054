/*
 * Drives one login attempt per run. It drops the link, settles the multi-monitor setting and
 * requires the user agreement once. Then it takes a form from the start options or the password
 * dialog, checks the account, and either configures the link and goes online or stays offline.
 * Failures that should retry call post, which queues run after the current event; declining the
 * agreement or the dialog emits declined instead. Callers read loggedIn_, account_ and the open
 * dialog pointer.
 */
#include "gui/app/login_flow.h"

#include "core/config/account_check.h"
#include "core/link/data_link.h"
#include "core/settings/app_settings.h"
#include "core/settings/c_register.h"
#include "core/settings/remembered_login.h"
#include "core/settings/scramble_settings.h"
#include "core/settings/system_keyring.h"
#include "core/text/script_convert.h"
#include "core/text/text_mode.h"
#include "gui/app/message_popup.h"
#include "gui/app/prompter.h"
#include "gui/dialogs/agreement_dialog.h"
#include "gui/dialogs/password_dialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace qdx {

LoginFlow::LoginFlow(AppConfig& config, const StartOptions& options, Prompter& prompter,
                     WebPaneFactory webPanes, DataLink& link, TOKBottomDlgShowMsg& popup,
                     QWidget& window)
    : QObject(&window), config_(config), options_(options), prompter_(prompter),
      webPanes_(std::move(webPanes)), link_(link), popup_(popup), window_(window)
{
}

LoginFlow::~LoginFlow() = default;

void LoginFlow::post()
{
    // Queued, not direct: run opens modal dialogs, and the caller may be a reply handler or run
    // itself.
    QMetaObject::invokeMethod(this, &LoginFlow::run, Qt::QueuedConnection);
}

void LoginFlow::run()
{
    // After stop(), a run already queued by post does nothing.
    if (stopped_)
        return;
    // Every run starts from a closed link and a logged-out state, whether it is the first run, a
    // retry or a relink.
    link_.goOffline();
    loggedIn_ = false;
    askMultiMonitorQuestion();

    AppSettings settings(config_.appKey());
    // Acceptance is stored, so the agreement shows until it has been accepted once.
    if (!settings.contractAccepted()) {
        TOKBottomDlgContract agreement(&window_);
        if (prompter_.runModal(agreement) != QDialog::Accepted) {
            Q_EMIT declined();
            return;
        }
        settings.setContractAccepted(true);
    }

    LoginForm form;
    if (!obtainForm(form)) {
        Q_EMIT declined();
        return;
    }
    // Taken before the account check, so the switch holds even when the check fails and the flow
    // runs again.
    config_.saveForOffline = form.saveForOffline;
    Q_EMIT formTaken(config_.saveForOffline);

    // Offline logins skip the account check; a failed online check shows its reason and queues
    // another run rather than ending the terminal.
    if (!form.offline) {
        const AccountCheck check = checkAccount(form.account, form.password);
        if (check != AccountCheck::Ok) {
            prompter_.inform(&window_, errorCaption(), accountCheckMessage(check), PromptIcon::Error);
            post();
            return;
        }
    }
    config_.offline = form.offline;
    // Offline work saves no offline copies, whatever the form asked.
    if (config_.offline)
        config_.saveForOffline = false;
    account_ = form.account;
    loggedIn_ = true;
    // Emitted before goOnline, so listeners see the form before the link starts connecting.
    Q_EMIT accepted(form);
    if (!config_.offline)
        goOnline(form);
}

void LoginFlow::askMultiMonitorQuestion()
{
    const auto screens = QGuiApplication::screens();
    // With one screen the menu item is reported unavailable and the stored choice is left as it
    // is.
    if (screens.size() < 2) {
        Q_EMIT multiMonitorChanged(false, config_.multiMonitor);
        return;
    }
    AppSettings settings(config_.appKey());
    // Asked at most once per LoginFlow, even across reruns, and never after the don't-ask-again
    // box was ticked; the stored answer is read back either way.
    if (!settings.unShowMultiMonitorQuestion() && !multiMonitorAsked_) {
        multiMonitorAsked_ = true;
        const QStringList lines{
            textFor("目前發現有 %1 個螢幕可供使用", "目前发现有 %1 个萤幕可供使用").arg(screens.size()),
            textFor("請以下列步驟操作:", "请以下列步骤操作:"),
            textFor("1.選擇'運行',即可使用多螢幕功能", "1.选择'运行',即可使用多萤幕功能"),
            textFor("2.選擇左上角選單'主功能'", "2.选择左上角选单'主功能'"),
            textFor("3.選擇'新建功能視窗',即可將新視窗放入多螢幕上", "3.选择'新建功能视窗',即可将新视窗放入多萤幕上")};
        const PopupAnswer answer = popup_.ask(prompter_, lines, textFor("運行", "运行"),
                                              textFor("不運行", "不运行"));
        settings.setUseMultiMonitor(answer.accepted);
        if (answer.dontAskAgain)
            settings.setUnShowMultiMonitorQuestion(true);
    }
    config_.multiMonitor = settings.useMultiMonitor();
    Q_EMIT multiMonitorChanged(true, config_.multiMonitor);
}

bool LoginFlow::obtainForm(LoginForm& form)
{
    if (options_.account) {
        // Unattended login for the demo and for tests; the password never
        // appears on the command line. main() took it from the environment
        // before anything else started; it is used once and then forgotten.
        form.account = *options_.account;
        form.password = options_.password;
        options_.password.clear();
        form.offline = options_.offline;
        form.saveForOffline = config_.saveForOffline;
        options_.account.reset();   // a failed check falls back to the dialog
        return true;
    }
    // A command-line offline start is used once as well: clearing the flag makes a later run show
    // the dialog.
    if (options_.offline) {
        form.offline = true;
        options_.offline = false;
        return true;
    }
    TPasswordDlg dialog(config_, prompter_, webPanes_, &window_);
    dialog.setGuidePage(guidePage_ ? guidePage_() : QString());
    // The keyring is asked only when the user chose to be remembered.
    const bool remembered = C_REGISTER::readOneText(config_.commonKey(), QStringLiteral("SaveInfo"))
                            == QStringLiteral("1");
    LoginForm shown = loadRememberedLogin(config_, remembered ? &keyring() : nullptr,
                                          loadScrambleKeys(config_.appKey()));
    // Either the remembered switch or the current setting ticks the offline-copies box.
    shown.saveForOffline = shown.saveForOffline || config_.saveForOffline;
    dialog.setForm(shown);
    // The notice the server sent at an earlier login, in the script shown.
    const QString memo = C_REGISTER::readOneText(config_.commonKey(),
                                                 config_.region == Region::Taiwan
                                                     ? QStringLiteral("LoginMemoContent")
                                                     : QStringLiteral("ChinaLoginMemoContent"))
                             .value_or(textFor("如有任何問題,請洽客服人員。", "如有任何问题,请洽客服人员。"));
    dialog.setNotice(config_.gbText() ? traditionalToSimplified(memo) : simplifiedToTraditional(memo));
    // Points at the stack dialog only while runModal runs; the main window's front timer reads it
    // through loginDialog().
    dialog_ = &dialog;
    const int result = prompter_.runModal(dialog);
    dialog_ = nullptr;
    if (result != QDialog::Accepted)
        return false;
    form = dialog.form();

    // The form is saved whether or not remember is ticked; the keyring is passed only when it is.
    const PasswordStoreStatus status =
        saveRememberedLogin(config_, form.remember ? &keyring() : nullptr, form);
    // The account stays saved; a password the keyring did not store is reported, and the login
    // goes on.
    if (form.remember && status != PasswordStoreStatus::Stored) {
        prompter_.inform(&window_, noticeCaption(),
                         textFor("系統沒有可用的密碼鑰匙圈,帳號名稱已保存,密碼不會被記住。",
                                 "系统没有可用的密码钥匙圈,帐号名称已保存,密码不会被记住。"),
                         PromptIcon::Information);
    }
    return true;
}

PasswordKeyring& LoginFlow::keyring()
{
    if (!keyring_)
        keyring_ = std::make_unique<SystemKeyring>(SystemKeyring::serviceFor(config_.appKey()));
    return *keyring_;
}

void LoginFlow::goOnline(const LoginForm& form)
{
    ProxySettings proxy;
    proxy.use = form.useProxy;
    proxy.kind = form.proxyKind;
    // An empty address or port takes the usual defaults for this run only.
    proxy.address = form.proxyAddress.isEmpty() ? QStringLiteral("192.168.0.1") : form.proxyAddress;
    bool portOk = true;
    // An empty port means 1080; otherwise the text must parse as a number in 1..65535, checked
    // only when the proxy is on. E.g. "70000" or "abc" shows the error and queues a new run; with
    // the proxy off it is not reported.
    const uint port = form.proxyPort.isEmpty() ? 1080u : form.proxyPort.toUInt(&portOk);
    if (proxy.use && (!portOk || port == 0 || port > 65535)) {
        prompter_.inform(&window_, errorCaption(),
                         textFor("代理伺服器接口必須是 1 至 65535 的數字", "代理服务器端口必须是 1 至 65535 的数字"),
                         PromptIcon::Error);
        post();
        return;
    }
    proxy.port = static_cast<quint16>(port);
    proxy.user = form.proxyUser;
    proxy.password = form.proxyPassword;
    link_.setProxy(proxy);
    link_.setCredentials(form.account, form.password);
    // Proxy, credentials and attempt counter are all set before goOnline starts the connection.
    link_.setAttemptCounter(static_cast<unsigned>(AppSettings(config_.appKey()).serverCount()));
    link_.goOnline();
}

void LoginFlow::relink()
{
    link_.goOffline();
    // Cleared before the queued run, so loggedIn reports false while the dialog is back.
    loggedIn_ = false;
    post();
}

void LoginFlow::onLoginRefused(const QString& message)
{
    loggedIn_ = false;
    // The pop-up is cleared first, so only the refusal text shows.
    popup_.clearMessages();
    popup_.addLine(message);
    popup_.showPopup();
    // The dialog comes back after the reply handler has returned.
    post();
}

} // namespace qdx
