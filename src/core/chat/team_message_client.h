#pragma once
// TarbyTeamMessageClient: the polled chat client behind the Q&A dialog. One
// poll does at most one receive, one send step and one flush; reconnect and
// idle limits are counted in polls. The owner polls it from one thread and
// calls everything else from that thread too.
#include "core/chat/chat_connection.h"
#include "core/chat/chat_message.h"
#include "core/chat/chat_tables.h"
#include "core/chat/packet_codec.h"

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace qdx::chat {

// Connection state bits.
struct ChatSession {
    static constexpr uint8_t kReady = 1;          // state: protocol set up
    static constexpr uint8_t kHandshaken = 2;     // state: handshake accepted
    static constexpr uint8_t kLoggedIn = 4;       // state: login accepted
    static constexpr uint8_t kWaiting = 1;        // link: waiting to reconnect
    static constexpr uint8_t kLoginQueued = 2;    // link: login queued

    uint8_t compression = kCompressionLzo;
    int idlePolls = 0;
    QByteArray clientId;
    QByteArray loginText;                          // scrambled
    std::optional<QByteArray> loginAnswer;
    uint8_t state = 0;
    uint8_t link = 0;
    std::optional<QByteArray> handshakeAnswer;
    QString serverAddress;
    QByteArray senderSuffix;
};

class TarbyTeamMessageClient {
public:
    static constexpr int kReconnectDelay = 500;   // polls
    static constexpr int kFlushEvery = 5;         // polls
    static constexpr int kIdleLimit = 2000;       // polls without an incoming event
    static constexpr size_t kFlushAtPending = 200;

    // Sees every event the connection logic does not handle; true consumes it.
    using PresenceHandler = std::function<bool(uint8_t type, QByteArrayView payload)>;
    // Every accepted chat message, as a copy.
    using MessageHandler = std::function<void(const ChatMessage& message, bool robot)>;
    // Connection notices ("|ConnectStatus", "|LoginStatus", "|CompressType")
    // and the raw presence payloads.
    using EventSink = std::function<void(const QByteArray& notice)>;

    explicit TarbyTeamMessageClient(ChatConnection& connection);

    // Each drops the connection and starts again with the new value; an
    // empty address is refused.
    bool setServer(const QString& address);
    void setLogin(QByteArrayView userName);

    void poll();

    // Kind 'C' with identifier 0 to a user or group.
    bool sendMessage(QByteArrayView target, QByteArrayView body, QByteArrayView senderSuffix = {},
                     bool allowOffline = false);
    // 'A' needs a known identifier, 'C' an online target (unless allowed).
    bool sendKind(char kind, uint32_t id, QByteArrayView target, QByteArrayView body, bool allowOffline);

    char statusOf(const QByteArray& name) const;
    bool isMemberOf(const QByteArray& name, const QByteArray& group) const;
    bool isRobot(const QByteArray& name) const;
    bool isBroadcaster(const QByteArray& name) const;
    bool isClosed() const { return connection_.isClosed(); }
    bool loggedIn() const { return session_.state & ChatSession::kLoggedIn; }
    bool waiting() const { return session_.link & ChatSession::kWaiting; }

    const GroupTable& groups() const { return groups_; }
    const UserStatusTable& statuses() const { return statuses_; }
    TarbyTeamMessageManager& analystMessages() { return analystMessages_; }
    const TarbyTeamMessageManager& robotMessages() const { return robotMessages_; }
    const ChatSession& session() const { return session_; }
    size_t pendingEvents() const { return pending_.size(); }

    void setPresenceHandler(PresenceHandler handler) { presenceHandler_ = std::move(handler); }
    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
    void setEventSink(EventSink sink) { eventSink_ = std::move(sink); }

private:
    void restart();
    void waitStep();
    void connectionStep();
    void startSession();
    void resetSession();
    void dropConnection();
    void dispatch();
    void handleEvent(uint8_t type, QByteArrayView payload);
    void handlePresence(QByteArrayView text);
    void handleMessage(QByteArrayView payload);
    bool queueEvent(uint8_t type, QByteArray payload);
    void flush();
    void lengthenWait() { reconnectCount_ = -kReconnectDelay; }

    ChatConnection& connection_;
    ChatSession session_;
    PacketEncoder encoder_;
    PacketReader reader_;
    SendPump pump_;
    std::deque<ChatEvent> pending_;
    int flushCount_ = 0;
    int reconnectCount_ = 0;
    bool opening_ = false;        // an open() is under way
    bool sessionActive_ = false;  // connected and the session started

    KnownMessageIds knownIds_;
    UserStatusTable statuses_;
    GroupTable groups_;
    TarbyTeamMessageManager analystMessages_;
    TarbyTeamMessageManager robotMessages_;

    PresenceHandler presenceHandler_;
    MessageHandler messageHandler_;
    EventSink eventSink_;
};

} // namespace qdx::chat
