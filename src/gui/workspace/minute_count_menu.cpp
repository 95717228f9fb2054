/*
 * Ties a window's two minute pages to their tab captions and to a shared right-click minute menu.
 * The constructor filters events on each minute chart's view and on the tab strip. It recaptions a
 * tab whenever its page's period changes, and beeps when a page's own button sets a count. A
 * right-button release over a watched widget, while a minute page is active, pops up the menu,
 * which is built on first use; its items set the active page's period through chooseForActivePage.
 */
#include "gui/workspace/minute_count_menu.h"

#include "core/workspace/minute_captions.h"
#include "gui/charts/chart_view.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/minute_chart_page.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

namespace qdx {

MinuteCountMenu::MinuteCountMenu(TFormClient& client) : QObject(&client), client_(client)
{
    setObjectName(QStringLiteral("MinuteCountMenu"));
    // A page the window lacks is skipped and gets neither the filter nor caption updates.
    for (const FunctionPage page : {FunctionPage::FirstMinute, FunctionPage::SecondMinute})
        if (MinuteChartPage* minute = client_.minuteChart(page)) {
            minute->view().installEventFilter(this);
            connect(minute, &MinuteChartPage::periodChanged, this, [this, page](int minutes) {
                client_.setPageCaption(page, minuteTabCaption(minutes, page == FunctionPage::SecondMinute));
            });
            // The page's own count buttons beep once the count is taken.
            connect(minute, &MinuteChartPage::periodChosen, this, [] { QApplication::beep(); });
        }
    if (QWidget* tabs = client_.tabStrip())
        tabs->installEventFilter(this);
}

QMenu* MinuteCountMenu::menu()
{
    if (menu_)
        return menu_;
    // Owned by the window, and cached in menu_ so later calls return the same menu.
    menu_ = new QMenu(&client_);
    menu_->setObjectName(QStringLiteral("PopupMenuSelMin"));
    for (int group = 0; group < kMinuteMenuGroups; ++group) {
        QMenu* sub = menu_->addMenu(minuteMenuGroupCaption(group));
        for (int i = 1; i <= kMinuteMenuGroupSize; ++i) {
            // Counts run on from 1 across groups: with ten per group, group 2, item 3 is 23
            // minutes.
            const int minutes = group * kMinuteMenuGroupSize + i;
            QAction* item = sub->addAction(minuteMenuItemCaption(minutes));
            item->setData(minutes);
            // Only the count is captured. The page is looked up when the item fires, so the menu
            // acts on whichever minute page is active then.
            connect(item, &QAction::triggered, this, [this, minutes] { chooseForActivePage(minutes); });
        }
    }
    return menu_;
}

MinuteChartPage* MinuteCountMenu::activeMinutePage() const
{
    return client_.minuteChart(client_.activePage());
}

bool MinuteCountMenu::chooseForActivePage(int minutes)
{
    MinuteChartPage* page = activeMinutePage();
    // False when the active page is not a minute page or when setPeriod refuses the count.
    return page && page->setPeriod(minutes);
}

void MinuteCountMenu::captionTabs()
{
    for (const FunctionPage page : {FunctionPage::FirstMinute, FunctionPage::SecondMinute})
        if (MinuteChartPage* minute = client_.minuteChart(page))
            client_.setPageCaption(page, minuteTabCaption(minute->period(), page == FunctionPage::SecondMinute));
}

bool MinuteCountMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The active page is checked first, so on a non-minute page every event passes through.
    if (event->type() == QEvent::MouseButtonRelease && activeMinutePage()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            menu()->popup(mouse->globalPosition().toPoint());
            // Returning true keeps the release from reaching the chart or the tab strip.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qdx
