/*
 * Runs the terminal's one data connection to the server. attempt picks a target: a pending
 * redirect, a fixed server, or a rotation host that is looked up here or by the proxy. The socket
 * then opens, directly or through a proxy handshake, and keep-alive and login frames go out.
 * Incoming bytes feed the handshake until the tunnel is up; after that they are unscrambled,
 * parsed into frames, expanded, and either handled here (login, heartbeat, redirect) or emitted to
 * the main window or a workspace. A connect timer retries after failures, and stayOffline_ stops
 * every retry.
 */
#include "core/link/data_link.h"

#include "core/codec/byte_scrambler.h"
#include "core/link/redirect.h"
#include "core/link/request_builder.h"
#include "core/settings/app_settings.h"

#include <QHostInfo>
#include <QLoggingCategory>

namespace qdx {

// The connection's status changes, off unless asked for (QT_LOGGING_RULES
// "qdx.link.info=true"): end-to-end tests wait on them.
Q_LOGGING_CATEGORY(lcLink, "qdx.link", QtWarningMsg)

namespace {

// Set as the socket's receive buffer size once it connects.
constexpr int kReceiveBufferBytes = 32'768;
// Requests are never queued for long: past this much unsent data the peer is
// not reading, and further frames are dropped.
constexpr qint64 kMaxPendingBytes = 1 << 20;

// Gives the scrambler the array's bytes so it can change them in place.
std::span<std::byte> bytesOf(QByteArray& data)
{
    return std::as_writable_bytes(std::span(data.data(), static_cast<size_t>(data.size())));
}

// Several connect failures share one status name, and any error not listed shows as "eeGeneral".
QString socketErrorName(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
        return QStringLiteral("eeConnect");
    case QAbstractSocket::DatagramTooLargeError:
        return QStringLiteral("eeSend");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("eeReceive");
    case QAbstractSocket::UnknownSocketError:
        return QStringLiteral("unknown");
    default:
        return QStringLiteral("eeGeneral");
    }
}

} // namespace

// setTiming sets both timer intervals before any timer starts. Of the socket's states only
// connecting and unconnected are handled here, because connected has its own slot.
DataLink::DataLink(AppConfig& config, const ScrambleKeys& keys, QObject* parent)
    : QObject(parent), config_(config), keys_(keys)
{
    setTiming(timing_);
    resolvePause_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, &DataLink::onConnectTimer);
    connect(&keepAliveTimer_, &QTimer::timeout, this, &DataLink::onKeepAliveTick);
    connect(&socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::ConnectingState)
            onConnecting();
        else if (state == QAbstractSocket::UnconnectedState)
            onDisconnected();
    });
    connect(&socket_, &QTcpSocket::connected, this, &DataLink::onConnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &DataLink::onError);
    connect(&socket_, &QTcpSocket::readyRead, this, &DataLink::onReadyRead);
}

// Signals are blocked before the abort, so the unconnected state does not run onDisconnected, with
// its signals and its timer, while the object is being destroyed.
DataLink::~DataLink()
{
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
    socket_.blockSignals(true);
    socket_.abort();
}

void DataLink::setTiming(const Timing& timing)
{
    timing_ = timing;
    connectTimer_.setInterval(timing_.firstReconnectMs);
    keepAliveTimer_.setInterval(timing_.keepAliveMs);
}

void DataLink::setCredentials(const QString& account, const QString& password)
{
    account_ = account;
    password_ = password;
}

// Resets the retry interval and the redirect count. attempt is queued with a zero delay, so it
// runs from the event loop after the caller returns.
void DataLink::goOnline()
{
    stayOffline_ = false;
    reconnectAllowed_ = true;
    redirectsInARow_ = 0;
    connectTimer_.setInterval(timing_.firstReconnectMs);
    keepAliveTimer_.start();
    QTimer::singleShot(0, this, &DataLink::attempt);
}

// stayOffline_ is set before the abort, so onDisconnected, which the abort triggers, does not
// start the connect timer again.
void DataLink::goOffline()
{
    stayOffline_ = true;
    loggedIn_ = false;
    connectTimer_.stop();
    resolvePause_.stop();
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.flush();   // the last requests (closing windows) still go out
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
}

void DataLink::setStatusPrefix(LinkStatus status)
{
    qCInfo(lcLink, "status: %s", linkStatusName(status));
    statusPrefix_ = linkStatusText(status);
    Q_EMIT statusPrefixChanged(statusPrefix_);
}

void DataLink::setStatusText(const QString& text)
{
    Q_EMIT statusTextChanged(text);
}

void DataLink::attempt()
{
    // attemptRunning_ covers a pending lookup or pause, so a timer tick or goOnline in the
    // meantime starts no second attempt.
    if (socket_.state() != QAbstractSocket::UnconnectedState || attemptRunning_ || stayOffline_)
        return;
    attemptRunning_ = true;
    // Without a proxy the tunnel counts as established at once, so sendFrame accepts frames as
    // soon as the socket connects.
    tunnelEstablished_ = !proxy_.use;
    handshake_.reset();

    std::optional<HostAndPort> address;   // an address given, not a name to resolve
    if (redirect_)
        address = redirect_;
    else if (config_.fixedServer)
        address = fixedServerTarget(*config_.fixedServer, attemptCounter_);
    // A redirect is used for one attempt only; if that attempt fails, the next one goes to the
    // usual target.
    redirect_.reset();
    setStatusPrefix(LinkStatus::Resolving);

    if (address) {
        if (proxy_.use && !prepareProxy(ProxyTarget{address->host, address->port, true})) {
            onResolveFailed();
            return;
        }
        openTo(address->host, address->port);
        return;
    }

    // attemptCounter_ moves on after each failed lookup and each disconnect, so every retry takes
    // the next host in the rotation.
    const HostAndPort target =
        rotationHost(attemptCounter_, config_.region, config_.variant, config_.domains);
    // With a SOCKS4 proxy the name is looked up here; other proxy kinds get the name itself in
    // their handshake.
    if (proxy_.use && proxy_.kind != ProxyKind::Socks4) {
        // The proxy resolves the name.
        if (!prepareProxy(ProxyTarget{target.host, target.port, false})) {
            onResolveFailed();
            return;
        }
        openTo(target.host, target.port);
        return;
    }
    // lookupId_ is kept so the destructor can abort a pending lookup, and it is set back to -1
    // once the callback runs.
    lookupId_ = QHostInfo::lookupHost(target.host, this, [this, target](const QHostInfo& info) {
        lookupId_ = -1;
        if (info.error() != QHostInfo::NoError)
            onResolveFailed();
        else
            onResolved(target, info.addresses());
    });
}

// Only the first IPv4 address is used. It is stored with the port before connecting, and
// onResolveFailed falls back to that stored address later. A list with no IPv4 address counts as a
// failed lookup.
void DataLink::onResolved(const HostAndPort& target, const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        AppSettings settings(config_.appKey(), keys_);
        settings.setServerAddress(address.toIPv4Address());
        settings.setServerPort(target.port);
        if (proxy_.use && !prepareProxy(ProxyTarget{address.toString(), target.port, true})) {
            onResolveFailed();
            return;
        }
        openToAddress(address, target.port);
        return;
    }
    onResolveFailed();
}

// Without a stored address this ends the attempt and leaves the retry to the connect timer. With
// one, it runs two pauses of resolvePauseMs before connecting to it, and attemptRunning_ stays
// true through both, so no other attempt starts meanwhile.
void DataLink::onResolveFailed()
{
    setStatusPrefix(LinkStatus::ResolveFailed);
    ++attemptCounter_;
    const AppSettings settings(config_.appKey(), keys_);
    const auto stored = settings.serverAddress();
    if (!stored) {
        attemptRunning_ = false;
        if (!stayOffline_)
            connectTimer_.start();
        return;
    }
    const quint16 port = settings.serverPort();
    // One second to read the failure, then one more before the stored address.
    resolvePause_.disconnect();
    connect(&resolvePause_, &QTimer::timeout, this, [this, address = *stored, port] {
        setStatusPrefix(LinkStatus::UsingStoredAddress);
        resolvePause_.disconnect();
        connect(&resolvePause_, &QTimer::timeout, this, [this, address, port] {
            // If the link went offline during the pauses, the attempt ends here without
            // connecting.
            if (stayOffline_) {
                attemptRunning_ = false;
                return;
            }
            const QHostAddress host(address);
            if (proxy_.use && !prepareProxy(ProxyTarget{host.toString(), port, true})) {
                attemptRunning_ = false;
                connectTimer_.start();
                return;
            }
            openToAddress(host, port);
        });
        resolvePause_.start(timing_.resolvePauseMs);
    });
    resolvePause_.start(timing_.resolvePauseMs);
}

// proxyModeCounter_ selects the handshake mode. When no handshake can be built, its error text is
// shown and the caller treats the attempt as a failed lookup.
bool DataLink::prepareProxy(const ProxyTarget& target)
{
    QString error;
    handshake_ = makeProxyHandshake(proxy_, target, proxyModeCounter_, &error);
    tunnelEstablished_ = false;
    if (!handshake_) {
        setStatusText(error);
        return false;
    }
    return true;
}

void DataLink::socketOpening()
{
    attemptRunning_ = false;
    // Only an attempt that opens the socket holds the timer back: one that
    // fails before (no address, a proxy request that cannot be built) leaves
    // the timer free to try the next target.
    reconnectAllowed_ = false;
    // closing_ is told an attempt opened a socket, which it uses to pick the status shown when the
    // socket closes.
    closing_.attemptOpened();
}

void DataLink::openTo(const QString& host, quint16 port)
{
    socketOpening();
    // Through a proxy the socket connects to the proxy, and the real target goes in the handshake
    // built by prepareProxy.
    if (proxy_.use)
        socket_.connectToHost(proxy_.address, proxy_.port);
    else
        socket_.connectToHost(host, port);
}

void DataLink::openToAddress(const QHostAddress& address, quint16 port)
{
    socketOpening();
    // Same split as openTo, for an address that has already been looked up.
    if (proxy_.use)
        socket_.connectToHost(proxy_.address, proxy_.port);
    else
        socket_.connectToHost(address, port);
}

void DataLink::onConnecting()
{
    setStatusText(QString());
    setStatusPrefix(LinkStatus::Connecting);
    if (proxy_.use)
        setStatusText(linkStatusText(LinkStatus::ProxyConnecting));
}

void DataLink::onConnected()
{
    // Low delay turns off send coalescing, so the small request frames go out at once.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
    watchdog_.onConnected();
    // Through a proxy the handshake's first bytes go out before any frame. For an HTTP proxy they
    // are also kept as postHeader_, from which each POST tunnel frame builds its header.
    if (proxy_.use && !tunnelEstablished_ && handshake_) {
        setStatusText(linkStatusText(LinkStatus::ProxyChecking));
        const QByteArray first = handshake_->start();
        if (proxy_.kind == ProxyKind::Http)
            postHeader_ = first;
        writeRaw(first);
        return;
    }
    onTunnelReady();
}

void DataLink::onTunnelReady()
{
    // The tunnel must be marked established first, because sendFrame refuses frames until it is.
    // The keep-alive frame goes before the login.
    tunnelEstablished_ = true;
    watchdog_.onConnected();
    setStatusPrefix(LinkStatus::Connected);
    parser_.reset();
    sendFrame(keepAliveRequest(config_.version, config_.futuresSpot()));
    setStatusText(linkStatusText(LinkStatus::CheckingAccount));
    sendFrame(loginRequest(config_.brandCode(), config_.futuresSpot(), account_, password_));
}

void DataLink::onDisconnected()
{
    // Runs on every change to unconnected. It clears the login, tunnel and parser state, restarts
    // the connect timer unless the link is kept offline, moves the host rotation on, and lets the
    // timer try again.
    attemptRunning_ = false;
    const bool wasLoggedIn = loggedIn_;
    loggedIn_ = false;
    tunnelEstablished_ = false;
    handshake_.reset();
    parser_.reset();
    Q_EMIT progressChanged(0, 0);
    if (wasLoggedIn)
        Q_EMIT connectionGone();
    setStatusPrefix(closing_.onClosed(stayOffline_));
    if (!stayOffline_)
        connectTimer_.start();
    ++attemptCounter_;
    watchdog_.onDisconnected();
    reconnectAllowed_ = true;
    // For an HTTP proxy the next attempt may use another tunnel mode.
    if (proxy_.use && proxy_.kind == ProxyKind::Http)
        proxyModeCounter_ = nextProxyModeCounter(proxyModeCounter_, attemptCounter_);
}

void DataLink::onError(QAbstractSocket::SocketError error)
{
    // A peer that closes is an ordinary disconnect, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    setStatusText(socketErrorName(error));
    // After an error the connect timer may retry even if the socket had opened.
    reconnectAllowed_ = true;
    // A refused connect reports the error after the socket went unconnected:
    // the closing has been shown already and only its text changes.
    if (const std::optional<LinkStatus> corrected = closing_.onError()) {
        setStatusPrefix(*corrected);
        return;
    }
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
}

void DataLink::onConnectTimer()
{
    // Waits while an opened attempt is still pending. The first tick comes after firstReconnectMs,
    // and later ticks after reconnectMs. The timer stays stopped during the attempt until a
    // failure or a disconnect starts it again.
    if (!reconnectAllowed_)
        return;
    connectTimer_.stop();
    connectTimer_.setInterval(timing_.reconnectMs);
    attempt();
}

void DataLink::onReadyRead()
{
    QByteArray data = socket_.readAll();
    if (data.isEmpty())
        return;
    // Until the tunnel is up, every byte goes to the proxy handshake. Bytes that follow the
    // proxy's answer in the same read are already frames and go on below.
    if (!tunnelEstablished_) {
        if (!handshake_)
            return;
        ProxyHandshake::Step step = handshake_->feed(data);
        if (!step.toSend.isEmpty())
            writeRaw(step.toSend);
        if (step.status == ProxyHandshake::Status::Failed) {
            setStatusText(linkStatusText(LinkStatus::ErrorRetrying));
            socket_.abort();
            return;
        }
        if (step.status != ProxyHandshake::Status::Established)
            return;
        onTunnelReady();
        data = step.leftover;
        if (data.isEmpty())
            return;
    }
    unscrambleDown(bytesOf(data), keys_.link);
    std::vector<ReplyFrame> frames;
    // The parser's skipped-byte total is cumulative, so only this read's increase is added to the
    // link's counter.
    const quint64 skippedBefore = parser_.counters().skippedBytes;
    const bool ok = parser_.feed(data, clock_->nowMs(), frames);
    counters_.bytesSkipped += parser_.counters().skippedBytes - skippedBefore;
    Q_EMIT progressChanged(parser_.receivedLength(), parser_.expectedLength());
    for (const ReplyFrame& frame : frames) {
        handleFrame(frame);
        if (socket_.state() != QAbstractSocket::ConnectedState)
            return;   // a redirect or a refusal closed the connection
    }
    // A false from the parser is counted as a stalled payload and drops the connection; the
    // disconnect then leads to a retry.
    if (!ok) {
        ++counters_.stalledPayloads;
        socket_.abort();
    }
}

void DataLink::handleFrame(const ReplyFrame& frame)
{
    // A frame whose payload cannot be expanded is counted and dropped. Login answers, heartbeats
    // and redirects end here; every other frame goes where routeForReply points it.
    const std::optional<QByteArray> payload = expander_.expand(frame.type, frame.payload);
    if (!payload) {
        ++counters_.framesDropped;
        return;
    }
    ++counters_.framesDispatched;
    switch (replyTypeOfByte(frame.type)) {
    case ReplyType::LoginAnswer:
        handleLoginAnswer(*payload);
        return;
    case ReplyType::Heartbeat:
        watchdog_.onHeartbeat();
        return;
    case ReplyType::Redirect:
        handleRedirect(*payload);
        return;
    default:
        break;
    }
    const ReplyRoute route = routeForReply(frame.type);
    if (route.destination == ReplyDestination::Main) {
        Q_EMIT mainReply(frame.type, *payload);
    } else if (route.destination == ReplyDestination::Workspace) {
        // -1 stands for a route without a tag, and a workspace route may deliver the same payload
        // again under a second tag or a second message.
        auto tagOf = [](const std::optional<RoutingTag>& tag) { return tag ? int(*tag) : -1; };
        Q_EMIT workspaceData(route.message, tagOf(route.tag), *payload);
        if (route.secondTag)
            Q_EMIT workspaceData(route.message, tagOf(route.secondTag), *payload);
        if (route.secondMessage)
            Q_EMIT workspaceData(*route.secondMessage, -1, *payload);
    }
}

void DataLink::handleLoginAnswer(const QByteArray& payload)
{
    // A refusal keeps the link offline until the user logs in again. An acceptance clears the
    // redirect count, sends the list requests and stores attemptCounter_ as the server count.
    const LoginAnswer answer = parseLoginAnswer(payload, config_.region);
    setStatusText(answer.statusMessage);
    if (!answer.accepted) {
        loggedIn_ = false;
        setStatusText(linkStatusText(LinkStatus::AccountRefused));
        // No reconnection after a refusal: the user logs in again.
        stayOffline_ = true;
        connectTimer_.stop();
        Q_EMIT loginRefused(answer.statusMessage);
        socket_.abort();
        return;
    }
    loggedIn_ = true;
    redirectsInARow_ = 0;
    qCInfo(lcLink, "logged in");
    setStatusText(linkStatusText(LinkStatus::AccountChecked));
    for (const QByteArray& request : loginListRequests(config_.region))
        sendFrame(request);
    AppSettings(config_.appKey(), keys_).setServerCount(static_cast<int>(attemptCounter_));
    Q_EMIT loginAccepted(answer);
}

void DataLink::handleRedirect(const QByteArray& payload)
{
    // The connection closes whatever the text holds; an address that does not
    // parse is discarded and the next attempt takes the usual target.
    redirect_ = parseRedirect(payload);
    // redirectsInARow_ is cleared only by a login or goOnline. Once it reaches
    // kMaxConsecutiveRedirects, further redirects are refused and the retry goes to the usual
    // target after reconnectMs. An accepted redirect reconnects after redirectReconnectMs.
    if (!redirect_) {
        ++counters_.malformedRedirects;
    } else if (redirectsInARow_ >= kMaxConsecutiveRedirects) {
        // Too many without a login: back to the usual target at the usual pace.
        redirect_.reset();
        ++counters_.redirectsRefused;
        connectTimer_.setInterval(timing_.reconnectMs);
        socket_.abort();
        return;
    } else {
        ++redirectsInARow_;
    }
    connectTimer_.setInterval(timing_.redirectReconnectMs);
    socket_.abort();
}

void DataLink::onKeepAliveTick()
{
    // A keep-alive frame goes only once the tunnel is up. The watchdog may still drop a connection
    // that is open but silent, and its suffix is added to the status on each tick.
    const bool open = socket_.state() == QAbstractSocket::ConnectedState;
    if (open && tunnelEstablished_)
        sendFrame(keepAliveRequest(config_.version, config_.futuresSpot()));
    const KeepAliveWatchdog::Tick tick = watchdog_.tick(open);
    if (open)
        Q_EMIT statusPrefixChanged(statusPrefix_ + tick.statusSuffix);
    if (tick.dropConnection)
        socket_.abort();
}

bool DataLink::sendFrame(const QByteArray& frame)
{
    // Frames are refused when the config is offline, when the socket or tunnel is not up, or when
    // the frame is empty. More than 1 MiB still waiting to be sent counts the frame as not sent. A
    // copy is scrambled, so the caller's frame stays unchanged.
    if (config_.offline || socket_.state() != QAbstractSocket::ConnectedState
        || !tunnelEstablished_ || frame.isEmpty())
        return false;
    if (socket_.bytesToWrite() > kMaxPendingBytes) {
        ++counters_.framesNotSent;
        return false;
    }
    QByteArray wire = frame;
    scrambleUp(bytesOf(wire), keys_.link);
    // A POST tunnel carries each frame in a request of its own; the frame goes
    // only after its header did.
    if (proxy_.use && proxy_.kind == ProxyKind::Http && isPostTunnel(proxyModeCounter_)
        && !writeRaw(postFrameHeader(postHeader_, static_cast<int>(wire.size()))))
        return false;
    return writeRaw(wire);
}

bool DataLink::writeRaw(const QByteArray& bytes)
{
    // A partial write also counts as not sent.
    if (socket_.write(bytes) == bytes.size())
        return true;
    ++counters_.framesNotSent;
    return false;
}

} // namespace qdx
