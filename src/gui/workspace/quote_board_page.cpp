/*
 * Hosts a C_QUOTE board with a title above and a selection hint below, and ties its view to the
 * server and a local cache. The view's signals drive requests: a change of visible rows asks for
 * the codes on screen, a selection change updates the hint and Space flips the shared percent
 * view. Incoming data only changes the board's values; the refresh timer decides when to repaint.
 * A second timer drives display-board paging through QuoteBoardPaging, whose step picks a column
 * shift, a page down or the end of the list. Offline the board is filled from the window's cache
 * file and nothing is requested; with save-data on and online the rows are written back when the
 * page is destroyed.
 */
#include "gui/workspace/quote_board_page.h"

#include "core/quotes/quote_cache.h"
#include "core/workspace/request_sink.h"
#include "gui/quotes/quote_board_view.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace qdx {

namespace {

// Percent view is one switch for every board, toggled with Space.
bool gPercentView = false;

} // namespace

// New boards start from this flag in the constructor.
bool QuoteBoardPage::percentView()
{
    return gPercentView;
}

QuoteBoardPage::QuoteBoardPage(Region region, int windowNumber, RequestSink& requests, const Clock& clock,
                               QWidget* parent)
    : QWidget(parent),
      region_(region),
      windowNumber_(windowNumber),
      requests_(requests),
      board_(clock)
{
    setObjectName(QStringLiteral("QuoteBoardPage"));
    board_.setRegion(region);
    board_.setPercentView(gPercentView);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("QuoteBoardTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setStyleSheet(QStringLiteral("QLabel { background: black; color: yellow; padding: 1px 4px; }"));
    view_ = new QuoteBoardView(board_, this);
    view_->setObjectName(QStringLiteral("StringGridQuote"));
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("QuoteBoardHint"));
    hint_->setTextFormat(Qt::PlainText);
    hint_->setStyleSheet(QStringLiteral("QLabel { background: black; color: silver; padding: 1px 4px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(view_, 1);
    layout->addWidget(hint_);

    connect(view_, &QuoteBoardView::visibleRowsChanged, this, &QuoteBoardPage::requestVisible);
    connect(view_, &QuoteBoardView::selectionChanged, this, [this] { hint_->setText(board_.selectionHint()); });
    // Flips the process-wide flag but updates only this board; other pages read the flag when they
    // are constructed.
    connect(view_, &QuoteBoardView::percentViewToggled, this, [this] {
        gPercentView = !gPercentView;
        board_.setPercentView(gPercentView);
        view_->update();
    });
    connect(view_, &QuoteBoardView::painted, this, &QuoteBoardPage::onPainted);
    // The refresh timer runs for the page's whole life; the paging timer only runs while
    // setDisplayBoard has turned it on.
    refresh_.setInterval(int(kQuoteRefreshMs));
    connect(&refresh_, &QTimer::timeout, this, &QuoteBoardPage::refreshTick);
    refresh_.start();
    connect(&pagingTimer_, &QTimer::timeout, this, &QuoteBoardPage::pagingStep);
}

QuoteBoardPage::~QuoteBoardPage()
{
    // saveCache decides itself whether anything is written.
    saveCache();
}

void QuoteBoardPage::setCacheMode(const QString& workDir, bool saveData, bool offline)
{
    // Online only the settings are stored; the file is read here only when offline.
    workDir_ = workDir;
    saveData_ = saveData;
    offline_ = offline;
    if (!offline_)
        return;
    // A missing or damaged file leaves the board as it is.
    if (std::optional<std::vector<QUOTE_ROW>> rows = loadQuoteCache(quoteCachePath(workDir_, windowNumber_, region_))) {
        board_.restoreRows(std::move(*rows));
        view_->relayout();
        hint_->setText(board_.selectionHint());
    }
}

void QuoteBoardPage::setRows(std::span<const STOCK_NAME> stocks)
{
    // A new list restarts paging and scrolls back to column 1 before anything is asked for.
    board_.SetRows(stocks);
    paging_.restart();
    view_->showColumn(1);
    {
        // One request for the new list, below, even when the relayout also
        // finds more rows than before.
        const QSignalBlocker quiet(view_);
        view_->relayout();
    }
    hint_->setText(board_.selectionHint());
    showTitle();
    requestVisible();
}

void QuoteBoardPage::askAgain()
{
    // Offline the cache stands in for the server: it is read again.
    if (offline_)
        setCacheMode(workDir_, saveData_, offline_);
    else
        requestVisible();
}

void QuoteBoardPage::setColumnMap(const QuoteColumnMap& map)
{
    board_.setColumnMap(map);
    view_->relayout();
}

void QuoteBoardPage::setTitle(const QString& title)
{
    listTitle_ = title;
    showTitle();
}

void QuoteBoardPage::showTitle()
{
    // Outside display-board mode the title is the list's name alone.
    if (!board_.displayBoard()) {
        title_->setText(listTitle_);
        return;
    }
    // The page count comes from the rows that fit on screen and the total row count.
    title_->setText(quoteBoardPagingTitle(listTitle_, paging_.page(),
                                          quoteBoardPageCount(board_.visibleRows(), board_.rowCount())));
}

void QuoteBoardPage::setDisplayBoard(bool on, int seconds)
{
    board_.setDisplayBoard(on);
    hint_->setText(board_.selectionHint());
    paging_.restart();
    // Intervals below one second are raised to one: seconds 0 gives a 1000 ms step.
    if (on)
        pagingTimer_.start(std::max(seconds, 1) * 1000);
    else
        pagingTimer_.stop();
    showTitle();
    view_->update();
}

void QuoteBoardPage::pagingStep()
{
    // The paging object decides the action from the selected row and the row count.
    switch (paging_.step(board_.selectedRow(), board_.rowCount())) {
    case QuoteBoardPagingAction::ShowRightColumns:
        view_->showColumn(QuoteBoardPaging::kRightColumn);
        break;
    case QuoteBoardPagingAction::NextPage:
        view_->showColumn(1);
        view_->page(+1);   // asks for the new rows on screen
        break;
    case QuoteBoardPagingAction::NextList:
        view_->showColumn(1);
        Q_EMIT displayListEnded();
        break;
    }
    showTitle();
}

// Quote updates are applied only when the payload starts with byte 0x01, which is stripped; an
// empty payload or any other tag is ignored.
void QuoteBoardPage::receive(WindowMessage, std::optional<RoutingTag> tag, const QByteArray& payload)
{
    // Values change here; the screen follows on the next tick.
    if (tag == RoutingTag::QuoteBoard)
        board_.ApplySnapshot(payload);
    else if (tag == RoutingTag::QuoteUpdates && !payload.isEmpty() && payload.front() == '\x01')
        board_.ApplyUpdate(QByteArrayView(payload).sliced(1));
}

void QuoteBoardPage::refreshTick()
{
    // Repaints only when PeriodicRefresh reports a change, so several updates within one tick cost
    // a single repaint.
    if (board_.PeriodicRefresh()) {
        view_->fitColumnsToText();
        view_->update();
    }
}

void QuoteBoardPage::requestVisible()
{
    // The grew flag is cleared even when nothing is sent, offline or with no visible codes.
    board_.clearRowsGrew();
    if (offline_ || board_.VisibleCodes().isEmpty())
        return;
    // The counter counts only requests the sink accepted.
    if (requests_.requestText(PageRequestKind::Quotes, board_.VisibleCodes()))
        ++requests_sent_;
}

void QuoteBoardPage::saveCache()
{
    // Nothing is written with save-data off, offline, since the rows then came from the cache, or
    // for an empty board.
    if (!saveData_ || offline_ || board_.rowCount() == 0)
        return;
    if (saveQuoteCache(quoteCachePath(workDir_, windowNumber_, region_), board_.rows()))
        ++cacheWrites_;
}

void QuoteBoardPage::onPainted()
{
    int rows = 0;
    int withValues = 0;
    // The visible window is cut at the row count: first visible 20, 30 visible rows and 40 rows
    // count rows 20 to 39, 20 rows.
    const int end = std::min(board_.firstVisible() + board_.visibleRows(), board_.rowCount());
    for (int i = board_.firstVisible(); i < end; ++i) {
        ++rows;
        if (board_.row(i).value(quote_field::Last) > 0)
            ++withValues;
    }
    // lastLoggedValues_ starts at -1, so the first paint always logs, even with no prices; after
    // that only a change in the count does.
    if (withValues == lastLoggedValues_)
        return;
    lastLoggedValues_ = withValues;
    // One line per change of the rows shown with a price, so a log shows
    // that quotes reached the screen, not only the link.
    qInfo("quote board %d: %d rows painted, %d with prices", windowNumber_ + 1, rows, withValues);
    Q_EMIT rowsPainted(rows, withValues);
}

} // namespace qdx
