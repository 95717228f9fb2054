/*
 * Implements a workspace function window: a stack of function pages over a tab strip, an optional
 * flash chart panel below the pages in a vertical splitter, and an optional side column in a
 * horizontal splitter. Pages are hosted once by the show and set methods, then switched with
 * showPage, which activates the widget and tells the page's components the current instrument.
 * told_ remembers what each component last heard, so an unchanged instrument is not repeated
 * except when a non-minute page is entered. receiveData routes data to hosted components;
 * handleKey turns keys into page switches, history steps, list steps or picker requests.
 */
#include "gui/workspace/client_window.h"

#include "core/market/stock_table.h"
#include "core/text/text_mode.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/page_tab_bar.h"
#include "gui/workspace/quote_board_page.h"
#include "gui/workspace/stock_message_card.h"
#include "gui/workspace/tick_chart_page.h"
#include "core/workspace/workspace_caption.h"
#include "gui/workspace/workspace_page.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qdx {

namespace {

// Stands in when the window was given no sink: asking sends nothing.
class NoRequests : public RequestSink {
public:
    // Each request reports false, so callers see nothing sent.
    bool requestStock(PageRequestKind, const STOCK_NAME&, int) override { return false; }
    bool requestText(PageRequestKind, QByteArrayView, int) override { return false; }
};

// The first-show jump is shared by every workspace window: only the first
// quote update any of them applies moves it to the day page.
bool firstShowJump = false;

std::size_t indexOf(FunctionPage page)
{
    // The enum value is used directly as the index into the per-page arrays, as the component
    // value is below.
    return static_cast<std::size_t>(page);
}

std::size_t indexOf(PageComponent component)
{
    return static_cast<std::size_t>(component);
}

bool isMinutePage(FunctionPage page)
{
    return page == FunctionPage::FirstMinute || page == FunctionPage::SecondMinute;
}

// The pages under which the flash panel sits.
bool showsFlashPanel(FunctionPage page)
{
    return page == FunctionPage::Tick || page == FunctionPage::Day || isMinutePage(page);
}

// The pages on which the small tick chart follows the instrument.
bool followsSmallTick(FunctionPage page)
{
    return page == FunctionPage::Tick || page == FunctionPage::Day || isMinutePage(page) ||
           page == FunctionPage::Trading || page == FunctionPage::Basic || page == FunctionPage::Messages;
}

bool sameInstrument(const STOCK_NAME& a, const STOCK_NAME& b)
{
    // Only kind and code are compared, so names differing in other fields count as the same
    // instrument and re-tell no component.
    return a.kind == b.kind && a.code == b.code;
}

} // namespace

TFormClient::TFormClient(int tag, std::unique_ptr<RequestSink> requests, QWidget* parent)
    : QWidget(parent),
      requests_(requests ? std::move(requests) : std::make_unique<NoRequests>())
{
    routing_.tag = tag;
    setObjectName(QStringLiteral("TFormClient%1").arg(tag));
    // The window is deleted once a close is accepted; closeEvent first emits closing with the tag.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);

    body_ = new QLabel(this);
    body_->setAlignment(Qt::AlignCenter);
    body_->setStyleSheet(QStringLiteral("QLabel { background: black; color: silver; }"));
    stack_ = new QStackedWidget(this);
    // body_ is the stack's first widget, so its text shows until a page is activated; it may later
    // stand in as the tick page.
    stack_->addWidget(body_);
    // The splitter's minimum for the pages: the flash panel's largest size
    // leaves them this much.
    stack_->setMinimumHeight(25);

    pageSplitter_ = new QSplitter(Qt::Vertical, this);
    pageSplitter_->setObjectName(QStringLiteral("SplitterTick"));
    pageSplitter_->setChildrenCollapsible(false);
    pageSplitter_->addWidget(stack_);
    pageSplitter_->setStretchFactor(0, 1);
    // Resizes of the splitter are caught in eventFilter to re-apply the flash percentage in
    // pixels.
    pageSplitter_->installEventFilter(this);
    // A dragged splitter sets the flash panel's share of the page.
    connect(pageSplitter_, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = pageSplitter_->sizes();
        // Two sizes exist only once the flash chart was added; a zero-height splitter, as before
        // layout, is skipped.
        if (sizes.size() == 2 && pageSplitter_->height() > 0)
            flashPercent_ = flashPercentFor(sizes[1], flashPanelSpace());
    });

    // The tabs sit under the pages, one per function page, in key order.
    tabs_ = new PageTabBar(this);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    // Only the pages the window holds and shows get a tab; each tab carries
    // its page.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click beside the tabs gives -1 and is ignored.
        if (index >= 0)
            showPage(static_cast<FunctionPage>(tabs_->tabData(index).toInt()));
    });

    pageArea_ = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(pageArea_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(pageSplitter_, 1);
    pageLayout->addWidget(tabs_);

    side_ = new QWidget(this);
    side_->setObjectName(QStringLiteral("SideColumn"));
    sideLayout_ = new QVBoxLayout(side_);
    sideLayout_->setContentsMargins(0, 0, 0, 0);
    sideLayout_->setSpacing(0);
    side_->hide();

    outer_ = new QSplitter(Qt::Horizontal, this);
    outer_->setChildrenCollapsible(false);
    outer_->addWidget(side_);
    outer_->addWidget(pageArea_);
    outer_->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outer_);
    // Sets the first text of body_, and the caption with no instrument.
    setStockCount(0);
    updateCaption();
}

TFormClient::~TFormClient() = default;

void TFormClient::setStockCount(int count)
{
    stockCount_ = count;
    // The window number is shown 1-based: tag 0 reads as window 1.
    body_->setText(textFor("功能視窗 %1\n商品 %2 檔", "功能视窗 %1\n商品 %2 档")
                       .arg(tag() + 1)
                       .arg(count));
}

void TFormClient::setPage(PageComponent component, WorkspacePage* page)
{
    pages_[indexOf(component)] = page;
}

WorkspacePage* TFormClient::page(PageComponent component) const
{
    return pages_[indexOf(component)];
}

void TFormClient::place(FunctionPage page, QWidget* widget)
{
    // A widget is added to the stack once even when placed for several pages; the strip is rebuilt
    // so the page gets its tab.
    if (stack_->indexOf(widget) < 0)
        stack_->addWidget(widget);
    pageWidgets_[indexOf(page)] = widget;
    updateTabs();
}

void TFormClient::hostComponent(PageComponent component, WorkspacePage* receiver, QWidget* widget)
{
    const std::optional<FunctionPage> home = homePage(component);
    // A component with no home page, or a null widget, is ignored. Otherwise the order matters:
    // activate and tellPage look up the placed widget and the set receiver.
    if (!widget || !home)
        return;
    place(*home, widget);
    setPage(component, receiver);
    componentWidgets_[indexOf(component)] = widget;
    activate(*home, widget);
    tellPage(*home, true);
}

void TFormClient::showDayChart(DayChartPage* page)
{
    if (!page || dayChart_)
        return;
    dayChart_ = page;
    hostComponent(PageComponent::DayChart, page, page);
}

void TFormClient::showMinuteCharts(MinuteChartPage* first, MinuteChartPage* second)
{
    // Both minute pages are needed and are taken once. The second is only placed and registered;
    // the first is hosted, so it becomes the active page.
    if (!first || !second || firstMinute_ || secondMinute_)
        return;
    firstMinute_ = first;
    secondMinute_ = second;
    place(FunctionPage::SecondMinute, second);
    setPage(second->component(), second);
    hostComponent(first->component(), first, first);
}

MinuteChartPage* TFormClient::minuteChart(FunctionPage page) const
{
    if (page == FunctionPage::FirstMinute)
        return firstMinute_;
    return page == FunctionPage::SecondMinute ? secondMinute_ : nullptr;
}

void TFormClient::showTickChart(TickChartPage* page)
{
    if (!page || tickChart_)
        return;
    tickChart_ = page;
    hostComponent(PageComponent::LargeTickChart, page, page);
}

void TFormClient::showStockMessages(StockMessageCardPage* page)
{
    if (!page || stockMessages_)
        return;
    stockMessages_ = page;
    hostComponent(PageComponent::StockMessages, page, page);
}

void TFormClient::showQuoteBoard(QuoteBoardPage* page)
{
    if (!page || quoteBoard_)
        return;
    quoteBoard_ = page;
    // Unlike hostComponent, nothing is told here: the board asks for its data again when the Quote
    // page is re-entered.
    place(FunctionPage::Quote, page);
    setPage(PageComponent::QuoteBoard, page);
    activate(FunctionPage::Quote, page);
}

void TFormClient::showFlashChart(FlashChartPage* page)
{
    if (!page || flashChart_)
        return;
    flashChart_ = page;
    setPage(PageComponent::FlashChart, page);
    page->setMinimumHeight(25);
    // The chart becomes the splitter's second widget; with stretch 0 it takes no extra height on
    // resize, and setFlashHeightPercent sets its height instead.
    pageSplitter_->addWidget(page);
    pageSplitter_->setStretchFactor(1, 0);
    // Alone in a window the flash chart is the tick page.
    if (!pageWidget(FunctionPage::Tick)) {
        // body_ placed as the tick page gets no tab, since updateTabs skips it.
        place(FunctionPage::Tick, body_);
        activate(FunctionPage::Tick, body_);
    } else {
        // Activating the current page again sets the panel's visibility for that page.
        activate(activePage(), pageWidget(activePage()));
    }
    setFlashHeightPercent(flashPercent_);
    tellFlashAndSmallTick();
}

void TFormClient::setFlashHeightPercent(int percent)
{
    // Out-of-range values are clamped, e.g. 150 becomes 100; the percent is stored even without a
    // chart, so a later chart starts with it.
    flashPercent_ = std::clamp(percent, 0, 100);
    if (!flashChart_)
        return;
    // In pixels of the splitter's present height, at least the panel's
    // minimum (25) on a low page; applied again whenever the splitter is
    // resized or the panel comes back under a chart page.
    const FlashPanelSpace space = flashPanelSpace();
    // The splitter's height less its handle, e.g. 400 and 5 leave 395 pixels; the pages get what
    // the panel leaves, never below 0.
    const int total = space.pageHeight - space.splitterHeight;
    // Before layout, or while the panel is hidden, only the percent is kept; a resize or activate
    // applies it later.
    if (total <= 0 || !flashChart_->isVisibleTo(pageSplitter_))
        return;
    const int flash = flashPanelHeightFor(flashPercent_, space);
    pageSplitter_->setSizes({std::max(0, total - flash), flash});
}

FlashPanelSpace TFormClient::flashPanelSpace() const
{
    return FlashPanelSpace{pageSplitter_->height(), pageSplitter_->handleWidth(),
                           flashChart_ ? flashChart_->minimumHeight() : 25};
}

void TFormClient::setFlashPanelHeight(int pixels)
{
    // Pixels become a share of the present space, so the height scales with later resizes.
    setFlashHeightPercent(flashPercentFor(pixels, flashPanelSpace()));
}

int TFormClient::flashPanelHeight() const
{
    // 0 when there is no chart or it is hidden under the current page.
    return flashChart_ && flashChart_->isVisibleTo(pageSplitter_) ? flashChart_->height() : 0;
}

void TFormClient::setToolBar(QWidget* toolBar)
{
    // The tool bar goes first in the window's own layout, above the splitters; a null bar is
    // ignored.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()); box && toolBar)
        box->insertWidget(0, toolBar);
}

void TFormClient::addToSideColumn(QWidget* widget)
{
    if (widget)
        sideLayout_->addWidget(widget, 0);
}

void TFormClient::setSideColumnWidth(int width)
{
    // Ignored while the column is hidden or for a width of 0 or less. E.g. outer width 800, handle
    // 4 and width 220 give the pages 576.
    if (side_->isHidden() || width <= 0)
        return;
    const int total = outer_->width() - outer_->handleWidth();
    const int pages = std::max(total - width, 0);
    const bool onRight = outer_->indexOf(side_) == 1;
    outer_->setSizes(onRight ? QList<int>{pages, width} : QList<int>{width, pages});
}

void TFormClient::setPageCaption(FunctionPage page, const QString& caption)
{
    captions_[indexOf(page)] = caption;
    updateTabs();
}

QWidget* TFormClient::tabStrip() const
{
    return tabs_;
}

bool TFormClient::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pageSplitter_ && event->type() == QEvent::Resize)
        setFlashHeightPercent(flashPercent_);
    return QWidget::eventFilter(watched, event);
}

bool TFormClient::flashPanelShown() const
{
    // isHidden reports whether the panel itself was hidden, not whether an ancestor is.
    return flashChart_ && !flashChart_->isHidden();
}

void TFormClient::setSidePanel(QWidget* panel, bool onRight)
{
    if (!panel)
        return;
    // The panel goes at the top of the column with stretch 1, above any small tick chart, so it
    // takes the column's spare height. side_ moves to the chosen end, and the other end gets
    // stretch 1, so extra width goes to the pages.
    sideLayout_->insertWidget(0, panel, 1);
    outer_->insertWidget(onRight ? 1 : 0, side_);
    outer_->setStretchFactor(onRight ? 0 : 1, 1);
    outer_->setStretchFactor(onRight ? 1 : 0, 0);
    showSideColumn();
}

void TFormClient::showSideColumn()
{
    side_->show();
    // A column shown late gets no width from the splitter by itself.
    const int side = 220;
    // The pages are asked for at least 400 pixels: a 500-wide window asks for 400 and 220.
    const int pages = std::max(width() - side, 400);
    const bool onRight = outer_->indexOf(side_) == 1;
    outer_->setSizes(onRight ? QList<int>{pages, side} : QList<int>{side, pages});
}

void TFormClient::setSmallTickChart(TickChartPage* page)
{
    if (!page || smallTickChart_)
        return;
    smallTickChart_ = page;
    setPage(PageComponent::SmallTickChart, page);
    // Appended below the side panel with stretch 0 and at least 120 pixels high.
    page->setMinimumHeight(120);
    sideLayout_->addWidget(page, 0);
    showSideColumn();
    tellFlashAndSmallTick();
}

void TFormClient::setPageHidden(FunctionPage page, bool hidden)
{
    // A hidden page loses its tab and showPage refuses it.
    hidden_[indexOf(page)] = hidden;
    updateTabs();
}

bool TFormClient::showPage(FunctionPage page)
{
    QWidget* widget = pageWidget(page);
    // False when the page has no widget or is hidden.
    if (!widget || pageHidden(page))
        return false;
    // reentering is true when a different page was active; showing the active page again only
    // re-activates it and asks for nothing.
    const bool reentering = activePage() != page;
    activate(page, widget);
    // Runs after activate, so the performance widget swap overrides the stored Trading widget.
    if (page == FunctionPage::Trading)
        showPerformanceMode();
    if (!reentering)
        return true;
    // Replies for a page are dropped while another page is active, so
    // entering it asks for its data again.
    if (page == FunctionPage::Quote) {
        if (quoteBoard_)
            quoteBoard_->askAgain();
        return true;
    }
    if (!hasStock_)
        return true;
    tellPage(page, true);
    tellFlashAndSmallTick();
    recordHistory();
    return true;
}

void TFormClient::activate(FunctionPage page, QWidget* widget)
{
    // Leaving is reported before the active page changes, with the minute period of the page left,
    // or 0 when it is not a minute page.
    const FunctionPage left = activePage();
    if (left != page) {
        const MinuteChartPage* minute = minuteChart(left);
        performance_.leave(left, minute ? minute->period() : 0);
    }
    setActivePage(page);
    // Stored again because the Trading page can switch between its two widgets.
    pageWidgets_[indexOf(page)] = widget;
    stack_->setCurrentWidget(widget);
    for (MinuteChartPage* minute : {firstMinute_, secondMinute_})
        if (minute)
            minute->setActive(minute == widget);
    if (flashChart_) {
        // The flash panel shows only under tick, day and minute pages, and its height is
        // re-applied when it comes back.
        flashChart_->setVisible(showsFlashPanel(page));
        setFlashHeightPercent(flashPercent_);
    }
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabData(i).toInt() == static_cast<int>(page)) {
            // Blocked, so the programmatic selection emits no tab signals.
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(i);
        }
    Q_EMIT pageShown(page);
}

void TFormClient::showPerformanceMode()
{
    // The performance page shows the minute study after a minute page and
    // the trading performance otherwise, when the window holds that one.
    const PageComponent wanted =
        performance_.minuteStudy ? PageComponent::MinuteProfit : PageComponent::TradingPerformance;
    QWidget* widget = componentWidgets_[indexOf(wanted)];
    // Nothing changes when the window lacks the wanted component or it is already shown.
    if (!widget || widget == pageWidget(FunctionPage::Trading))
        return;
    pageWidgets_[indexOf(FunctionPage::Trading)] = widget;
    stack_->setCurrentWidget(widget);
}

void TFormClient::tellPage(FunctionPage page, bool entering)
{
    if (!hasStock_)
        return;
    // Only the components in the page's table row are told.
    for (PageComponent component : functionPageRow(page).components) {
        // The flash chart follows its own rule.
        if (component == PageComponent::FlashChart)
            continue;
        // The performance page shows one of its two components; only that
        // one asks for data.
        if (page == FunctionPage::Trading && componentWidgets_[indexOf(component)] &&
            componentWidgets_[indexOf(component)] != pageWidget(FunctionPage::Trading))
            continue;
        WorkspacePage* receiver = this->page(component);
        if (!receiver)
            continue;
        STOCK_NAME& told = told_[indexOf(component)];
        // A minute page asks for its bars itself when it becomes active; it
        // only needs to hear of a new instrument.
        const bool changed = !sameInstrument(told, stock_);
        // E.g. re-entering Day with the same instrument tells its components again, while
        // re-entering a minute page does not; a new instrument is told on any page.
        if (changed || (entering && !isMinutePage(page))) {
            told = stock_;
            receiver->setCurrentStock(stock_);
        }
    }
}

void TFormClient::tellFlashAndSmallTick()
{
    if (!hasStock_)
        return;
    const FunctionPage active = activePage();
    // The flash chart and small tick chart hear only of a changed instrument, and only while the
    // active page is one they follow.
    const auto tell = [this](PageComponent component, bool follows) {
        WorkspacePage* receiver = page(component);
        STOCK_NAME& told = told_[indexOf(component)];
        if (receiver && follows && !sameInstrument(told, stock_)) {
            told = stock_;
            receiver->setCurrentStock(stock_);
        }
    };
    tell(PageComponent::FlashChart, showsFlashPanel(active));
    tell(PageComponent::SmallTickChart, followsSmallTick(active));
}

void TFormClient::recordHistory()
{
    const std::optional<int> code = functionPageRow(activePage()).code;
    const FunctionPage page = activePage();
    // Only chart and quote pages that have a page code enter history, and only with an instrument.
    const bool kept = page == FunctionPage::Day || isMinutePage(page) || page == FunctionPage::Tick ||
                      page == FunctionPage::Quote;
    if (hasStock_ && code && kept)
        history_.add(stock_, *code);
}

void TFormClient::updateCaption()
{
    setWindowTitle(workspaceCaption(tag(), hasStock_ ? &stock_ : nullptr, region_));
}

void TFormClient::updateTabs()
{
    const QSignalBlocker quiet(tabs_);
    // The strip is rebuilt from scratch in table order, with signals blocked.
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    for (const FunctionPageRow& row : functionPageTable()) {
        const std::size_t i = indexOf(row.page);
        // Pages with no widget, hidden pages and body_ standing in as the tick page get no tab.
        if (!pageWidgets_[i] || hidden_[i] || pageWidgets_[i] == body_)
            continue;
        const QString& own = captions_[i];
        // A caption set by setPageCaption wins over the table's caption for the text mode.
        const int index = tabs_->addTab(own.isEmpty() ? textFor(row.traditionalCaption, row.simplifiedCaption) : own);
        tabs_->setTabData(index, static_cast<int>(row.page));
        if (row.page == activePage())
            tabs_->setCurrentIndex(index);
    }
    // The strip keeps its height while it holds tabs: the pages above it
    // must not squeeze it out of sight.
    tabs_->setMinimumHeight(tabs_->count() > 0 ? tabs_->sizeHint().height() : 0);
    tabs_->setVisible(tabs_->count() > 0);
    // The bar may have been laid out while it had no tabs (a component
    // hosted before the window is shown); tell the layout its height changed.
    tabs_->updateGeometry();
}

void TFormClient::receiveData(WindowMessage message, int routingTag, const QByteArray& payload)
{
    ++dataMessages_;
    const std::optional<RoutingTag> tag = routingTagFromInt(routingTag);
    // Every message is counted. routeData picks the component from the message, the tag and this
    // window's routing; a message for no component, or for one not hosted here, is dropped.
    const std::optional<PageComponent> target = routeData(message, tag, payload, routing_);
    if (!target)
        return;
    WorkspacePage* receiver = page(*target);
    if (!receiver)
        return;
    ++delivered_;
    receiver->receive(message, tag, payload);
    // A quote update while the shared jump is armed may move this window to the day page.
    if (*target == PageComponent::QuoteBoard && tag == RoutingTag::QuoteUpdates && firstShowJump)
        jumpFromQuoteBoard();
}

void TFormClient::jumpFromQuoteBoard()
{
    if (!quoteBoard_ || !table_)
        return;
    const std::optional<STOCK_NAME> selected = quoteBoard_->board().SelectedStock(*table_);
    // The flag stays armed until some board has a selected row, so later updates in any window try
    // again.
    if (!selected)
        return;
    // Cleared for every window, since the flag is shared.
    firstShowJump = false;
    stock_ = *selected;
    hasStock_ = true;
    updateCaption();
    showPage(FunctionPage::Day);
}

void TFormClient::armFirstShowJump(bool armed)
{
    firstShowJump = armed;
}

bool TFormClient::firstShowJumpArmed()
{
    return firstShowJump;
}

// An instrument the loaded stock table lacks (a stale watch-list slot, a
// list entry from elsewhere) is never asked for: the window keeps what it
// shows and says so once per code.
bool TFormClient::knownToTable(const STOCK_NAME& stock)
{
    // An unloaded or missing table, an empty code or a known code all pass.
    if (!table_ || !table_->isLoaded() || stock.codeBytes().isEmpty()
        || table_->FindStockByExactCode(stock.codeBytes()))
        return true;
    const QByteArray code = stock.codeBytes().toByteArray();
    // unknownNoticed_ keeps the notice to one per code for this window; the raw code is shown when
    // there is one.
    if (!unknownNoticed_.contains(code)) {
        unknownNoticed_.insert(code);
        const QByteArrayView shown = stock.rawCodeBytes().isEmpty() ? stock.codeBytes() : stock.rawCodeBytes();
        Q_EMIT notice(textFor("查無此商品代號: %1", "查无此商品代号: %1").arg(QString::fromLatin1(shown)));
    }
    return false;
}

void TFormClient::showStock(const STOCK_NAME& stock)
{
    if (!knownToTable(stock))
        return;
    stock_ = stock;
    // An empty code replaces the instrument but leaves hasStock_ false, so no page is told.
    hasStock_ = !stock.codeBytes().isEmpty();
    updateCaption();
    tellPage(activePage(), true);
    tellFlashAndSmallTick();
    recordHistory();
}

void TFormClient::showStockOnPage(const STOCK_NAME& stock, FunctionPage page)
{
    if (!knownToTable(stock))
        return;
    // When the target page is already active, missing or hidden, the instrument is shown on the
    // current page instead.
    if (page == activePage() || !pageWidget(page) || pageHidden(page)) {
        showStock(stock);
        return;
    }
    stock_ = stock;
    hasStock_ = !stock.codeBytes().isEmpty();
    updateCaption();
    // Switching page tells the new page's components, since reentering is true there.
    showPage(page);
}

bool TFormClient::goBack()
{
    const std::optional<int> shownCode = functionPageRow(activePage()).code;
    // history_.back gets the shown instrument and the shown page's code, or -1 when that page has
    // none.
    const std::optional<HistoryEntry> entry = history_.back(stock_, shownCode.value_or(-1));
    if (!entry)
        return false;
    const std::optional<FunctionPage> page = pageForCode(entry->pageCode);
    if (!page)
        return false;
    stock_ = entry->stock;
    hasStock_ = true;
    updateCaption();
    // When the target page is already active or cannot be shown, the current page's components are
    // told directly.
    if (activePage() == *page || !showPage(*page)) {
        tellPage(activePage(), true);
        tellFlashAndSmallTick();
        recordHistory();
    }
    return true;
}

void TFormClient::runRealTimeBuySellPick()
{
    // The list pages arrive with the workspace lists; until then the request
    // is only counted.
    ++realTimeBuySellRuns_;
}

void TFormClient::closeEvent(QCloseEvent* event)
{
    // closing carries the tag before the default handling accepts the close.
    Q_EMIT closing(tag());
    QWidget::closeEvent(event);
}

bool TFormClient::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const FunctionPage active = activePage();
    if (key == Qt::Key_F1) {
        Q_EMIT qaRequested();
        return true;
    }
    if (key >= Qt::Key_F2 && key <= Qt::Key_F11) {
        // F2 to F11 become function key numbers 2 to 11. An unmapped key, or the Quote key while
        // on Quote, is still consumed.
        const std::optional<FunctionPage> page = pageForFunctionKey(key - Qt::Key_F1 + 1);
        if (!page || (active == FunctionPage::Quote && *page == FunctionPage::Quote))
            return true;
        // Leaving the quote board takes its selected row along.
        if (active == FunctionPage::Quote && quoteBoard_ && table_)
            if (const std::optional<STOCK_NAME> selected = quoteBoard_->board().SelectedStock(*table_)) {
                stock_ = *selected;
                hasStock_ = true;
                updateCaption();
            }
        showPage(*page);
        return true;
    }
    if (key == Qt::Key_Escape)
        return goBack() || true;
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        if (active == FunctionPage::Quote)
            return false;   // the quote board pages its own rows
        Q_EMIT listStepRequested(key == Qt::Key_PageUp ? -1 : 1);
        return true;
    }
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Digits, letters and the keypad's * and / open the picker; with Control or Alt they are left
    // to others.
    const bool pickerKey = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
                           (keypad && (key == Qt::Key_Asterisk || key == Qt::Key_Slash));
    if (!pickerKey || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // On these pages picker keys are swallowed without a picker.
    if (active == FunctionPage::Announcement || active == FunctionPage::Virtual ||
        (active == FunctionPage::Messages && routing_.futuresSpot))
        return true;
    // Key_A to Key_Z match the upper-case letters, so QChar(key) gives the letter when the event
    // has no text.
    Q_EMIT pickerRequested(text.isEmpty() ? QString(QChar(key)) : text.toUpper());
    return true;
}

void TFormClient::keyPressEvent(QKeyEvent* event)
{
    // Unhandled keys go to QWidget's default handling.
    if (handleKey(event->key(), event->modifiers(), event->text()))
        return;
    QWidget::keyPressEvent(event);
}

void deliverWorkspaceData(const QList<TFormClient*>& windows, WindowMessage message, int routingTag,
                          const QByteArray& payload)
{
    // Every window gets every message; each routes it by its own routing and drops what it does
    // not host.
    for (TFormClient* window : windows)
        window->receiveData(message, routingTag, payload);
}

} // namespace qdx
