#pragma once
// A demo server process and a terminal-shaped client for end-to-end tests
// of the server: the client sends scrambled request frames and collects
// every reply frame, unscrambled and expanded.
#include "core/codec/byte_scrambler.h"
#include "core/link/reply_frame.h"
#include "core/link/reply_payload.h"
#include "core/link/request_frame.h"
#include "core/text/code_page.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <vector>

namespace qdx::e2e {

inline constexpr int kTimeoutMs = 15000;

inline QByteArray gb(const char* text) { return encodeCodePage(QString::fromUtf8(text), CodePage::Gb2312); }
inline QByteArray big5(const char* text) { return encodeCodePage(QString::fromUtf8(text), CodePage::Big5); }

// The server process and the lines it writes after "listening on".
class ServerProcess {
public:
    explicit ServerProcess(const QStringList& args)
    {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            output_ += process_.readAllStandardOutput();
        });
        process_.setProgram(QStringLiteral(QDX_SERVER_PATH));
        process_.setArguments(QStringList{"--port", "0"} + args);
        process_.start();
    }
    ~ServerProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // The bound port, once the first line is out; 0 until then.
    quint16 port() const
    {
        static const QRegularExpression first(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)\n"));
        const auto match = first.match(QString::fromLatin1(output_));
        return match.hasMatch() ? static_cast<quint16>(match.captured(1).toUInt()) : 0;
    }
    // The port of the web pages, from the second line; 0 until then.
    quint16 httpPort() const
    {
        static const QRegularExpression second(
            QStringLiteral("^listening on [^\\n]*\\nhttp on 127\\.0\\.0\\.1:(\\d+)\\n"));
        const auto match = second.match(QString::fromLatin1(output_));
        return match.hasMatch() ? static_cast<quint16>(match.captured(1).toUInt()) : 0;
    }
    QList<QByteArray> lines() const { return output_.split('\n'); }
    // Reads what a finished process left behind.
    void drain() { output_ += process_.readAllStandardOutput(); }
    bool hasLine(const QByteArray& line) const { return lines().contains(line); }
    const QByteArray& output() const { return output_; }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray output_;
};

struct Reply {
    uint8_t type = 0;
    QByteArray wire;                    // payload as sent
    std::optional<QByteArray> payload;  // expanded; nothing when it does not expand
};

// A terminal-shaped client.
class Client {
public:
    explicit Client(quint16 port, LinkScrambleKey key = kDemoScrambleKeys.link)
        : key_(key)
    {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
            QByteArray bytes = socket_.readAll();
            ++reads_;
            unscrambleDown(std::as_writable_bytes(std::span(bytes.data(), size_t(bytes.size()))), key_);
            std::vector<ReplyFrame> frames;
            parser_.feed(bytes, 0, frames);
            for (auto& frame : frames)
                replies_.push_back({frame.type, frame.payload, expandReplyPayload(frame.type, frame.payload)});
        });
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }

    bool connected() { return socket_.waitForConnected(kTimeoutMs); }
    bool closedByServer() const { return socket_.state() == QAbstractSocket::UnconnectedState; }

    void send(uint8_t command, const QByteArray& payload)
    {
        QByteArray frame = buildTextRequest(command, payload);
        scrambleUp(std::as_writable_bytes(std::span(frame.data(), size_t(frame.size()))), key_);
        socket_.write(frame);
        socket_.flush();
    }

    const std::vector<Reply>& replies() const { return replies_; }
    int count(uint8_t type) const
    {
        return static_cast<int>(std::count_if(replies_.begin(), replies_.end(),
                                              [type](const Reply& r) { return r.type == type; }));
    }
    int reads() const { return reads_; }
    const ReplyParser& parser() const { return parser_; }

private:
    LinkScrambleKey key_;
    QTcpSocket socket_;
    ReplyParser parser_;
    std::vector<Reply> replies_;
    int reads_ = 0;
};

} // namespace qdx::e2e
