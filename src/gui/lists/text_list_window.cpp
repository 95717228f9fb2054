/*
 * Shows comma-separated lines in a read-only table with Save and Close buttons. showLines() keeps
 * the lines exactly as given and lays them out through layoutCommaTable(), whose first row becomes
 * the header. text() and saveTo() write these kept lines, not the table cells.
 */
#include "gui/lists/text_list_window.h"

#include "core/text/comma_table.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdx {

TextListWindow::TextListWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextListWindow"));
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("TextListTable"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
    connect(buttons->button(QDialogButtonBox::Save), &QPushButton::clicked, this, &TextListWindow::saveAs);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(640, 480);
}

void TextListWindow::showLines(const QString& title, const QStringList& lines, bool reversed)
{
    setWindowTitle(title);
    // Stored before the empty check, so an empty call also empties text().
    lines_ = lines;
    table_->clear();
    if (lines.isEmpty()) {
        table_->setRowCount(0);
        table_->setColumnCount(0);
        close();
        return;
    }
    const CommaTable layout = layoutCommaTable(lines, reversed);
    // Layout row 0 is the header; layout row r becomes table row r-1.
    const QStringList& header = layout.rows.front();
    table_->setColumnCount(int(header.size()));
    table_->setHorizontalHeaderLabels(header);
    table_->setRowCount(int(layout.rows.size()) - 1);
    for (std::size_t row = 1; row < layout.rows.size(); ++row) {
        const QStringList& fields = layout.rows[row];
        // Fields beyond the header's column count are dropped, and a short row leaves its missing
        // cells without an item, which cellText() reads as an empty string.
        for (int column = 0; column < fields.size() && column < header.size(); ++column) {
            auto* item = new QTableWidgetItem(fields[column]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(int(row) - 1, column, item);
        }
    }
    table_->resizeColumnsToContents();
    // A header-only layout has no rows, so no current cell is set.
    if (table_->rowCount() > 0) {
        table_->setCurrentCell(0, 0);
        table_->scrollToTop();
    }
}

int TextListWindow::columnCount() const
{
    return table_->columnCount();
}

int TextListWindow::rowCount() const
{
    return table_->rowCount();
}

QString TextListWindow::cellText(int row, int column) const
{
    const QTableWidgetItem* item = table_->item(row, column);
    return item ? item->text() : QString();
}

QString TextListWindow::text() const
{
    // Every line, the last one included, ends in a newline: for example ["a,b", "1,2"] gives
    // "a,b\n1,2\n".
    return lines_.isEmpty() ? QString() : lines_.join(u'\n') + u'\n';
}

bool TextListWindow::saveTo(const QString& path) const
{
    // QSaveFile replaces the target only on commit(), so a failed write leaves any existing file
    // untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text().toUtf8());
    return file.commit();
}

void TextListWindow::saveAs()
{
    const QString path = QFileDialog::getSaveFileName(this, windowTitle(), QString(), QStringLiteral("*.csv *.txt"));
    // A cancelled file dialog returns an empty path and nothing is written.
    if (!path.isEmpty())
        saveTo(path);
}

} // namespace qdx
