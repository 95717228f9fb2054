#pragma once
// TDlgMSNClient: the Q&A window. Left, the questions the answering robots
// have put up and the answers to the chosen one; right (once an analyst is
// chosen), the conversation with that analyst and an 800-character send
// box. A tool bar carries one button per analyst group, each dropping down
// the group's members; only members who are online can be chosen.
//
// The window owns the chat client and polls it from the user-interface
// thread: every 10 ms while disconnected (the connect itself runs in the
// background), every 100 ms while connected. Broadcasts go to the signal
// pop-up instead. Peer text is always shown as plain text.
#include "core/chat/team_message_client.h"
#include "core/text/code_page.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QToolBar;
class QWidget;

namespace qdx {

class PopupSink;

class TDlgMSNClient : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxSendChars = 800;
    static constexpr int kConnectedPollMs = 100;
    static constexpr int kDisconnectedPollMs = 10;

    // A null connection means a real TCP connection.
    TDlgMSNClient(CodePage codePage, PopupSink* popup, std::unique_ptr<chat::ChatConnection> connection = nullptr,
                  QWidget* parent = nullptr);
    ~TDlgMSNClient() override;

    void setServer(const QString& address);
    void setLogin(const QString& userName);
    // One poll of the client, as the timer does it.
    void pump();
    // Shows the window with its robot side only.
    void showCollapsed();
    bool expanded() const { return expanded_; }
    QString chosenAnalyst() const;

    chat::TarbyTeamMessageClient& client() { return *client_; }

Q_SIGNALS:
    // A broadcast went to the pop-up: the main window should show it.
    void broadcastReceived(const QString& text);

private:
    bool onPresence(uint8_t type, QByteArrayView payload);
    void onMessage(const chat::ChatMessage& message, bool robot);
    void rebuildGroupButtons();
    void chooseAnalyst(const QByteArray& name);
    void showRobotAnswers(QListWidgetItem* item);
    void send();
    void onSendTextChanged();
    void resetView();
    void setExpanded(bool on);
    void showSendState(const QString& text);
    QString decoded(const QByteArray& bytes) const;

    CodePage codePage_;
    PopupSink* popup_;
    std::unique_ptr<chat::ChatConnection> connection_;
    std::unique_ptr<chat::TarbyTeamMessageClient> client_;
    QTimer pollTimer_;
    bool connected_ = false;
    bool expanded_ = false;
    QByteArray analyst_;   // chosen by name: presence re-sorts member lists

    QToolBar* groupBar_ = nullptr;
    QListWidget* robotAsk_ = nullptr;
    QTextEdit* robotMsg_ = nullptr;
    QTextEdit* messages_ = nullptr;
    QLabel* analystLabel_ = nullptr;
    QLabel* fontNum_ = nullptr;
    QLabel* sendState_ = nullptr;
    QPlainTextEdit* sendBox_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    QPushButton* hintButton_ = nullptr;
    QLabel* qaNotice_ = nullptr;
    QWidget* analystSide_ = nullptr;
};

// The header line of a conversation entry: "<sender> 說(MM/DD hh:mm):" with
// the message time taken as UTC.
QString chatHeaderLine(const QString& sender, uint32_t time);

// Control characters (below 32 except none) removed, so a peer's broadcast
// cannot pose as a decision signal in the pop-up.
QString withoutControlCharacters(const QString& text);

} // namespace qdx
