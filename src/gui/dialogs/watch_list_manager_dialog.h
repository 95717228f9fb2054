#pragma once
// "自選股管理": edits copies of the user's ten watch lists of twenty slots.
// Stocks are added through the stock picker, removed, moved within their
// group, and groups renamed; nothing reaches the main window until it takes
// the changed groups after OK.
#include "core/market/stock_table.h"
#include "core/market/watch_list_editor.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace qdx {

class Prompter;
class TDlgUserSelectStock;

class TUserStockManager : public QDialog {
    Q_OBJECT
public:
    TUserStockManager(Region region, Prompter& prompter, QWidget* parent = nullptr);

    // Copies the lists and rebuilds the tree: the first group expanded and
    // its first slot selected. The table is what the picker offers.
    void Load(const StockTable& table, const WatchLists& lists);

    const WatchListEditor& editor() const { return editor_; }
    QByteArray NameOf(int group) const { return editor_.group(group).name; }
    const std::array<STOCK_NAME, kWatchSlots>& RecordsOf(int group) const { return editor_.group(group).slots; }
    TDlgUserSelectStock* picker() const { return picker_; }

    // The selected group and slot (-1 when a group or nothing is selected).
    int selectedGroup() const;
    int selectedSlot() const;
    void select(int group, int slot);

    // The actions of the buttons, for the keys and for tests.
    void openPicker(const QString& typed);
    void deleteSelected();
    void moveSelected(int step);
    void renameGroup(int group);
    // The picker's answer.
    void addStock(const STOCK_NAME& record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildTree();
    void showSlot(int group, int slot);
    void showGroupName(int group);
    void onSelectionChanged();
    QString slotText(const STOCK_NAME& record) const;
    QString groupText(int group) const;
    QTreeWidgetItem* groupItem(int group) const;

    Region region_;
    Prompter& prompter_;
    WatchListEditor editor_;
    const StockTable* table_ = nullptr;
    TDlgUserSelectStock* picker_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* managing_ = nullptr;
};

} // namespace qdx
