/*
 * Maps error codes to user messages and runs one ranking request over its own TCP socket. start
 * queues the scrambled request and connects under the connect timer. Once connected, the silence
 * and keep-alive timers replace the connect timer and the queue is flushed. From then on, each
 * keep-alive tick queues "Live" and flushes. Received bytes restart the silence timer and go
 * through the frame parser, and each completed text is emitted. Every timeout and socket error
 * goes through fail, which acts only while open_ is set, so one start yields at most one failed()
 * and one closed().
 */
#include "core/strategy/ranking_link.h"

namespace qdx {

QString rankingLinkErrorText(RankingLinkError error)
{
    switch (error) {
    case RankingLinkError::General:
        return QStringLiteral("(General)策略排名，計算不完整，請再試一次。");
    case RankingLinkError::Send:
        return QStringLiteral("(Fail send)策略排名，計算不完整，請再試一次。");
    case RankingLinkError::Receive:
        return QStringLiteral("(Fail receive)策略排名，計算不完整，請再試一次。");
    case RankingLinkError::Connect:
        return QStringLiteral("(Fail connect)策略排名，連線異常，請稍後再試。");
    case RankingLinkError::Disconnect:
        return QStringLiteral("(Fail disconnect)策略排名，計算不完整，請再試一次。");
    case RankingLinkError::Lookup:
        return QStringLiteral("(Lookup)策略排名，解析異常，請稍後再試。");
    }
    return {};
}

RankingLink::RankingLink(QObject* parent) : QObject(parent)
{
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(10'000);
    silenceTimer_.setSingleShot(true);
    silenceTimer_.setInterval(60'000);
    keepAliveTimer_.setInterval(kKeepAliveMs);
    // Timer timeouts call fail; it does nothing once the link is closed, so a timer firing late is
    // harmless.
    connect(&connectTimer_, &QTimer::timeout, this, [this] { fail(RankingLinkError::Connect); });
    connect(&silenceTimer_, &QTimer::timeout, this, [this] { fail(RankingLinkError::Receive); });
    connect(&keepAliveTimer_, &QTimer::timeout, this, [this] {
        // A keep-alive that does not fit waits for the next tick.
        if (enqueue("Live"))
            ++keepAlives_;
        // The flush runs on every tick, so bytes that were not written earlier are retried here.
        flush();
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        connectTimer_.stop();
        silenceTimer_.start();
        keepAliveTimer_.start();
        flush();
        Q_EMIT connected();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &RankingLink::onReadyRead);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &RankingLink::onError);
}

void RankingLink::setKeys(AddXorKey up, LinkScrambleKey down)
{
    upKey_ = up;
    // A new parser starts in Start with a zero dropped count.
    parser_ = RankFrameParser(down);
}

void RankingLink::setTimeouts(int connectMs, int silenceMs)
{
    connectTimer_.setInterval(connectMs);
    silenceTimer_.setInterval(silenceMs);
}

bool RankingLink::enqueue(QByteArrayView text)
{
    const std::optional<QByteArray> message = scrambledRankingMessage(text, upKey_);
    // Uses >= so the queue never reaches the capacity. A 400-byte text gives a 404-byte message,
    // which is refused once 108 bytes are already queued.
    if (!message || queue_.size() + message->size() >= kSendQueueCapacity)
        return false;
    queue_ += *message;
    return true;
}

bool RankingLink::start(const RankingServiceAddress& address, QByteArrayView requestText)
{
    // Closing first emits closed() for a link that was still open and leaves the queue empty, so
    // only this text's size decides whether it fits.
    close();
    if (!enqueue(requestText))
        return false;
    // A fresh parser with the same key zeroes the dropped count for this start.
    parser_ = RankFrameParser(parser_.key());
    keepAlives_ = 0;
    open_ = true;
    connectTimer_.start();
    socket_.connectToHost(address.host, address.port);
    return true;
}

void RankingLink::flush()
{
    if (socket_.state() != QAbstractSocket::ConnectedState || queue_.isEmpty())
        return;
    // Only the bytes the socket accepted are removed; the rest stay queued.
    const qint64 taken = socket_.write(queue_);
    if (taken < 0) {
        fail(RankingLinkError::Send);
        return;
    }
    queue_.remove(0, taken);
}

void RankingLink::onReadyRead()
{
    const QByteArray bytes = socket_.readAll();
    if (bytes.isEmpty())
        return;
    // Any received byte restarts the silence timer, even one that completes no frame.
    silenceTimer_.start();
    for (const QByteArray& text : parser_.feed(bytes)) {
        // A textReceived handler may call close(), which clears open_; the remaining texts are
        // then dropped.
        if (!open_)
            return;   // a handler closed the link
        Q_EMIT textReceived(text);
    }
}

void RankingLink::onError(QAbstractSocket::SocketError error)
{
    // Errors that arrive after the link has closed are ignored.
    if (!open_)
        return;
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        fail(RankingLinkError::Lookup);
        break;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        // The same socket errors count as Receive after the connection was made and as Connect
        // before it.
        fail(socket_.state() == QAbstractSocket::ConnectedState ? RankingLinkError::Receive
                                                                : RankingLinkError::Connect);
        break;
    case QAbstractSocket::RemoteHostClosedError:
        fail(RankingLinkError::Disconnect);
        break;
    default:
        fail(RankingLinkError::General);
        break;
    }
}

void RankingLink::fail(RankingLinkError error)
{
    if (!open_)
        return;
    // The link shuts down before the signals, so a handler already sees it closed and may call
    // start again.
    shutDown();
    Q_EMIT failed(error);
    Q_EMIT closed();
}

void RankingLink::close()
{
    if (shutDown())
        Q_EMIT closed();
}

bool RankingLink::shutDown()
{
    connectTimer_.stop();
    silenceTimer_.stop();
    keepAliveTimer_.stop();
    queue_.clear();
    parser_.reset();
    // open_ is read before it is cleared, so close() emits closed() only for a link that was open.
    const bool wasOpen = open_;
    open_ = false;
    socket_.abort();
    return wasOpen;
}

} // namespace qdx
