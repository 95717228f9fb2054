/*
 * Pop-up list that finds stocks as the user types. Each keystroke in the edit box runs
 * StockPickerSearch over the candidate records, puts the matches into a list model and selects the
 * first row. For Taiwan, the title bar shows the phonetic initials of the last character typed.
 * Arrow and paging keys pressed in the edit box move the selection in the list, and text typed
 * while the list has focus goes back to the edit box. Enter or a double-click hides the dialog and
 * emits a copy of the chosen record together with the owner widget that asked for it.
 */
#include "gui/dialogs/stock_picker_dialog.h"

#include "core/text/reading_initials.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"
#include "gui/dialogs/picker_result_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace qdx {

namespace {

QString baseCaption()
{
    return textFor("股名表", "股名表");
}

bool isGridMoveKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
           || key == Qt::Key_Home || key == Qt::Key_End;
}

} // namespace

TDlgUserSelectStock::TDlgUserSelectStock(Region region, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , search_(region)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("TDlgUserSelectStock"));
    setWindowTitle(baseCaption());
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("EditInput"));
    matches_ = new PickerResultModel(region, this);
    grid_ = new QListView(this);
    grid_->setObjectName(QStringLiteral("StringGridResult"));
    grid_->setModel(matches_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setUniformItemSizes(true);   // thousands of rows stay cheap to lay out
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(edit_);
    layout->addWidget(grid_);
    resize(260, 320);

    connect(edit_, &QLineEdit::textChanged, this, &TDlgUserSelectStock::search);
    connect(grid_, &QListView::doubleClicked, this, [this] { choose(); });
    edit_->installEventFilter(this);
    grid_->installEventFilter(this);
}

void TDlgUserSelectStock::SetCandidates(QWidget* owner, std::span<const STOCK_NAME> records)
{
    owner_ = owner;
    search_.setCandidates(records);
}

void TDlgUserSelectStock::showWith(const QString& typed)
{
    const bool searchNow = typed == QLatin1String(" ");
    {
        // The blocker stops textChanged from running a search while the text is set; the explicit
        // call below then runs exactly one search, even when the text did not change.
        const QSignalBlocker quiet(edit_);
        edit_->setText(searchNow ? QString() : typed);
    }
    search(edit_->text());
    placeBesideOwner();
    show();
    raise();
    activateWindow();
    edit_->setFocus();
    edit_->end(false);
}

void TDlgUserSelectStock::placeBesideOwner()
{
    // The owner is held in a QPointer, so a destroyed owner reads as null and the dialog falls
    // back to its parent.
    QWidget* anchor = owner_ ? owner_->window() : parentWidget();
    if (!anchor)
        return;
    const QRect frame = anchor->frameGeometry();
    // Lines up the dialog's bottom-right frame corner with the anchor's. The +1 is needed because
    // QRect::right() and bottom() are one less than left plus width.
    move(frame.right() - frameGeometry().width() + 1, frame.bottom() - frameGeometry().height() + 1);
}

void TDlgUserSelectStock::search(const QString& text)
{
    std::optional<std::vector<STOCK_NAME>> found = search_.run(text);
    // When the search declines the text, the old caption, results and selection stay.
    if (!found)
        return;   // too long: the last answer stands
    updateCaption(text);
    matches_->setResults(std::move(*found));
    // Selecting row 0 lets Enter choose the first match straight away.
    if (!results().empty())
        setCurrentRow(0);
}

const std::vector<STOCK_NAME>& TDlgUserSelectStock::results() const
{
    return matches_->results();
}

int TDlgUserSelectStock::currentRow() const
{
    return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
}

void TDlgUserSelectStock::setCurrentRow(int row)
{
    grid_->setCurrentIndex(matches_->index(row, 0));
}

void TDlgUserSelectStock::updateCaption(const QString& text)
{
    QString caption = baseCaption();
    if (search_.region() == Region::Taiwan && !text.isEmpty()) {
        // Only the last character typed is looked up, and the caption gets it in brackets only
        // when it has initials.
        const QString zhuyin = zhuyinInitials(text.back());
        if (!zhuyin.isEmpty())
            caption += QLatin1Char('(') + zhuyin + QLatin1Char(')');
    }
    setWindowTitle(caption);
}

void TDlgUserSelectStock::choose()
{
    const int row = currentRow();
    // No selection, or a row past the results, warns the user and keeps the dialog open.
    if (row < 0 || row >= int(results().size())) {
        prompter_.inform(this, noticeCaption(),
                         textFor("抱歉，您鍵入的資料可能有誤，無法提供查詢，請重新輸入",
                                 "抱歉，您键入的资料可能有误，无法提供查询，请重新输入"),
                         PromptIcon::Warning);
        return;
    }
    // The record is copied before hide() and the signal, because the results vector can change
    // afterwards.
    const STOCK_NAME chosen = results()[std::size_t(row)];
    hide();
    Q_EMIT stockChosen(owner_, chosen);
}

void TDlgUserSelectStock::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TDlgUserSelectStock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Escape and Enter are caught before the line edit or the list handles them, so they always
    // hide the dialog or make a choice.
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        keyPressEvent(key);
        return true;
    }
    if (watched == edit_ && isGridMoveKey(key->key())) {
        const int last = int(results().size()) - 1;
        // The key is swallowed even when there are no results, so the cursor in the edit box does
        // not move.
        if (last < 0)
            return true;
        const int page = 10;
        // With no current row (-1), Up and Down both land on row 0. For example, with 26 results
        // (last 25) and row 20, PageDown gives 25.
        int row = currentRow();
        switch (key->key()) {
        case Qt::Key_Up: row = std::max(0, row - 1); break;
        case Qt::Key_Down: row = std::min(last, row + 1); break;
        case Qt::Key_PageUp: row = std::max(0, row - page); break;
        case Qt::Key_PageDown: row = std::min(last, row + page); break;
        case Qt::Key_Home: row = 0; break;
        default: row = last; break;
        }
        setCurrentRow(row);
        return true;
    }
    if (watched == grid_ && !isGridMoveKey(key->key()) && !key->text().isEmpty()) {
        // Typing while the list has the focus goes on in the edit box.
        edit_->setFocus();
        edit_->end(false);
        // The original event is forwarded to the edit box after the focus moves there, so the
        // typed character is not lost.
        QApplication::sendEvent(edit_, key);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qdx
