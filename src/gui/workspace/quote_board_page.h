#pragma once
// The quote page's board in a workspace window: C_QUOTE and its grid view,
// fed by the window's router with snapshots and tagged updates. Whenever the
// rows on screen change (a new list, a scroll, a taller window) the page
// asks the server for the visible codes; a 60 ms tick lets the board fade
// its flashes and repaints it at most once per tick, however many updates
// arrived in between. In save-data mode the rows are written to the
// window's cache file when the page goes; offline they are read from it.
#include "core/config/clock.h"
#include "core/config/region.h"
#include "core/quotes/quote_board_model.h"
#include "core/quotes/quote_board_paging.h"
#include "gui/workspace/workspace_page.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <span>

class QLabel;

namespace qdx {

class QuoteBoardView;
class RequestSink;

class QuoteBoardPage final : public QWidget, public WorkspacePage {
    Q_OBJECT
public:
    QuoteBoardPage(Region region, int windowNumber, RequestSink& requests,
                   const Clock& clock = SystemClock::instance(), QWidget* parent = nullptr);
    ~QuoteBoardPage() override;

    // Where the cache lives; offline reads it at once.
    void setCacheMode(const QString& workDir, bool saveData, bool offline);
    // The window's stock list: one row each, then the visible codes are asked for.
    void setRows(std::span<const STOCK_NAME> stocks);
    // The page became active again: replies for it were dropped meanwhile,
    // so the visible rows are asked for again (offline: the cache is read
    // again).
    void askAgain();
    // Which field each column shows (the user's QuoteItem setting).
    void setColumnMap(const QuoteColumnMap& map);
    // The title above the board (the list's name); in display-board mode
    // followed by the page and the page count.
    void setTitle(const QString& title);
    // Display-board mode: wall colours and a paging step every `seconds`
    // (the QD= interval): column 8 on one step, column 1 and a page down on
    // the next, and at the last row displayListEnded() for the window to
    // show its next list.
    void setDisplayBoard(bool on, int seconds);
    const QuoteBoardPaging& paging() const { return paging_; }
    const QTimer& pagingTimer() const { return pagingTimer_; }

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    // The board shows a list, not one instrument.
    void setCurrentStock(const STOCK_NAME&) override {}

    C_QUOTE& board() { return board_; }
    QuoteBoardView& view() { return *view_; }
    const QTimer& refreshTimer() const { return refresh_; }
    int requestsSent() const { return requests_sent_; }
    int cacheWrites() const { return cacheWrites_; }

    // The percent view is shared by every board of the process.
    static bool percentView();

public Q_SLOTS:
    // The pulse's step: fade flashes, repaint when something changed.
    void refreshTick();
    // One step of the display-board paging (the paging timer's tick).
    void pagingStep();

Q_SIGNALS:
    // Rows with a last price reached the screen: the number painted.
    void rowsPainted(int rows, int withValues);
    // Display-board paging passed the last row: the window's next list.
    void displayListEnded();

private:
    void requestVisible();
    void saveCache();
    void onPainted();
    void showTitle();

    Region region_;
    int windowNumber_;
    RequestSink& requests_;
    C_QUOTE board_;
    QuoteBoardView* view_;
    QLabel* title_;
    QLabel* hint_;
    QTimer refresh_;
    QTimer pagingTimer_;
    QuoteBoardPaging paging_;
    QString listTitle_;
    QString workDir_;
    bool saveData_ = false;
    bool offline_ = false;
    int requests_sent_ = 0;
    int cacheWrites_ = 0;
    int lastLoggedValues_ = -1;
};

} // namespace qdx
