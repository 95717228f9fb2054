/*
 * Owns the common stock list window and the futures synthesis windows. It refills the list tree
 * from the session whenever the common lists change, and re-emits the windows' signals as its own.
 * A list chosen in the tree is resolved back to its members through commonListChoice before
 * commonListChosen goes out.
 */
#include "gui/app/common_futures_windows.h"

#include "core/link/data_link.h"
#include "core/link/request_builder.h"
#include "core/session/market_session.h"
#include "gui/lists/common_stock_list_window.h"
#include "gui/lists/futures_synthesis_windows.h"

#include <QWidget>

namespace qdx {

CommonFuturesWindows::CommonFuturesWindows(MarketSession& session, DataLink& link, Prompter& prompter, QWidget* owner)
    : QObject(owner), session_(session), link_(link)
{
    commonLists_ = new TFormCommonStockList(owner);
    futures_ = new FuturesSynthesisWindows(session, prompter, owner);
    connect(&session, &MarketSession::commonListsChanged, this, &CommonFuturesWindows::addCommonLists);
    connect(commonLists_, &TFormCommonStockList::listChosen, this, [this](int index, const QString& title) {
        Q_EMIT commonListChosen(commonListChoice(index, title), title);
    });
    connect(futures_, &FuturesSynthesisWindows::alertRaised, this, &CommonFuturesWindows::futuresAlert);
    connect(futures_, &FuturesSynthesisWindows::clicked, this, &CommonFuturesWindows::futuresClicked);
    // Called once here, so lists the session already holds appear before any change signal.
    addCommonLists();
}

void CommonFuturesWindows::addCommonLists()
{
    // The tree keeps every node it had: a list sent again finds its own.
    const CommonStockLists& lists = session_.commonLists();
    const Region region = session_.region();
    for (int i = 0; i < lists.used(); ++i)
        commonLists_->addList(lists.at(i).displayKey(region), lists.at(i).displayTitle(region), i);
}

void CommonFuturesWindows::showCommonStockLists()
{
    commonLists_->show();
    commonLists_->raise();
    commonLists_->activateWindow();
}

void CommonFuturesWindows::showFuturesSynthesis(QByteArrayView code)
{
    // The request is sent before the show on every call, even when the window is already open.
    link_.sendFrame(futuresIndexRequest());
    futures_->show(code);
}

NameListChoice CommonFuturesWindows::commonListChoice(int index, const QString& title) const
{
    const CommonStockLists& lists = session_.commonLists();
    const Region region = session_.region();
    int at = index;
    // The index is trusted only while the list at it still has the chosen title; otherwise the
    // first list with that title wins. E.g. index 3 whose title now belongs to list 1 resolves to
    // 1; no match leaves at at -1 and the choice with no stocks.
    if (at < 0 || at >= lists.used() || lists.at(at).displayTitle(region) != title) {
        at = -1;
        for (int i = 0; i < lists.used() && at < 0; ++i) {
            if (lists.at(i).displayTitle(region) == title)
                at = i;
        }
    }
    NameListChoice choice;
    if (at >= 0)
        choice.stocks = lists.memberRecords(at, session_.stockTable()).stocks;
    // Set in every case, so the receiver has a message to show when stocks is empty.
    choice.emptyMessage = noListDataMessage();
    return choice;
}

} // namespace qdx
