#include "lists/list_table_window.h"

#include "text/code_page.h"
#include "text/text_mode.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {
// Enough for every list the server sends (the longest holds a few hundred).
constexpr int kMaxRows = 2'000;
constexpr int kMaxColumns = 40;
} // namespace

ListTableWindow::ListTableWindow(const AppConfig& config, QWidget* parent)
    : QDialog(parent), config_(config)
{
    setObjectName(QStringLiteral("ListTableWindow"));
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("StringGridList"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    resize(520, 420);
}

void ListTableWindow::showList(const QString& title, const QByteArray& payload)
{
    setWindowTitle(title);
    const CodePage page = config_.region == Region::Taiwan ? CodePage::Big5 : CodePage::Gb2312;
    QList<QStringList> rows;
    int columns = 0;
    for (const QByteArray& record : payload.split(';')) {
        if (record.trimmed().isEmpty())
            continue;
        QStringList fields;
        for (const QByteArray& field : record.split(','))
            fields << decodeCodePage(field, page).trimmed();
        if (fields.size() > kMaxColumns)
            fields = fields.mid(0, kMaxColumns);
        columns = std::max(columns, int(fields.size()));
        rows << fields;
        if (rows.size() >= kMaxRows)
            break;
    }
    table_->clear();
    table_->setColumnCount(columns);
    table_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            table_->setItem(r, c, new QTableWidgetItem(rows[r][c]));   // plain text only
    if (rows.isEmpty()) {
        table_->setColumnCount(1);
        table_->setRowCount(1);
        table_->setItem(0, 0, new QTableWidgetItem(textFor("(沒有資料)", "(没有资料)")));
    }
    table_->resizeColumnsToContents();
    show();
    raise();
}

int ListTableWindow::rowCount() const
{
    return table_->rowCount();
}

} // namespace qdx
