/*
 * Saves and restores a workspace window's settings. restore loads them for the scope and pushes
 * them into the slider, tool bar, minute charts, flash chart, active page and stock.
 * restorePlacement then sets the MDI sub-window's geometry and state, reading loaded_, so it must
 * run after restore. While the window lives, an event filter tracks its normal rectangle and a
 * pageShown connection remembers the last page other than Trading. On closing, save captures
 * everything into a copy of the loaded settings and writes it.
 */
#include "gui/workspace/workspace_settings_keeper.h"

#include "core/market/stock_table.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/minute_count_menu.h"
#include "gui/workspace/small_tick_slider.h"
#include "gui/workspace/workspace_tool_bar.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qdx {

namespace {

// The code a page is saved under: the messages page as the day page's 0,
// the web pages not at all.
std::optional<int> savedCode(FunctionPage page)
{
    // Trading yields no code, which is why capture saves the page before it when Trading is
    // active.
    switch (page) {
    case FunctionPage::Messages: return 0;
    case FunctionPage::Announcement:
    case FunctionPage::Basic:
    case FunctionPage::Virtual:
    case FunctionPage::Trading: return std::nullopt;
    default: return functionPageRow(page).code;
    }
}

} // namespace

WorkspaceSettingsKeeper::WorkspaceSettingsKeeper(TFormClient& client, WorkspaceSettingsScope scope,
                                                 const StockTable& table)
    : QObject(&client), client_(client), scope_(std::move(scope)), table_(table)
{
    setObjectName(QStringLiteral("WorkspaceSettingsKeeper"));
    // Trading is never remembered here, because capture uses this value in its place.
    connect(&client_, &TFormClient::pageShown, this, [this](FunctionPage page) {
        if (page != FunctionPage::Trading)
            previousPage_ = static_cast<int>(page);
    });
    // Seeded from the page active now, for a window that closes before any other page is shown.
    if (client_.activePage() != FunctionPage::Trading)
        previousPage_ = static_cast<int>(client_.activePage());
    connect(&client_, &TFormClient::closing, this, [this] { save(); });
}

bool WorkspaceSettingsKeeper::restore()
{
    // Kept in loaded_ so that capture starts from it and fields this keeper never sets survive a
    // save.
    loaded_ = loadWorkspaceSettings(scope_);
    const WorkspaceSettings& s = loaded_;
    if (auto* slider = client_.findChild<SmallTickSlider*>())
        slider->setChartShown(s.showSmallTick, false);
    if (auto* bar = client_.findChild<WorkspaceToolBar*>())
        bar->setSwitches(s.switches);
    if (MinuteChartPage* first = client_.minuteChart(FunctionPage::FirstMinute))
        first->setPeriod(s.firstMinute);
    if (MinuteChartPage* second = client_.minuteChart(FunctionPage::SecondMinute))
        second->setPeriod(s.secondMinute);
    if (auto* minutes = client_.findChild<MinuteCountMenu*>())
        minutes->captionTabs();
    client_.setFlashHeightPercent(s.flashPercent);
    if (FlashChartPage* flash = client_.flashChart()) {
        if (s.flashDensity)
            flash->chart().setDensity(*s.flashDensity);
        if (s.flashMode)
            flash->chart().setMode(*s.flashMode);
    }

    // The stock is looked up first so that it is still shown when there is no stored page or that
    // page has no widget. In that case false tells the caller that no page was restored.
    const STOCK_NAME* stock = findStoredStock(table_, s.stockId, scope_.region);
    const std::optional<FunctionPage> page = s.activePageCode ? pageForCode(*s.activePageCode) : std::nullopt;
    if (!page || !client_.pageWidget(*page)) {
        if (stock)
            client_.showStock(*stock);
        return false;
    }
    if (stock)
        client_.showStockOnPage(*stock, *page);
    else
        client_.showPage(*page);
    return true;
}

void WorkspaceSettingsKeeper::restorePlacement(QMdiSubWindow& sub, QMdiArea& area)
{
    sub_ = &sub;
    bool maximized = loaded_.maximized;
    // The window opens maximised if it was saved that way, or if any other sub-window is maximised
    // or minimised.
    for (QMdiSubWindow* other : area.subWindowList())
        if (other != &sub && (other->isMaximized() || other->isMinimized()))
            maximized = true;
    // The saved rectangle is fitted into the viewport, and the result becomes the normal rectangle
    // before any maximising changes the geometry.
    sub.setGeometry(visibleChildRect(loaded_.rect, area.viewport()->size()));
    normalRect_ = sub.geometry();
    sub.installEventFilter(this);
    if (maximized)
        sub.showMaximized();
    else
        sub.show();
}

bool WorkspaceSettingsKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The rectangle saved is the normal one, also for a window closed
    // maximised.
    if (watched == sub_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        !sub_->isMaximized() && !sub_->isMinimized())
        normalRect_ = sub_->geometry();
    return QObject::eventFilter(watched, event);
}

WorkspaceSettings WorkspaceSettingsKeeper::capture() const
{
    // Starts from loaded_, so any field not refreshed below keeps its loaded value.
    WorkspaceSettings s = loaded_;
    const FunctionPage active = client_.activePage();
    // With Trading active, the previous page is saved instead; when there is none (a negative
    // value), no page is saved.
    if (active == FunctionPage::Trading)
        s.activePageCode = previousPage_ >= 0 ? savedCode(static_cast<FunctionPage>(previousPage_)) : std::nullopt;
    else
        s.activePageCode = savedCode(active);
    // With no current stock, an empty id is saved.
    s.stockId = client_.currentStock() ? stockIdFor(*client_.currentStock(), scope_.region) : QString();
    if (MinuteChartPage* first = client_.minuteChart(FunctionPage::FirstMinute))
        s.firstMinute = first->period();
    if (MinuteChartPage* second = client_.minuteChart(FunctionPage::SecondMinute))
        s.secondMinute = second->period();
    if (const auto* bar = client_.findChild<WorkspaceToolBar*>()) {
        s.switches = bar->switches();
        s.decisionPreset = bar->decisionPreset();
    }
    if (const auto* slider = client_.findChild<SmallTickSlider*>())
        s.showSmallTick = slider->chartShown();
    s.flashPercent = client_.flashHeightPercent();
    if (FlashChartPage* flash = client_.flashChart()) {
        s.flashDensity = flash->chart().viewport().density();
        s.flashMode = flash->chart().mode();
    }
    if (sub_) {
        // A minimised window is also saved as maximised, and the rectangle is the last normal one
        // the filter recorded.
        s.maximized = sub_->isMaximized() || sub_->isMinimized();
        s.rect = normalRect_;
    }
    return s;
}

bool WorkspaceSettingsKeeper::save()
{
    // A window without its charts has nothing worth keeping.
    if (!client_.dayChart() || !client_.minuteChart(FunctionPage::FirstMinute) ||
        !client_.minuteChart(FunctionPage::SecondMinute))
        return false;
    WorkspaceSettingsScope scope = scope_;
    // docked records whether restorePlacement has placed the window in an MDI area.
    scope.docked = sub_ != nullptr;
    return saveWorkspaceSettings(scope, capture());
}

} // namespace qdx
