/*
 * Owns every list window, made once at start: one two-grid window per TwoGridList, one single-grid
 * window per SingleGridList, and the quick watch-list dialog. Helper switches map each list to its
 * payload, reply type and request. listChanged refills the windows whose reply type matches. A
 * stock table load refills all of them, and stock state changes refill the condition search. The
 * showX methods emit the list's request if it has one, then show the window. offer runs the quick
 * dialog and emits watchGroupChosen.
 */
#include "gui/lists/list_windows.h"

#include "core/link/protocol_numbers.h"
#include "core/link/request_builder.h"
#include "core/lists/single_grid_list.h"
#include "core/lists/two_grid_list.h"
#include "core/session/market_session.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"
#include "gui/lists/quick_watch_list_dialog.h"
#include "gui/lists/single_grid_list_window.h"
#include "gui/lists/two_grid_list_window.h"

#include <QTimer>

namespace qdx {

namespace {

QByteArray twoGridPayload(TwoGridList list, const MarketSession& session)
{
    switch (list) {
    case TwoGridList::EnergyDay: return session.listPayload(ReplyType::EnergyDay);
    case TwoGridList::EnergyReal: return session.listPayload(ReplyType::EnergyReal);
    case TwoGridList::SelectEnd: return session.selectedStocksPayload(false);
    case TwoGridList::SelectReal: return session.selectedStocksPayload(true);
    case TwoGridList::UserPick: return session.userPickListPayload(session.lastUserPickList());
    // Any list not named above reads the PickListsFromBs payload.
    default: return session.listPayload(ReplyType::PickListsFromBs);
    }
}

ReplyType twoGridReply(TwoGridList list)
{
    // Must agree with twoGridPayload so refill matches the reply that brought the payload. Both
    // select lists share one reply type, so one reply refills both.
    switch (list) {
    case TwoGridList::EnergyDay: return ReplyType::EnergyDay;
    case TwoGridList::EnergyReal: return ReplyType::EnergyReal;
    case TwoGridList::SelectEnd:
    case TwoGridList::SelectReal: return ReplyType::SelectedStocks;
    case TwoGridList::UserPick: return ReplyType::UserPickList;
    default: return ReplyType::PickListsFromBs;
    }
}

ReplyType singleGridReply(SingleGridList list)
{
    switch (list) {
    case SingleGridList::BuyList:
    // Buy and sell lists share one reply type.
    case SingleGridList::SellList: return ReplyType::BuySellStates;
    case SingleGridList::GainMoney: return ReplyType::GainMoney;
    case SingleGridList::GainPercent: return ReplyType::GainPercent;
    case SingleGridList::ConditionSearch: return ReplyType::ConditionSearchResults;
    }
    // Reached only for a value outside the enumerators.
    return ReplyType::BuySellStates;
}

QByteArray twoGridRequest(TwoGridList list, Region region)
{
    switch (list) {
    case TwoGridList::EnergyReal: return realtimeEnergyRequest();
    case TwoGridList::SelectEnd: return selectStockRequest(SelectStockKind::AfterHours, region);
    case TwoGridList::SelectReal: return selectStockRequest(SelectStockKind::Realtime, region);
    // Lists with no request give an empty array, and showTwoGrid then shows only what is already
    // held.
    default: return {};
    }
}

QByteArray singleGridRequest(SingleGridList list)
{
    switch (list) {
    case SingleGridList::BuyList:
    case SingleGridList::SellList: return buySellListRequest();
    case SingleGridList::GainMoney: return gainMoneyListRequest();
    case SingleGridList::GainPercent: return gainPercentListRequest();
    // A condition search has no request here, so showSingleGrid shows the results already held.
    case SingleGridList::ConditionSearch: return {};
    }
    return {};
}

} // namespace

ListWindows::ListWindows(MarketSession& session, const AppConfig& config, Prompter& prompter, QWidget* parent)
    : QObject(parent), session_(session), config_(config), prompter_(prompter), parent_(parent)
{
    for (int i = 0; i < kTwoGridListCount; ++i) {
        // Each window is owned by parent. The lambda captures the window so offer knows which one
        // to hide.
        auto* window = new TOKBottomDlgEnergy(static_cast<TwoGridList>(i), config.region, parent);
        connect(window, &ListToolWindow::stockOffered, this,
                [this, window](const STOCK_NAME& stock) { offer(window, stock); });
        twoGrid_[static_cast<std::size_t>(i)] = window;
    }
    for (int i = 0; i < kSingleGridListCount; ++i) {
        auto* window = new TOKBottomDlgBSInfo(static_cast<SingleGridList>(i), config.region, parent);
        connect(window, &ListToolWindow::stockOffered, this,
                [this, window](const STOCK_NAME& stock) { offer(window, stock); });
        singleGrid_[static_cast<std::size_t>(i)] = window;
    }
    quick_ = new TOKBottomDlgChoiceStock(config.region, prompter, parent);
    connect(&session_, &MarketSession::listChanged, this, [this](int type) {
        refill(type);
        // Results of a condition search that arrive online are offered to
        // the workspace windows; the question waits until this reply's
        // handling is over, so no modal loop runs inside it.
        if (type == toByte(ReplyType::ConditionSearchResults) && !config_.offline && !searchQuestionPending_) {
            // The flag is set before the timer starts, so several replies in one pass queue a
            // single question.
            searchQuestionPending_ = true;
            QTimer::singleShot(0, this, &ListWindows::askAboutSearchResults);
        }
    });
    connect(&session_, &MarketSession::stockTableLoaded, this, &ListWindows::refillAll);
    // The search results show each stock's state.
    connect(&session_, &MarketSession::stockStatesChanged, this,
            [this] { refillSingleGrid(SingleGridList::ConditionSearch); });
    // Fills every window from payloads the session already held.
    refillAll();
}

void ListWindows::showTwoGrid(TwoGridList list)
{
    // The request goes out before the window is shown, so it first shows the cached content and
    // refills when the reply arrives.
    if (const QByteArray request = twoGridRequest(list, config_.region); !request.isEmpty())
        Q_EMIT requestReady(request);
    TOKBottomDlgEnergy* window = twoGrid(list);
    // Columns are fitted before show.
    window->fitColumns();
    window->show();
    window->raise();
}

void ListWindows::showSingleGrid(SingleGridList list)
{
    if (const QByteArray request = singleGridRequest(list); !request.isEmpty())
        Q_EMIT requestReady(request);
    TOKBottomDlgBSInfo* window = singleGrid(list);
    window->fitColumns();
    window->show();
    window->raise();
}

QList<QWidget*> ListWindows::visibleWindows() const
{
    QList<QWidget*> shown;
    for (TOKBottomDlgEnergy* window : twoGrid_) {
        if (window->isVisible())
            shown << window;
    }
    for (TOKBottomDlgBSInfo* window : singleGrid_) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

void ListWindows::refill(int replyType)
{
    for (int i = 0; i < kTwoGridListCount; ++i) {
        // Every window is checked, so one reply type can refill several windows.
        if (toByte(twoGridReply(static_cast<TwoGridList>(i))) == replyType)
            refillTwoGrid(static_cast<TwoGridList>(i));
    }
    for (int i = 0; i < kSingleGridListCount; ++i) {
        if (toByte(singleGridReply(static_cast<SingleGridList>(i))) == replyType)
            refillSingleGrid(static_cast<SingleGridList>(i));
    }
}

void ListWindows::refillAll()
{
    for (int i = 0; i < kTwoGridListCount; ++i)
        refillTwoGrid(static_cast<TwoGridList>(i));
    for (int i = 0; i < kSingleGridListCount; ++i)
        refillSingleGrid(static_cast<SingleGridList>(i));
}

void ListWindows::refillTwoGrid(TwoGridList list)
{
    // For UserPick, the session's lastUserPickList is read at refill time.
    twoGrid(list)->showContent(
        buildTwoGridList(list, twoGridPayload(list, session_), session_.stockTable(), config_.region));
}

void ListWindows::refillSingleGrid(SingleGridList list)
{
    singleGrid(list)->showContent(buildSingleGridList(list, session_.listPayload(singleGridReply(list)),
                                                      session_.stockTable(), config_.region));
}

void ListWindows::offer(QWidget* from, const STOCK_NAME& stock)
{
    // When the quick dialog does not take the stock, nothing is shown.
    if (!quick_->offer(stock.codeBytes(), session_.stockTable(), session_.watchLists()))
        return;
    // The dialog must be accepted and must report placed slots; otherwise the offering window
    // stays open.
    if (prompter_.runModal(*quick_) != QDialog::Accepted || !quick_->placedSlots())
        return;
    Q_EMIT watchGroupChosen(quick_->currentGroup(), quick_->currentGroupName(), *quick_->placedSlots());
    // The offering window is hidden only after a choice is made.
    from->hide();
}

void ListWindows::askAboutSearchResults()
{
    // The flag is cleared first, so a reply that arrives during the modal question can schedule
    // the next one.
    searchQuestionPending_ = false;
    // Counts the data rows of the search window's current content.
    const int found = singleGrid(SingleGridList::ConditionSearch)->content().grid.rows.size();
    const QString caption = textFor("智能選股", "智能选股");
    if (found == 0) {
        prompter_.inform(parent_, caption,
                         textFor("抱歉，沒有任何股符合您設定的智能選股。", "抱歉，没有任何股符合您设定的智能选股。"),
                         PromptIcon::Information);
        return;
    }
    // No by default: the workspace windows' lists change only when the user
    // says so.
    const Question question{caption,
                            textFor("已接收到智能選股，是否要立即查看？", "已接收到智能选股，是否要立即查看？"),
                            Answer::No};
    if (prompter_.ask(parent_, question) == Answer::Yes)
        Q_EMIT searchResultsWanted();
}

} // namespace qdx
