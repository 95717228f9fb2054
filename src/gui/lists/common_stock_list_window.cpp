/*
 * Builds the custom stock list window: a flat tree whose top-level items are keys and whose child
 * items are lists, each child storing its list index in kIndexRole. addList records the entry in
 * tree_, then finds or creates the key and the title item by their text. Selecting a child emits
 * listChosen with its index and title; selecting a key does nothing.
 */
#include "gui/lists/common_stock_list_window.h"

#include "core/text/text_mode.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

constexpr int kIndexRole = Qt::UserRole;

} // namespace

TFormCommonStockList::TFormCommonStockList(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormCommonStockList"));
    setWindowTitle(textFor("定製型股票列表", "定制型股票池"));
    view_ = new QTreeWidget(this);
    view_->setObjectName(QStringLiteral("TreeViewStockList"));
    view_->setHeaderHidden(true);
    view_->setRootIsDecorated(false);
    view_->setIndentation(23);
    view_->setMouseTracking(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont treeFont = font();
    treeFont.setPointSize(11);
    view_->setFont(treeFont);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(244, 368);

    connect(view_, &QTreeWidget::itemSelectionChanged, this, &TFormCommonStockList::onSelectionChanged);
    // At most one key is open: opening one closes the others.
    connect(view_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* opened) {
        for (int i = 0; i < view_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = view_->topLevelItem(i);
            if (item != opened && item->isExpanded())
                item->setExpanded(false);
        }
    });
    // Without expand buttons a click on a key opens or closes it.
    connect(view_, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
        if (!item->parent())
            item->setExpanded(!item->isExpanded());
    });
}

// Key and title items are matched by text, first match winning, so a repeated key and title pair
// reuses the existing item and replaces its stored index instead of adding a duplicate.
void TFormCommonStockList::addList(const QString& key, const QString& title, int index)
{
    tree_.add(key, title, index);
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < view_->topLevelItemCount() && !node; ++i) {
        if (view_->topLevelItem(i)->text(0) == key)
            node = view_->topLevelItem(i);
    }
    if (!node)
        node = new QTreeWidgetItem(view_, QStringList{key});
    QTreeWidgetItem* child = nullptr;
    for (int i = 0; i < node->childCount() && !child; ++i) {
        if (node->child(i)->text(0) == title)
            child = node->child(i);
    }
    if (!child)
        child = new QTreeWidgetItem(node, QStringList{title});
    child->setData(0, kIndexRole, index);
    child->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
}

void TFormCommonStockList::onSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = view_->selectedItems();
    // An empty selection, after a clear, also returns here.
    if (selected.size() != 1 || !selected.front()->parent())
        return;   // a key: nothing to show
    const QTreeWidgetItem* item = selected.front();
    Q_EMIT listChosen(item->data(0, kIndexRole).toInt(), item->text(0));
}

} // namespace qdx
