/*
 * Serves one HTTP GET per connection from pages built in memory. onNewConnection caps the open
 * connections and gives each one an idle timer and a heap buffer for its request head. On
 * readyRead it collects bytes until headEnd finds the blank line. answerWebRequest then parses the
 * request line and tries the beep sound, the workspace pages and the fixed kPages table, in that
 * order. The answer is logged and written, and the connection is closed; open_ counts live sockets
 * and drops as each one is destroyed.
 */
#include "web_pages.h"

#include "workspace_web_pages.h"

#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace qdx {

namespace {

// More simultaneous page loads than one terminal makes.
constexpr int kMaxConnections = 32;
// A connection that has not sent its request by then is dropped.
constexpr int kIdleTimeoutMs = 10000;
// The request path as logged; longer ones are cut.
constexpr qsizetype kMaxLoggedPath = 200;

struct Page {
    const char* path;
    const char* traditionalTitle;
    const char* simplifiedTitle;
    const char* traditionalBody;
    const char* simplifiedBody;
};

// /manual is the operation manual of the key table; it shows the help page.
constexpr Page kPages[] = {
    {"/news", "新聞", "新闻", "示範資料伺服器：行情均為模擬資料。", "示范数据服务器：行情均为模拟数据。"},
    {"/notice", "公告", "公告", "今日無重要公告。", "今日无重要公告。"},
    {"/popup", "每日提示", "每日提示", "歡迎使用示範版本。", "欢迎使用示范版本。"},
    {"/guide", "登入說明", "登录说明", "示範帳號：demo，密碼：demo。", "示范帐号：demo，密码：demo。"},
    {"/help", "操作說明", "操作说明", "以鍵盤輸入代碼即可查看商品。", "以键盘输入代码即可查看商品。"},
    {"/manual", "操作說明", "操作说明", "以鍵盤輸入代碼即可查看商品。", "以键盘输入代码即可查看商品。"},
    {"/about", "關於", "关于", "示範資料伺服器，僅供展示與測試。", "示范数据服务器，仅供展示与测试。"},
    {"/service", "客服", "客服", "示範客服：請洽系統管理員。", "示范客服：请洽系统管理员。"},
};

// The reason phrase for the status line; any status not listed gets "Error".
const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
    }
}

// Content-Length counts body bytes, so UTF-8 text is measured correctly. Connection: close matches
// the single request each connection serves.
QByteArray response(int status, const QByteArray& contentType, const QByteArray& body)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    bytes += "Content-Type: " + contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (status == 405)
        bytes += "Allow: GET\r\n";
    bytes += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    return bytes + body;
}

// taiwan picks the traditional texts and the zh-TW language tag; otherwise the simplified texts
// and zh-CN are used.
QByteArray pageHtml(const Page& page, bool taiwan)
{
    const QByteArray title = taiwan ? page.traditionalTitle : page.simplifiedTitle;
    const QByteArray text = taiwan ? page.traditionalBody : page.simplifiedBody;
    const QByteArray head = "<!DOCTYPE html>\n<html lang=\"" + QByteArray(taiwan ? "zh-TW" : "zh-CN")
                            + "\"><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n";
    // The news bar is one line high: a heading would not fit it.
    if (qstrcmp(page.path, "/news") == 0)
        return head + "<body style=\"margin:2px 6px;font-size:13px;white-space:nowrap\"><b>" + title
               + "</b>　" + text + "</body></html>\n";
    return head + "<body><h1>" + title + "</h1><p>" + text + "</p></body></html>\n";
}

QByteArray errorResponse(int status)
{
    return response(status, "text/plain; charset=utf-8", QByteArray::number(status) + ' ' + reason(status) + '\n');
}

// The end of the header block, or -1 while it is incomplete.
qsizetype headEnd(QByteArrayView bytes)
{
    // Both blank-line forms are searched and the earlier one wins. "GET / HTTP/1.1\r\n\r\n" ends
    // at 14 + 4 = 18; a bare "\n\n" at position p ends at p + 2.
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    if (crlf < 0)
        return lf < 0 ? -1 : lf + 2;
    return lf < 0 || crlf < lf ? crlf + 4 : lf + 2;
}

} // namespace

WebResponse answerWebRequest(QByteArrayView head, bool taiwan)
{
    WebResponse result;
    // Only the first line is parsed and header fields are ignored. A head with no newline is taken
    // whole as the request line.
    qsizetype lineEnd = head.indexOf('\n');
    if (lineEnd < 0)
        lineEnd = head.size();
    QByteArrayView line = head.first(lineEnd);
    if (line.endsWith('\r'))
        line.chop(1);
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    // The line must be exactly three space-separated words: a method, a target starting with '/',
    // and an HTTP/1.x version. Anything else is a 400 with path "-".
    if (parts.size() != 3 || !parts[1].startsWith('/') || !parts[2].startsWith("HTTP/1.")) {
        result.path = "-";
        result.status = 400;
        result.bytes = errorResponse(400);
        return result;
    }
    const QByteArray& target = parts[1];
    qsizetype pathEnd = target.size();
    // The path ends at whichever of '?' or '#' comes first, so "/news?x#y" and "/news#y" both
    // match and log as "/news".
    for (const char stop : {'?', '#'}) {
        const qsizetype at = target.indexOf(stop);
        if (at >= 0 && at < pathEnd)
            pathEnd = at;
    }
    result.path = target.left(pathEnd);
    // The method is checked after the path is cut, so a 405 still logs the requested path.
    if (parts[0] != "GET") {
        result.status = 405;
        result.bytes = errorResponse(405);
        return result;
    }
    // Paths match exactly: no decoding, no dot segments, no file system.
    if (result.path == "/sound") {
        result.bytes = response(200, "audio/wav", beepWav());
        return result;
    }
    // The query is the text between '?' and '#'. For "/basic?code=1#f", pathEnd is 6 and fragment
    // is 13, giving mid(7, 6) = "code=1". When '#' comes before '?', the query is empty.
    const qsizetype fragment = target.indexOf('#');
    const QByteArray query = pathEnd < target.size() && target[pathEnd] == '?'
                                 ? target.mid(pathEnd + 1, fragment < 0 ? -1 : fragment - pathEnd - 1)
                                 : QByteArray();
    // Workspace pages are tried before the fixed table, so a path found in both gets the workspace
    // page.
    if (const std::optional<QByteArray> html = workspacePageHtml(result.path, query, taiwan)) {
        result.bytes = response(200, "text/html; charset=utf-8", *html);
        return result;
    }
    for (const Page& page : kPages) {
        if (result.path == page.path) {
            result.bytes = response(200, "text/html; charset=utf-8", pageHtml(page, taiwan));
            return result;
        }
    }
    result.status = 404;
    result.bytes = errorResponse(404);
    return result;
}

QByteArray beepWav()
{
    // At 8000 samples per second, 8-bit mono is 8000 bytes per second; 1600 samples make 200 ms of
    // an 880 Hz tone.
    constexpr quint32 kRate = 8000;
    constexpr quint32 kSamples = kRate / 5;   // 200 ms
    constexpr double kFrequency = 880.0;
    QByteArray data(kSamples, Qt::Uninitialized);
    for (quint32 i = 0; i < kSamples; ++i) {
        // A short fade at both ends keeps the speaker from clicking.
        const double edge = std::min({1.0, i / 200.0, (kSamples - i) / 200.0});
        const double value = std::sin(2.0 * std::numbers::pi * kFrequency * i / kRate) * edge;
        // Unsigned 8-bit PCM centres on 128; an amplitude of 100 keeps every sample within
        // 28..228.
        data[i] = static_cast<char>(static_cast<uint8_t>(128 + std::lround(value * 100.0)));
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav += "RIFF";
    // The RIFF size is the file length minus 8. That is 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk header (36 in all), plus the samples.
    u32(36 + kSamples);
    wav += "WAVEfmt ";
    u32(16);       // format chunk size
    u16(1);        // PCM
    u16(1);        // mono
    u32(kRate);
    u32(kRate);    // bytes per second
    u16(1);        // bytes per frame
    u16(8);        // bits per sample
    wav += "data";
    u32(kSamples);
    return wav + data;
}

WebPages::WebPages(bool taiwan, RequestLog& log, QObject* parent)
    : QObject(parent), taiwan_(taiwan), log_(log)
{
    connect(&server_, &QTcpServer::newConnection, this, &WebPages::onNewConnection);
}

bool WebPages::listen(quint16 port, QString& error)
{
    // This is set before listening, so no more connections queue than can ever be served at once.
    server_.setMaxPendingConnections(kMaxConnections);
    if (!server_.listen(QHostAddress::LocalHost, port)) {
        error = server_.errorString();
        return false;
    }
    return true;
}

void WebPages::onNewConnection()
{
    // The loop takes every pending connection. Beyond kMaxConnections, each one is aborted and
    // deleted without being counted.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (open_ >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++open_;
        // Parenting the socket to this object ties its lifetime to the WebPages object.
        socket->setParent(this);
        // The socket buffers at most one full head's worth of unread bytes.
        socket->setReadBufferSize(kMaxRequestHead);
        // The timer is the socket's child and dies with it; if it fires first, the socket is
        // aborted.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->start(kIdleTimeoutMs);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        // The two lambdas below share this buffer. It is freed, and the count lowered, only when
        // the socket is destroyed, whatever ended the connection.
        auto* head = new QByteArray;
        connect(socket, &QObject::destroyed, this, [this, head] {
            delete head;
            --open_;
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            // Reading at most kMaxRequestHead + 1 minus what is held keeps the buffer no more than
            // one byte past the limit. That one byte is enough to tell an oversized head from one
            // that fits.
            head->append(socket->read(kMaxRequestHead + 1 - head->size()));
            const qsizetype end = headEnd(*head);
            WebResponse answer;
            // A head that ends within the limit is answered even if more bytes follow it in the
            // buffer; only the part up to its blank line is passed on.
            if (end >= 0 && end <= kMaxRequestHead) {
                answer = answerWebRequest(QByteArrayView(*head).first(end), taiwan_);
            } else if (head->size() > kMaxRequestHead) {
                answer.status = 431;
                answer.path = "-";
                answer.bytes = errorResponse(431);
            } else {
                return;   // the head is still coming
            }
            // One request per connection: whatever follows is not read.
            QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            // The logged path is cut to kMaxLoggedPath bytes and escaped before it is written.
            log_.write("HTTP " + escapeLogText(answer.path.left(kMaxLoggedPath)) + ' '
                       + QByteArray::number(answer.status));
            socket->write(answer.bytes);
            // The reply is queued before the close, and the socket is deleted once it reports
            // disconnected.
            socket->disconnectFromHost();
        });
    }
}

} // namespace qdx
