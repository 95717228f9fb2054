// Talks to the real demo server over loopback the way the terminal does:
// scrambled request frames up, scrambled and compressed reply frames down.
// Checks the login exchange, the configuration that follows it, keep-alive
// answers, the request log (which must never show a password), and the
// scripted scenarios tests of the terminal rely on.
#include "demo_server_client.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace qdx;
using namespace qdx::e2e;

namespace {

// Sub-type numbers of the 253 replies, in order of arrival; -1 for one
// that did not expand.
QList<int> configurationSubTypes(const Client& client)
{
    // Reads the sub-type as the number before the first ';' of each expanded 253 payload; a reply
    // whose payload did not expand still adds an entry, -1, so a test can see where it fell in the
    // order.
    QList<int> subTypes;
    for (const Reply& r : client.replies()) {
        if (r.type == 253)
            subTypes << (r.payload ? r.payload->left(r.payload->indexOf(';')).toInt() : -1);
    }
    return subTypes;
}

} // namespace

// Each slot starts its own server process with the flags under test and connects one or more
// Clients over loopback, then checks both the decoded replies and the lines the server prints.
class DemoServerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void acceptedLoginGetsConfigurationAndKeepAlives()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString logFile = dir.filePath("requests.log");
        // The request log goes to a file in a temporary directory, so the test can read it back
        // after the exchange and compare it with the printed lines.
        ServerProcess server({"--log", logFile});
        // port() stays 0 until the server has reported where it listens; every test waits for it
        // before connecting.
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);

        Client client(server.port());
        QVERIFY(client.connected());
        client.send(29, "3.0292;FuturesEdition;");
        // Waiting for the version answer before logging in fixes the reply order, which the index
        // lookups below depend on.
        QTRY_COMPARE_WITH_TIMEOUT(client.count(5), 1, kTimeoutMs);
        client.send(24, "RBSdemo,demo");
        QTRY_COMPARE_WITH_TIMEOUT(client.count(253), 4, kTimeoutMs);

        // Index 1 because index 0 holds the version answer (type 5). The four 253 replies then sit
        // at 2 to 5 with sub-types 0, 1, 3 and 4, so index 3 is sub-type 1 and index 4 is sub-type
        // 3, the key table.
        const Reply& answer = client.replies().at(1);
        QCOMPARE(answer.type, uint8_t(0));
        QVERIFY(answer.payload);
        QVERIFY(answer.payload->startsWith(gb("使用中")));
        QVERIFY(answer.payload->contains(';'));
        QCOMPARE(configurationSubTypes(client), (QList<int>{0, 1, 3, 4}));
        const QByteArray keys = *client.replies().at(4).payload;
        // wire is the frame body before expansion. In the zlib test below every wire starts with
        // 'x', so here a non-'x' start shows the default compression was used.
        QVERIFY(!client.replies().at(4).wire.startsWith('x'));   // LZO by default
        QVERIFY(keys.contains("RBS_ROLLNEWS http://127.0.0.1:"));
        QVERIFY(client.replies().at(3).payload->endsWith("SHOWSCROLLMSG 1;"));

        // A second version request after login is answered "1", which arrives as the last reply;
        // this is the keep-alive answer of a configured connection.
        client.send(29, "3.0292;FuturesEdition;");
        QTRY_COMPARE_WITH_TIMEOUT(client.count(5), 2, kTimeoutMs);
        QCOMPARE(*client.replies().back().payload, QByteArray("1"));

        client.send(36, "Request select stock " + gb("盘后") + ";");
        client.send(255, "ClearContent;0;");
        // Only the log line of the last request is waited for. The checks on earlier lines then
        // run without waiting, which relies on the server printing one connection's requests in
        // order.
        QTRY_VERIFY_WITH_TIMEOUT(server.hasLine("REQ 1 255 ClearContent;0;"), kTimeoutMs);
        QVERIFY(server.hasLine("CONNECT 1"));
        // Log lines read "REQ <connection> <type> <payload>", with the password after the comma
        // replaced by ***; non-ASCII payload bytes are printed as \xHH escapes.
        QVERIFY(server.hasLine("REQ 1 24 RBSdemo,***"));
        QVERIFY(server.hasLine("LOGIN 1 accepted demo"));
        QVERIFY(server.hasLine("REQ 1 36 Request select stock \\xC5\\xCC\\xBA\\xF3;"));
        // The raw credentials must be absent from the printed output as well as from the log file.
        QVERIFY(!server.output().contains("demo,demo"));

        QFile log(logFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        // The file must hold the masked request line immediately followed by the accepted-login
        // line.
        QVERIFY(logged.contains("REQ 1 24 RBSdemo,***\nLOGIN 1 accepted demo\n"));
        QVERIFY(!logged.contains("demo,demo"));
    }

    void loginFormsAndAccountSources()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Accounts come from both a file and an --account flag. The file holds a comment line, a
        // blank line, two spaces between name and password, and a password containing a comma.
        QFile accounts(dir.filePath("accounts"));
        QVERIFY(accounts.open(QIODevice::WriteOnly));
        accounts.write("# demo accounts\nzoe  s3cret\n\nann p,w\n");
        accounts.close();
        ServerProcess server({"--accounts", accounts.fileName(), "--account", "demo:demo"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);

        struct Case { QByteArray login; bool accepted; };
        // Accepted prefixes are RBS, RBh, PNS or none. An unknown prefix, a name in other case, no
        // password or a space after the comma is refused. "RBSann,p,w" is accepted, so only the
        // first comma splits name from password.
        const Case cases[] = {
            {"RBSdemo,demo", true}, {"RBhdemo,demo", true}, {"PNSdemo,demo", true},
            {"demo,demo", true}, {"RBSzoe,s3cret", true}, {"RBSann,p,w", true},
            {"RBSdemo,demo2", false}, {"RBSdemo", false}, {"XYZdemo,demo", false},
            {"RBSDEMO,demo", false}, {"RBSzoe, s3cret", false},
        };
        // Each case opens a fresh connection, so the server numbers them 1 to 11 in array order.
        // Connection 6 is ann, and connection 8 is "RBSdemo", which has no comma.
        for (const Case& c : cases) {
            Client client(server.port());
            QVERIFY(client.connected());
            client.send(24, c.login);
            QTRY_VERIFY_WITH_TIMEOUT(client.count(0) == 1, kTimeoutMs);
            // Only the first reply is examined: an accepted login's answer starts with the in-use
            // text, while a refused one gets a status message instead.
            QVERIFY2(client.replies().front().payload->startsWith(gb("使用中")) == c.accepted, c.login);
        }
        QVERIFY(server.hasLine("REQ 6 24 RBSann,***"));
        QVERIFY(server.hasLine("LOGIN 6 accepted ann"));
        // With no comma in the payload, the whole login text is masked.
        QVERIFY(server.hasLine("REQ 8 24 ***"));
        QVERIFY(!server.output().contains("s3cret"));
    }

    void nonDefaultLinkKey()
    {
        // Server and client get the same addend and up/down masks, so this passes only if frames
        // scrambled with non-default values still decode both ways.
        ServerProcess server({"--link-addend", "1", "--link-mask-up", "2", "--link-mask-down", "250"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        Client client(server.port(), LinkScrambleKey{1, 2, 250});
        QVERIFY(client.connected());
        client.send(29, "3.0292;");
        QTRY_COMPARE_WITH_TIMEOUT(client.count(5), 1, kTimeoutMs);
        // No login was sent, so the version answer is the only reply.
        QCOMPARE(*client.replies().front().payload, QByteArray("1"));
        QVERIFY(server.hasLine("REQ 1 29 3.0292;"));
    }

    // One row has a server that refuses every login; the other is a Taiwan server given a wrong
    // password. Each expected message is in its region's encoding.
    void refusedLoginGetsOnlyTheStatusMessage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("refuse-login") << QStringList{"--refuse-login"} << QByteArray("RBSdemo,demo")
                                      << gb("帐号或密码错误");
        QTest::newRow("wrong password, Taiwan") << QStringList{"--region", "taiwan"}
                                                << QByteArray("RBSdemo,demo2") << big5("帳號或密碼錯誤");
    }

    void refusedLoginGetsOnlyTheStatusMessage()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, login);
        QFETCH(QByteArray, message);
        ServerProcess server(args);
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);

        Client client(server.port());
        QVERIFY(client.connected());
        client.send(24, login);
        client.send(29, "3.0292;");   // its answer shows the login answer is complete
        QTRY_COMPARE_WITH_TIMEOUT(client.count(5), 1, kTimeoutMs);
        // Exactly two replies, the refusal and the version answer; no 253 configuration follows a
        // refused login.
        QCOMPARE(client.replies().size(), size_t(2));
        QCOMPARE(client.replies().front().type, uint8_t(0));
        QCOMPARE(*client.replies().front().payload, message);
        QVERIFY(server.hasLine("LOGIN 1 refused demo"));
        // The part from the comma on is the password with its comma, e.g. ",demo2" in the Taiwan
        // row, and it must not appear in the output.
        QVERIFY(!server.output().contains(login.mid(login.indexOf(','))));
    }

    void splitGarbledFramesAndOneCorruptPayloadStillParse()
    {
        ServerProcess server({"--split-frames", "--garbage-before-frames", "--corrupt-payload-once"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);

        Client client(server.port());
        QVERIFY(client.connected());
        client.send(24, "RBSdemo,demo");
        client.send(29, "3.0292;");
        QTRY_COMPARE_WITH_TIMEOUT(client.count(5), 1, kTimeoutMs);

        // Login answer, four configuration replies (the first one corrupt),
        // the user block and the reference conditions, heartbeat; each one
        // in many pieces, each after stray bytes.
        QCOMPARE(client.replies().size(), size_t(8));
        QCOMPARE(client.count(28), 1);
        QCOMPARE(client.count(252), 1);
        QVERIFY(client.replies().front().payload->startsWith(gb("使用中")));
        // The corrupt first configuration reply still arrives as a 253 reply, but without a
        // payload, hence -1. The ones after it parse normally.
        QCOMPARE(configurationSubTypes(client), (QList<int>{-1, 1, 3, 4}));
        // More than six reads shows the replies really came in pieces, and the skipped-byte
        // counter shows the stray bytes were dropped rather than taken as frames.
        QVERIFY(client.reads() > 6);
        QVERIFY(client.parser().counters().skippedBytes >= 6);
        QVERIFY(server.hasLine("CORRUPT 1 253"));
    }

    void redirectsTheFirstConnectionAndExitsAfterALogin()
    {
        // The first connection only gets a redirect to port 4321 and is closed. The second is
        // served as usual, and the server exits after that login.
        ServerProcess server({"--redirect-to", "4321", "--exit-after-login", "--compression", "zlib"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);

        Client first(server.port());
        QVERIFY(first.connected());
        QTRY_VERIFY_WITH_TIMEOUT(first.closedByServer(), kTimeoutMs);
        QCOMPARE(first.replies().size(), size_t(1));
        QCOMPARE(first.replies().front().type, uint8_t(255));
        // The redirect reply is compared on wire, which holds the address text itself.
        QCOMPARE(first.replies().front().wire, QByteArray("127.0.0.1:4321"));

        Client second(server.port());
        QVERIFY(second.connected());
        second.send(24, "RBSdemo,demo");
        QTRY_VERIFY_WITH_TIMEOUT(second.closedByServer(), kTimeoutMs);
        QCOMPARE(second.count(253), 4);
        // Under --compression zlib every reply, the login answer included, is zlib data that still
        // expands.
        for (const Reply& r : second.replies())
            QVERIFY(r.wire.startsWith('x') && r.payload);
        QTRY_COMPARE_WITH_TIMEOUT(server.process().state(), QProcess::NotRunning, kTimeoutMs);
        QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.process().exitCode(), 0);
        // drain() is called once the process has stopped, before looking for the final EXIT line.
        server.drain();
        QVERIFY(server.hasLine("EXIT"));
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(DemoServerTest)
#include "demo_server_test.moc"
