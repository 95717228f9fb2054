#pragma once
// The ranking and pick list windows of the main window: eleven two-grid and
// five single-grid windows and the quick watch-list dialog, created once and
// refilled whenever their list arrives, whether shown or hidden. Showing a
// window sends the request that refreshes its list (where there is one).
#include "core/config/app_config.h"
#include "core/lists/list_window_kind.h"
#include "core/market/watch_lists.h"

#include <QObject>
#include <QPointer>
#include <array>

class QWidget;

namespace qdx {

class MarketSession;
class Prompter;
class TOKBottomDlgBSInfo;
class TOKBottomDlgChoiceStock;
class TOKBottomDlgEnergy;

class ListWindows final : public QObject {
    Q_OBJECT
public:
    // parent owns the windows (they are tool windows over it).
    ListWindows(MarketSession& session, const AppConfig& config, Prompter& prompter, QWidget* parent);

    // Sends the window's request, fits its columns and shows it.
    void showTwoGrid(TwoGridList list);
    void showSingleGrid(SingleGridList list);

    TOKBottomDlgEnergy* twoGrid(TwoGridList list) const { return twoGrid_[static_cast<std::size_t>(list)]; }
    TOKBottomDlgBSInfo* singleGrid(SingleGridList list) const
    {
        return singleGrid_[static_cast<std::size_t>(list)];
    }
    TOKBottomDlgChoiceStock* quickWatchList() const { return quick_; }
    QList<QWidget*> visibleWindows() const;

    // Refills the windows whose list a reply type carries.
    void refill(int replyType);
    void refillAll();

Q_SIGNALS:
    // A request frame to send to the data server.
    void requestReady(const QByteArray& frame);
    // The user placed a stock in a watch-list group: its slots (filled ones
    // are packed by the receiver), to be sent and taken over.
    void watchGroupChosen(int group, const QByteArray& name, const std::array<qdx::STOCK_NAME, qdx::kWatchSlots>& slots);
    // The user wants to see newly arrived condition search results in the
    // workspace windows.
    void searchResultsWanted();

private:
    void refillTwoGrid(TwoGridList list);
    void refillSingleGrid(SingleGridList list);
    void offer(QWidget* from, const STOCK_NAME& stock);
    void askAboutSearchResults();

    MarketSession& session_;
    const AppConfig& config_;
    Prompter& prompter_;
    QWidget* parent_;
    std::array<TOKBottomDlgEnergy*, kTwoGridListCount> twoGrid_{};
    std::array<TOKBottomDlgBSInfo*, kSingleGridListCount> singleGrid_{};
    TOKBottomDlgChoiceStock* quick_ = nullptr;
    bool searchQuestionPending_ = false;
};

} // namespace qdx
