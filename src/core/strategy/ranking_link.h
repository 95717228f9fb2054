#pragma once
// The history ranking's own TCP link to the ranking service: one request per
// connection, a keep-alive every 2 s while it waits, and the reply texts as
// the frame parser completes them. The link gives up when the connection is
// not made in time or the service stays silent too long, since a socket has
// no time-outs of its own and an unreachable host would otherwise hang the
// "Waiting..." state for minutes.
#include "core/codec/scramble_keys.h"
#include "core/strategy/rank_frame_parser.h"
#include "core/strategy/ranking_request.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace qdx {

enum class RankingLinkError { General, Send, Receive, Connect, Disconnect, Lookup };

// "(Fail connect)策略排名，連線異常，請稍後再試。" and its siblings, in Big5 script.
QString rankingLinkErrorText(RankingLinkError error);

class RankingLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kSendQueueCapacity = 512;
    static constexpr int kKeepAliveMs = 2000;

    explicit RankingLink(QObject* parent = nullptr);

    void setKeys(AddXorKey up, LinkScrambleKey down);
    // Defaults: 10 s to connect, 60 s without a byte from the service.
    void setTimeouts(int connectMs, int silenceMs);

    // Queues the request and connects. False, with nothing changed, when the
    // text does not fit the send queue.
    bool start(const RankingServiceAddress& address, QByteArrayView requestText);
    bool isOpen() const { return open_; }
    // Closes without a signal other than closed().
    void close();

    int queuedBytes() const { return int(queue_.size()); }
    int keepAlivesSent() const { return keepAlives_; }
    // Frames dropped for a bad CRC or stream since the last start.
    int droppedFrames() const { return parser_.droppedFrames(); }

Q_SIGNALS:
    void connected();
    void textReceived(const QByteArray& text);
    void failed(qdx::RankingLinkError error);
    // After close() or a failure; the link may start again.
    void closed();

private:
    bool enqueue(QByteArrayView text);
    void flush();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void fail(RankingLinkError error);
    // Stops the timers, drops the queue and the socket; whether it was open.
    bool shutDown();

    QTcpSocket socket_;
    QTimer connectTimer_;
    QTimer silenceTimer_;
    QTimer keepAliveTimer_;
    AddXorKey upKey_ = kDemoRankingUpKey;
    RankFrameParser parser_;
    QByteArray queue_;
    bool open_ = false;
    int keepAlives_ = 0;
};

} // namespace qdx
