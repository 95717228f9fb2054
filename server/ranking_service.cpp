/*
 * Runs the demo ranking service on a loopback port. Each connection gets its own receive buffer,
 * complete scrambled messages are cut from it, and every message other than "Live" is answered.
 * answer logs the request, builds the reply texts through parseRankingQuery and rankingReplyTexts,
 * frames them and applies the configured fault. It then hands the frames to a per-socket timer
 * that writes them one tick at a time. rankingFaultNamed maps command-line names to faults.
 */
#include "ranking_service.h"

#include "core/codec/byte_scrambler.h"
#include "core/strategy/rank_frame_parser.h"
#include "core/strategy/ranking_request.h"
#include "ranking_results.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace qdx {

namespace {

// Between two days' frames, so a terminal sees its progress bar move.
constexpr int kFrameGapMs = 15;
// A client that sends more than this without a complete message is dropped.
constexpr qsizetype kMaxPending = 4096;

} // namespace

std::optional<RankingFault> rankingFaultNamed(const QString& name)
{
    // Names must match exactly, including case, so "Bad-CRC" yields nothing.
    static const std::pair<const char*, RankingFault> names[] = {
        {"none", RankingFault::None},       {"bad-crc", RankingFault::BadCrc},
        {"garbage", RankingFault::Garbage}, {"oversize", RankingFault::Oversize},
        {"split", RankingFault::Split},     {"silence", RankingFault::Silence},
        {"disconnect", RankingFault::Disconnect}, {"refuse", RankingFault::Refuse},
        {"error", RankingFault::Error},
    };
    for (const auto& [text, fault] : names) {
        if (name == QLatin1String(text))
            return fault;
    }
    return std::nullopt;
}

RankingService::RankingService(MarketSimulator& market, const InstrumentUniverse& universe,
                               const SimulatedClock& clock, RequestLog& log, RankingFault fault, QObject* parent)
    : QObject(parent), market_(market), universe_(universe), clock_(clock), log_(log), fault_(fault)
{
    connect(&server_, &QTcpServer::newConnection, this, &RankingService::onNewConnection);
}

bool RankingService::listen(quint16 port, QString& error)
{
    if (!server_.listen(QHostAddress::LocalHost, port)) {
        error = server_.errorString();
        return false;
    }
    // The port is read back so that listening on 0 reports the port the system chose; with the
    // refuse fault it is still reported after the server closes.
    port_ = server_.serverPort();
    if (fault_ == RankingFault::Refuse)
        server_.close();
    return true;
}

void RankingService::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Each socket deletes itself after disconnecting; its receive buffer is shared only with
        // the lambda below.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto pending = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, pending] {
            *pending += socket->readAll();
            // Complete messages: 5 1 lenLo lenHi text, scrambled.
            while (pending->size() >= 4) {
                QByteArray head = pending->first(4);
                unscrambleAddXor(std::as_writable_bytes(std::span(head.data(), 4)), kDemoRankingUpKey);
                // The length is little-endian: bytes 0x10 and 0x01 give 272.
                const int length = uint8_t(head[2]) | uint8_t(head[3]) << 8;
                // A wrong header or an overlong length aborts the connection at once instead of
                // waiting for more bytes.
                if (head[0] != '\x05' || head[1] != '\x01' || length > kMaxRankingMessageText) {
                    log_.write("RANKING refused a malformed message");
                    socket->abort();
                    return;
                }
                // An incomplete message stays buffered until more bytes arrive.
                if (pending->size() < 4 + length)
                    break;
                QByteArray text = pending->mid(4, length);
                pending->remove(0, 4 + length);
                unscrambleAddXor(std::as_writable_bytes(std::span(text.data(), size_t(text.size()))),
                                 kDemoRankingUpKey);
                // The keep-alive is consumed without an answer or a log line.
                if (text != "Live")
                    answer(socket, text);
            }
            // If the bytes left after all complete messages are cut exceed kMaxPending, the client
            // is dropped.
            if (pending->size() > kMaxPending)
                socket->abort();
        });
    }
}

void RankingService::answer(QTcpSocket* socket, const QByteArray& text)
{
    // Every request is logged, even under the silence fault, cut to kMaxRankingMessageText bytes.
    log_.write("RANKING " + text.left(kMaxRankingMessageText));
    if (fault_ == RankingFault::Silence)
        return;
    QList<QByteArray> texts;
    if (fault_ == RankingFault::Error) {
        texts = {QByteArrayLiteral("eDemo ranking service: computation failed <by request>;")};
    } else if (const std::optional<RankingQuery> query = parseRankingQuery(text)) {
        texts = rankingReplyTexts(market_, universe_, *query, clock_.now());
    } else {
        texts = {QByteArrayLiteral("eRequest not understood;")};
    }
    QList<QByteArray> frames;
    for (const QByteArray& reply : texts) {
        std::optional<QByteArray> frame = rankReplyFrame(reply);
        // A reply that rankReplyFrame cannot frame is left out.
        if (!frame)
            continue;
        // Only the first frame has its last byte altered, so later days still pass their check.
        if (fault_ == RankingFault::BadCrc && frames.isEmpty())
            (*frame)[frame->size() - 1] = char((*frame)[frame->size() - 1] ^ 0x5A);
        if (fault_ == RankingFault::Garbage)
            frame->prepend("\x12\x7f\x33garbage");
        if (fault_ == RankingFault::Oversize && frames.isEmpty()) {
            // The bogus header is scrambled like a real one and followed by 64 filler bytes, all
            // ahead of the first real frame.
            QByteArray header("\x12\x11\x88\x13", 4);   // 5000 bytes announced
            scrambleDown(std::as_writable_bytes(std::span(header.data(), 4)), kDemoScrambleKeys.link);
            frame->prepend(header + QByteArray(64, 'x'));
        }
        frames.append(std::move(*frame));
    }
    if (fault_ == RankingFault::Disconnect && frames.size() > 1)
        frames.resize(1);
    // One frame per tick; a split frame goes out one byte per write.
    QPointer<QTcpSocket> guard(socket);
    // The timer is a child of the socket, so it goes away with it; the QPointer lets a tick that
    // still fires see that the socket is gone.
    auto* timer = new QTimer(socket);
    timer->setInterval(fault_ == RankingFault::Split ? 1 : kFrameGapMs);
    auto queue = std::make_shared<QByteArray>(frames.join());
    auto boundaries = std::make_shared<QList<qsizetype>>();
    qsizetype end = 0;
    // boundaries holds each frame's cumulative end. Frames of 30 and 40 bytes give 30 and 70, so
    // the first tick writes bytes 0..29, the second 30..69, and the third finds everything sent
    // and stops.
    for (const QByteArray& frame : frames)
        boundaries->append(end += frame.size());
    const bool split = fault_ == RankingFault::Split;
    const bool disconnect = fault_ == RankingFault::Disconnect;
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [guard, timer, queue, boundaries, sent, split, disconnect] {
        if (!guard)
            return;
        // With no frames at all, the first tick stops the timer at once.
        if (*sent >= queue->size()) {
            timer->stop();
            if (disconnect)
                guard->disconnectFromHost();
            return;
        }
        // In split mode the boundary search is skipped, and each 1 ms tick writes exactly one
        // byte.
        qsizetype upTo = split ? *sent + 1 : queue->size();
        for (qsizetype b : *boundaries) {
            if (!split && b > *sent) {
                upTo = b;
                break;
            }
        }
        guard->write(queue->mid(*sent, upTo - *sent));
        *sent = upTo;
    });
    timer->start();
}

} // namespace qdx
