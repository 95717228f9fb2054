#pragma once
// The main window's list windows that live from start-up to exit: the
// common stock list tree and the five futures synthesis windows. They are
// fed from the session here; what they ask of the workspace comes out as
// signals for the main window.
#include "core/namelist/list_sources.h"

#include <QByteArrayView>
#include <QObject>

class QWidget;

namespace qdx {

class DataLink;
class FuturesSynthesisWindows;
class MarketSession;
class Prompter;
class TFormCommonStockList;

class CommonFuturesWindows final : public QObject {
    Q_OBJECT
public:
    CommonFuturesWindows(MarketSession& session, DataLink& link, Prompter& prompter, QWidget* owner);

    TFormCommonStockList* commonStockLists() const { return commonLists_; }
    FuturesSynthesisWindows* futuresSynthesis() const { return futures_; }

    // Shows the common stock list window.
    void showCommonStockLists();
    // Asks the server for the futures tables and shows a contract's window
    // (the synthesis table for "0000" or an unknown code).
    void showFuturesSynthesis(QByteArrayView code);
    // The members of a common list, by its index; the title must still be
    // the list's (a list table rebuilt since the choice is searched by title).
    NameListChoice commonListChoice(int index, const QString& title) const;

Q_SIGNALS:
    // A common list title was chosen: the active workspace window shows it.
    void commonListChosen(const qdx::NameListChoice& choice, const QString& title);
    // A futures history carries a new signal.
    void futuresAlert(const QString& message);
    // A click on a futures window: the alarm sound stops.
    void futuresClicked();

private:
    void addCommonLists();

    MarketSession& session_;
    DataLink& link_;
    TFormCommonStockList* commonLists_;
    FuturesSynthesisWindows* futures_;
};

} // namespace qdx
