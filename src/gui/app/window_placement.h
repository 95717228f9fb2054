#pragma once
// Where the main window and its workspace windows sit: the size and state kept
// between runs, the number of workspace windows to reopen, the windows that
// float on other screens, tiling and cascading, and bringing every window
// back onto the screen.
#include <QList>
#include <QString>
#include <Qt>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace qdx {

class Prompter;
class TFormClient;

class WindowPlacement {
public:
    static constexpr int kFloatingSlots = 5;

    WindowPlacement(QMainWindow& window, QMdiArea& area, const QString& appKey, Prompter& prompter);

    struct Restored {
        bool trendClosed = true;
        int windowsToReopen = 1;
    };
    // Applies the saved geometry (or size and state). When more than one workspace window
    // was open at the last close, asks whether to reopen them all; No leaves
    // one. The question is asked here, before any login can bring the
    // instrument table that opens the windows.
    Restored restore();
    // Saves the geometry, size and state; the number of open windows only when given
    // (a run that never logged in keeps the last one).
    void save(int activeWindows = 0);

    // In multi-monitor mode, once more than one window is docked, a new
    // window floats maximised at the top left of a screen that holds neither
    // the main window nor another floating one. True when client floats.
    bool placeFloating(TFormClient* client, int tag, bool multiMonitor);
    // The window of this tag closed: its slot is free again.
    void releaseSlot(int tag);
    void closeFloating();
    QList<TFormClient*> floatingWindows() const;

    // Every docked window at normal size, side by side: Horizontal stacks
    // them top to bottom and activates the last one.
    void tile(Qt::Orientation orientation);
    void cascade();
    // Centres the main window (unless maximised) and the given desktop
    // windows on the main window's screen, and every docked workspace window
    // in the workspace area, so a window lost off screen comes back.
    void restorePositions(const QList<QWidget*>& desktopWindows);

private:
    QMainWindow& window_;
    QMdiArea& area_;
    QString appKey_;
    Prompter& prompter_;
    TFormClient* floating_[kFloatingSlots] = {};
};

} // namespace qdx
