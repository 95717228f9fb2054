#pragma once
// The login flow: the multi-monitor question, the user agreement, the login
// dialog with its remembered values, the account check, and then going online
// or offline. It runs again after a failed check, after the server refused
// the login and when the user relinks.
#include "core/config/app_config.h"
#include "core/config/command_line.h"
#include "core/settings/login_form.h"
#include "gui/web/web_pane.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace qdx {

class DataLink;
class PasswordKeyring;
class Prompter;
class TOKBottomDlgShowMsg;

class LoginFlow : public QObject {
    Q_OBJECT
public:
    // window is the main window: the owner of the dialogs and the question.
    LoginFlow(AppConfig& config, const StartOptions& options, Prompter& prompter,
              WebPaneFactory webPanes, DataLink& link, TOKBottomDlgShowMsg& popup, QWidget& window);
    ~LoginFlow() override;

    // The guide page the dialog shows; the server may change it at any time.
    void setGuidePageSource(std::function<QString()> source) { guidePage_ = std::move(source); }

    // Runs the flow once the current event has been handled. A modal dialog
    // is never opened from inside a reply handler.
    void post();
    void run();
    // Closes the connection and runs the flow again.
    void relink();
    // The server refused the account: its text goes to the pop-up and the
    // dialog comes back.
    void onLoginRefused(const QString& message);
    // The window is closing: no further run starts.
    void stop() { stopped_ = true; }

    bool loggedIn() const { return loggedIn_; }
    const QString& account() const { return account_; }
    // The login dialog while it is open, else null.
    QDialog* loginDialog() const { return dialog_; }

Q_SIGNALS:
    // Whether the multi-monitor item can be used and whether it is on.
    void multiMonitorChanged(bool available, bool on);
    // The dialog closed with OK: the offline-copies switch as chosen.
    void formTaken(bool saveForOffline);
    // The account passed its check; online or offline work starts next.
    void accepted(const qdx::LoginForm& form);
    // The agreement or the dialog was declined: the terminal ends.
    void declined();

private:
    void askMultiMonitorQuestion();
    bool obtainForm(LoginForm& form);
    void goOnline(const LoginForm& form);
    PasswordKeyring& keyring();

    AppConfig& config_;
    StartOptions options_;
    Prompter& prompter_;
    WebPaneFactory webPanes_;
    DataLink& link_;
    TOKBottomDlgShowMsg& popup_;
    QWidget& window_;
    std::function<QString()> guidePage_;
    std::unique_ptr<PasswordKeyring> keyring_;
    QPointer<QDialog> dialog_;
    bool multiMonitorAsked_ = false;
    bool loggedIn_ = false;
    bool stopped_ = false;
    QString account_;
};

} // namespace qdx
