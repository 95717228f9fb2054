/*
 * Times start-up phases against one process-wide timer that startStartupTrace starts. Marks made
 * before that call, or without the environment variable, print nothing.
 */
#include "core/shell/startup_trace.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdio>

namespace qdx {

namespace {
QElapsedTimer& clock()
{
    static QElapsedTimer timer;
    return timer;
}
} // namespace

void startStartupTrace()
{
    clock().start();
}

void markStartup(const char* what)
{
    // Read once, on the first mark.
    static const bool enabled = qEnvironmentVariableIsSet("QDX_TRACE_STARTUP");
    if (enabled && clock().isValid())
        std::fprintf(stderr, "startup %s %lld ms\n", what, static_cast<long long>(clock().elapsed()));
}

} // namespace qdx
