#pragma once
// The login dialog: account name and password, remember, offline copies,
// work offline, and the proxy settings of the connection.
#include "config/app_config.h"
#include "link/proxy_settings.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qdx {

struct LoginInput {
    QString account;
    QString password;
    bool remember = false;
    bool saveForOffline = false;
    bool offline = false;
    bool useProxy = false;
    ProxyKind proxyKind = ProxyKind::Http;
    QString proxyAddress;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword;
};

class Prompter;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    TPasswordDlg(const AppConfig& config, Prompter& prompter, QWidget* parent = nullptr);

    void setInput(const LoginInput& input);
    LoginInput input() const;
    void setNotice(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyProxyBox();
    void applyProxyKind();
    void onOfflineButton();

    const AppConfig& config_;
    Prompter& prompter_;
    bool offline_ = false;
    QLineEdit* editName_;
    QLineEdit* password_;
    QCheckBox* saveInfo_;
    QCheckBox* offlineCopies_;
    QPushButton* offlineButton_;
    QCheckBox* useProxy_;
    QGroupBox* proxyGroup_;
    QLineEdit* proxyAddress_;
    QLineEdit* proxyPort_;
    QRadioButton* http_;
    QRadioButton* socks5_;
    QRadioButton* socks4_;
    QLabel* proxyUserLabel_;
    QLabel* proxyPasswordLabel_;
    QLineEdit* proxyUser_;
    QLineEdit* proxyPassword_;
    QPlainTextEdit* memo_;
};

} // namespace qdx
