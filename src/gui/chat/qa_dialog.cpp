/*
 * A Q&A dialog around a chat client: robot questions and their answers on the left, an analyst
 * conversation and a send box on the right. The constructor builds the widgets, registers the
 * client's presence and message handlers, and starts collapsed. setServer and setLogin start
 * pollTimer_, whose pump checks the connection, resets the view after a disconnect and polls the
 * client. A group-ready presence event rebuilds the group buttons; choosing a member sets analyst_
 * and expands the dialog. send encodes the box text in the dialog's code page and sends it to that
 * analyst. Messages from broadcasters go to the popup sink and broadcastReceived rather than to
 * the views.
 */
#include "gui/chat/qa_dialog.h"

#include "core/chat/socket_chat_connection.h"
#include "core/shell/popup_sink.h"
#include "core/text/text_mode.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTimeZone>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qdx {

using chat::ChatMessage;

namespace {

// Item data role that holds a robot question's message id, which showRobotAnswers uses to look up
// the answers.
constexpr int kRobotIdRole = Qt::UserRole + 1;
constexpr int kMemberNameRole = Qt::UserRole + 2;
// Room for 800 two-byte characters; the packet allows far more.
constexpr qsizetype kMaxSendBytes = 2 * TDlgMSNClient::kMaxSendChars;

// These two group names never get a toolbar button.
const QByteArray kBroadcastGroup = "@BroadcastGroup";
const QByteArray kRobotGroup = "@RobotGroup";

QString analystCaption() { return textFor("詢問對象", "询问对象"); }

// Fills the remaining character count into the label text.
QString fontNumText(int left) { return textFor("可用字數： %1", "可用字数： %1").arg(left); }

// Appends a bulleted paragraph of plain text.
void appendBulleted(QTextEdit* view, const QString& text, const QTextCharFormat& format)
{
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    // No block is inserted into an empty document, so the first bullet does not leave an empty
    // line above it.
    if (!view->document()->isEmpty())
        cursor.insertBlock();
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListDisc);
    // Turns the current block into a disc list item that holds the text.
    cursor.createList(list);
    cursor.insertText(text, format);
}

void appendPlainParagraph(QTextEdit* view, const QString& text, const QTextCharFormat& format)
{
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    // The new block has a default format, so this paragraph sits outside the previous bullet list.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(text, format);
}

// Bold text two points larger than the view font, in blue or black.
QTextCharFormat emphasised(const QTextEdit* view, bool blue)
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(view->font().pointSizeF() + 2);
    format.setForeground(blue ? QColor(Qt::blue) : QColor(Qt::black));
    return format;
}

} // namespace

QString chatHeaderLine(const QString& sender, uint32_t time)
{
    // The time is read as seconds since the epoch in UTC. Example: 90061 gives 01/02 01:01.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(time), QTimeZone::utc());
    return QStringLiteral("%1 %2(%3/%4 %5:%6):")
        .arg(sender, textFor("說", "说"))
        .arg(at.date().month(), 2, 10, QLatin1Char('0'))
        .arg(at.date().day(), 2, 10, QLatin1Char('0'))
        .arg(at.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(at.time().minute(), 2, 10, QLatin1Char('0'));
}

QString withoutControlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Drops code units below 32 and 127, newlines and tabs included, one UTF-16 unit at a time.
    for (const QChar c : text)
        if (c.unicode() >= 32 && c.unicode() != 127)
            out.append(c);
    return out;
}

TDlgMSNClient::TDlgMSNClient(CodePage codePage, PopupSink* popup, std::unique_ptr<chat::ChatConnection> connection,
                             QWidget* parent)
    : QDialog(parent), codePage_(codePage), popup_(popup), connection_(std::move(connection))
{
    setObjectName(QStringLiteral("DlgMSNClient"));
    setWindowTitle(QStringLiteral("Q&A"));
    // Without an injected connection the dialog creates its own socket connection.
    if (!connection_)
        connection_ = std::make_unique<chat::SocketChatConnection>();
    // The client refers to *connection_, so connection_ must outlive client_.
    client_ = std::make_unique<chat::TarbyTeamMessageClient>(*connection_);
    client_->setPresenceHandler([this](uint8_t type, QByteArrayView payload) { return onPresence(type, payload); });
    client_->setMessageHandler([this](const ChatMessage& m, bool robot) { onMessage(m, robot); });

    groupBar_ = new QToolBar(this);
    groupBar_->setObjectName(QStringLiteral("ToolBarGroup"));
    groupBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);

    robotAsk_ = new QListWidget(this);
    robotAsk_->setObjectName(QStringLiteral("StringGridRobotAsk"));
    robotAsk_->setCursor(Qt::PointingHandCursor);
    robotMsg_ = new QTextEdit(this);
    robotMsg_->setObjectName(QStringLiteral("RichEditRobotMsg"));
    robotMsg_->setReadOnly(true);
    robotMsg_->setAcceptRichText(false);
    qaNotice_ = new QLabel(textFor("本回應訊息由系統直接產生，僅供參考。", "本回应讯息由系统直接产生，仅供参考。"), this);
    qaNotice_->setObjectName(QStringLiteral("LabelQAMsg"));
    qaNotice_->setTextFormat(Qt::PlainText);
    qaNotice_->setAlignment(Qt::AlignCenter);
    qaNotice_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    messages_ = new QTextEdit(this);
    messages_->setObjectName(QStringLiteral("RichEditMsg"));
    messages_->setReadOnly(true);
    messages_->setAcceptRichText(false);
    analystLabel_ = new QLabel(this);
    analystLabel_->setObjectName(QStringLiteral("LabelAnalyst"));
    analystLabel_->setTextFormat(Qt::PlainText);
    fontNum_ = new QLabel(this);
    fontNum_->setObjectName(QStringLiteral("LabelFontNum"));
    fontNum_->setTextFormat(Qt::PlainText);
    sendState_ = new QLabel(this);
    sendState_->setObjectName(QStringLiteral("LabelSendState"));
    sendState_->setTextFormat(Qt::PlainText);
    sendState_->setStyleSheet(QStringLiteral("color: red;"));
    sendBox_ = new QPlainTextEdit(this);
    sendBox_->setObjectName(QStringLiteral("RichEditSendMsg"));
    sendBox_->setMaximumHeight(90);
    sendButton_ = new QPushButton(textFor("詢問", "询问"), this);
    sendButton_->setObjectName(QStringLiteral("ButtonSendMsg"));
    hintButton_ = new QPushButton(textFor("隱藏<<", "隐藏<<"), this);
    hintButton_->setObjectName(QStringLiteral("ButtonHint"));

    QFont viewFont = font();
    viewFont.setPointSize(9);
    robotAsk_->setFont(viewFont);
    robotMsg_->setFont(viewFont);
    messages_->setFont(viewFont);
    QFont sendFont = font();
    sendFont.setPointSize(10);
    sendBox_->setFont(sendFont);
    for (QTextEdit* view : {robotMsg_, messages_})
        view->setTextColor(Qt::gray);

    auto* left = new QVBoxLayout;
    left->addWidget(robotAsk_, 1);
    left->addWidget(robotMsg_, 1);
    left->addWidget(qaNotice_);
    analystSide_ = new QWidget(this);
    auto* right = new QVBoxLayout(analystSide_);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(messages_, 1);
    auto* labels = new QHBoxLayout;
    labels->addWidget(analystLabel_, 1);
    labels->addWidget(fontNum_);
    right->addLayout(labels);
    right->addWidget(sendBox_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sendState_, 1);
    buttons->addWidget(hintButton_);
    buttons->addWidget(sendButton_);
    right->addLayout(buttons);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addWidget(analystSide_, 3);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(groupBar_);
    outer->addLayout(columns, 1);
    resize(720, 480);

    connect(robotAsk_, &QListWidget::itemClicked, this, &TDlgMSNClient::showRobotAnswers);
    connect(sendButton_, &QPushButton::clicked, this, &TDlgMSNClient::send);
    connect(hintButton_, &QPushButton::clicked, this, [this] { setExpanded(false); });
    connect(sendBox_, &QPlainTextEdit::textChanged, this, &TDlgMSNClient::onSendTextChanged);

    // The timer starts with the disconnected interval but only runs once setServer or setLogin has
    // been called.
    pollTimer_.setInterval(kDisconnectedPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, &TDlgMSNClient::pump);
    resetView();
    setExpanded(false);
}

TDlgMSNClient::~TDlgMSNClient()
{
    // The timer is stopped first so pump cannot run while the client is going away. client_ is
    // destroyed here, while the connection_ it refers to still exists.
    pollTimer_.stop();
    client_.reset();
}

void TDlgMSNClient::setServer(const QString& address)
{
    client_->setServer(address);
    pollTimer_.start();
}

void TDlgMSNClient::setLogin(const QString& userName)
{
    // The user name is sent in the dialog's code page.
    client_->setLogin(encodeCodePage(userName, codePage_));
    pollTimer_.start();
}

void TDlgMSNClient::pump()
{
    const bool connectedNow = !client_->isClosed();
    // The view is reset only on a change from connected to closed, not on every poll while closed.
    if (connected_ && !connectedNow)
        resetView();
    connected_ = connectedNow;
    // The polling interval follows the connection state, then the client is polled.
    pollTimer_.setInterval(connected_ ? kConnectedPollMs : kDisconnectedPollMs);
    client_->poll();
}

void TDlgMSNClient::showCollapsed()
{
    setExpanded(false);
    show();
    raise();
    activateWindow();
}

QString TDlgMSNClient::chosenAnalyst() const { return decoded(analyst_); }

QString TDlgMSNClient::decoded(const QByteArray& bytes) const { return decodeCodePage(bytes, codePage_); }

bool TDlgMSNClient::onPresence(uint8_t type, QByteArrayView payload)
{
    // Only presence packets with at least 2 payload bytes are inspected. Their text must start
    // with '!', '+' or '-', followed by exactly the group-ready event. Every path returns false.
    if (type == chat::kTypePresence && payload.size() >= 2) {
        const QByteArrayView text = chat::payloadText(payload);
        const char command = text.isEmpty() ? 0 : text[0];
        if ((command == '!' || command == '+' || command == '-') && text.sliced(1) == "Evt GroupReady")
            rebuildGroupButtons();
    }
    return false;
}

void TDlgMSNClient::rebuildGroupButtons()
{
    groupBar_->clear();
    for (const auto& [name, members] : client_->groups().groups()) {
        if (name == kBroadcastGroup || name == kRobotGroup)
            continue;
        auto* button = new QToolButton(groupBar_);
        QString caption = decoded(name);
        // '&' is doubled so Qt shows it literally instead of taking it as a mnemonic marker.
        button->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setObjectName(QStringLiteral("GroupButton"));
        // The @TestRobot group is matched case-insensitively. It gets a split button whose click
        // also opens the menu; every other group opens its menu straight away.
        const bool robotGroup = name.compare("@TestRobot", Qt::CaseInsensitive) == 0;
        button->setPopupMode(robotGroup ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        for (const QByteArray& member : members) {
            QAction* item = menu->addAction(decoded(member).replace(QLatin1Char('&'), QStringLiteral("&&")));
            // Each action keeps the member's raw bytes, which the status check and chooseAnalyst
            // use.
            item->setData(member);
            connect(item, &QAction::triggered, this, [this, member] { chooseAnalyst(member); });
        }
        // Member enable states are refreshed each time the menu opens, so only members reported
        // online can be chosen.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            for (QAction* item : menu->actions())
                item->setEnabled(client_->statusOf(item->data().toByteArray()) == chat::kStatusOnline);
        });
        button->setMenu(menu);
        if (robotGroup)
            connect(button, &QToolButton::clicked, button, &QToolButton::showMenu);
        // Groups with no members get a disabled button.
        button->setEnabled(!members.empty());
        groupBar_->addWidget(button);
    }
}

void TDlgMSNClient::chooseAnalyst(const QByteArray& name)
{
    analyst_ = name;
    analystLabel_->setText(QStringLiteral("%1:%2").arg(analystCaption(), decoded(name)));
    sendState_->clear();
    if (!expanded_)
        setExpanded(true);
}

void TDlgMSNClient::onMessage(const ChatMessage& message, bool)
{
    // Messages are routed in this order: a non-robot broadcaster goes to the popup, any other
    // non-robot sender goes to the analyst view, and a robot message of kind 'C' becomes a
    // question row. Other robot messages add nothing here; their answers are read from
    // robotMessages when a row is clicked.
    const bool robotSender = client_->isRobot(message.sender);
    const QByteArray body = chat::bodyWithoutLineEnd(message.body);
    if (!robotSender && client_->isBroadcaster(message.sender)) {
        const QString text = withoutControlCharacters(decoded(body));
        if (popup_) {
            popup_->addStockMessage(text);
            popup_->showPopup();
        }
        Q_EMIT broadcastReceived(text);
        return;
    }
    if (!robotSender) {
        appendBulleted(messages_, chatHeaderLine(decoded(message.sender), message.time), QTextCharFormat());
        // The header is a bullet line and the body a separate paragraph, blue for kind 'A' and
        // black otherwise.
        appendPlainParagraph(messages_, decoded(body), emphasised(messages_, message.kind == 'A'));
        messages_->ensureCursorVisible();
        return;
    }
    if (message.kind == 'C') {
        // The last row is reused while its text is empty. resetView leaves one empty row, so the
        // first question fills it instead of following a blank line.
        QListWidgetItem* row = robotAsk_->count() > 0 ? robotAsk_->item(robotAsk_->count() - 1) : nullptr;
        if (!row || !row->text().isEmpty())
            row = new QListWidgetItem(robotAsk_);
        row->setText(decoded(body));
        row->setData(kRobotIdRole, QVariant::fromValue(message.id));
    }
}

void TDlgMSNClient::showRobotAnswers(QListWidgetItem* item)
{
    robotMsg_->clear();
    // Rows without an id, such as the empty row resetView adds, only clear the answer view.
    if (!item || !item->data(kRobotIdRole).isValid())
        return;
    const auto* thread = client_->robotMessages().find(item->data(kRobotIdRole).value<uint32_t>());
    if (!thread)
        return;
    for (const ChatMessage& answer : thread->answers)
        appendBulleted(robotMsg_, decoded(chat::bodyWithoutLineEnd(answer.body)), emphasised(robotMsg_, true));
}

void TDlgMSNClient::send()
{
    if (analyst_.isEmpty()) {
        const QString text = textFor("*** 請先選擇詢問對象 ***", "*** 请先选择询问对象 ***");
        if (popup_) {
            popup_->addLine(text);
            popup_->showPopup();
        }
        return;
    }
    const QString text = sendBox_->toPlainText();
    if (text.isEmpty())
        return;
    // The encoded bytes are cut to kMaxSendBytes on a character boundary.
    const QByteArray body = truncateOnCharBoundary(encodeCodePage(text, codePage_), kMaxSendBytes);
    if (client_->sendMessage(analyst_, body)) {
        sendBox_->clear();
        sendState_->clear();
    } else {
        // Kept for another try: the analyst may come back online.
        showSendState(client_->loggedIn() ? textFor("未送出：詢問對象目前離線", "未送出：询问对象目前离线")
                                          : textFor("未送出：尚未連線", "未送出：尚未连线"));
    }
}

void TDlgMSNClient::showSendState(const QString& text) { sendState_->setText(text); }

void TDlgMSNClient::onSendTextChanged()
{
    QString text = sendBox_->toPlainText();
    // The limit counts UTF-16 units. Example: with a cut at 800, a high surrogate at index 799
    // moves the cut to 799 so that pair is dropped whole.
    if (text.size() > kMaxSendChars) {
        // Cut on a character boundary: never half of a surrogate pair.
        qsizetype cut = kMaxSendChars;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
        // Blocks textChanged so that replacing the text does not re-enter this slot.
        const QSignalBlocker block(sendBox_);
        sendBox_->setPlainText(text);
        sendBox_->moveCursor(QTextCursor::End);
    }
    const int left = std::max(0, kMaxSendChars - int(text.size()));
    fontNum_->setText(fontNumText(left));
    fontNum_->setStyleSheet(left > 0 ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
}

void TDlgMSNClient::resetView()
{
    // Clears the client's analyst messages, the chosen analyst, the views and the send box.
    client_->analystMessages().clear();
    messages_->clear();
    analystLabel_->setText(QStringLiteral("%1:").arg(analystCaption()));
    analyst_.clear();
    sendBox_->clear();
    sendState_->clear();
    robotAsk_->clear();
    // An empty row so the first robot question has a row to fill.
    new QListWidgetItem(robotAsk_);
    robotMsg_->clear();
    onSendTextChanged();
    // Replaces the count text set just above with a fixed full-count text.
    fontNum_->setText(textFor("可用字數：800", "可用字数：800"));
}

void TDlgMSNClient::setExpanded(bool on)
{
    expanded_ = on;
    analystSide_->setVisible(on);
    adjustSize();
    // Expanded width 720, collapsed 300, with a height of at least 480.
    resize(on ? 720 : 300, std::max(height(), 480));
}

} // namespace qdx
