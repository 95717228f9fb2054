#pragma once
// "股名表": the small pop-up with which the user finds a stock by typing its
// code, part of its name or the phonetic initials of its name. It lists the
// matches as they are typed and hands a copy of the chosen record to the
// window that asked (its owner).
#include "core/picker/stock_picker_search.h"

#include <QDialog>
#include <QPointer>
#include <span>
#include <vector>

class QLineEdit;
class QListView;

namespace qdx {

class PickerResultModel;
class Prompter;

class TDlgUserSelectStock : public QDialog {
    Q_OBJECT
public:
    TDlgUserSelectStock(Region region, Prompter& prompter, QWidget* parent = nullptr);

    // Replaces the candidates (copies of records) and the owner that
    // receives the choice.
    void SetCandidates(QWidget* owner, std::span<const STOCK_NAME> records);
    // Keeps the candidates and hands the next choice to another owner.
    void setOwner(QWidget* owner) { owner_ = owner; }
    QWidget* owner() const { return owner_; }

    // Shows the picker at the bottom-right corner of its owner's window with
    // typed already in the edit box. A lone space runs the search at once on
    // an empty box instead of typing it.
    void showWith(const QString& typed);

    const std::vector<STOCK_NAME>& results() const;

Q_SIGNALS:
    // The chosen record, by value: the results change with the next keystroke.
    void stockChosen(QWidget* owner, qdx::STOCK_NAME stock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void search(const QString& text);
    void updateCaption(const QString& text);
    void choose();
    void placeBesideOwner();
    int currentRow() const;
    void setCurrentRow(int row);

    StockPickerSearch search_;
    Prompter& prompter_;
    QPointer<QWidget> owner_;
    QLineEdit* edit_ = nullptr;
    PickerResultModel* matches_ = nullptr;
    QListView* grid_ = nullptr;
};

} // namespace qdx
