#include "gui/workspace/client_window.h"

#include "core/text/text_mode.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/quote_board_page.h"
#include "gui/workspace/stock_message_card.h"
#include "gui/workspace/tick_chart_page.h"
#include "gui/workspace/workspace_page.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

// Stands in when the window was given no sink: asking sends nothing.
class NoRequests : public RequestSink {
public:
    bool requestStock(PageRequestKind, const STOCK_NAME&, int) override { return false; }
    bool requestText(PageRequestKind, QByteArrayView, int) override { return false; }
};

} // namespace

TFormClient::TFormClient(int tag, std::unique_ptr<RequestSink> requests, QWidget* parent)
    : QWidget(parent),
      requests_(requests ? std::move(requests) : std::make_unique<NoRequests>())
{
    routing_.tag = tag;
    setObjectName(QStringLiteral("TFormClient%1").arg(tag));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::number(tag + 1));
    setMinimumSize(200, 150);
    body_ = new QLabel(this);
    body_->setAlignment(Qt::AlignCenter);
    body_->setStyleSheet(QStringLiteral("QLabel { background: black; color: silver; }"));
    stack_ = new QStackedWidget(this);
    stack_->addWidget(body_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    setStockCount(0);
}

TFormClient::~TFormClient() = default;

void TFormClient::setStockCount(int count)
{
    body_->setText(textFor("功能視窗 %1\n商品 %2 檔", "功能视窗 %1\n商品 %2 档")
                       .arg(tag() + 1)
                       .arg(count));
}

void TFormClient::setPage(PageComponent component, WorkspacePage* page)
{
    pages_[static_cast<std::size_t>(component)] = page;
}

WorkspacePage* TFormClient::page(PageComponent component) const
{
    return pages_[static_cast<std::size_t>(component)];
}

void TFormClient::showDayChart(DayChartPage* page)
{
    if (!page || dayChart_)
        return;
    dayChart_ = page;
    stack_->addWidget(page);
    setPage(PageComponent::DayChart, page);
    activate(FunctionPage::Day, page);
    if (hasStock_)
        page->setCurrentStock(stock_);
}

void TFormClient::showMinuteCharts(MinuteChartPage* first, MinuteChartPage* second)
{
    if (!first || !second || firstMinute_ || secondMinute_)
        return;
    firstMinute_ = first;
    secondMinute_ = second;
    for (MinuteChartPage* page : {first, second}) {
        stack_->addWidget(page);
        setPage(page->component(), page);
        if (hasStock_)
            page->setCurrentStock(stock_);
    }
    pageWidgets_[static_cast<std::size_t>(FunctionPage::SecondMinute)] = second;
    activate(FunctionPage::FirstMinute, first);
}

void TFormClient::showTickChart(TickChartPage* page)
{
    if (!page || tickChart_)
        return;
    tickChart_ = page;
    stack_->addWidget(page);
    setPage(PageComponent::LargeTickChart, page);
    activate(FunctionPage::Tick, page);
    if (hasStock_)
        page->setCurrentStock(stock_);
}

MinuteChartPage* TFormClient::minuteChart(FunctionPage page) const
{
    if (page == FunctionPage::FirstMinute)
        return firstMinute_;
    return page == FunctionPage::SecondMinute ? secondMinute_ : nullptr;
}

void TFormClient::showFlashChart(FlashChartPage* page)
{
    if (!page || flashChart_)
        return;
    flashChart_ = page;
    stack_->addWidget(page);
    setPage(PageComponent::FlashChart, page);
    activate(FunctionPage::Tick, page);
    if (hasStock_)
        page->setCurrentStock(stock_);
}

void TFormClient::showStockMessages(StockMessageCardPage* page)
{
    if (!page || stockMessages_)
        return;
    stockMessages_ = page;
    stack_->addWidget(page);
    setPage(PageComponent::StockMessages, page);
    activate(FunctionPage::Messages, page);
    if (hasStock_)
        page->setCurrentStock(stock_);
}

void TFormClient::hostComponent(PageComponent component, WorkspacePage* receiver, QWidget* widget)
{
    const std::optional<FunctionPage> home = homePage(component);
    if (!widget || !home)
        return;
    if (stack_->indexOf(widget) < 0)
        stack_->addWidget(widget);
    setPage(component, receiver);
    activate(*home, widget);
    if (hasStock_ && receiver)
        receiver->setCurrentStock(stock_);
}

bool TFormClient::showPage(FunctionPage page)
{
    QWidget* widget = pageWidget(page);
    if (!widget)
        return false;
    const bool reentering = activePage() != page;
    activate(page, widget);
    if (!reentering)
        return true;
    // Replies for a page are dropped while another page is active, so
    // entering it asks for its data again. The quote board asks for its own
    // rows; the minute pages ask when they become active.
    if (page == FunctionPage::Quote && quoteBoard_) {
        quoteBoard_->askAgain();
        return true;
    }
    if (!hasStock_ || page == FunctionPage::FirstMinute || page == FunctionPage::SecondMinute)
        return true;
    for (PageComponent component : functionPageRow(page).components)
        if (WorkspacePage* receiver = this->page(component))
            receiver->setCurrentStock(stock_);
    return true;
}

void TFormClient::activate(FunctionPage page, QWidget* widget)
{
    setActivePage(page);
    pageWidgets_[static_cast<std::size_t>(page)] = widget;
    stack_->setCurrentWidget(widget);
    for (MinuteChartPage* minute : {firstMinute_, secondMinute_})
        if (minute)
            minute->setActive(minute == widget);
}

void TFormClient::showQuoteBoard(QuoteBoardPage* page)
{
    if (!page || quoteBoard_)
        return;
    quoteBoard_ = page;
    stack_->addWidget(page);
    setPage(PageComponent::QuoteBoard, page);
    activate(FunctionPage::Quote, page);
}

void TFormClient::receiveData(WindowMessage message, int routingTag, const QByteArray& payload)
{
    ++dataMessages_;
    const std::optional<RoutingTag> tag = routingTagFromInt(routingTag);
    const std::optional<PageComponent> target = routeData(message, tag, payload, routing_);
    if (!target)
        return;
    WorkspacePage* receiver = page(*target);
    if (!receiver)
        return;
    ++delivered_;
    receiver->receive(message, tag, payload);
}

void TFormClient::showStock(const STOCK_NAME& stock)
{
    stock_ = stock;
    hasStock_ = true;
    for (WorkspacePage* page : pages_)
        if (page)
            page->setCurrentStock(stock);
}

void TFormClient::runRealTimeBuySellPick()
{
    // The list pages arrive with the workspace lists; until then the request
    // is only counted.
    ++realTimeBuySellRuns_;
}

void TFormClient::closeEvent(QCloseEvent* event)
{
    Q_EMIT closing(tag());
    QWidget::closeEvent(event);
}

void TFormClient::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const std::optional<FunctionPage> page =
        key >= Qt::Key_F1 && key <= Qt::Key_F12 ? pageForFunctionKey(key - Qt::Key_F1 + 1) : std::nullopt;
    if (page && showPage(*page))
        return;
    QWidget::keyPressEvent(event);
}

void deliverWorkspaceData(const QList<TFormClient*>& windows, WindowMessage message, int routingTag,
                          const QByteArray& payload)
{
    for (TFormClient* window : windows)
        window->receiveData(message, routingTag, payload);
}

} // namespace qdx
