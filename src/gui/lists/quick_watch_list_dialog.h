#pragma once
// The quick watch-list dialog: a stock offered from a list window goes into
// a chosen slot of a chosen watch-list group. offer() checks the stock first
// (already in a group: ask; unknown to the stock table: refuse); the caller
// then runs the dialog modally and, on OK, takes placedSlots() over.
#include "core/config/region.h"
#include "core/lists/quick_watch_list.h"

#include <QDialog>
#include <array>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;

namespace qdx {

class Prompter;

class TOKBottomDlgChoiceStock final : public QDialog {
    Q_OBJECT
public:
    TOKBottomDlgChoiceStock(Region region, Prompter& prompter, QWidget* parent = nullptr);

    // Accepted: the dialog is ready to show for the stock. Refused when the
    // user does not want a stock that is already in a group added again, or
    // when the stock table does not know the code.
    bool offer(QByteArrayView code, const StockTable& table, const WatchLists& lists);

    int currentGroup() const { return model_.currentGroup(); }
    QByteArray currentGroupName() const { return model_.group(model_.currentGroup()).name; }
    const STOCK_NAME& offeredStock() const { return stock_; }
    // After OK: the current group's slots with the stock in the chosen slot.
    const std::optional<std::array<STOCK_NAME, kWatchSlots>>& placedSlots() const { return placed_; }

    void accept() override;

private:
    void fillGroups();
    void fillSlots();

    Region region_;
    Prompter& prompter_;
    QuickWatchList model_;
    STOCK_NAME stock_;
    std::optional<std::array<STOCK_NAME, kWatchSlots>> placed_;
    QString baseCaption_;
    QComboBox* groups_;
    QGroupBox* slotBox_;
    QButtonGroup* slotButtons_;
    QLabel* label_;
};

} // namespace qdx
