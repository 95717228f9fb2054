// The demo server keeps the watch-list groups a terminal sends (command 25)
// and returns them in the watch-list section of the account's next login.
#include "core/market/watch_group_request.h"
#include "core/market/watch_list_section.h"
#include "demo_server_client.h"

#include <memory>

using namespace qdx;
using namespace qdx::e2e;

namespace {

// Logs in and returns the login answer's watch-list section; empty on failure.
QByteArray loginSection(quint16 port, const QByteArray& login)
{
    Client client(port);
    if (!client.connected())
        return {};
    client.send(24, login);
    if (!QTest::qWaitFor([&client] { return client.count(0) == 1; }, kTimeoutMs))
        return {};
    for (const Reply& r : client.replies())
        if (r.type == 0 && r.payload)
            return r.payload->mid(r.payload->indexOf(';') + 1);
    return {};
}

} // namespace

class DemoServerWatchListsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changedGroupsComeBackAtTheNextLogin()
    {
        ServerProcess server({"--region", "taiwan", "--account", "demo:demo", "--account", "other:other"});
        QVERIFY(QTest::qWaitFor([&server] { return server.port() != 0; }, kTimeoutMs));
        const QByteArray before = loginSection(server.port(), "demo,demo");
        QVERIFY(!before.isEmpty());
        const WatchListSection defaults = parseWatchListSection(before);

        {
            Client client(server.port());
            QVERIFY(client.connected());
            client.send(25, "1;ignored before login;2330;");   // not logged in yet: dropped
            client.send(24, "demo,demo");
            QVERIFY(QTest::qWaitFor([&client] { return client.count(0) == 1; }, kTimeoutMs));
            client.send(25, "1;" + big5("半導體") + ";2330,2454,2303;");
            client.send(25, "7;" + big5("空的") + ";;");
            client.send(25, "2;bad,name;2330;");   // refused whole
            client.send(29, "3.0292;");
            QVERIFY(QTest::qWaitFor([&client] { return client.count(5) == 1; }, kTimeoutMs));
        }
        QVERIFY(QTest::qWaitFor([&server] { return server.output().contains("WATCHGROUP"); }, kTimeoutMs));

        // Groups are kept per account.
        QCOMPARE(loginSection(server.port(), "other,other"), before);
        const WatchListSection after = parseWatchListSection(loginSection(server.port(), "demo,demo"));
        QCOMPARE(after.version, defaults.version);
        QCOMPARE(after.groups[1].name, big5("半導體"));
        QCOMPARE(after.groups[1].codes, (QList<QByteArray>{"2330", "2454", "2303"}));
        QCOMPARE(after.groups[7].name, big5("空的"));
        QVERIFY(after.groups[7].codes.isEmpty());
        // Untouched groups keep their defaults, the refused one included.
        for (int i : {0, 2})
            QCOMPARE(after.groups[std::size_t(i)].name, defaults.groups[std::size_t(i)].name);
        QCOMPARE(after.groups[2].codes, defaults.groups[2].codes);
    }
};

QTEST_GUILESS_MAIN(DemoServerWatchListsTest)
#include "demo_server_watch_lists_test.moc"
