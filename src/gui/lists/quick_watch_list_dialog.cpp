/*
 * Builds a modal dialog that puts one stock into a chosen slot of a chosen watch-list group.
 * offer() reloads the QuickWatchList model from the given lists, may ask before adding a stock
 * that a group already holds, looks the code up in the stock table, then refills the group combo
 * box and the slot radio buttons. When the user picks another group, the model switches its
 * current group and the slots are relabelled. accept() needs a checked slot and stores the model's
 * placed slots for the caller to read through placedSlots().
 */
#include "gui/lists/quick_watch_list_dialog.h"

#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qdx {

namespace {

// Any region other than China gets the Taiwan wording.
QString byRegion(Region region, const char* taiwan, const char* china)
{
    return QString::fromUtf8(region == Region::China ? china : taiwan);
}

} // namespace

TOKBottomDlgChoiceStock::TOKBottomDlgChoiceStock(Region region, Prompter& prompter, QWidget* parent)
    : QDialog(parent), region_(region), prompter_(prompter),
      baseCaption_(textFor("自選股快速管理", "自选股快速管理"))
{
    setObjectName(QStringLiteral("TOKBottomDlgChoiceStock"));
    setWindowTitle(baseCaption_);
    label_ = new QLabel(byRegion(region, "請先選擇項目：", "请先选择板块："), this);
    label_->setObjectName(QStringLiteral("Label1"));
    groups_ = new QComboBox(this);
    groups_->setObjectName(QStringLiteral("ComboBoxItemName"));
    slotBox_ = new QGroupBox(textFor("請選擇，更換或加入的位置", "请选择，更换或加入的位置"), this);
    slotBox_->setObjectName(QStringLiteral("RadioGroupStock"));
    slotButtons_ = new QButtonGroup(this);
    auto* slotGrid = new QGridLayout(slotBox_);
    // The button id is the slot index 0..kWatchSlots-1, which fillSlots() and accept() rely on;
    // with kWatchSlots 20, s = 12 goes to row 12 % 10 = 2, column 12 / 10 = 1.
    for (int s = 0; s < kWatchSlots; ++s) {
        auto* button = new QRadioButton(slotBox_);
        button->setObjectName(QStringLiteral("SlotButton%1").arg(s + 1));
        slotButtons_->addButton(button, s);
        // Two columns: slots 1-10 on the left, 11-20 on the right.
        slotGrid->addWidget(button, s % (kWatchSlots / 2), s / (kWatchSlots / 2));
    }
    auto* ok = new QPushButton(textFor("確認 &Y", "确认 &Y"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    auto* cancel = new QPushButton(textFor("放棄 &C", "放弃 &C"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(label_);
    top->addWidget(groups_, 1);
    layout->addLayout(top);
    layout->addWidget(slotBox_, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user choice, so the setCurrentIndex() in fillGroups() does not
    // switch the model's group again.
    connect(groups_, &QComboBox::activated, this, [this](int index) {
        model_.setCurrentGroup(index);
        fillSlots();
    });
}

bool TOKBottomDlgChoiceStock::offer(QByteArrayView code, const StockTable& table, const WatchLists& lists)
{
    // Cleared first, so a refused offer or a later cancel leaves no slots from an earlier run for
    // the caller to take over.
    placed_.reset();
    model_.load(lists);
    // A negative result means no group holds the code; otherwise it is the index of the holding
    // group, named in the question.
    const int holding = model_.groupHolding(code);
    if (holding >= 0) {
        const QString text = byRegion(region_, "您所選的商品已在 '%1' 項目內,是否還是要增加?",
                                      "您所选的商品已在 '%1' 项目内,是否还是要增加?")
                                 .arg(model_.groupName(holding, region_));
        // The default answer is No, and any answer other than Yes refuses the offer.
        if (prompter_.ask(this, Question{QStringLiteral("Question"), text, Answer::No}) != Answer::Yes)
            return false;
    }
    const STOCK_NAME* stock = table.FindStockByCode(code);
    // On either refusal the caption, combo box and slots keep what they showed before.
    if (!stock)
        return false;
    stock_ = *stock;
    setWindowTitle(baseCaption_
                   + byRegion(region_, "，加入商品代號為 (%1)%2 %3", "，加入商品代号为 (%1)%2 %3")
                         .arg(KindLetter(stock_.kind), QString::fromLatin1(stock_.rawCodeBytes()),
                              stock_.displayName(region_).trimmed()));
    // Groups are filled before slots because fillSlots() labels the model's current group, which
    // fillGroups() also selects in the combo box.
    fillGroups();
    fillSlots();
    return true;
}

void TOKBottomDlgChoiceStock::fillGroups()
{
    groups_->clear();
    for (int g = 0; g < kWatchGroups; ++g)
        groups_->addItem(model_.groupName(g, region_));
    groups_->setCurrentIndex(model_.currentGroup());
}

void TOKBottomDlgChoiceStock::fillSlots()
{
    const QStringList texts = model_.slotTexts(region_);
    // No slot is chosen until the user picks one.
    slotButtons_->setExclusive(false);
    for (int s = 0; s < kWatchSlots; ++s) {
        QAbstractButton* button = slotButtons_->button(s);
        button->setChecked(false);
        button->setText(texts.value(s));
    }
    slotButtons_->setExclusive(true);
}

void TOKBottomDlgChoiceStock::accept()
{
    const int slot = slotButtons_->checkedId();
    // checkedId() is -1 when no slot is checked.
    if (slot < 0) {
        prompter_.inform(this, textFor("訊息", "信息"),
                         textFor("您未選擇取代位置, !!! 請重新選擇一遍 !!!", "您未选择取代位置, !!! 请重新选择一遍 !!!"),
                         PromptIcon::Information);
        // A missing slot counts as a cancel, so the caller sees the dialog rejected and
        // placedSlots() stays empty.
        QDialog::reject();
        return;
    }
    // Stored before QDialog::accept() so that placedSlots() is already set when the modal run
    // returns Accepted.
    placed_ = model_.placed(slot, stock_);
    QDialog::accept();
}

} // namespace qdx
