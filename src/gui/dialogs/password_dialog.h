#pragma once
// The login dialog: account name and password, remember, offline copies,
// work offline, and the proxy settings of the connection.
#include "core/config/app_config.h"
#include "core/settings/login_form.h"
#include "gui/web/web_pane.h"

#include <QDialog>
#include <QUrl>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qdx {

class Prompter;
class ScrollingNotice;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    // Without a factory the guide page is shown by the engine-less pane.
    TPasswordDlg(const AppConfig& config, Prompter& prompter, WebPaneFactory webPanes = {},
                 QWidget* parent = nullptr);
    ~TPasswordDlg() override;

    void setForm(const LoginForm& form);
    LoginForm form() const;
    void setNotice(const QString& text);
    // Loaded when the dialog is shown; only http and https addresses load.
    void setGuidePage(const QString& address);
    WebPane* guidePane() const { return guide_.get(); }
    void done(int result) override;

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
    ScrollingNotice* notice_;
    std::unique_ptr<WebPane> guide_;
    QString guideAddress_;
};

} // namespace qdx
