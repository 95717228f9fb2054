/*
 * Runs the demo chat service on the loopback interface. ChatServer accepts connections up to
 * kMaxSessions, hands each socket to a ChatServerSession it parents, and lets sessions find each
 * other through sessionOf. A session answers the first handshake, then one login. After the login
 * it relays messages and sends presence, the robot's questions, a repeating broadcast and pings.
 * The configured ChatFault changes the answers at fixed points: it can silence all output, put
 * stray bytes before packets, refuse or defer the login, or close right after it.
 */
#include "chat_server.h"

#include "core/chat/login_text.h"

#include <QDateTime>
#include <QTcpSocket>

namespace qdx {

using namespace chat;

namespace {

struct Analyst {
    const char* name;
    bool online;
};
// Roster sent as presence after login, where the flag picks '+' or '-'; a 'C' message to any name
// here gets a delayed canned answer.
constexpr Analyst kAnalysts[] = {{"anna", true}, {"ben", true}, {"carl", false}};

bool isAnalyst(const QByteArray& name)
{
    for (const Analyst& a : kAnalysts)
        if (name == a.name)
            return true;
    return false;
}

bool isRobotName(const QByteArray& name)
{
    return name == ChatDemoPeople::kRobot || name == ChatDemoPeople::kTestRobot;
}

// Cuts a target at its first '@', so "anna@x" is routed as "anna"; a name without '@' comes back
// whole.
QByteArray userPart(QByteArrayView name)
{
    const qsizetype at = name.indexOf('@');
    return (at < 0 ? name : name.first(at)).toByteArray();
}

} // namespace

// Exact, case-sensitive match against the table; an empty or unknown name gives std::nullopt.
std::optional<ChatFault> chatFaultNamed(const QString& name)
{
    static const std::pair<const char*, ChatFault> names[] = {
        {"none", ChatFault::None},           {"refuse-handshake", ChatFault::RefuseHandshake},
        {"refuse-login", ChatFault::RefuseLogin}, {"retry-login", ChatFault::RetryLogin},
        {"drop", ChatFault::Drop},           {"silent", ChatFault::Silent},
        {"garbage", ChatFault::Garbage},
    };
    for (const auto& [text, fault] : names)
        if (name == QLatin1String(text))
            return fault;
    return std::nullopt;
}

ChatServer::ChatServer(CodePage codePage, RequestLog& log, ChatFault fault, QObject* parent)
    : QObject(parent), codePage_(codePage), log_(log), fault_(fault)
{
    connect(&server_, &QTcpServer::newConnection, this, &ChatServer::onNewConnection);
}

bool ChatServer::listen(quint16 port, QString& error)
{
    if (!server_.listen(QHostAddress::LocalHost, port)) {
        error = server_.errorString();
        return false;
    }
    return true;
}

void ChatServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Sessions delete themselves on disconnect and their QPointer then reads null, so pruning
        // first makes the limit count only live sessions.
        std::erase_if(sessions_, [](const QPointer<ChatServerSession>& s) { return s.isNull(); });
        if (sessions_.size() >= size_t(kMaxSessions)) {
            // Over the limit the socket is aborted and freed with no session and no log line.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        sessions_.emplace_back(new ChatServerSession(*this, socket));
        log_.write("chat: connection");
    }
}

uint32_t ChatServer::now() { return uint32_t(QDateTime::currentSecsSinceEpoch()); }

QByteArray ChatServer::stamp(char kind, uint32_t id, const QByteArray& sender, const QByteArray& target,
                             const QByteArray& body)
{
    return formatChatMessage(kind, id, now(), sender, target, body).chopped(1);
}

QByteArray ChatServer::text(const char* traditional, const char* simplified) const
{
    return codePage_ == CodePage::Big5 ? encodeCodePage(QString::fromUtf8(traditional), codePage_)
                                       : encodeCodePage(QString::fromUtf8(simplified), codePage_);
}

// Returns the first logged-in session with that user, or null, so a user logged in twice receives
// relayed messages on only one of them.
ChatServerSession* ChatServer::sessionOf(const QByteArray& user) const
{
    for (const auto& s : sessions_)
        if (s && s->loggedIn() && s->user() == user)
            return s;
    return nullptr;
}

ChatServerSession::ChatServerSession(ChatServer& server, QTcpSocket* socket)
    : QObject(&server), server_(server), socket_(socket)
{
    // Parented to the session, the socket is freed with it once the disconnect has deleted the
    // session.
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &ChatServerSession::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    broadcastTimer_.setSingleShot(true);
    // Each broadcast restarts the single-shot timer at the regular interval; the first shot is
    // started by afterLogin.
    connect(&broadcastTimer_, &QTimer::timeout, this, [this] {
        const QByteArray body = server_.text("市場快訊：大盤量能放大，請留意盤中訊號。",
                                             "市场快讯：大盘量能放大，请留意盘中讯号。");
        sendMessage(server_.stamp('B', server_.nextId(), ChatDemoPeople::kBroadcaster, {}, body));
        broadcastTimer_.start(ChatServer::kBroadcastIntervalMs);
    });
    pingTimer_.setInterval(ChatServer::kPingIntervalMs);
    connect(&pingTimer_, &QTimer::timeout, this, [this] { send({textEvent(kTypePresence, "!Evt Ping")}); });
}

ChatServerSession::~ChatServerSession() = default;

void ChatServerSession::later(int ms, std::function<void()> action)
{
    // The session is the timer's context, so a pending action is dropped if the session is deleted
    // first.
    QTimer::singleShot(ms, this, std::move(action));
}

void ChatServerSession::send(std::vector<ChatEvent> events)
{
    // Under the Silent fault, or once the socket has left the connected state, the events are
    // dropped unsent.
    if (server_.fault() == ChatFault::Silent || socket_->state() != QAbstractSocket::ConnectedState)
        return;
    std::deque<ChatEvent> pending(std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    for (const QByteArray& packet : encoder_.flush(pending, compression_)) {
        if (server_.fault() == ChatFault::Garbage)
            socket_->write("\x00\x01", 2);
        socket_->write(packet);
    }
}

void ChatServerSession::onReadyRead()
{
    // Reads chunks sized to the reader's free space; one chunk can complete several records, all
    // handled before the next read.
    while (socket_->bytesAvailable() > 0 && socket_->state() == QAbstractSocket::ConnectedState) {
        const qint64 got = socket_->read(reader_.writePos(), reader_.freeSpace());
        if (got <= 0)
            break;
        reader_.commit(got);
        auto& records = reader_.records();
        while (!records.empty()) {
            const ReceivedRecord record = std::move(records.front());
            records.pop_front();
            // A stray record aborts the socket at once, and the records still queued are never
            // handled.
            if (record.stray) {
                server_.log().write("chat: stray byte, closing");
                socket_->abort();
                return;
            }
            unpackRecord(record, [this](uint8_t type, QByteArrayView payload) { handle(type, payload); });
        }
    }
}

void ChatServerSession::handle(uint8_t type, QByteArrayView payload)
{
    if (server_.fault() == ChatFault::Silent)
        return;
    switch (type) {
    case kTypeCompression:
        // Only the two known types are taken; the answer is sent before compression_ changes, so
        // it goes out under the previous setting.
        if (!payload.isEmpty() && (uint8_t(payload[0]) == kCompressionNone || uint8_t(payload[0]) == kCompressionLzo)) {
            send({{kTypeCompression, payload.first(1).toByteArray()}});
            compression_ = uint8_t(payload[0]);
        }
        break;
    case kTypeHandshake: {
        // Only the first handshake of a session is answered.
        if (handshakeAnswered_)
            break;
        handshakeAnswered_ = true;
        // Any text other than kClientId, or the RefuseHandshake fault, gets "NO", yet
        // handshakeAnswered_ stays set so a login is still handled.
        const bool known = payloadText(payload) == QByteArrayView(kClientId);
        const bool accept = known && server_.fault() != ChatFault::RefuseHandshake;
        send({textEvent(kTypeHandshake, accept ? QByteArrayView(kServerAck) : QByteArrayView("NO"))});
        break;
    }
    case kTypeLogin:
        if (handshakeAnswered_ && !loggedIn_)
            onLogin(payloadText(payload));
        break;
    case kTypeMessage:
        if (loggedIn_)
            onMessage(payload);
        break;
    default:
        break;
    }
}

void ChatServerSession::onLogin(QByteArrayView scrambled)
{
    const QByteArray name = loginUserName(scrambled);
    // The login faults answer before the name is checked and leave the session logged out.
    switch (server_.fault()) {
    case ChatFault::RefuseLogin:
        send({textEvent(kTypeLogin, "nobody")});
        return;
    case ChatFault::RetryLogin:
        send({textEvent(kTypeLogin, "\x01later")});
        return;
    default:
        break;
    }
    if (name.isEmpty() || name.size() > 64) {
        send({textEvent(kTypeLogin, "")});
        return;
    }
    user_ = name;
    loggedIn_ = true;
    send({textEvent(kTypeLogin, name)});
    server_.log().write("chat: login");
    // Flushing before the disconnect lets the login answer reach the client, and afterLogin never
    // runs.
    if (server_.fault() == ChatFault::Drop) {
        socket_->flush();
        socket_->disconnectFromHost();
        return;
    }
    afterLogin();
}

void ChatServerSession::afterLogin()
{
    std::vector<ChatEvent> presence;
    for (const Analyst& a : kAnalysts)
        presence.push_back(textEvent(kTypePresence, QByteArray(a.online ? "+" : "-") + a.name + ChatDemoPeople::kDesk));
    presence.push_back(textEvent(kTypePresence, QByteArray("+") + ChatDemoPeople::kRobot + "@RobotGroup"));
    presence.push_back(textEvent(kTypePresence, QByteArray("+") + ChatDemoPeople::kTestRobot + "@TestRobot"));
    presence.push_back(textEvent(kTypePresence, QByteArray("+") + ChatDemoPeople::kBroadcaster + "@BroadcastGroup"));
    presence.push_back(textEvent(kTypePresence, "!Evt GroupReady"));
    send(std::move(presence));

    // The robot's standing questions, each answered a little later.
    const std::pair<QByteArray, QByteArray> faq[] = {
        {server_.text("如何查看決策訊號？", "如何查看决策讯号？"),
         server_.text("在日K圖上，紅色箭頭為買進訊號，綠色箭頭為賣出訊號。",
                      "在日K图上，红色箭头为买进讯号，绿色箭头为卖出讯号。")},
        {server_.text("績效表如何計算？", "绩效表如何计算？"),
         server_.text("績效表依每筆訊號的進出價格計算報酬率。", "绩效表依每笔讯号的进出价格计算报酬率。")},
    };
    for (const auto& [question, answer] : faq) {
        const uint32_t id = server_.nextId();
        sendMessage(server_.stamp('C', id, ChatDemoPeople::kRobot, user_, question));
        // The id and answer are copied in, so the answer carries its question's id even though it
        // is sent later.
        later(ChatServer::kReplyDelayMs, [this, id, answer] {
            sendMessage(server_.stamp('A', id, ChatDemoPeople::kRobot, user_, answer));
        });
    }
    broadcastTimer_.start(ChatServer::kFirstBroadcastMs);
    pingTimer_.start();
}

void ChatServerSession::onMessage(QByteArrayView payload)
{
    const auto message = parseChatMessage(payload);
    if (!message || message->body.isEmpty())
        return;
    const QByteArray target = userPart(message->target);
    // The identifier, the time and above all the sender are the server's.
    const uint32_t id = message->kind == 'C' ? server_.nextId() : message->id;
    server_.log().write("chat: message " + QByteArray(1, message->kind));

    // A robot target is never relayed to another session: only the sender sees the question and,
    // after kReplyDelayMs, the answer quoting it.
    if (isRobotName(target)) {
        // The robot puts the question up as its own and answers it.
        const QByteArray robot = target;
        const QByteArray question = message->body;
        sendMessage(server_.stamp('C', id, robot, user_, question));
        later(ChatServer::kReplyDelayMs, [this, id, robot, question] {
            sendMessage(server_.stamp('A', id, robot, user_,
                                      server_.text("已收到您的問題，建議參考說明文件中的相關章節：",
                                                   "已收到您的问题，建议参考说明文件中的相关章节：")
                                          + question));
        });
        return;
    }
    // The sender always gets its message back with the server's id, time and sender, and another
    // logged-in session of the target user gets the same bytes.
    const QByteArray stamped = server_.stamp(message->kind, id, user_, message->target, message->body);
    sendMessage(stamped);
    if (ChatServerSession* peer = server_.sessionOf(target); peer && peer != this)
        peer->sendMessage(stamped);
    // Only questions get the analyst's canned answer, and it comes whether or not the roster lists
    // that analyst as online.
    if (isAnalyst(target) && message->kind == 'C') {
        const QByteArray analyst = target;
        later(ChatServer::kReplyDelayMs, [this, id, analyst] {
            sendMessage(server_.stamp('A', id, analyst, user_,
                                      server_.text("您好，我們會在盤後整理完整分析回覆您。",
                                                   "您好，我们会在盘后整理完整分析回复您。")));
        });
    }
}

} // namespace qdx
