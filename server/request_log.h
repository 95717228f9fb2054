#pragma once
// One line per request and per session event, on stdout and optionally
// appended to a file, in a form tests can read:
//   CONNECT <session>            DISCONNECT <session>
//   REQ <session> <cmd> <text>   REQB <session> <cmd> <expanded length>
//   LOGIN <session> accepted|refused <account>
//   STOCKTABLE <session> type=<reply type> parts=<n> records=<n>
//   POPUP <session> <reply type>  HTTP <path> <status>
// Text bytes >= 0x80, control characters and '\' are written as \xNN. The
// password of a login request is never written.
#include "core/link/request_reader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace qdx {

QByteArray escapeLogText(QByteArrayView bytes);

// The REQ or REQB line of a request; a login shows "***" for its password.
QByteArray requestLogLine(int session, const Request& request);

class RequestLog {
public:
    // Appends to path from now on as well. False with a reason when the
    // file cannot be opened.
    bool openFile(const QString& path, QString& error);

    // Writes one line (without its newline) to stdout and the file, flushed.
    void write(const QByteArray& line);

private:
    QFile file_;
};

} // namespace qdx
