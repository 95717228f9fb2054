#pragma once
// The condition stock search dialog: ten condition slots kept by the server,
// each composed from item buttons (with a day), comparators, numbers and
// joiners; the selected slot is sent for a search, and the server's
// reference conditions can be copied into it. The texts and the rules live
// in ConditionBuilder; this widget shows them and forwards the clicks.
#include "core/conditions/condition_builder.h"
#include "core/conditions/reference_conditions.h"
#include "core/usersetup/user_block.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qdx {

class Prompter;

class TFormSerchStock : public QDialog {
    Q_OBJECT
public:
    // Asks for a day (0-9) for an item; nothing when cancelled.
    using DayChooser = std::function<std::optional<int>(QWidget* anchor)>;
    // Asks for the number of a right operand; nothing when cancelled.
    using NumberAsker = std::function<std::optional<QString>(QWidget* parent)>;

    explicit TFormSerchStock(Prompter& prompter, QWidget* parent = nullptr);

    // The ten slots of a received user block.
    void LoadUserConditions(const std::array<QByteArray, kConditionSlots>& slots);
    void SetReferenceConditions(const QList<SERCH_CONDITION_CONTENT>& list);

    // Shows the dialog: takes the Cancel copy, refreshes the slot captions,
    // selects the first slot the first time.
    void openDialog();

    int selectedSlot() const { return selected_; }
    QByteArray slotText(int slot) const { return slots_[size_t(slot)]; }
    const ConditionBuilder& builder() const { return builder_; }

    // The item buttons' action: a tag 0-34 (a day is asked for items that take one).
    void chooseItem(int tag);
    void chooseSlot(int slot);
    // Shows a condition without asking (the dialog was just opened).
    void showSlot(int slot);
    void back();
    void clearSlot();
    void requestSearch();
    void copyReference(int row);
    void cancel();

    void setDayChooser(DayChooser chooser) { chooseDay_ = std::move(chooser); }
    void setNumberAsker(NumberAsker asker) { askNumber_ = std::move(asker); }

Q_SIGNALS:
    // The selected slot is complete and valid: send command 254.
    void searchRequested(int slot, const QByteArray& condition);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeBuilder();
    void refreshSlotCaptions();
    void refreshButtons();

    Prompter& prompter_;
    ConditionBuilder builder_;
    std::array<QByteArray, kConditionSlots> slots_;
    std::array<QByteArray, kConditionSlots> cancelCopy_;
    QList<SERCH_CONDITION_CONTENT> references_;
    int selected_ = 0;
    bool shownBefore_ = false;
    DayChooser chooseDay_;
    NumberAsker askNumber_;

    QComboBox* slotBox_ = nullptr;
    QLabel* conditionBox_ = nullptr;
    QLabel* hint_ = nullptr;
    std::array<QPushButton*, 35> items_{};
    QTableWidget* referenceGrid_ = nullptr;
};

} // namespace qdx
