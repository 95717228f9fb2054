/*
 * Builds the watch list manager: a tree with one title item, one child item per watch group and
 * one grandchild per slot, beside buttons for add, delete, move, OK and Cancel. Every tree item
 * stores its group and slot index in two data roles, with -1 where the item has none, so a
 * selection maps straight back to the editor's arrays. Load must be called before editing: it
 * keeps the stock table for the picker, copies the lists into the editor and rebuilds the tree.
 * Each edit goes through the editor first, after which only the touched items are retitled instead
 * of rebuilding the tree.
 */
#include "gui/dialogs/watch_list_manager_dialog.h"

#include "core/config/region.h"
#include "core/market/stock_kind.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"
#include "gui/dialogs/stock_picker_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace qdx {

namespace {

// Group index of an item: -1 on the title item, 0 and up on group and slot items.
constexpr int kGroupRole = Qt::UserRole;
// Slot index of an item: -1 on the title and group items, so "slot < 0 and group >= 0" identifies
// a group item.
constexpr int kSlotRole = Qt::UserRole + 1;

// autoDefault is turned off so none of these buttons becomes the dialog's default button when it
// takes focus.
QPushButton* button(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    return b;
}

// Keys that open the picker from the tree: digits (keypad too), letters,
// space, '*' and '/'.
std::optional<QString> pickerKey(const QKeyEvent& event)
{
    // Ctrl and Alt combinations are left to the normal key handling.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return std::nullopt;
    const int key = event.key();
    // Qt key codes for 0-9 and A-Z equal their ASCII codes, so QChar(key) yields the character
    // itself; letters come out upper case (Key_A gives "A"). Keypad digits carry only the keypad
    // modifier, which is not rejected above.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return QString(QChar(key));
    if (key == Qt::Key_Space)
        return QStringLiteral(" ");
    if (key == Qt::Key_Asterisk || key == Qt::Key_Slash)
        return QString(QChar(key));
    return std::nullopt;
}

} // namespace

TUserStockManager::TUserStockManager(Region region, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , region_(region)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("TUserStockManager"));
    setWindowTitle(textFor("自選股管理", "自选股管理"));
    managing_ = new QLabel(this);
    managing_->setObjectName(QStringLiteral("LabelManaging"));
    managing_->setTextFormat(Qt::PlainText);   // group names come from the server
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeViewUserStock"));
    tree_->setHeaderHidden(true);
    tree_->setToolTip(textFor("雙擊股票名稱列，可以改變項目名稱", "双击股票名称列，可以改变项目名称"));
    auto* hint = new QLabel(textFor("雙擊股票名稱列，可以改變項目名稱", "双击股票名称列，可以改变项目名称"), this);

    auto* add = button(this, "BitBtnAdd", textFor("新增 &Add", "新增 &Add"));
    auto* del = button(this, "BitBtnDel", textFor("刪除 &Del", "删除 &Del"));
    auto* up = new QToolButton(this);
    up->setObjectName(QStringLiteral("SpeedButtonUp"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setObjectName(QStringLiteral("SpeedButtonDown"));
    down->setArrowType(Qt::DownArrow);
    auto* ok = button(this, "BitBtnOK", textFor("確定更改 &Y", "确定更改 &Y"));
    auto* cancel = button(this, "BitBtnCancel", textFor("放棄 &C", "放弃 &C"));

    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(del);
    side->addSpacing(12);
    side->addWidget(new QLabel(textFor("位置變換:", "位置变换:"), this));
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(up);
    arrows->addWidget(down);
    side->addLayout(arrows);
    side->addStretch(1);
    side->addWidget(ok);
    side->addWidget(cancel);
    auto* left = new QVBoxLayout;
    left->addWidget(managing_);
    left->addWidget(tree_, 1);
    left->addWidget(hint);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
    resize(420, 480);

    picker_ = new TDlgUserSelectStock(region, prompter, this);
    // Answers addressed to another owner of the picker are ignored.
    connect(picker_, &TDlgUserSelectStock::stockChosen, this, [this](QWidget* owner, const STOCK_NAME& stock) {
        if (owner == this)
            addStock(stock);
    });
    connect(add, &QPushButton::clicked, this, [this] { openPicker({}); });
    connect(del, &QPushButton::clicked, this, &TUserStockManager::deleteSelected);
    connect(up, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QToolButton::clicked, this, [this] { moveSelected(+1); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &TUserStockManager::onSelectionChanged);
    // A single click toggles a group item open or closed; the title item and slot items fail the
    // role test.
    connect(tree_, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
        if (item && item->data(0, kSlotRole).toInt() < 0 && item->data(0, kGroupRole).toInt() >= 0)
            item->setExpanded(!item->isExpanded());
    });
    // Only a group item can be renamed by double-click.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, kSlotRole).toInt() < 0 && item->data(0, kGroupRole).toInt() >= 0)
            renameGroup(item->data(0, kGroupRole).toInt());
    });
    tree_->installEventFilter(this);
}

// Only a pointer to the table is kept, so the table must stay alive for as long as the picker can
// be opened. A picker left open from an earlier session is hidden before the tree is rebuilt.
void TUserStockManager::Load(const StockTable& table, const WatchLists& lists)
{
    table_ = &table;
    editor_.load(lists);
    picker_->hide();
    rebuildTree();
    select(0, 0);
}

// An empty slot shows dashes. In the China region a code whose kind has a prefix loses its first
// byte, because the prefix letter is printed separately in front; a four-byte code shows its last
// three bytes.
QString TUserStockManager::slotText(const STOCK_NAME& record) const
{
    if (record.isEmptySlot())
        return QStringLiteral("--------");
    QByteArrayView code = record.codeBytes();
    if (region_ == Region::China && kindHasPrefix(record.kind) && !code.isEmpty())
        code = code.sliced(1);
    return QStringLiteral("%1 %2 %3").arg(PrefixLetter(record.kind), QString::fromLatin1(code),
                                           record.displayName(region_));
}

// Group names are kept as bytes in the region's code page and decoded only for display.
QString TUserStockManager::groupText(int group) const
{
    return decodeCodePage(editor_.group(group).name, codePageFor(region_));
}

void TUserStockManager::rebuildTree()
{
    // Signals stay blocked while items are cleared and inserted, so onSelectionChanged does not
    // run on a half-built tree; Load selects afterwards.
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    auto* title = new QTreeWidgetItem(tree_, {windowTitle()});
    title->setData(0, kGroupRole, -1);
    title->setData(0, kSlotRole, -1);
    for (int g = 0; g < kWatchGroups; ++g) {
        auto* group = new QTreeWidgetItem(title, {groupText(g)});
        group->setData(0, kGroupRole, g);
        group->setData(0, kSlotRole, -1);
        for (int s = 0; s < kWatchSlots; ++s) {
            auto* slot = new QTreeWidgetItem(group, {slotText(editor_.group(g).slots[std::size_t(s)])});
            slot->setData(0, kGroupRole, g);
            slot->setData(0, kSlotRole, s);
        }
    }
    title->setExpanded(true);
    if (QTreeWidgetItem* first = groupItem(0))
        first->setExpanded(true);
}

// Groups are the children of the single top-level title item; an empty tree or an out-of-range
// group gives null.
QTreeWidgetItem* TUserStockManager::groupItem(int group) const
{
    QTreeWidgetItem* title = tree_->topLevelItem(0);
    return title && group >= 0 && group < title->childCount() ? title->child(group) : nullptr;
}

int TUserStockManager::selectedGroup() const
{
    const QTreeWidgetItem* item = tree_->currentItem();
    return item ? item->data(0, kGroupRole).toInt() : -1;
}

int TUserStockManager::selectedSlot() const
{
    const QTreeWidgetItem* item = tree_->currentItem();
    return item ? item->data(0, kSlotRole).toInt() : -1;
}

// An out-of-range slot selects the group item itself; an unknown group leaves the selection
// unchanged. The group is expanded so the chosen slot is visible.
void TUserStockManager::select(int group, int slot)
{
    QTreeWidgetItem* item = groupItem(group);
    if (item && slot >= 0 && slot < item->childCount()) {
        item->setExpanded(true);
        item = item->child(slot);
    }
    if (item)
        tree_->setCurrentItem(item);
}

void TUserStockManager::showSlot(int group, int slot)
{
    if (QTreeWidgetItem* item = groupItem(group); item && slot >= 0 && slot < item->childCount())
        item->child(slot)->setText(0, slotText(editor_.group(group).slots[std::size_t(slot)]));
}

// The managing label also shows the group name, so it is refreshed along with the item.
void TUserStockManager::showGroupName(int group)
{
    if (QTreeWidgetItem* item = groupItem(group))
        item->setText(0, groupText(group));
    onSelectionChanged();
}

// The label is cleared when nothing or only the title item is current.
void TUserStockManager::onSelectionChanged()
{
    const int group = selectedGroup();
    managing_->setText(group < 0 ? QString()
                                 : textFor("管理中的項目為:%1", "管理中的板块为:%1").arg(groupText(group)));
}

// The picker is hidden, refilled with this dialog as its owner so its answer comes back here, then
// shown with the typed text.
void TUserStockManager::openPicker(const QString& typed)
{
    picker_->hide();
    if (table_)
        picker_->SetCandidates(this, table_->records());
    picker_->showWith(typed);
}

// Needs a current group or slot item. When a group item is current, its first slot is selected
// first. The editor's verdict decides: Ignored and Full stop (Full with a warning), Duplicate asks
// with No as the default, Ok goes on. A negative slot from add means nothing was placed.
void TUserStockManager::addStock(const STOCK_NAME& record)
{
    int group = selectedGroup();
    if (group < 0)
        return;
    if (selectedSlot() < 0)
        select(group, 0);
    const WatchListEditor::AddVerdict verdict = editor_.checkAdd(group, record);
    switch (verdict.check) {
    case WatchListEditor::AddCheck::Ignored:
        return;
    case WatchListEditor::AddCheck::Full:
        prompter_.inform(this, noticeCaption(),
                         textFor("本項自選股已滿, 請先行刪除不需要的股票, 或選擇其他項目, 然後再運行新增股票功能",
                                 "本项自选股已满, 请先行删除不需要的股票, 或选择其他项目, 然后再运行新增股票功能"),
                         PromptIcon::Warning);
        return;
    case WatchListEditor::AddCheck::Duplicate: {
        const QString text = textFor("您選的股票代號,目前已在 '%1' 項目自選股內,是否還是要增加?",
                                     "您选的股票代号,目前已在 '%1' 项目自选股内,是否还是要增加?")
                                 .arg(groupText(verdict.duplicateGroup));
        if (prompter_.ask(this, Question{QStringLiteral("Question"), text, Answer::No}) != Answer::Yes)
            return;
        break;
    }
    case WatchListEditor::AddCheck::Ok:
        break;
    }
    const int slot = editor_.add(group, record);
    if (slot < 0)
        return;
    showSlot(group, slot);
    select(group, slot);
}

// Refuses, with a notice, when no slot is selected or the slot is empty. The confirmation defaults
// to No, and only the deleted slot's item is retitled afterwards.
void TUserStockManager::deleteSelected()
{
    const int group = selectedGroup();
    const int slot = selectedSlot();
    if (group < 0 || slot < 0 || editor_.group(group).slots[std::size_t(slot)].isEmptySlot()) {
        prompter_.inform(this, noticeCaption(),
                         textFor("您未指定股票，請在左列項目內選擇。", "您未指定股票，请在左列项目内选择。"),
                         PromptIcon::Information);
        return;
    }
    const QString text = textFor("請再次確認是否要從自選股內刪除 %1", "请再次确认是否要从自选股内删除 %1")
                             .arg(slotText(editor_.group(group).slots[std::size_t(slot)]));
    if (prompter_.ask(this, Question{questionCaption(), text, Answer::No}) != Answer::Yes)
        return;
    editor_.remove(group, slot);
    showSlot(group, slot);
}

// The editor returns the slot the stock ends up in; the same slot means nothing moved. Otherwise
// both positions are retitled and the selection follows the stock.
void TUserStockManager::moveSelected(int step)
{
    const int group = selectedGroup();
    const int slot = selectedSlot();
    if (group < 0 || slot < 0)
        return;
    const int moved = editor_.move(group, slot, step);
    if (moved == slot)
        return;
    showSlot(group, slot);
    showSlot(group, moved);
    select(group, moved);
}

// The input starts with the current decoded name. When the editor refuses the new name, the
// warning says names must not contain ';' or ','.
void TUserStockManager::renameGroup(int group)
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("RenameGroupDialog"));
    dialog.setWindowTitle(textFor("修改項目名稱", "修改项目名称"));
    dialog.setLabelText(textFor("請輸入新項目名稱：", "请输入新项目名称："));
    dialog.setTextValue(groupText(group));
    if (prompter_.runModal(dialog) != QDialog::Accepted)
        return;
    if (editor_.rename(group, dialog.textValue(), region_) == WatchListEditor::RenameResult::Refused) {
        prompter_.inform(this, noticeCaption(),
                         textFor("項目名稱不可包含 ; 或 , 符號", "项目名称不可包含 ; 或 , 符号"),
                         PromptIcon::Warning);
        return;
    }
    showGroupName(group);
}

bool TUserStockManager::eventFilter(QObject* watched, QEvent* event)
{
    // Delete removes the selected stock, and picker keys open the picker prefilled with the typed
    // character; returning true keeps the tree from handling those keys as well.
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            deleteSelected();
            return true;
        }
        if (const std::optional<QString> typed = pickerKey(*key)) {
            openPicker(*typed);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qdx
