// Save-data mode online, then offline: every cache file the terminal wrote
// holds exactly a payload the demo server sent, and an offline start loads
// from them, without any server, the same datasets the online run held: the
// stock table, the stock states and industry groups, every watch list, every
// ranking and pick list and the rolling messages. The terminal logs one
// fingerprint per dataset (category qdx.session.loaded); the two runs'
// fingerprints are compared dataset by dataset.
#include "terminal_profile.h"
#include "core/codec/byte_scrambler.h"
#include "core/codec/scramble_keys.h"
#include "core/trend/trend_cache.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class OfflineTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    QTemporaryDir dumps_;

    QString workDir() const { return home_.filePath("data/qdx/QDXDC_SF_CN"); }

    void startTerminal(QProcess& process, const QStringList& args)
    {
        QProcessEnvironment env = qdx::e2e::terminalEnvironment(home_);
        env.insert("QT_LOGGING_RULES", "qdx.session.loaded.info=true");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(QDX_TERMINAL_PATH), args);
        QVERIFY(process.waitForStarted());
    }

    static void stop(QProcess& process)
    {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
    }

    static int loadedRecords(const QByteArray& output, const char* mode)
    {
        const QRegularExpression line(QStringLiteral("stock table loaded: (\\d+) records \\(%1\\)").arg(mode));
        const auto match = line.match(QString::fromUtf8(output));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // The last fingerprint of each dataset: "key" -> "count=<n> hash=<hex>".
    static QMap<QString, QString> loadedDatasets(const QByteArray& output)
    {
        static const QRegularExpression line(QStringLiteral("^qdx\\.session\\.loaded: (\\S+) (count=\\d+ hash=\\S+)$"),
                                             QRegularExpression::MultilineOption);
        QMap<QString, QString> datasets;
        for (auto it = line.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
            const auto match = it.next();
            if (match.captured(2).startsWith(QLatin1String("count=0 hash=none")))
                datasets.remove(match.captured(1));
            else
                datasets.insert(match.captured(1), match.captured(2));
        }
        return datasets;
    }

    static QByteArray unscrambled(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = file.readAll();
        qdx::unscrambleAddXor(std::as_writable_bytes(std::span(bytes.data(), size_t(bytes.size()))),
                              qdx::kDemoScrambleKeys.file);
        return bytes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Save-data mode, so the online run writes every cache.
        qdx::e2e::writeTerminalProfile(home_, "[Software]\nQDX\\Kelv_RBFS\\Contract=1\nQDX\\Kelv_RBFS\\SaveInfo=1\n");
        QVERIFY(QFile::exists(home_.filePath("config/qdx/terminal.ini")));
    }

    void cacheHoldsWhatTheServerSentAndOfflineShowsTheSameTable()
    {
        QProcess server;
        server.start(QStringLiteral(QDX_SERVER_PATH), {"--port", "0", "--dump-dir", dumps_.path()});
        QVERIFY(server.waitForStarted());
        QByteArray serverOut;
        QVERIFY(QTest::qWaitFor([&] {
            serverOut += server.readAllStandardOutput();
            return serverOut.contains('\n');
        }, 10000));
        const QString port = QRegularExpression("127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(serverOut)).captured(1);
        QVERIFY(!port.isEmpty());

        QProcess online;
        startTerminal(online, {"IP:127.0.0.1:" + port, "--account", "demo"});
        QByteArray output;
        QVERIFY(QTest::qWaitFor([&] {
            output += online.readAll();
            return loadedRecords(output, "online") > 0;
        }, 30000));
        const int records = loadedRecords(output, "online");
        // The lists the server pushes after the table are cached as they arrive.
        const QStringList expected{"C_UserStock.dat", "ChinaSNameNew.dat", "ChinaC_StockState.dat",
                                   "C_BuySellStock.dat", "C_GainMoney.dat", "C_GainPercent.dat",
                                   "C_EnergyDay.dat", "C_EnergyReal.dat", "C_PickStockFromBS.dat",
                                   "C_SerchStock.dat", "C_RollMessage.dat", "C_RollWeightMessage.dat",
                                   "C_LoginMsgURL0.dat", "C_LoginMsgURL1.dat", "CWeight.dat"};
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(expected.begin(), expected.end(), [&](const QString& name) {
                                     return QFile::exists(QDir(workDir()).filePath(name));
                                 }), 15000);
        stop(online);
        output += online.readAll();   // the lines logged while the lists arrived
        stop(server);

        QList<QByteArray> sent;
        QByteArray loginAnswer;
        for (const QFileInfo& info : QDir(dumps_.path()).entryInfoList(QDir::Files)) {
            QFile file(info.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray payload = file.readAll();
            sent << payload;
            if (info.fileName().endsWith("-0.bin"))
                loginAnswer = payload;
        }
        for (const QFileInfo& info : QDir(workDir()).entryInfoList(QDir::Files)) {
            const QByteArray content = unscrambled(info.filePath());
            const QString name = info.fileName();
            if (name == "ChinaSNameNew.dat") {
                QCOMPARE(content.size(), qsizetype(records) * 76);   // the decoded 76-byte records
            } else if (name.startsWith("C_WIN")) {
                // The quote board keeps its rows as updated, not a reply.
                QVERIFY2(!content.isEmpty(), qPrintable(name));
            } else if (name == "CWeight.dat") {
                // The trend strip keeps its buffer, not a reply.
                qdx::TrendSeries trend;
                QVERIFY(qdx::loadTrendCache(trend, content));
                QVERIFY(trend.count() > 0);
            } else if (name == "C_UserStock.dat") {
                QCOMPARE(content, loginAnswer.mid(loginAnswer.indexOf(';') + 1));
            } else {
                QVERIFY2(sent.contains(content), qPrintable(name));
            }
        }

        QProcess offline;
        startTerminal(offline, {"--offline"});
        QByteArray offlineOutput;
        QVERIFY(QTest::qWaitFor([&] {
            offlineOutput += offline.readAll();
            return loadedRecords(offlineOutput, "offline") > 0;
        }, 30000));
        QCOMPARE(loadedRecords(offlineOutput, "offline"), records);
        QVERIFY(QTest::qWaitFor([&] {
            offlineOutput += offline.readAll();
            return offlineOutput.contains("offline load finished");
        }, 30000));
        offlineOutput += offline.readAll();
        stop(offline);

        // Sent by the server but not kept for offline use: the common lists,
        // spot market names and exchanges (list 200) and the class stock
        // lists (reply 30) have no cache file, so offline they stay empty.
        const QRegularExpression notCached(
            QStringLiteral("^(common-list-.*|spot-market-names|exchanges|class-stock-lists)$"));
        QMap<QString, QString> onlineSets = loadedDatasets(output);
        const QMap<QString, QString> offlineSets = loadedDatasets(offlineOutput);
        for (const QString& key : onlineSets.keys())
            if (notCached.match(key).hasMatch())
                onlineSets.remove(key);
        // What a lost dataset would look like must be part of what is compared.
        for (const char* key : {"stock-table", "stock-states", "industry-groups", "industry-classes",
                                "help-menu", "watch-list-0", "list-energy-day", "list-condition-search",
                                "user-pick-list-0", "rolling-weight", "rolling-other", "trend"})
            QVERIFY2(onlineSets.contains(key), key);
        QVERIFY2(onlineSets.value("stock-states").startsWith("count=") &&
                     !onlineSets.value("stock-states").startsWith("count=0 "),
                 qPrintable(onlineSets.value("stock-states")));
        for (auto it = onlineSets.cbegin(); it != onlineSets.cend(); ++it)
            QVERIFY2(offlineSets.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: online %2, offline %3")
                                    .arg(it.key(), it.value(), offlineSets.value(it.key(), "missing"))));
        for (auto it = offlineSets.cbegin(); it != offlineSets.cend(); ++it)
            QVERIFY2(onlineSets.contains(it.key()), qPrintable(it.key() + " only offline"));
    }
};

QTEST_GUILESS_MAIN(OfflineTest)
#include "offline_test.moc"
