#pragma once
// A ProcessLauncher for tests: records every start and answers from a queue
// (success when the queue is empty), so nothing is ever started.
#include "core/shell/process_launcher.h"

#include <QList>

namespace qdx {

class RecordingProcessLauncher : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList args;
        QString workingDirectory;
    };
    struct Result {
        bool ok = true;
        QString error;
    };

    bool startDetached(const QString& program, const QStringList& args,
                       const QString& workingDirectory, QString* error) override
    {
        starts.append({program, args, workingDirectory});
        const Result result = results.isEmpty() ? Result{} : results.takeFirst();
        if (!result.ok && error)
            *error = result.error;
        return result.ok;
    }

    QList<Start> starts;
    QList<Result> results;
};

} // namespace qdx
