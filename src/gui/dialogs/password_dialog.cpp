/*
 * Collects the login and proxy settings. setForm copies a LoginForm into the widgets, the user
 * edits them, and form() reads them back, trimming the proxy address and port. The proxy group is
 * visible only while "use proxy" is ticked, and its account fields are disabled for SOCKS4.
 * Showing the dialog centres it on a visible parent, loads the guide page if one is set and starts
 * the scrolling notice. done() stops both on every way out, and the offline button marks the form
 * offline and accepts.
 */
#include "gui/dialogs/password_dialog.h"

#include "gui/app/prompter.h"
#include "gui/dialogs/scrolling_notice.h"
#include "core/shell/startup_trace.h"
#include "core/text/text_mode.h"
#include "gui/web/null_web_pane.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qdx {

namespace {
// China-region labels are always Simplified; elsewhere they follow the script.
QString regional(const AppConfig& config, const char* traditional, const char* simplified)
{
    // For Region::China the Simplified label is used as is; every other region follows the current
    // script through textFor.
    return config.region == Region::China ? QString::fromUtf8(simplified)
                                          : textFor(traditional, simplified);
}

// The default limit of 20 characters applies to the account and the password; the proxy fields
// pass 255, and the port passes 5.
QLineEdit* makeEdit(QWidget* parent, const char* name, int maxLength = 20)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}
} // namespace

TPasswordDlg::TPasswordDlg(const AppConfig& config, Prompter& prompter, WebPaneFactory webPanes,
                           QWidget* parent)
    : QDialog(parent), config_(config), prompter_(prompter)
{
    setObjectName(QStringLiteral("TPasswordDlg"));
    setWindowTitle(textFor("賬號確認", "账号确认"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // 240/255 is about 0.94, so the dialog is slightly see-through.
    setWindowOpacity(240.0 / 255.0);

    editName_ = makeEdit(this, "EditName");
    password_ = makeEdit(this, "Password");
    password_->setEchoMode(QLineEdit::Password);

    saveInfo_ = new QCheckBox(textFor("保存輸入", "保存口令"), this);
    saveInfo_->setObjectName(QStringLiteral("CheckBoxSaveInfo"));
    offlineCopies_ = new QCheckBox(textFor("開啟離線查看功能", "开启离线查看功能"), this);
    offlineCopies_->setObjectName(QStringLiteral("CheckBoxOffline"));
    offlineButton_ = new QPushButton(regional(config, "離線查看 &Off line lookup",
                                              "离线查看 &Off line lookup"), this);
    offlineButton_->setObjectName(QStringLiteral("SpeedButtonOffLine"));
    useProxy_ = new QCheckBox(textFor("使用代理伺服器(Proxy server)",
                                      "使用代理服务器(Proxy server)"), this);
    useProxy_->setObjectName(QStringLiteral("CheckBoxUseProxy"));

    proxyGroup_ = new QGroupBox(textFor("代理伺服器設定(Proxy setup)", "代理服务器设置(Proxy setup)"), this);
    proxyGroup_->setObjectName(QStringLiteral("GroupBoxProxySetup"));
    proxyGroup_->setStyleSheet(QStringLiteral("QGroupBox { background: #ffff80; }"));
    proxyAddress_ = makeEdit(proxyGroup_, "EditIPaddress", 255);
    // Five characters are enough for any port up to 65535. 1080 is the starting value, and setForm
    // also uses it when the stored port is empty.
    proxyPort_ = makeEdit(proxyGroup_, "EditPortNum", 5);
    proxyPort_->setText(QStringLiteral("1080"));
    http_ = new QRadioButton(QStringLiteral("Http"), proxyGroup_);
    http_->setObjectName(QStringLiteral("RadioButtonHttp"));
    // The three radio buttons share proxyGroup_ as parent, so they exclude each other, and Http
    // starts checked.
    http_->setChecked(true);
    socks5_ = new QRadioButton(QStringLiteral("Socks5"), proxyGroup_);
    socks5_->setObjectName(QStringLiteral("RadioButtonSocks5"));
    socks4_ = new QRadioButton(QStringLiteral("Socks4"), proxyGroup_);
    socks4_->setObjectName(QStringLiteral("RadioButtonSocks4"));
    proxyUser_ = makeEdit(proxyGroup_, "EditProxyUser", 255);
    proxyPassword_ = makeEdit(proxyGroup_, "EditProxyPassword", 255);
    proxyPassword_->setEchoMode(QLineEdit::Password);
    proxyUserLabel_ = new QLabel(regional(config, "用戶名(ID):", "用户名(ID):"), proxyGroup_);
    proxyPasswordLabel_ = new QLabel(regional(config, "密碼(Pass):", "密码(Pass):"), proxyGroup_);

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(http_);
    kinds->addWidget(socks5_);
    kinds->addWidget(socks4_);
    auto* proxyForm = new QFormLayout(proxyGroup_);
    proxyForm->addRow(regional(config, "地址(IP):", "地址(IP):"), proxyAddress_);
    proxyForm->addRow(regional(config, "接口(Port):", "端口(Port):"), proxyPort_);
    proxyForm->addRow(kinds);
    proxyForm->addRow(proxyUserLabel_, proxyUser_);
    proxyForm->addRow(proxyPasswordLabel_, proxyPassword_);

    notice_ = new ScrollingNotice(this);
    // An empty factory falls back to NullWebPane's factory; either factory is called with the
    // dialog as parent.
    guide_ = (webPanes ? webPanes : NullWebPane::factory())(this);
    guide_->widget()->setObjectName(QStringLiteral("CppWebBrowserGuide"));
    guide_->widget()->setFixedSize(420, 150);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    // OK is the default button, so Enter in any field accepts the dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));

    auto* form = new QFormLayout;
    form->addRow(regional(config, "帳號名稱:", "账号名称:"), editName_);
    form->addRow(regional(config, "密碼:", "密码:"), password_);
    auto* checks = new QHBoxLayout;
    checks->addWidget(saveInfo_);
    checks->addWidget(offlineCopies_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(offlineButton_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice_);
    layout->addLayout(form);
    layout->addLayout(checks);
    layout->addWidget(useProxy_);
    layout->addWidget(proxyGroup_);
    layout->addWidget(guide_->widget());
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(offlineButton_, &QPushButton::clicked, this, &TPasswordDlg::onOfflineButton);
    connect(useProxy_, &QCheckBox::toggled, this, &TPasswordDlg::applyProxyBox);
    // toggled fires for the button turned off as well as the one turned on, so applyProxyKind runs
    // twice per change. It only reads the current state, so both runs give the same result.
    for (QRadioButton* kind : {http_, socks5_, socks4_})
        connect(kind, &QRadioButton::toggled, this, &TPasswordDlg::applyProxyKind);
    // toggled fires only on a change, so these calls match visibility and enabling to the starting
    // states.
    applyProxyBox();
    applyProxyKind();
}

void TPasswordDlg::setForm(const LoginForm& in)
{
    editName_->setText(in.account);
    password_->setText(in.password);
    saveInfo_->setChecked(in.remember);
    offlineCopies_->setChecked(in.saveForOffline);
    useProxy_->setChecked(in.useProxy);
    (in.proxyKind == ProxyKind::Socks4 ? socks4_
     : in.proxyKind == ProxyKind::Socks5 ? socks5_ : http_)->setChecked(true);
    proxyAddress_->setText(in.proxyAddress);
    proxyPort_->setText(in.proxyPort.isEmpty() ? QStringLiteral("1080") : in.proxyPort);
    proxyUser_->setText(in.proxyUser);
    proxyPassword_->setText(in.proxyPassword);
    (editName_->text().isEmpty() ? static_cast<QWidget*>(editName_)
                                 : findChild<QPushButton*>(QStringLiteral("BitBtnOK")))->setFocus();
}

// offline comes from offline_, which only the offline button sets. The proxy address and port are
// trimmed; the proxy user and password are not.
LoginForm TPasswordDlg::form() const
{
    LoginForm in;
    in.account = editName_->text();
    in.password = password_->text();
    in.remember = saveInfo_->isChecked();
    in.saveForOffline = offlineCopies_->isChecked();
    in.offline = offline_;
    in.useProxy = useProxy_->isChecked();
    in.proxyKind = socks4_->isChecked() ? ProxyKind::Socks4
                   : socks5_->isChecked() ? ProxyKind::Socks5 : ProxyKind::Http;
    in.proxyAddress = proxyAddress_->text().trimmed();
    in.proxyPort = proxyPort_->text().trimmed();
    in.proxyUser = proxyUser_->text();
    in.proxyPassword = proxyPassword_->text();
    return in;
}

TPasswordDlg::~TPasswordDlg() = default;

void TPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres on the parent's frame. For example, a centre of (500,400) and a 300x200 dialog gives
    // a top-left of (350,300).
    if (const QWidget* owner = parentWidget(); owner && owner->isVisible()) {
        // Without a window manager nobody else places the dialog.
        const QRect frame = owner->frameGeometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    // A stored address shorter than a scheme and a host is no page at all.
    if (guideAddress_.size() > 5 && !guide_->navigate(QUrl(guideAddress_)))
        qWarning("guide page refused: only http and https addresses are loaded");
    // The notice restarts on every show and is stopped again in done().
    notice_->start();
    markStartup("login dialog shown");
}

void TPasswordDlg::done(int result)
{
    // accept, reject and the offline button all end here, so the notice and the guide pane are
    // stopped before QDialog closes.
    notice_->stop();
    guide_->clear();
    QDialog::done(result);
}

void TPasswordDlg::setNotice(const QString& text)
{
    notice_->setText(text);
}

void TPasswordDlg::setGuidePage(const QString& address)
{
    guideAddress_ = address;
}

void TPasswordDlg::applyProxyBox()
{
    proxyGroup_->setVisible(useProxy_->isChecked());
}

void TPasswordDlg::applyProxyKind()
{
    // SOCKS4 carries no password, so its account fields are greyed.
    const bool withAccount = !socks4_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(proxyUserLabel_), static_cast<QWidget*>(proxyUser_),
                       static_cast<QWidget*>(proxyPasswordLabel_),
                       static_cast<QWidget*>(proxyPassword_)})
        w->setEnabled(withAccount);
}

void TPasswordDlg::onOfflineButton()
{
    // After the notice, offline_ is set and the dialog accepts, so form().offline is true once the
    // dialog returns Accepted.
    prompter_.inform(this, noticeCaption(),
                     textFor("注意，離線模式查股票功能，必須先選擇『開啟離線查看功能』選項，在連線後，"
                            "查詢過的股票與功能將會儲存，才可查看。",
                            "注意，离线模式查股票功能，必须先选择『开启离线查看功能』选项，在连线后，"
                            "查询过的股票与功能将会储存，才可查看。"),
                     PromptIcon::Information);
    offline_ = true;
    accept();
}

} // namespace qdx
