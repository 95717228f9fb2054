#include "core/shell/process_launcher.h"

#include <QProcess>

namespace qdx {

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
    // The child's output must not mix into the terminal's own streams.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

} // namespace qdx
