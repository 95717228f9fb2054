/*
 * Starts a program detached through a local QProcess that carries the program, its arguments, the
 * working directory and a filtered environment. Failure yields false and, when asked for, a
 * message.
 */
#include "core/shell/process_launcher.h"

#include <QProcess>

namespace qdx {

QProcessEnvironment childProcessEnvironment(const QProcessEnvironment& own)
{
    QProcessEnvironment child = own;
    // Names come from the unchanged input while entries are removed from the copy, so the loop
    // never walks a list it edits. The match ignores case, so "qdx_debug" goes too.
    const QStringList names = own.keys();
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("QDX_"), Qt::CaseInsensitive))
            child.remove(name);
    }
    return child;
}

bool QProcessLauncher::startDetached(const QString& program, const QStringList& args,
                                     const QString& workingDirectory, QString* error)
{
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("No program given");
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(childProcessEnvironment(QProcessEnvironment::systemEnvironment()));
    // The child's output must not mix into the terminal's own streams.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Only this call's result matters; the local QProcess just holds the settings and ends with
    // the function.
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

} // namespace qdx
