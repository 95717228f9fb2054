/*
 * Edits ten condition slots and sends the selected one for a search. slots_ holds every slot's
 * text, and builder_ holds the slot being edited, loaded from slots_[selected_]. Each edit goes
 * through builder_, and storeBuilder writes its text back into that slot and refreshes the
 * captions and the item buttons. cancelCopy_ is taken when slots arrive and when the dialog opens;
 * Cancel, Escape and closing the window put all ten slots back from it. The day and number prompts
 * are std::function members that default to the two helpers below, and the setters can replace
 * them.
 */
#include "gui/dialogs/condition_search_dialog.h"

#include "core/conditions/condition_items.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

// Builds a menu with one action per day from 0 to kConditionDays - 1, each carrying its day in its
// data. The menu opens under the anchor's lower-left corner, or at the cursor when there is no
// anchor. Dismissing it gives no action, so the result is empty.
std::optional<int> menuDay(QWidget* anchor)
{
    QMenu menu(anchor);
    for (int day = 0; day < kConditionDays; ++day)
        menu.addAction(conditionDayMenuText(day))->setData(day);
    QAction* chosen = menu.exec(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
    if (!chosen)
        return std::nullopt;
    return chosen->data().toInt();
}

// Only Cancel gives nothing. An empty or odd text still counts as an answer and is returned
// untrimmed; chooseItem trims it and lets the builder judge it.
std::optional<QString> inputNumber(QWidget* parent)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, textFor("數值參數", "数值参数"),
                                               textFor("請輸入被比較數值：", "请输入被比较数值："),
                                               QLineEdit::Normal, {}, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace

// The two prompt members start as the helpers above. The slot box gets one empty entry per slot,
// and refreshSlotCaptions fills in the captions at the end of the constructor.
TFormSerchStock::TFormSerchStock(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), chooseDay_(menuDay), askNumber_(inputNumber)
{
    setObjectName(QStringLiteral("FormSerchStock"));
    setWindowTitle(textFor("智能選股", "智能选股"));
    auto* layout = new QVBoxLayout(this);

    slotBox_ = new QComboBox(this);
    slotBox_->setObjectName(QStringLiteral("SlotBox"));
    for (int i = 0; i < kConditionSlots; ++i)
        slotBox_->addItem(QString());
    layout->addWidget(slotBox_);
    // activated fires only on a user's choice, not on setCurrentIndex, so the snap-backs in
    // chooseSlot and the updates in refreshSlotCaptions never call chooseSlot again.
    connect(slotBox_, &QComboBox::activated, this, [this](int index) { chooseSlot(index); });

    conditionBox_ = new QLabel(this);
    conditionBox_->setObjectName(QStringLiteral("ConditionBox"));
    conditionBox_->setWordWrap(true);
    conditionBox_->setMinimumHeight(48);
    conditionBox_->setFrameShape(QFrame::StyledPanel);
    conditionBox_->setTextFormat(Qt::PlainText);
    layout->addWidget(conditionBox_);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("HintLabel"));
    layout->addWidget(hint_);

    auto* grid = new QGridLayout;
    // The item buttons sit in rows of five, so tag 12 goes to row 2, column 2. items_ keeps each
    // button at its tag for refreshButtons and for anchoring the day menu.
    for (int tag = 0; tag < kConditionItemCount; ++tag) {
        auto* button = new QPushButton(conditionItemCaption(tag), this);
        button->setObjectName(QStringLiteral("Item%1").arg(tag));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, tag] { chooseItem(tag); });
        grid->addWidget(button, tag / 5, tag % 5);
        items_[size_t(tag)] = button;
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const char* name, const QString& caption, void (TFormSerchStock::*slot)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog default to auto-default. Turning that off keeps Enter from clicking
        // one of these buttons.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton("BackButton", textFor("退回(BS)", "退回(BS)"), &TFormSerchStock::back);
    addButton("ClearButton", textFor("清除內容 &D", "清除内容 &D"), &TFormSerchStock::clearSlot);
    addButton("RequestButton", textFor("要求找尋 &Y", "要求找寻 &Y"), &TFormSerchStock::requestSearch);
    addButton("CancelButton", textFor("返回 &C", "返回 &C"), &TFormSerchStock::cancel);
    layout->addLayout(buttons);

    // The reference grid is read-only with single-row selection. A double-click or the copy button
    // passes the row to copyReference.
    referenceGrid_ = new QTableWidget(0, 3, this);
    referenceGrid_->setObjectName(QStringLiteral("ReferenceGrid"));
    referenceGrid_->setHorizontalHeaderLabels({QStringLiteral("No."), textFor("條 件 內 容", "条 件 内 容"),
                                               textFor("說  明", "说  明")});
    referenceGrid_->verticalHeader()->hide();
    referenceGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    referenceGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    referenceGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    referenceGrid_->horizontalHeader()->setStretchLastSection(true);
    connect(referenceGrid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { copyReference(row); });
    layout->addWidget(referenceGrid_);
    auto* copy = new QPushButton(textFor("選條件&S", "选条件&S"), this);
    copy->setObjectName(QStringLiteral("CopyReferenceButton"));
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, [this] { copyReference(referenceGrid_->currentRow()); });
    layout->addWidget(copy);

    resize(640, 620);
    refreshSlotCaptions();
    refreshButtons();
}

// Both slots_ and cancelCopy_ are replaced, so a later Cancel goes back to the received slots. The
// builder is reloaded from the slot that stays selected.
void TFormSerchStock::LoadUserConditions(const std::array<QByteArray, kConditionSlots>& slots)
{
    slots_ = slots;
    cancelCopy_ = slots;
    builder_.load(slots_[size_t(selected_)]);
    refreshSlotCaptions();
    refreshButtons();
}

void TFormSerchStock::SetReferenceConditions(const QList<SERCH_CONDITION_CONTENT>& list)
{
    references_ = list;
    referenceGrid_->setRowCount(int(list.size()));
    for (int row = 0; row < list.size(); ++row) {
        // The first four rows are starred: row 0 reads "* 1", and row 10 reads " 11".
        const QString number = row < 4 ? QString::asprintf("*%2d", row + 1) : QString::asprintf("%3d", row + 1);
        referenceGrid_->setItem(row, 0, new QTableWidgetItem(number));
        referenceGrid_->setItem(row, 1, new QTableWidgetItem(renderCondition(list[row].condition)));
        referenceGrid_->setItem(row, 2, new QTableWidgetItem(list[row].description));
    }
    referenceGrid_->resizeColumnToContents(0);
    referenceGrid_->resizeColumnToContents(1);
}

// The Cancel copy is taken at every opening. The first slot is selected only on the first opening;
// later openings keep the last slot. The builder is reloaded so it matches that slot's stored
// text.
void TFormSerchStock::openDialog()
{
    cancelCopy_ = slots_;
    if (!shownBefore_) {
        shownBefore_ = true;
        selected_ = 0;
    }
    builder_.load(slots_[size_t(selected_)]);
    refreshSlotCaptions();
    refreshButtons();
    show();
    raise();
    activateWindow();
}

void TFormSerchStock::chooseSlot(int slot)
{
    // The user's click has already moved the combo box, so an out-of-range choice or the same slot
    // puts the box back on selected_.
    if (slot < 0 || slot >= kConditionSlots || slot == selected_) {
        slotBox_->setCurrentIndex(selected_);
        return;
    }
    const Question question{textFor("--- 詢問 ---", "--- 询问 ---"),
                            textFor("是否將條件 %1 的內容取代目前的條件內容？", "是否将条件 %1 的内容取代目前的条件内容？")
                                .arg(slot + 1),
                            Answer::Yes};
    // A "No" also puts the combo box back, and the current slot stays selected.
    if (prompter_.ask(this, question) != Answer::Yes) {
        slotBox_->setCurrentIndex(selected_);
        return;
    }
    showSlot(slot);
}

void TFormSerchStock::showSlot(int slot)
{
    // Opened on a given condition (the workspace tool bar's menu): nothing
    // was edited yet, so no question.
    if (slot < 0 || slot >= kConditionSlots)
        return;
    selected_ = slot;
    // The slot now shown is reset to its text from when the dialog was opened. Edits made to it
    // earlier in this session are dropped, while the slot being left keeps its edits in slots_.
    slots_[size_t(slot)] = cancelCopy_[size_t(slot)];
    builder_.load(slots_[size_t(slot)]);
    slotBox_->setCurrentIndex(slot);
    refreshSlotCaptions();
    refreshButtons();
}

void TFormSerchStock::chooseItem(int tag)
{
    // Items the builder does not accept at this point are ignored, even when this is called
    // directly rather than through a disabled button.
    if (!builder_.enabled(tag))
        return;
    const ConditionItemClass itemClass = conditionItem(tag).itemClass;
    ConditionBuilder::Result result = ConditionBuilder::Result::Added;
    // With the group limit reached, no prompt is shown; the Full result leads straight to the
    // warning below.
    if (builder_.groups() >= kMaxConditionGroups) {
        result = ConditionBuilder::Result::Full;
    } else if (itemClass == ConditionItemClass::Number) {
        // Asks again after each BadNumber until the builder accepts the number or the user
        // cancels. On Cancel the result stays Added, which only means no warning is shown.
        for (;;) {
            hint_->setText(textFor("請輸入數值", "请输入数值"));
            const std::optional<QString> typed = askNumber_(this);
            if (!typed)
                break;
            result = builder_.chooseNumber(typed->trimmed().toLatin1());
            if (result != ConditionBuilder::Result::BadNumber)
                break;
            prompter_.inform(this, textFor("*** 注意 ***", "*** 注意 ***"),
                             textFor("您輸入的值有誤，請重新輸入", "您输入的值有误，请重新输入"), PromptIcon::Warning);
        }
    } else if (itemClass == ConditionItemClass::Quantity || itemClass == ConditionItemClass::Signal) {
        // The day menu opens under the item's own button. Dismissing it leaves the builder
        // unchanged.
        const std::optional<int> day = chooseDay_(items_[size_t(tag)]);
        if (day)
            result = builder_.choose(tag, *day);
    } else {
        result = builder_.choose(tag);
    }
    // Full can come from the group check above or from the builder's own choose calls.
    if (result == ConditionBuilder::Result::Full)
        prompter_.inform(this, textFor("*** 注意 ***", "*** 注意 ***"),
                         textFor("目前設定的搜尋項目已滿，如果要修改，請按退回(BS)功能",
                                 "目前设定的搜寻项目已满，如果要修改，请按退回(BS)功能"),
                         PromptIcon::Warning);
    // Stored on every path, including a cancelled prompt, so the slot caption, the button states
    // and the hint always follow the builder.
    storeBuilder();
}

// Also reached by Backspace through keyPressEvent.
void TFormSerchStock::back()
{
    builder_.back();
    storeBuilder();
}

void TFormSerchStock::clearSlot()
{
    const Question question{textFor("--- 詢問 ---", "--- 询问 ---"),
                            textFor("是否要將目前編輯中的條件內容清除？", "是否要将目前编辑中的条件内容清除？"),
                            Answer::Yes};
    // Only a Yes clears the slot; the builder and slots_ stay as they were otherwise.
    if (prompter_.ask(this, question) != Answer::Yes)
        return;
    builder_.clear();
    storeBuilder();
}

void TFormSerchStock::requestSearch()
{
    // Each refusal keeps the slot as it is and sends nothing; only Ok goes on to the notice and
    // the signal.
    switch (builder_.sendCheck()) {
    case ConditionBuilder::SendCheck::Incomplete:
        prompter_.inform(this, textFor("*** 注意 ***", "*** 注意 ***"),
                         textFor("您設定的條件尚未完成，請檢查修改...", "您设定的条件尚未完成，请检查修改..."),
                         PromptIcon::Warning);
        return;
    case ConditionBuilder::SendCheck::TooLong:
        // The request carries texts below 250 bytes; a longer one is
        // refused here rather than silently not sent.
        prompter_.inform(this, textFor("*** 注意 ***", "*** 注意 ***"),
                         textFor("條件內容太長，無法送出，請按退回(BS)縮短條件",
                                 "条件内容太长，无法送出，请按退回(BS)缩短条件"),
                         PromptIcon::Warning);
        return;
    case ConditionBuilder::SendCheck::Malformed:
        prompter_.inform(this, textFor("*** 注意 ***", "*** 注意 ***"),
                         textFor("條件內容有誤，無法送出，請清除後重新設定",
                                 "条件内容有误，无法送出，请清除后重新设定"),
                         PromptIcon::Warning);
        return;
    case ConditionBuilder::SendCheck::Ok:
        break;
    }
    prompter_.inform(this, textFor("注意", "注意"),
                     textFor("請按確定後，您所設計的條件將會送到遠端計算，稍後才會取得結果。",
                             "请按确定后，您所设计的条件将会送到远端计算，稍后才会取得结果。"),
                     PromptIcon::Information);
    // Sent after the notice is closed. The text equals slots_[selected_], because every edit
    // passed through storeBuilder.
    Q_EMIT searchRequested(selected_, builder_.text());
    refreshSlotCaptions();
}

void TFormSerchStock::copyReference(int row)
{
    // Rows outside the grid, such as currentRow() being -1 with nothing selected, are ignored.
    if (row < 0 || row >= references_.size())
        return;
    if (!references_[row].valid) {
        prompter_.inform(this, textFor("*** 注意 ***", "*** 注意 ***"),
                         textFor("此參考條件內容有誤，無法選用", "此参考条件内容有误，无法选用"), PromptIcon::Warning);
        return;
    }
    // Unlike the slot question, this one defaults to No, so pressing Enter straight away changes
    // nothing.
    const Question question{textFor("--- 詢問 ---", "--- 询问 ---"),
                            textFor("是否要將選定的項目 %1 參考條件，取代目前的條件內容？",
                                    "是否要将选定的项目 %1 参考条件，取代目前的条件内容？")
                                .arg(row + 1),
                            Answer::No};
    if (prompter_.ask(this, question) != Answer::Yes)
        return;
    // The reference goes into the builder and then, through storeBuilder, into the selected slot.
    builder_.load(references_[row].condition);
    storeBuilder();
}

// Restores all ten slots, not only the selected one. hide() does not raise closeEvent, so the
// restore is done here as well.
void TFormSerchStock::cancel()
{
    slots_ = cancelCopy_;
    builder_.load(slots_[size_t(selected_)]);
    refreshSlotCaptions();
    hide();
}

void TFormSerchStock::closeEvent(QCloseEvent* event)
{
    // Closing the window is Cancel.
    slots_ = cancelCopy_;
    builder_.load(slots_[size_t(selected_)]);
    refreshSlotCaptions();
    QDialog::closeEvent(event);
}

void TFormSerchStock::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class: Backspace steps back, and Escape goes to cancel() instead of
    // QDialog's own Escape handling, so the slots are restored before the window hides.
    if (event->key() == Qt::Key_Backspace) {
        back();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The only place where builder edits reach slots_.
void TFormSerchStock::storeBuilder()
{
    slots_[size_t(selected_)] = builder_.text();
    refreshSlotCaptions();
    refreshButtons();
}

void TFormSerchStock::refreshSlotCaptions()
{
    for (int i = 0; i < kConditionSlots; ++i)
        slotBox_->setItemText(i, textFor("條件%1 ", "条件%1 ").arg(i + 1, 2) + renderCondition(slots_[size_t(i)]));
    slotBox_->setCurrentIndex(selected_);
    conditionBox_->setText(renderCondition(builder_.text()));
}

void TFormSerchStock::refreshButtons()
{
    // Each button is enabled by the builder's rule for its tag. The hint tells whether an operand
    // or a judging item is expected next.
    for (int tag = 0; tag < kConditionItemCount; ++tag)
        items_[size_t(tag)]->setEnabled(builder_.enabled(tag));
    hint_->setText(builder_.expect() == ConditionBuilder::Expect::Operand
                       ? textFor("請選擇項目", "请选择项目")
                       : textFor("請選擇判斷項目", "请选择判断项目"));
}

} // namespace qdx
