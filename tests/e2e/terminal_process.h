#pragma once
// A terminal started by an end-to-end test against the demo server, on a
// throwaway profile, with everything it logs collected; stopped (and killed
// if it hangs) when the test ends.
#include "terminal_profile.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qdx::e2e {

class TerminalProcess {
public:
    // Logged in to the demo server on port as the demo account, with the
    // extra arguments.
    TerminalProcess(quint16 port, const QStringList& extra)
        : TerminalProcess(QStringList{QStringLiteral("IP:127.0.0.1:%1").arg(port), "--account", "demo"} + extra)
    {
    }
    // With exactly these arguments.
    explicit TerminalProcess(const QStringList& arguments)
    {
        writeTerminalProfile(home);
        process.setProcessEnvironment(terminalEnvironment(home));
        process.setProgram(QStringLiteral(QDX_TERMINAL_PATH));
        process.setArguments(arguments);
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { log += process.readAllStandardError(); });
        process.start();
    }
    ~TerminalProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(2000);
        }
    }
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    // The first number of every log line matching pattern so far, in order:
    // the charts log "... N bars painted of M" at each change.
    QList<int> logged(const QString& pattern) const
    {
        QList<int> numbers;
        auto it = QRegularExpression(pattern).globalMatch(QString::fromUtf8(log));
        while (it.hasNext())
            numbers << it.next().captured(1).toInt();
        return numbers;
    }

    QTemporaryDir home;
    QProcess process;
    QByteArray log;
};

} // namespace qdx::e2e
