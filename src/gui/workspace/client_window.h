#pragma once
// TFormClient: one workspace window. It carries its tag (0-4), which goes into
// every request it sends and which the server echoes in replies meant for it,
// and shows one instrument at a time on its function pages (F2 to F11), with
// a side column for the stock name list and the small tick chart.
//
// The components are made elsewhere and hosted here; the window decides which
// of them hears of the instrument and when: only the active page's
// components (and the flash chart while a chart page is on show) are told,
// so only what is on screen asks the server. Data messages from the link
// reach it through deliverWorkspaceData(); the data router decides which of
// its components, if any, takes each one.
#include "core/config/region.h"
#include "core/link/window_message.h"
#include "core/market/stock_name.h"
#include "core/workspace/back_history.h"
#include "core/workspace/data_router.h"
#include "core/workspace/flash_panel_size.h"
#include "core/workspace/performance_mode.h"
#include "core/workspace/request_sink.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace qdx {

class DayChartPage;
class FlashChartPage;
class MinuteChartPage;
class QuoteBoardPage;
class StockTable;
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
    // The table the quote board's selected row is looked up in; it outlives
    // the window.
    void setStockTable(const StockTable* table) { table_ = table; }
    // The caption follows the region's form.
    void setRegion(Region region) { region_ = region; }

    // The messages page shows a web page in the futures-spot edition, so its
    // data messages are dropped there.
    void setFuturesSpot(bool futuresSpot) { routing_.futuresSpot = futuresSpot; }
    FunctionPage activePage() const { return routing_.activePage; }
    void setActivePage(FunctionPage page) { routing_.activePage = page; }

    // The component's receiver; null unregisters it. The window does not own it.
    void setPage(PageComponent component, WorkspacePage* page);
    WorkspacePage* page(PageComponent component) const;

    RequestSink& requests() { return *requests_; }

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

    // The pages of the window, each taken by the window and registered for
    // its data. Hosting makes the page active.
    void showDayChart(DayChartPage* page);
    DayChartPage* dayChart() const { return dayChart_; }
    void showMinuteCharts(MinuteChartPage* first, MinuteChartPage* second);
    MinuteChartPage* minuteChart(FunctionPage page) const;
    void showTickChart(TickChartPage* page);
    TickChartPage* tickChart() const { return tickChart_; }
    void showStockMessages(StockMessageCardPage* page);
    StockMessageCardPage* stockMessages() const { return stockMessages_; }
    void showQuoteBoard(QuoteBoardPage* page);
    QuoteBoardPage* quoteBoard() const { return quoteBoard_; }

    // The flash chart sits under the tick chart, the day chart and both
    // minute charts, below a splitter, while one of those pages is active.
    // Its data has no page condition.
    void showFlashChart(FlashChartPage* page);
    FlashChartPage* flashChart() const { return flashChart_; }
    // The flash panel's share of the page height, in percent (0-100); the
    // panel never gets less than its minimum height.
    void setFlashHeightPercent(int percent);
    int flashHeightPercent() const { return flashPercent_; }
    // Sizes the panel to a height in pixels and keeps the percentage it makes.
    void setFlashPanelHeight(int pixels);
    int flashPanelHeight() const;
    FlashPanelSpace flashPanelSpace() const;
    bool flashPanelShown() const;

    // The function tool bar above everything else (the window takes it).
    void setToolBar(QWidget* toolBar);
    // A widget under the side column's panels (the window takes it).
    void addToSideColumn(QWidget* widget);
    void setSideColumnWidth(int width);
    // A page's tab caption instead of its standard one (a minute page's bar
    // length); an empty text restores the standard caption.
    void setPageCaption(FunctionPage page, const QString& caption);
    QWidget* tabStrip() const;

    // The side column: a panel (the stock name list) on top and the small
    // tick chart below it; on the left, or on the right when asked. The
    // window takes both.
    void setSidePanel(QWidget* panel, bool onRight = false);
    void setSmallTickChart(TickChartPage* page);
    TickChartPage* smallTickChart() const { return smallTickChart_; }

    // Makes a page the window's active one and shows it, when the window
    // holds it and its tab is not hidden: the router then feeds it, and
    // entering it tells its components the instrument, which asks for their
    // data. False for a page the window does not show.
    bool showPage(FunctionPage page);
    // Hides a page's tab (a web page without its address); its key then does
    // nothing.
    void setPageHidden(FunctionPage page, bool hidden);
    bool pageHidden(FunctionPage page) const { return hidden_[static_cast<std::size_t>(page)]; }
    // What the performance page shows, set by the page that was left.
    const PerformanceMode& performanceMode() const { return performance_; }

    // A data message from the link. The router picks the component; a message
    // for an inactive page, another window or an unregistered component is
    // dropped.
    void receiveData(qdx::WindowMessage message, int routingTag, const QByteArray& payload);
    int dataMessagesReceived() const { return dataMessages_; }
    int dataMessagesDelivered() const { return delivered_; }

    // Shows this instrument (the picker's answer, a list row, the signal
    // pop-up's jump): the active page's components and, on a chart page, the
    // flash chart ask for it, and the (instrument, page) pair enters the back
    // history. The record is copied: the table it came from may be reloaded.
    // One the loaded stock table lacks is not shown; a notice says so once.
    void showStock(const qdx::STOCK_NAME& stock);
    // The instrument on show, or null before any was chosen.
    // Shows the instrument on a page: the page is entered with it, so only
    // that page asks for data.
    void showStockOnPage(const qdx::STOCK_NAME& stock, FunctionPage page);
    const qdx::STOCK_NAME* currentStock() const { return hasStock_ ? &stock_ : nullptr; }
    const BackHistory& history() const { return history_; }
    // Esc: back to the last different (instrument, page) pair.
    bool goBack();

    // A window opened without a saved page starts on the quote board and,
    // at the first quote update any window applies there, jumps once to the
    // day page on the board's selected instrument. The flag is shared by
    // every workspace window of the process.
    static void armFirstShowJump(bool armed);
    static bool firstShowJumpArmed();

    // The list command the message bar's click asks for: the real-time
    // buy/sell pick list.
    void runRealTimeBuySellPick();
    int realTimeBuySellRuns() const { return realTimeBuySellRuns_; }

Q_SIGNALS:
    // The window is closing: the server stops sending for this tag.
    void closing(int tag);
    // A digit, letter, '*' or '/' typed on a page: the stock picker opens
    // with it as the first character, answering with showStock().
    void pickerRequested(const QString& firstKey);
    // F1: the Q&A window on its question side.
    void qaRequested();
    // Page Up / Page Down on a chart page: the name list moves its selection.
    void listStepRequested(int delta);
    // The active page changed.
    void pageShown(qdx::FunctionPage page);
    // A line for the message pop-up (a flash chart cue, a manual-order
    // notice).
    void notice(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate(FunctionPage page, QWidget* widget);
    void place(FunctionPage page, QWidget* widget);
    void showPerformanceMode();
    void tellPage(FunctionPage page, bool entering);
    void tellFlashAndSmallTick();
    void recordHistory();
    void updateCaption();
    void updateTabs();
    void showSideColumn();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void jumpFromQuoteBoard();
    bool knownToTable(const STOCK_NAME& stock);

    RoutingWindow routing_;
    std::unique_ptr<RequestSink> requests_;
    std::array<WorkspacePage*, kPageComponentCount> pages_{};
    std::array<QWidget*, kFunctionPageCount> pageWidgets_{};
    std::array<QWidget*, kPageComponentCount> componentWidgets_{};   // as hosted
    std::array<bool, kFunctionPageCount> hidden_{};
    std::array<QString, kFunctionPageCount> captions_{};
    // The instrument each component was last told, so entering a page only
    // re-asks where the page wants it.
    std::array<STOCK_NAME, kPageComponentCount> told_{};
    int dataMessages_ = 0;
    int delivered_ = 0;
    qdx::STOCK_NAME stock_;
    bool hasStock_ = false;
    QSet<QByteArray> unknownNoticed_;   // codes the table lacks, said once each
    int realTimeBuySellRuns_ = 0;
    int stockCount_ = 0;
    Region region_ = Region::China;
    const StockTable* table_ = nullptr;
    BackHistory history_;
    PerformanceMode performance_;
    int flashPercent_ = 30;
    QLabel* body_;
    QStackedWidget* stack_;
    QSplitter* pageSplitter_;    // the pages above, the flash panel below
    QTabBar* tabs_;
    QSplitter* outer_;           // the side column beside the page area
    QWidget* side_;
    QVBoxLayout* sideLayout_;
    QWidget* pageArea_;
    DayChartPage* dayChart_ = nullptr;
    MinuteChartPage* firstMinute_ = nullptr;
    MinuteChartPage* secondMinute_ = nullptr;
    QuoteBoardPage* quoteBoard_ = nullptr;
    TickChartPage* tickChart_ = nullptr;
    TickChartPage* smallTickChart_ = nullptr;
    FlashChartPage* flashChart_ = nullptr;
    StockMessageCardPage* stockMessages_ = nullptr;
};

// Hands one data message from the link to every workspace window; each keeps
// it only where the router says.
void deliverWorkspaceData(const QList<TFormClient*>& windows, WindowMessage message, int routingTag,
                          const QByteArray& payload);

} // namespace qdx
