#pragma once
// TFormClient: one workspace window. It carries its tag (0-4), which goes into
// every request it sends and which the server echoes in replies meant for it,
// and shows its number in the caption. Data messages from the link reach it
// through deliverWorkspaceData(); the data router decides which of its
// components, if any, takes each one. Components register themselves; until
// the pages exist the window shows the instrument table's state.
#include "core/link/window_message.h"
#include "core/market/stock_name.h"
#include "core/workspace/data_router.h"
#include "core/workspace/request_sink.h"

#include <QByteArray>
#include <QList>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QStackedWidget;

namespace qdx {

class DayChartPage;
class FlashChartPage;
class MinuteChartPage;
class QuoteBoardPage;
class TickChartPage;
class StockMessageCardPage;
class WorkspacePage;

class TFormClient : public QWidget {
    Q_OBJECT
public:
    // requests: where the window's components send their requests; the sink
    // adds this window's tag. Without one nothing is sent.
    explicit TFormClient(int tag, std::unique_ptr<RequestSink> requests = nullptr,
                         QWidget* parent = nullptr);
    ~TFormClient() override;

    int tag() const { return routing_.tag; }
    void setStockCount(int count);

    // The messages page shows a web page in the futures-spot edition, so its
    // data messages are dropped there.
    void setFuturesSpot(bool futuresSpot) { routing_.futuresSpot = futuresSpot; }
    FunctionPage activePage() const { return routing_.activePage; }
    void setActivePage(FunctionPage page) { routing_.activePage = page; }

    // The component's receiver; null unregisters it. The window does not own it.
    void setPage(PageComponent component, WorkspacePage* page);
    WorkspacePage* page(PageComponent component) const;

    RequestSink& requests() { return *requests_; }

    // Shows the day chart page in the window body (the window takes it),
    // registers it for the day chart's data and makes the day page active.
    // It follows the window's instrument from then on.
    void showDayChart(DayChartPage* page);
    DayChartPage* dayChart() const { return dayChart_; }

    // Shows the two minute pages (the window takes them), registers them
    // for their minute data and makes the first minute page active.
    void showMinuteCharts(MinuteChartPage* first, MinuteChartPage* second);
    MinuteChartPage* minuteChart(FunctionPage page) const;

    // The same for the tick chart page: the tick page becomes active.
    void showTickChart(TickChartPage* page);
    TickChartPage* tickChart() const { return tickChart_; }
    // The flash chart of the tick page and the stock message card of the
    // messages page, the same way.
    void showFlashChart(FlashChartPage* page);
    FlashChartPage* flashChart() const { return flashChart_; }
    void showStockMessages(StockMessageCardPage* page);
    StockMessageCardPage* stockMessages() const { return stockMessages_; }

    // Puts a component's widget in the window body (the window takes it),
    // registers the component for its data and makes its home page show that
    // widget and become active. Hosting another component on the same page
    // (the two modes of the performance page) switches the page to it.
    void hostComponent(PageComponent component, WorkspacePage* receiver, QWidget* widget);
    // What a page shows, or null when the window holds nothing for it.
    QWidget* pageWidget(FunctionPage page) const
    {
        return pageWidgets_[static_cast<std::size_t>(page)];
    }

    // Makes a page the window's active one and shows it, when the window
    // holds it: the router then feeds it, and entering it asks for its data.
    // False for a page the window does not show.
    bool showPage(FunctionPage page);

    // Shows the quote board page in the window body (the window takes it),
    // registers it for quotes and makes the quote page active.
    void showQuoteBoard(QuoteBoardPage* page);
    QuoteBoardPage* quoteBoard() const { return quoteBoard_; }

    // A data message from the link. The router picks the component; a message
    // for an inactive page, another window or an unregistered component is
    // dropped.
    void receiveData(qdx::WindowMessage message, int routingTag, const QByteArray& payload);
    int dataMessagesReceived() const { return dataMessages_; }
    int dataMessagesDelivered() const { return delivered_; }

    // Shows this instrument (the signal pop-up's jump, the stock picker's
    // answer) and tells every registered component. The record is copied:
    // the table it came from may be reloaded.
    void showStock(const qdx::STOCK_NAME& stock);
    // The instrument on show, or null before any was chosen.
    const qdx::STOCK_NAME* currentStock() const { return hasStock_ ? &stock_ : nullptr; }

    // The list command the message bar's click asks for: the real-time
    // buy/sell pick list.
    void runRealTimeBuySellPick();
    int realTimeBuySellRuns() const { return realTimeBuySellRuns_; }

Q_SIGNALS:
    // The window is closing: the server stops sending for this tag.
    void closing(int tag);

protected:
    void closeEvent(QCloseEvent* event) override;
    // F3, F4 and F5 show the minute and day pages the window holds.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate(FunctionPage page, QWidget* widget);

    RoutingWindow routing_;
    std::unique_ptr<RequestSink> requests_;
    std::array<WorkspacePage*, kPageComponentCount> pages_{};
    std::array<QWidget*, kFunctionPageCount> pageWidgets_{};
    int dataMessages_ = 0;
    int delivered_ = 0;
    qdx::STOCK_NAME stock_;
    bool hasStock_ = false;
    int realTimeBuySellRuns_ = 0;
    QLabel* body_;
    QStackedWidget* stack_;
    DayChartPage* dayChart_ = nullptr;
    MinuteChartPage* firstMinute_ = nullptr;
    MinuteChartPage* secondMinute_ = nullptr;
    QuoteBoardPage* quoteBoard_ = nullptr;
    TickChartPage* tickChart_ = nullptr;
    FlashChartPage* flashChart_ = nullptr;
    StockMessageCardPage* stockMessages_ = nullptr;
};

// Hands one data message from the link to every workspace window; each keeps
// it only where the router says.
void deliverWorkspaceData(const QList<TFormClient*>& windows, WindowMessage message, int routingTag,
                          const QByteArray& payload);

} // namespace qdx
