/*
 * Keeps the main window's geometry and the workspace-window count in AppSettings under appKey_,
 * and arranges the QMdiArea's sub-windows. restore reads the keys that save writes, preferring the
 * saved geometry blob over the older size and maximised keys. floating_ records which client holds
 * each tag slot: placeFloating fills a slot, and releaseSlot or closeFloating empty it, so the
 * count of floating windows can be checked against the number of screens. tile, cascade and
 * restorePositions only move windows that already exist.
 */
#include "gui/app/window_placement.h"

#include "core/settings/app_settings.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"
#include "gui/workspace/client_window.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <algorithm>

namespace qdx {

namespace {
constexpr QSize kDefaultMainSize{1024, 700};
constexpr QSize kFloatingNormalSize{700, 400};

QPoint centredIn(const QRect& area, const QSize& size)
{
    // Example: an area at (0,0), 1000×800, and a size of 400×300 give (300,250); a size larger
    // than the area gives a negative offset.
    return area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}
} // namespace

WindowPlacement::WindowPlacement(QMainWindow& window, QMdiArea& area, const QString& appKey,
                                 Prompter& prompter)
    : window_(window), area_(area), appKey_(appKey), prompter_(prompter)
{
}

WindowPlacement::Restored WindowPlacement::restore()
{
    const AppSettings settings(appKey_);
    Restored restored;
    restored.trendClosed = settings.weightIndexClosed();
    // The saved geometry brings the window back where it was, on the screen it
    // was on (or onto a screen that still exists); without one, the size and
    // state keys of older runs apply.
    const QByteArray geometry = settings.mainWindowGeometry();
    // An empty blob, or one restoreGeometry cannot apply, falls back to the size and maximised
    // keys.
    if (geometry.isEmpty() || !window_.restoreGeometry(geometry)) {
        window_.resize(settings.mainWindowSize(kDefaultMainSize));
        if (settings.mainWindowMaximized())
            window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    }
    restored.windowsToReopen = settings.activeWindows();
    // Only a saved count above one prompts; answering No reduces it to one window, and any other
    // answer keeps the saved count.
    if (restored.windowsToReopen > 1) {
        const Question question{textFor("詢問", "询问"),
                                textFor("是否還原上次離開時，視窗開啟數量", "是否还原上次离开时，视窗开启数量"),
                                Answer::Yes, true};
        if (prompter_.ask(&window_, question) == Answer::No)
            restored.windowsToReopen = 1;
    }
    return restored;
}

void WindowPlacement::save(int activeWindows)
{
    AppSettings settings(appKey_);
    // The size is saved only while the window is not maximised, so a maximised size never replaces
    // the normal one.
    settings.setMainWindowMaximized(window_.isMaximized());
    if (!window_.isMaximized())
        settings.setMainWindowSize(window_.size());
    settings.setMainWindowGeometry(window_.saveGeometry());
    if (activeWindows > 0)
        settings.setActiveWindows(activeWindows);
}

bool WindowPlacement::placeFloating(TFormClient* client, int tag, bool multiMonitor)
{
    // The call is refused outside multi-monitor mode or for a tag outside 0 to kFloatingSlots - 1.
    if (!multiMonitor || tag < 0 || tag >= kFloatingSlots)
        return false;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto floatingCount = std::count_if(std::begin(floating_), std::end(floating_),
                                             [](TFormClient* c) { return c != nullptr; });
    // At most one floating window per screen other than the main one: with 3 screens and 2 already
    // floating, nothing more floats. A lone docked window also stays docked.
    if (floatingCount >= screens.size() - 1 || area_.subWindowList().size() <= 1)
        return false;
    const QScreen* own = window_.screen();
    for (QScreen* candidate : screens) {
        // A screen is skipped when it holds the main window or a floating client; the first
        // remaining screen in Qt's list is used.
        const bool taken = std::any_of(std::begin(floating_), std::end(floating_),
                                       [candidate](TFormClient* c) { return c && c->screen() == candidate; });
        if (candidate == own || taken)
            continue;
        // setWindowFlag(Qt::Window) turns the client into a top-level window. The 700×400 geometry
        // at the chosen screen's corner puts it on that screen, and showMaximized then fills the
        // screen.
        floating_[tag] = client;
        client->setWindowFlag(Qt::Window);
        client->setGeometry(QRect(candidate->geometry().topLeft(), kFloatingNormalSize));
        client->showMaximized();
        return true;
    }
    return false;
}

void WindowPlacement::releaseSlot(int tag)
{
    if (tag >= 0 && tag < kFloatingSlots)
        floating_[tag] = nullptr;
}

void WindowPlacement::closeFloating()
{
    for (TFormClient*& client : floating_) {
        if (client) {
            // The slot is cleared before close, so a releaseSlot from the closing window finds it
            // already empty.
            TFormClient* closing = client;
            client = nullptr;
            closing->close();
        }
    }
}

QList<TFormClient*> WindowPlacement::floatingWindows() const
{
    QList<TFormClient*> windows;
    for (TFormClient* client : floating_)
        if (client)
            windows << client;
    return windows;
}

void WindowPlacement::tile(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> windows = area_.subWindowList();
    if (windows.isEmpty())
        return;
    // Example: a viewport 600 high split among 7 windows gives rows 85 high; the integer division
    // leaves 5 pixels unused at the bottom.
    const QRect area = area_.viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows.at(i);
        window->showNormal();
        if (orientation == Qt::Horizontal)
            window->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            window->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
    if (orientation == Qt::Horizontal)
        area_.setActiveSubWindow(windows.last());
}

void WindowPlacement::cascade()
{
    // Every window returns to normal state first, so maximised or minimised windows take part in
    // the cascade.
    for (QMdiSubWindow* window : area_.subWindowList())
        window->showNormal();
    area_.cascadeSubWindows();
}

void WindowPlacement::restorePositions(const QList<QWidget*>& desktopWindows)
{
    const QRect desktop = window_.screen()->availableGeometry();
    if (!window_.isMaximized() && !window_.isFullScreen())
        window_.move(centredIn(desktop, window_.frameGeometry().size()));
    for (QWidget* window : desktopWindows) {
        if (window && !window->isMaximized())
            window->move(centredIn(desktop, window->frameGeometry().size()));
    }
    const QRect area = area_.viewport()->rect();
    for (QMdiSubWindow* sub : area_.subWindowList()) {
        if (sub->isMaximized() || sub->isMinimized())
            sub->showNormal();
        // A window is only ever shrunk to the viewport, never grown, and is then centred in it.
        sub->resize(sub->size().boundedTo(area.size()));
        sub->move(centredIn(area, sub->size()));
    }
}

} // namespace qdx
