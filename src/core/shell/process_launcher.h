#pragma once
// Starts other programs. A program is always started from its file with an
// argument list and never through a shell, so nothing in a path or an
// argument is interpreted. Tests use RecordingProcessLauncher.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qdx {

// The environment a started program gets: the terminal's own, less every
// QDX_ variable (the unattended login password among them). These belong to
// this terminal only; a program started from its menu must not read them.
// PATH, HOME, DISPLAY, LANG and the rest pass unchanged.
QProcessEnvironment childProcessEnvironment(const QProcessEnvironment& own);

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts program detached from the terminal, in workingDirectory. False,
    // with the reason in *error when error is given, when it could not start
    // (missing file, not executable, missing working directory).
    virtual bool startDetached(const QString& program, const QStringList& args,
                               const QString& workingDirectory, QString* error) = 0;
};

// Starts programs with QProcess. The working directory is set for the child
// only; the terminal's own current directory is never changed. The child gets
// childProcessEnvironment() of the terminal's environment.
class QProcessLauncher : public ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList& args,
                       const QString& workingDirectory, QString* error) override;
};

} // namespace qdx
