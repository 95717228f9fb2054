#include "gui/app/screen_fit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qdx {

void fitOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // Before the window manager framed the window its frame is unknown: room
    // is kept for a title bar and borders.
    QSize frameExtra = window.frameGeometry().size() - window.size();
    if (frameExtra.isEmpty())
        frameExtra = QSize(8, 32);
    window.resize(window.size().boundedTo(room.size() - frameExtra));
    const QSize outer = window.size() + frameExtra;
    const QPoint at = window.isVisible() ? window.frameGeometry().topLeft() : room.center() - QPoint(outer.width(), outer.height()) / 2;
    const int left = std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
    const int top = std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    window.move(left, top);
}

} // namespace qdx
