#pragma once
// The one connection to the data server: chooses the address (rotation,
// fixed server, redirect or the last good address), connects directly or
// through a proxy, scrambles frames out and parses replies in, runs the
// keep-alive watchdog and the login exchange, and reconnects by timer.
// Replies are handed on as whole payloads; nothing here draws.
#include "core/codec/scramble_keys.h"
#include "core/config/app_config.h"
#include "core/link/host_rotation.h"
#include "core/link/keep_alive.h"
#include "core/config/clock.h"
#include "core/link/link_status_text.h"
#include "core/link/login_answer.h"
#include "core/link/proxy_handshake.h"
#include "core/settings/proxy_settings.h"
#include "core/link/reply_frame.h"
#include "core/link/reply_payload.h"
#include "core/link/reply_route.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace qdx {

class DataLink : public QObject {
    Q_OBJECT
public:
    struct Counters {
        quint64 framesDispatched = 0;
        quint64 framesDropped = 0;     // payloads that did not expand
        quint64 bytesSkipped = 0;      // bytes outside frames
        quint64 stalledPayloads = 0;
        quint64 framesNotSent = 0;
        quint64 malformedRedirects = 0;   // closed, then the usual target
        quint64 redirectsRefused = 0;     // past the limit: closed, then the usual target
    };

    // Redirects followed in a row without an accepted login in between; a
    // further one is not followed and the usual rotation goes on, so a peer
    // cannot keep the link (and the login it carries) hopping between
    // addresses.
    static constexpr int kMaxConsecutiveRedirects = 3;

    // Periods of the link's timers in milliseconds. Tests shorten them.
    struct Timing {
        int keepAliveMs = 1'000;
        int firstReconnectMs = 1'000;
        int reconnectMs = 3'000;
        int redirectReconnectMs = 100;
        int resolvePauseMs = 1'000;
    };

    DataLink(AppConfig& config, const ScrambleKeys& keys, QObject* parent = nullptr);
    ~DataLink() override;

    void setClock(const Clock* clock) { clock_ = clock; }
    void setTiming(const Timing& timing);
    void setCredentials(const QString& account, const QString& password);
    void setProxy(const ProxySettings& proxy) { proxy_ = proxy; }
    void setAttemptCounter(unsigned n) { attemptCounter_ = n; }

    // The login flow goes online: the first attempt starts at once.
    void goOnline();
    // Closes the connection and stays offline until goOnline again.
    void goOffline();

    // Sends a request frame (unscrambled); nothing happens offline or while no
    // tunnel is up. Returns whether it was handed to the socket.
    bool sendFrame(const QByteArray& frame);

    bool loggedIn() const { return loggedIn_; }
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // The reconnect timer is running: a new attempt follows by itself.
    bool reconnectScheduled() const { return connectTimer_.isActive(); }
    unsigned attemptCounter() const { return attemptCounter_; }
    unsigned proxyModeCounter() const { return proxyModeCounter_; }
    const Counters& counters() const { return counters_; }
    QString statusPrefix() const { return statusPrefix_; }

Q_SIGNALS:
    void statusPrefixChanged(const QString& text);   // first status panel
    void statusTextChanged(const QString& text);     // last status panel
    void progressChanged(int received, int total);
    void loginAccepted(const qdx::LoginAnswer& answer);
    void loginRefused(const QString& message);
    // Reply types handled by the main window, expanded.
    void mainReply(int type, const QByteArray& payload);
    // A data message for every workspace window.
    void workspaceData(qdx::WindowMessage message, int routingTag, const QByteArray& payload);
    void connectionGone();

private:
    void attempt();
    void socketOpening();
    void openTo(const QString& host, quint16 port);
    void openToAddress(const QHostAddress& address, quint16 port);
    void onResolved(const HostAndPort& target, const QList<QHostAddress>& addresses);
    void onResolveFailed();
    bool prepareProxy(const ProxyTarget& target);
    void onConnecting();
    void onConnected();
    void onTunnelReady();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void onReadyRead();
    void onKeepAliveTick();
    void onConnectTimer();
    void handleFrame(const ReplyFrame& frame);
    void handleLoginAnswer(const QByteArray& payload);
    void handleRedirect(const QByteArray& payload);
    void setStatusPrefix(LinkStatus status);
    void setStatusText(const QString& text);
    bool writeRaw(const QByteArray& bytes);

    AppConfig& config_;
    ScrambleKeys keys_;
    Timing timing_;
    const Clock* clock_ = &SystemClock::instance();
    QTcpSocket socket_;
    QTimer connectTimer_;
    QTimer keepAliveTimer_;
    QTimer resolvePause_;
    ReplyParser parser_;
    ReplyExpander expander_;   // one payload buffer for the link's lifetime
    KeepAliveWatchdog watchdog_;
    ProxySettings proxy_;
    std::unique_ptr<ProxyHandshake> handshake_;
    QByteArray postHeader_;
    bool tunnelEstablished_ = false;
    QString account_;
    QString password_;
    unsigned attemptCounter_ = 1;
    unsigned proxyModeCounter_ = 0;
    std::optional<HostAndPort> redirect_;
    int redirectsInARow_ = 0;
    bool reconnectAllowed_ = false;
    ClosingStatus closing_;
    bool stayOffline_ = true;
    bool loggedIn_ = false;
    bool attemptRunning_ = false;
    int lookupId_ = -1;
    QString statusPrefix_;
    Counters counters_;
};

} // namespace qdx
