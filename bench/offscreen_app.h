#pragma once
// Fonts, painting and widgets need an application object; one offscreen
// instance serves every benchmark of the process. It is never destroyed: tearing it down
// among the static destructors at exit would outlive the platform plugin it
// uses.
#include <QApplication>

namespace qdx::bench {

inline void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qdx_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace qdx::bench
