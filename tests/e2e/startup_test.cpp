// Starts the real terminal offscreen with a fresh profile: it creates its work
// directory, saves its state when the desktop session ends (SIGTERM), and a
// second start leaves the first one running and exits quietly.
#include "terminal_profile.h"
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class StartupTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = qdx::e2e::terminalEnvironment(home_);
        env.insert("LANG", "zh_TW.UTF-8");
        return env;
    }

    QString iniPath() const { return home_.filePath("config/qdx/terminal.ini"); }

    void start(QProcess& process, const QStringList& args)
    {
        process.setProcessEnvironment(environment());
        process.setProgram(QStringLiteral(QDX_TERMINAL_PATH));
        process.setArguments(args);
        process.start();
        QVERIFY(process.waitForStarted());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        QDir().mkpath(home_.filePath("runtime"));
        QFile::setPermissions(home_.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(home_.filePath("config/qdx"));
        // The agreement was accepted at an earlier run.
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue("Software/QDX/Kelv_RBFS/Contract", "1");
    }

    void sigtermSavesStateAndSecondStartExitsQuietly()
    {
        QProcess first;
        start(first, {"--account", "demo"});
        // The work directory appears once start-up has read its settings.
        const QString workDir = home_.filePath("data/qdx/QDXDC_SF_CN");
        QTRY_VERIFY_WITH_TIMEOUT(QDir(workDir).exists(), 15000);

        QProcess second;
        start(second, {});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(15000));
        QCOMPARE(first.exitCode(), 0);

        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.beginGroup("Software/QDX/Kelv_RBFS");
        QCOMPARE(ini.value("Version").toString(), QString("3.0292"));
        QCOMPARE(ini.value("NewWorkDir").toString(), workDir);
        QCOMPARE(ini.value("WindowState").toString(), QString("wsMaximized"));
        QCOMPARE(ini.value("ActiveWindows").toString(), QString("1"));
        QCOMPARE(ini.value("SaveInfo").toString(), QString("0"));
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
