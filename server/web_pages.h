#pragma once
// The web pages the key table names (news bar, notice, daily pop-up, login
// guide, help, about, the workspace pages and the chat page) and the alarm
// sound, served over plain HTTP on
// 127.0.0.1. Every answer is built in memory; nothing is read from disk.
// One request per connection: the header is read (at most kMaxRequestHead
// bytes), answered, and the connection closed.
//   HTTP <path> <status>     one log line per answer ("-" when no path was read)
#include "request_log.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QTcpServer>

namespace qdx {

inline constexpr qsizetype kMaxRequestHead = 8 * 1024;

struct WebResponse {
    int status = 200;
    QByteArray path;    // as requested, query removed; for the log
    QByteArray bytes;   // status line, header fields and body
};

// The answer to one request head (request line and header fields). Only
// GET of a known path is served; only the workspace and chat pages read the
// query.
WebResponse answerWebRequest(QByteArrayView head, bool taiwan);

// The alarm sound: a short beep as 8 kHz, 8-bit mono PCM in a WAV file.
QByteArray beepWav();

class WebPages : public QObject {
    Q_OBJECT
public:
    WebPages(bool taiwan, RequestLog& log, QObject* parent = nullptr);

    // False with a reason when the port cannot be bound; 0 picks a free one.
    bool listen(quint16 port, QString& error);
    quint16 port() const { return server_.serverPort(); }

private:
    void onNewConnection();

    bool taiwan_;
    RequestLog& log_;
    QTcpServer server_;
    int open_ = 0;
};

} // namespace qdx
