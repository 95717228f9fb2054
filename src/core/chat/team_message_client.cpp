/*
 * Drives the chat client one poll at a time. While the waiting bit is set, polls count toward a
 * reconnect; otherwise a poll opens the connection, starts a session by queueing compression and
 * handshake events, then reads bytes, steps the send pump, flushes pending events into packets and
 * queues the login once per session. Dispatched records reach handleEvent, which stores handshake
 * and login answers and routes presence and chat messages. A lost connection, rejected handshake,
 * idleness or stray record sets the waiting bit, and waitStep reads the stored answers to choose
 * between reconnecting and waiting again.
 */
#include "core/chat/team_message_client.h"

#include "core/chat/login_text.h"

namespace qdx::chat {

namespace {

constexpr qsizetype kMaxPresenceName = 128;
constexpr qsizetype kMinMessagePayload = 13;

const QByteArray kRobotGroup = "@RobotGroup";
const QByteArray kTestRobotGroup = "@TestRobot";
const QByteArray kBroadcastGroup = "@BroadcastGroup";

// "ann@Team" gives "ann"; a name without '@' is returned whole.
QByteArray userPart(const QByteArray& name)
{
    const qsizetype at = name.indexOf('@');
    return at < 0 ? name : name.left(at);
}

} // namespace

TarbyTeamMessageClient::TarbyTeamMessageClient(ChatConnection& connection) : connection_(connection)
{
    session_.state = ChatSession::kReady;
    session_.compression = kCompressionLzo;
    session_.clientId = QByteArray(kClientId);
}

void TarbyTeamMessageClient::restart()
{
    dropConnection();
    session_.state &= ~(ChatSession::kHandshaken | ChatSession::kLoggedIn);
    session_.handshakeAnswer.reset();
    session_.loginAnswer.reset();
    session_.link |= ChatSession::kWaiting;
    // 1000 here: waitStep's increment makes 1001, past the 500-poll delay.
    reconnectCount_ = 2 * kReconnectDelay;   // the next poll ends the wait
}

bool TarbyTeamMessageClient::setServer(const QString& address)
{
    restart();
    session_.serverAddress.clear();
    if (address.isEmpty())
        return false;
    session_.serverAddress = address;
    session_.link &= ~ChatSession::kLoginQueued;
    return true;
}

void TarbyTeamMessageClient::setLogin(QByteArrayView userName)
{
    restart();
    session_.loginText = scrambleLoginText(userName);
    session_.link &= ~ChatSession::kLoginQueued;
}

void TarbyTeamMessageClient::dropConnection()
{
    connection_.close(false);
    opening_ = false;
    sessionActive_ = false;
}

void TarbyTeamMessageClient::poll()
{
    if (session_.link & ChatSession::kWaiting)
        waitStep();
    else
        connectionStep();
    // Statuses are wiped on every waiting poll, so presence never outlives a connection.
    if (session_.link & ChatSession::kWaiting)
        statuses_.clear();
    dispatch();
}

void TarbyTeamMessageClient::waitStep()
{
    // From 0 the wait ends on the 501st poll; after lengthenWait sets -500 it ends on the 1001st.
    if (++reconnectCount_ <= kReconnectDelay)
        return;
    session_.link &= ~ChatSession::kWaiting;
    reconnectCount_ = 0;
    bool waitAgain = false;
    if (session_.loginAnswer) {
        QByteArray& answer = *session_.loginAnswer;
        // An answer equal to the user name ends the wait for a reconnect. A leading 1 or 2 becomes
        // 0 with a longer wait, so the next end clears it; any other refusal stays stored and
        // keeps the client waiting until setServer or setLogin.
        if (answer != loginUserName(session_.loginText)) {
            // An empty answer, or one led by 1 or 2 ("try later"), ends like a
            // refusal once cleared: waiting until reconfigured.
            if (answer.isEmpty() || answer[0] == '\0') {
                session_.loginAnswer.reset();
            } else if (answer[0] == '\1' || answer[0] == '\2') {
                answer[0] = '\0';
                lengthenWait();
            }
            waitAgain = true;
        }
    } else if (session_.handshakeAnswer) {
        QByteArray& answer = *session_.handshakeAnswer;
        // Any stored handshake answer keeps the client waiting; one led by 1 is marked 0 and
        // lengthens this wait once.
        if (!answer.isEmpty() && answer[0] == '\1') {
            answer[0] = '\0';
            lengthenWait();
        }
        waitAgain = true;
    }
    if (waitAgain)
        session_.link |= ChatSession::kWaiting;
}

void TarbyTeamMessageClient::connectionStep()
{
    if (connection_.isClosed()) {
        // Still connecting: nothing to do until the connection settles.
        if (connection_.isBusy())
            return;
        if (opening_ || sessionActive_) {
            // The attempt failed or the connection was lost. What the peer
            // sent before closing (a login answer, say) still counts.
            if (sessionActive_) {
                const qsizetype got = connection_.readBytes(reader_.writePos(), reader_.freeSpace());
                if (got > 0) {
                    reader_.commit(got);
                    dispatch();
                }
            }
            opening_ = false;
            sessionActive_ = false;
            pending_.clear();
            session_.link |= ChatSession::kWaiting;
            return;
        }
        // Nothing is opened until the protocol is ready and login text, server and client id are
        // all set.
        if (!(session_.state & ChatSession::kReady) || session_.loginText.isEmpty()
            || session_.serverAddress.isEmpty() || session_.clientId.isEmpty())
            return;
        if (!connection_.open(session_.serverAddress)) {
            session_.link |= ChatSession::kWaiting;
            return;
        }
        opening_ = true;
        // A connection already open starts its session on this same poll; one still connecting
        // starts it on the first poll that finds it open.
        if (connection_.isClosed())
            return;
    }
    if (opening_) {
        opening_ = false;
        startSession();
        return;
    }

    const qsizetype got = connection_.readBytes(reader_.writePos(), reader_.freeSpace());
    if (got > 0) {
        reader_.commit(got);
    } else if (++session_.idlePolls <= kIdleLimit) {
        if (connection_.isClosed()) {
            sessionActive_ = false;
            pending_.clear();
            session_.link |= ChatSession::kWaiting;
            return;
        }
    } else {
        dropConnection();
        session_.state &= ~(ChatSession::kHandshaken | ChatSession::kLoggedIn);
        session_.handshakeAnswer.reset();
        session_.loginAnswer.reset();
        session_.link |= ChatSession::kWaiting;
        reconnectCount_ = kReconnectDelay;
        return;
    }

    // The pump also returns false with an empty queue, so only a closed connection makes that a
    // lost session.
    const bool pumped = pump_.step(connection_);
    if (!pumped && connection_.isClosed()) {
        pending_.clear();
        sessionActive_ = false;
        session_.link |= ChatSession::kWaiting;
        return;
    }
    if (!pending_.empty()) {
        ++flushCount_;
        // Flushes when more than 200 events wait or on the sixth poll with pending events since
        // the last flush.
        if (pending_.size() > kFlushAtPending || flushCount_ > kFlushEvery)
            flush();
    }

    if (!(session_.link & ChatSession::kLoginQueued)) {
        // The login is retried each poll until queueEvent accepts it. Setting flushCount_ to
        // kFlushEvery makes the next poll's increment reach 6 and flush.
        if (queueEvent(kTypeLogin, textEvent(kTypeLogin, session_.loginText).payload))
            session_.link |= ChatSession::kLoginQueued;
        flushCount_ = kFlushEvery;
    }
}

void TarbyTeamMessageClient::startSession()
{
    sessionActive_ = true;
    session_.link &= ~ChatSession::kLoginQueued;
    resetSession();
    // A handshake answer from an earlier connection would make the client
    // answer the new server's first reply with its identifier again.
    session_.handshakeAnswer.reset();
    // The compression byte goes out ahead of the handshake; the login follows on a later poll,
    // once connectionStep sees kLoginQueued cleared.
    queueEvent(kTypeCompression, QByteArray(1, char(session_.compression)));
    queueEvent(kTypeHandshake, textEvent(kTypeHandshake, session_.clientId).payload);
    session_.state &= ~ChatSession::kHandshaken;
    session_.idlePolls = 0;
}

void TarbyTeamMessageClient::resetSession()
{
    pending_.clear();
    pump_.reset();
    reader_.clear();
    flushCount_ = 0;
}

bool TarbyTeamMessageClient::queueEvent(uint8_t type, QByteArray payload)
{
    // An oversized payload is dropped and reported as false, leaving the queue unchanged.
    if (payload.size() > kMaxPayload)
        return false;
    pending_.push_back({type, std::move(payload)});
    return true;
}

void TarbyTeamMessageClient::flush()
{
    flushCount_ = 0;
    for (QByteArray& packet : encoder_.flush(pending_, session_.compression))
        pump_.queue().appendOwned(std::move(packet));
}

void TarbyTeamMessageClient::dispatch()
{
    auto& records = reader_.records();
    while (!records.empty()) {
        const ReceivedRecord record = std::move(records.front());
        records.pop_front();
        if (record.stray) {
            // A desynchronised stream is never re-aligned in place.
            if (sessionActive_) {
                dropConnection();
                session_.link |= ChatSession::kWaiting;
            }
            // The rest of the batch is dropped together with the stray record.
            records.clear();
            return;
        }
        session_.idlePolls = 0;
        unpackRecord(record, [this](uint8_t type, QByteArrayView payload) { handleEvent(type, payload); });
        // A handler that dropped the connection stops dispatch here; handleEvent ignores any
        // records left once the session is inactive.
        if (!sessionActive_)
            return;
    }
}

void TarbyTeamMessageClient::handleEvent(uint8_t type, QByteArrayView payload)
{
    if (!sessionActive_)
        return;
    const char* notice = nullptr;
    switch (type) {
    case kTypeHandshake: {
        notice = "|ConnectStatus";
        const QByteArray text = payloadText(payload).toByteArray();
        // A later handshake reply on the same session is answered by resending the client id, not
        // judged again.
        if (session_.handshakeAnswer) {
            queueEvent(kTypeHandshake, textEvent(kTypeHandshake, session_.clientId).payload);
            break;
        }
        session_.handshakeAnswer = text;
        // Accepted when the server echoes the client id or sends its acknowledgement; any other
        // text drops the connection, and the stored answer keeps waitStep waiting.
        if (text == session_.clientId || text == QByteArray(kServerAck)) {
            session_.state |= ChatSession::kHandshaken;
        } else {
            dropConnection();
            session_.link |= ChatSession::kWaiting;
        }
        break;
    }
    case kTypeLogin: {
        notice = "|LoginStatus";
        session_.loginAnswer = payloadText(payload).toByteArray();
        if (*session_.loginAnswer == loginUserName(session_.loginText))
            session_.state |= ChatSession::kLoggedIn;
        else
            session_.state &= ~ChatSession::kLoggedIn;
        break;
    }
    case kTypeCompression:
        notice = "|CompressType";
        // Only none or LZO is adopted; any other byte is ignored, though the notice is still sent.
        if (!payload.isEmpty() && (uint8_t(payload[0]) == kCompressionNone || uint8_t(payload[0]) == kCompressionLzo))
            session_.compression = uint8_t(payload[0]);
        break;
    default:
        // Every other event type goes to presenceHandler_ first; returning true skips the built-in
        // handling.
        if (presenceHandler_ && presenceHandler_(type, payload))
            return;
        if (type == kTypePresence && payload.size() >= 2) {
            handlePresence(payloadText(payload));
            if (eventSink_)
                eventSink_(payloadText(payload).toByteArray());
        } else if (type == kTypeMessage && payload.size() >= kMinMessagePayload && messageHandler_) {
            handleMessage(payload);
        }
        return;
    }
    if (eventSink_)
        eventSink_(QByteArray(notice));
}

void TarbyTeamMessageClient::handlePresence(QByteArrayView text)
{
    if (text.size() < 2)
        return;
    const char command = text[0];
    // The name after the command byte is cut to 128 bytes. For "^3bob@G": rest "3bob@G", group
    // "@G", rest "3bob", status '3', user "bob".
    QByteArray rest = text.sliced(1).first(std::min(text.size() - 1, kMaxPresenceName)).toByteArray();
    GroupTable::Members* members = nullptr;
    QByteArray group;
    const qsizetype at = rest.indexOf('@');
    if (at >= 0) {
        group = rest.sliced(at);
        rest.truncate(at);
        members = groups_.findSub(group, true);
    }
    if (rest.isEmpty())
        return;
    QByteArray user = rest;
    char status = 0;
    switch (command) {
    case '+': status = kStatusOnline; break;
    case '-': status = kStatusOffline; break;
    case '^':
        status = rest[0];
        user = rest.sliced(1);
        if (user.isEmpty())
            return;
        break;
    // '~' forgets the user's status and leaves group membership as it is.
    case '~': statuses_.remove(user); return;
    default: return;
    }
    if (members)
        groups_.addMember(group, user);
    statuses_.set(user, status);
}

void TarbyTeamMessageClient::handleMessage(QByteArrayView payload)
{
    const auto message = parseChatMessage(payload);
    if (!message)
        return;
    // A message counts as a robot's when sender or target is in either robot group; its id is
    // recorded so a later kind 'A' send can refer to it.
    const bool robot = isRobot(message->sender) || isRobot(message->target);
    (robot ? robotMessages_ : analystMessages_).addMessage(*message);
    knownIds_.add(message->id);
    messageHandler_(*message, robot);
}

bool TarbyTeamMessageClient::sendMessage(QByteArrayView target, QByteArrayView body, QByteArrayView senderSuffix,
                                         bool allowOffline)
{
    session_.senderSuffix = senderSuffix.toByteArray();
    return sendKind('C', 0, target, body, allowOffline);
}

bool TarbyTeamMessageClient::sendKind(char kind, uint32_t id, QByteArrayView target, QByteArrayView body,
                                      bool allowOffline)
{
    // Sends need an active logged-in session with a non-empty login answer, a non-empty body and
    // no pending wait.
    if (!loggedIn() || !session_.loginAnswer || session_.loginAnswer->isEmpty() || body.isEmpty() || waiting()
        || !sessionActive_)
        return false;
    switch (kind) {
    case 'A':
        if (!knownIds_.contains(id))
            return false;
        break;
    case 'B':
        break;
    case 'C': {
        if (target.isEmpty())
            return false;
        // The search starts after the first byte, so "ann@Team" checks "ann" while a group target
        // "@Group" is checked whole.
        const qsizetype at = target.sliced(1).indexOf('@');
        const QByteArray user = (at < 0 ? target : target.first(at + 1)).toByteArray();
        if (!allowOffline && statusOf(user) != kStatusOnline)
            return false;
        break;
    }
    default:
        return false;
    }
    // The sender is the login answer plus the suffix last stored by sendMessage, which a direct
    // sendKind call reuses.
    const QByteArray text = formatChatMessage(kind, id, 0, *session_.loginAnswer + session_.senderSuffix, target,
                                              body);
    return queueEvent(kTypeMessage, text);
}

char TarbyTeamMessageClient::statusOf(const QByteArray& name) const { return statuses_.statusOf(name); }

bool TarbyTeamMessageClient::isMemberOf(const QByteArray& name, const QByteArray& group) const
{
    return groups_.isMember(group, userPart(name));
}

bool TarbyTeamMessageClient::isRobot(const QByteArray& name) const
{
    return isMemberOf(name, kRobotGroup) || isMemberOf(name, kTestRobotGroup);
}

bool TarbyTeamMessageClient::isBroadcaster(const QByteArray& name) const
{
    return isMemberOf(name, kBroadcastGroup);
}

} // namespace qdx::chat
