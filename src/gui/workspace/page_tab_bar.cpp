/*
 * Paints PageControlFunc's tabs by hand, filling each tab's colour from its state and tab data,
 * and widens each tab so the active tab's bold, inset caption still fits.
 */
#include "gui/workspace/page_tab_bar.h"

#include "core/workspace/function_page.h"

#include <QPainter>

#include <algorithm>

namespace qdx {

PageTabBar::PageTabBar(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("PageControlFunc"));
}

// The caption is measured in bold whatever the tab's state, so a tab keeps its width when it
// becomes active; a caption 50 pixels wide gives at least 62.
QSize PageTabBar::tabSizeHint(int index) const
{
    QFont bold = font();
    bold.setBold(true);
    const int caption = QFontMetrics(bold).horizontalAdvance(tabText(index));
    const QSize hint = QTabBar::tabSizeHint(index);
    return QSize(std::max(hint.width(), caption + 12), hint.height());
}

void PageTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
        // Shrinking by one pixel keeps drawRect's outline inside the tab's area.
        const QRect rect = tabRect(i).adjusted(0, 0, -1, -1);
        const bool active = i == currentIndex();
        // A tab whose data is not an integer reads as 0 through toInt.
        const bool announcement = tabData(i).toInt() == static_cast<int>(FunctionPage::Announcement);
        painter.fillRect(rect, active ? activeFill() : announcement ? announcementFill() : inactiveFill());
        painter.setPen(Qt::gray);
        painter.drawRect(rect);
        QFont font = this->font();
        font.setBold(active);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The inset moves the active caption 3 pixels right and down from the corner; the 12 spare
        // pixels of tabSizeHint leave room for it.
        const int inset = active ? 3 : 0;
        painter.drawText(rect.adjusted(2 + inset, 1 + inset, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         tabText(i));
    }
}

} // namespace qdx
