// The demo server's web pages (plain HTTP on a loopback port of their own,
// named in the key table) and the pop-up texts it sends after a login.
#include "demo_server_client.h"

#include "core/link/popup_texts.h"

#include <QtEndian>

using namespace qdx;
using namespace qdx::e2e;

namespace {

// Parsed parts of one HTTP answer. contentLength stays -1 when no Content-Length field came, and
// raw keeps every byte received, headers included.
struct HttpAnswer {
    QByteArray statusLine;
    QByteArray contentType;
    qint64 contentLength = -1;
    QByteArray body;
    QByteArray raw;
};

// Sends request bytes on a fresh connection and reads until the server
// closes it. Nothing when the connection stays open past the timeout.
std::optional<HttpAnswer> exchange(quint16 port, const QByteArray& request)
{
    // readyRead appends data as it arrives while waitForDisconnected runs; the readAll after the
    // close picks up anything left.
    QTcpSocket socket;
    QByteArray raw;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { raw += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kTimeoutMs))
        return std::nullopt;
    socket.write(request);
    // A server that has already closed leaves the socket unconnected, so the wait is skipped; a
    // socket still open after the timeout yields nullopt.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(kTimeoutMs);
    if (socket.state() != QAbstractSocket::UnconnectedState)
        return std::nullopt;
    raw += socket.readAll();

    HttpAnswer answer;
    answer.raw = raw;
    // Headers end at the first blank line. With none, end is -1, left(-1) gives the whole of raw
    // for the field parse, and the body stays empty.
    const qsizetype end = raw.indexOf("\r\n\r\n");
    // Splitting on '\n' alone leaves each field's '\r' in place, and trimmed() removes it.
    const QList<QByteArray> fields = raw.left(end).split('\n');
    answer.statusLine = fields.value(0).trimmed();
    for (const QByteArray& field : fields) {
        const QByteArray lower = field.toLower();
        // Field names are matched lowercased, since HTTP names ignore case, but values come from
        // the original field. For example, mid(13) skips the 13 characters of "content-type:".
        if (lower.startsWith("content-type:"))
            answer.contentType = field.mid(13).trimmed();
        else if (lower.startsWith("content-length:"))
            answer.contentLength = field.mid(15).trimmed().toLongLong();
    }
    // The body starts 4 bytes past end, after the "\r\n\r\n".
    answer.body = end < 0 ? QByteArray() : raw.mid(end + 4);
    return answer;
}

std::optional<HttpAnswer> get(quint16 port, const QByteArray& target)
{
    // Includes the Host field that HTTP/1.1 requires; the refusal rows below leave it out.
    return exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

} // namespace

class DemoServerWebTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void servesPagesAndSound()
    {
        ServerProcess server({});
        QTRY_VERIFY_WITH_TIMEOUT(server.httpPort() != 0, kTimeoutMs);
        // The web pages have a listening port of their own, separate from the framed link port.
        QVERIFY(server.port() != server.httpPort());

        // What the terminal asks for, including the queries it adds.
        const QByteArray pages[] = {"/news?x=1&Width=300", "/notice", "/popup", "/guide", "/help", "/about", "/service"};
        // Each page must be a complete UTF-8 HTML document without script. Its Content-Length must
        // match the body read, and invalid UTF-8 would show up as replacement characters.
        for (const QByteArray& target : pages) {
            const auto answer = get(server.httpPort(), target);
            QVERIFY2(answer, target);
            QCOMPARE(answer->statusLine, QByteArray("HTTP/1.1 200 OK"));
            QCOMPARE(answer->contentType, QByteArray("text/html; charset=utf-8"));
            QCOMPARE(answer->contentLength, answer->body.size());
            QVERIFY2(answer->body.startsWith("<!DOCTYPE html>"), target);
            QVERIFY(!answer->body.contains("<script"));
            QVERIFY(!QString::fromUtf8(answer->body).contains(QChar::ReplacementCharacter));
        }
        // The news page is fetched once more without its query to check its text.
        QVERIFY(get(server.httpPort(), "/news")->body.contains("模拟数据"));

        const auto sound = get(server.httpPort(), "/sound?code=1600000&type=Buy");
        QVERIFY(sound);
        QCOMPARE(sound->statusLine, QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(sound->contentType, QByteArray("audio/wav"));
        const QByteArray& wav = sound->body;
        QCOMPARE(sound->contentLength, wav.size());
        QVERIFY(wav.size() > 44);
        // WAV layout checks: "RIFF" at 0, the size at 4 equal to the total minus 8, "WAVEfmt " at
        // 8, format tag 1 at 20, "data" at 36, and the data size at 40 equal to the total minus
        // 44. For a 1044-byte file these are 1036 and 1000.
        QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 8) == "WAVEfmt " && wav.mid(36, 4) == "data");
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(wav.size() - 44));
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 20), quint16(1));   // PCM

        // The log names the path without its query, and the line may appear after the answer,
        // hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(server.hasLine("HTTP /sound 200"), kTimeoutMs);
        QVERIFY(server.hasLine("HTTP /news 200"));
        QVERIFY(server.hasLine("HTTP /about 200"));
    }

    void refusesOtherRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<QByteArray>("logLine");
        // This local get builds raw request text without a Host field for exchange(); it hides the
        // file-level get within this function.
        const auto get = [](const char* target) {
            return "GET " + QByteArray(target) + " HTTP/1.1\r\n\r\n";
        };
        // The rows cover plain and percent-encoded dot segments, a path below a page, an unknown
        // page, another method and a missing version. In the log, "-" stands for a path the server
        // could not parse, and control bytes are escaped, so ESC is shown as \x1B.
        QTest::newRow("dot segments") << get("/../etc/passwd") << QByteArray("HTTP/1.1 404 Not Found")
                                      << QByteArray("HTTP /../etc/passwd 404");
        QTest::newRow("encoded dots") << get("/%2e%2e/etc/passwd") << QByteArray("HTTP/1.1 404 Not Found")
                                      << QByteArray("HTTP /%2e%2e/etc/passwd 404");
        QTest::newRow("below a page") << get("/news/x") << QByteArray("HTTP/1.1 404 Not Found")
                                      << QByteArray("HTTP /news/x 404");
        QTest::newRow("unknown") << get("/index.html") << QByteArray("HTTP/1.1 404 Not Found")
                                 << QByteArray("HTTP /index.html 404");
        QTest::newRow("post") << QByteArray("POST /news HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
                              << QByteArray("HTTP/1.1 405 Method Not Allowed") << QByteArray("HTTP /news 405");
        QTest::newRow("no version") << QByteArray("GET /news\r\n\r\n") << QByteArray("HTTP/1.1 400 Bad Request")
                                    << QByteArray("HTTP - 400");
        QTest::newRow("bytes logged escaped") << get("/\x1b[2J") << QByteArray("HTTP/1.1 404 Not Found")
                                              << QByteArray("HTTP /\\x1B[2J 404");
    }

    void refusesOtherRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        QFETCH(QByteArray, logLine);
        ServerProcess server({});
        QTRY_VERIFY_WITH_TIMEOUT(server.httpPort() != 0, kTimeoutMs);
        const auto answer = exchange(server.httpPort(), request);
        QVERIFY(answer);
        QCOMPARE(answer->statusLine, statusLine);
        // Whatever status comes back, the body must not contain text from the file the path names.
        QVERIFY(!answer->body.contains("root:"));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasLine(logLine), kTimeoutMs);
    }

    void overlongHeaderClosesTheConnection()
    {
        ServerProcess server({});
        QTRY_VERIFY_WITH_TIMEOUT(server.httpPort() != 0, kTimeoutMs);
        // No blank line ever comes: the server must stop reading and close.
        const QByteArray request = "GET /news HTTP/1.1\r\nX-Filler: " + QByteArray(64 * 1024, 'a');
        const auto answer = exchange(server.httpPort(), request);
        QVERIFY(answer);
        // The server closes with the rest unread, so the answer may be lost
        // to a reset; when it arrives it is the refusal.
        if (!answer->raw.isEmpty())
            QCOMPARE(answer->statusLine, QByteArray("HTTP/1.1 431 Request Header Fields Too Large"));
        QVERIFY(!answer->raw.contains("<html"));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasLine("HTTP - 431"), kTimeoutMs);

        // Just under the limit is still answered.
        const QByteArray head = "GET /about HTTP/1.1\r\nX-Filler: ";
        // The whole request is exactly 8 * 1024 bytes: a 31-byte head, 8157 filler bytes and the
        // 4-byte terminator.
        const auto fits = exchange(server.httpPort(), head + QByteArray(8 * 1024 - head.size() - 4, 'a') + "\r\n\r\n");
        QVERIFY(fits);
        QCOMPARE(fits->statusLine, QByteArray("HTTP/1.1 200 OK"));
    }

    // With interval 0 the pop-ups come once. With interval 1 they repeat, so at least two of each
    // are expected.
    void popupTextsFollowALogin_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rounds");
        // The short table carries the codes in the key form the signal uses.
        QTest::newRow("china, once") << QStringList{"--popups", "--popup-interval", "0", "--stock-table", "short"}
                                     << 1;
        QTest::newRow("taiwan, every second")
            << QStringList{"--popups", "--popup-interval", "1", "--region", "taiwan", "--stock-table", "short"} << 2;
    }

    void popupTextsFollowALogin()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rounds);
        const bool taiwan = args.contains("taiwan");
        ServerProcess server(args);
        QTRY_VERIFY_WITH_TIMEOUT(server.httpPort() != 0, kTimeoutMs);

        Client client(server.port());
        QVERIFY(client.connected());
        client.send(24, "RBSdemo,demo");
        // All four 253 replies must be in so the key table is present.
        QTRY_COMPARE_WITH_TIMEOUT(client.count(253), 4, kTimeoutMs);
        // The key table names the real web port.
        QByteArray keys;
        for (const Reply& r : client.replies()) {
            // The key table is the 253 reply whose payload starts with sub-type "3;".
            if (r.type == 253 && r.payload && r.payload->startsWith("3;"))
                keys = *r.payload;
        }
        // The URLs must carry the web port of this run, which differs from run to run.
        QVERIFY(keys.contains("RBS_ROLLNEWS http://127.0.0.1:" + QByteArray::number(server.httpPort()) + "/news"));
        QVERIFY(keys.contains("SOUNDDATA http://127.0.0.1:" + QByteArray::number(server.httpPort()) + "/sound;"));
        client.send(27, "AllStock;");

        // Only the type 29 count is waited for; the 240 and 241 counts are then checked at once,
        // on the expectation that they arrive no later.
        QTRY_VERIFY_WITH_TIMEOUT(client.count(29) >= rounds, kTimeoutMs);
        QVERIFY(client.count(240) >= rounds);
        QVERIFY(client.count(241) >= rounds);

        // The stock table, to check that the signal names a stock in it.
        QByteArray table;
        // The stock table comes as type 237 parts, joined here so a code can be searched across
        // all parts.
        for (const Reply& r : client.replies()) {
            if (r.type == 237 && r.payload)
                table += *r.payload;
        }
        QVERIFY(!table.isEmpty());

        const Region region = taiwan ? Region::Taiwan : Region::China;
        const CodePage page = taiwan ? CodePage::Big5 : CodePage::Gb2312;
        for (const Reply& r : client.replies()) {
            if (r.type != 240 && r.type != 241 && r.type != 29)
                continue;
            QVERIFY(r.payload);
            // Type 29 carries two texts, while 240 and 241 carry one each, and none may hold
            // undecodable bytes.
            const auto texts = parsePopupTexts(r.type, *r.payload, region, "RBSDecision");
            QVERIFY2(texts, QByteArray::number(r.type));
            QCOMPARE(texts->texts.size(), r.type == 29 ? 2 : 1);
            for (const QString& text : texts->texts)
                QVERIFY(!text.contains(QChar::ReplacementCharacter));
            if (r.type == 240) {
                const QString message = texts->texts.front();
                // A 240 message starts with ESC followed by the stock code up to the first space.
                // The code is encoded back into the region's code page so it can be found among
                // the raw table bytes.
                QVERIFY(message.startsWith(QChar(27)));
                const QByteArray code = encodeCodePage(message.mid(1, message.indexOf(u' ') - 1), page);
                QVERIFY(code.size() >= 4);
                // Records are "code,name,..." after the part header or a 0x01.
                QVERIFY2(table.contains('\x01' + code + ',') || table.contains(',' + code + ','), code);
                QVERIFY(message.contains(taiwan ? QStringLiteral("買進") : QStringLiteral("买进")));
            }
        }
        // Log lines read "POPUP <connection> <type>", one type per check.
        QVERIFY(server.hasLine("POPUP 1 240"));
        QVERIFY(server.hasLine("POPUP 1 241"));
        QVERIFY(server.hasLine("POPUP 1 29"));
    }
};

QTEST_GUILESS_MAIN(DemoServerWebTest)
#include "demo_server_web_test.moc"
