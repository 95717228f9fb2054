#pragma once
// Drives a proxy handshake over a scripted proxy answer, cut into pieces.
#include "core/link/proxy_handshake.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <QString>

#include <initializer_list>
#include <string>

namespace qdx::proxytest {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// Readable in a failure message, control bytes included.
inline std::string shown(const QByteArray& data)
{
    return data.toPercentEncoding(" :/.-_*@=+,()").toStdString();
}

inline const char* statusName(ProxyHandshake::Status status)
{
    switch (status) {
    case ProxyHandshake::Status::InProgress: return "InProgress";
    case ProxyHandshake::Status::Established: return "Established";
    case ProxyHandshake::Status::Failed: return "Failed";
    }
    return "?";
}

struct Outcome {
    ProxyHandshake::Status status = ProxyHandshake::Status::InProgress;
    QByteArray sent;       // everything the handshake asked to send after start()
    QByteArray leftover;   // everything handed back as tunnelled data
    QString reason;
};

// Feeds `answer` in pieces of `piece` bytes (0: all at once) and gathers what
// the steps say. The status is the last step's.
inline Outcome drive(ProxyHandshake& handshake, const QByteArray& answer, qsizetype piece)
{
    Outcome outcome;
    if (piece <= 0)
        piece = qMax<qsizetype>(1, answer.size());
    for (qsizetype at = 0; at < answer.size(); at += piece) {
        const ProxyHandshake::Step step = handshake.feed(QByteArrayView(answer).sliced(at, qMin(piece, answer.size() - at)));
        outcome.status = step.status;
        outcome.sent += step.toSend;
        outcome.leftover += step.leftover;
        outcome.reason = step.reason;
        if (step.status == ProxyHandshake::Status::Failed) {
            EXPECT_TRUE(step.toSend.isEmpty());
            EXPECT_TRUE(step.leftover.isEmpty());
            EXPECT_FALSE(step.reason.isEmpty());
        }
        if (step.status != ProxyHandshake::Status::Established)
            EXPECT_TRUE(step.leftover.isEmpty());
    }
    return outcome;
}

inline ProxySettings proxy(ProxyKind kind, const QString& user = {}, const QString& password = {})
{
    return ProxySettings{true, kind, QStringLiteral("127.0.0.1"), 1080, user, password};
}

// The piece sizes every scripted answer is tried with: byte by byte, a few
// odd sizes, and all at once.
inline constexpr qsizetype kPieces[] = {1, 2, 3, 7, 0};

} // namespace qdx::proxytest
