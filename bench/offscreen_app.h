#pragma once
// Fonts and painting need a GUI application; one offscreen instance serves
// every benchmark of the process. It is never destroyed: tearing it down
// among the static destructors at exit would outlive the platform plugin it
// uses.
#include <QGuiApplication>

namespace qdx::bench {

inline void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qdx_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace qdx::bench
