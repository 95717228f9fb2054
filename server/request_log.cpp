/*
 * Formats and writes the log lines. escapeLogText makes request bytes printable, and
 * requestLogLine builds the REQ or REQB line and masks login passwords. RequestLog writes each
 * line to stdout and, once openFile has succeeded, to the file too.
 */
#include "request_log.h"

#include "core/link/protocol_numbers.h"

#include <cstdio>

namespace qdx {

QByteArray escapeLogText(QByteArrayView bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        // 0x7F counts as unprintable as well: byte 0x1B becomes "\x1B" and a backslash becomes
        // "\x5C", so a literal backslash never looks like an escape.
        if (b < 0x20 || b >= 0x7F || b == '\\') {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray requestLogLine(int session, const Request& request)
{
    const QByteArray head = QByteArray::number(session) + ' ' + QByteArray::number(request.command) + ' ';
    if (request.binary)
        return "REQB " + head + QByteArray::number(request.payload.size());
    if (request.command == toByte(RequestCommand::Login)) {
        // Everything after the first ',' is the password; without a ',' the
        // whole payload may be one.
        const qsizetype comma = request.payload.indexOf(',');
        // The account keeps its comma, so "acct,pw" logs as "acct,***", and a payload without a
        // comma logs only "***".
        const QByteArray account = comma < 0 ? QByteArray() : request.payload.left(comma + 1);
        return "REQ " + head + escapeLogText(account) + "***";
    }
    return "REQ " + head + escapeLogText(request.payload);
}

bool RequestLog::openFile(const QString& path, QString& error)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = file_.errorString();
        return false;
    }
    return true;
}

void RequestLog::write(const QByteArray& line)
{
    const QByteArray withNewline = line + '\n';
    std::fwrite(withNewline.constData(), 1, static_cast<size_t>(withNewline.size()), stdout);
    std::fflush(stdout);
    // The file is optional; until openFile succeeds, lines go to stdout only.
    if (file_.isOpen()) {
        file_.write(withNewline);
        file_.flush();
    }
}

} // namespace qdx
