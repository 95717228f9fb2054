#pragma once
// TFormCommonStockList: the tree of the server's common stock lists, one
// node per key with its titles under it. Choosing a title asks for that
// list by its index in the session's table (never by a pointer to its
// members, which a refill would leave stale).
#include "core/market/common_list_tree.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace qdx {

class TFormCommonStockList final : public QDialog {
    Q_OBJECT
public:
    explicit TFormCommonStockList(QWidget* parent = nullptr);

    // Adds the list's key node and title child unless they exist; the
    // child then carries index.
    void addList(const QString& key, const QString& title, int index);
    const CommonListTree& tree() const { return tree_; }
    QTreeWidget* treeView() const { return view_; }

Q_SIGNALS:
    // A title was selected: the active workspace window shows the list.
    void listChosen(int index, const QString& title);

private:
    void onSelectionChanged();

    CommonListTree tree_;
    QTreeWidget* view_;
};

} // namespace qdx
