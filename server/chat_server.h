#pragma once
// The demo chat server: its own loopback port (the key table names it as
// CHAT_SERVER "127.0.0.1:port"), speaking the chat packet protocol. After a
// login it announces the analyst desk, the robots and the broadcaster, lets
// the robot put up a few questions with answers, and broadcasts a market
// notice soon after the login and then every minute. Messages from a client
// are stamped here with identifier, time and sender (the session's user,
// never the text the client wrote), echoed to the sender, relayed to a
// logged-in target, and answered by a demo analyst or the robot.
//
// Names are not verified: this is a demo on loopback.
#include "chat_fault.h"
#include "request_log.h"

#include "core/chat/chat_message.h"
#include "core/chat/packet_codec.h"
#include "core/text/code_page.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <vector>

class QTcpSocket;

namespace qdx {

class ChatServer;

class ChatServerSession : public QObject {
    Q_OBJECT
public:
    ChatServerSession(ChatServer& server, QTcpSocket* socket);
    ~ChatServerSession() override;

    const QByteArray& user() const { return user_; }
    bool loggedIn() const { return loggedIn_; }
    void send(std::vector<chat::ChatEvent> events);
    void sendMessage(const QByteArray& text) { send({chat::textEvent(chat::kTypeMessage, text)}); }

private:
    void onReadyRead();
    void handle(uint8_t type, QByteArrayView payload);
    void onLogin(QByteArrayView scrambled);
    void onMessage(QByteArrayView payload);
    void afterLogin();
    void later(int ms, std::function<void()> action);

    ChatServer& server_;
    QTcpSocket* socket_;
    chat::PacketReader reader_;
    chat::PacketEncoder encoder_;
    uint8_t compression_ = chat::kCompressionNone;
    bool handshakeAnswered_ = false;
    bool loggedIn_ = false;
    QByteArray user_;
    QTimer broadcastTimer_;
    QTimer pingTimer_;
};

class ChatServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstBroadcastMs = 3000;
    static constexpr int kBroadcastIntervalMs = 60'000;
    static constexpr int kPingIntervalMs = 60'000;
    static constexpr int kReplyDelayMs = 1200;   // answers come at least a second after their question
    static constexpr int kMaxSessions = 16;

    ChatServer(CodePage codePage, RequestLog& log, ChatFault fault, QObject* parent = nullptr);

    bool listen(quint16 port, QString& error);
    quint16 port() const { return server_.serverPort(); }

    // Fills in identifier, time and sender and returns the text to send.
    QByteArray stamp(char kind, uint32_t id, const QByteArray& sender, const QByteArray& target,
                     const QByteArray& body);
    uint32_t nextId() { return nextId_++; }
    static uint32_t now();

    ChatFault fault() const { return fault_; }
    CodePage codePage() const { return codePage_; }
    RequestLog& log() { return log_; }
    QByteArray text(const char* traditional, const char* simplified) const;
    // The logged-in session of a user, or null.
    ChatServerSession* sessionOf(const QByteArray& user) const;

private:
    void onNewConnection();

    CodePage codePage_;
    RequestLog& log_;
    ChatFault fault_;
    QTcpServer server_;
    std::vector<QPointer<ChatServerSession>> sessions_;
    uint32_t nextId_ = 0x100;
};

// The demo's people: analysts at the desk (one of them offline), the two
// robots and the broadcaster.
struct ChatDemoPeople {
    static constexpr const char* kDesk = "@Desk";
    static constexpr const char* kRobot = "QBot";
    static constexpr const char* kTestRobot = "TestBot";
    static constexpr const char* kBroadcaster = "news";
};

} // namespace qdx
