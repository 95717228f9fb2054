/*
 * Qt table models for the strategy dialog's two grids, turning a ranking table or a history table
 * into cell text, colours and header captions; they calculate nothing themselves. Each model keeps
 * a pointer to a table it does not own. show() swaps that pointer inside a model reset, so views
 * re-query every count and cell. Captions written in traditional Chinese are converted to
 * simplified Chinese unless the current text mode is Big5.
 */
#include "gui/dialogs/ranking_grid_models.h"

#include "core/text/script_convert.h"
#include "core/text/text_mode.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

namespace qdx {

namespace {

// Returns the caption as written when the text mode is Big5, and otherwise converts it from
// traditional to simplified characters.
QString scripted(const char* big5Text)
{
    const QString text = QString::fromUtf8(big5Text);
    return currentTextMode() == TextMode::Big5 ? text : traditionalToSimplified(text);
}

// Formats the profit with the given number of decimals, limited to 0..8, and the lot count cut to
// an integer; for example, 1.25, 3.0 and 2 give "1.25(3)".
QString resultText(double profit, double lots, int decimals)
{
    return QString::asprintf("%.*f(%d)", std::clamp(decimals, 0, 8), profit, int(lots));
}

} // namespace

QString todayColumnCaption(int column)
{
    static const char* const captions[] = {"排名", "策略", " 當前獲利  ", " 不擺蕩", " 擺蕩9", " 擺蕩8", " 擺蕩7",
                                           " 擺蕩6", " 擺蕩5", " 擺蕩4", " 擺蕩3", " 擺蕩2", " 擺蕩1", "獲利總合"};
    if (column < 0 || column >= TodayRankingModel::kColumns)
        return {};
    const QString text = scripted(captions[column]);
    // Columns 3..12 get five trailing spaces, which leaves room for the "%4d%%" share that
    // headerData may append.
    return column >= 3 && column <= 12 ? text + QStringLiteral("     ") : text;
}

void TodayRankingModel::show(const RankingTable* table, bool filled)
{
    // The pointer and the flag change between begin and end so that attached views drop cached
    // rows and the header state together.
    beginResetModel();
    table_ = table;
    filled_ = filled;
    endResetModel();
}

int TodayRankingModel::rowCount(const QModelIndex& parent) const
{
    // Rows follow the table even when it is not filled; data() then leaves those rows blank.
    return parent.isValid() || !table_ ? 0 : table_->rowCount();
}

int TodayRankingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant TodayRankingModel::data(const QModelIndex& index, int role) const
{
    // No role returns anything until filled() holds, so an unfinished run draws empty cells with
    // default alignment and colours.
    if (!filled() || !index.isValid() || index.row() >= table_->rowCount())
        return {};
    const RankingRow& row = table_->rows()[std::size_t(index.row())];
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        if (column == 0)
            return QString::asprintf("%2d", index.row() + 1);
        if (column == 1)
            return QString::asprintf("%3d", row.strategy);
        if (column == RankingRow::kTotalColumn)
            return QString::asprintf("%7.2f", row.total);
        // Columns 2..12 show profit and trade count; for example, 3.5 and 2 trades give "   3.50(
        // 2)".
        return QString::asprintf("%7.2f(%2.0f)", row.at(column).profit, row.at(column).trades);
    }
    // The column the table is sorted by is drawn black on yellow in every row.
    if (column == table_->sortColumn()) {
        if (role == Qt::BackgroundRole)
            return QBrush(Qt::yellow);
        if (role == Qt::ForegroundRole)
            return QBrush(Qt::black);
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TodayRankingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Only the ten columns 3..12 carry a share, and only once the table is filled.
    const bool share = filled() && section >= 3 && section <= 12;
    if (role == Qt::DisplayRole)
        return share ? todayColumnCaption(section) + QString::asprintf("%4d%%", table_->shareOf(section))
                     : todayColumnCaption(section);
    if (role == Qt::ForegroundRole && share)
        return QBrush(Qt::blue);
    // A header cell is highlighted when it is at or right of kFirstColumn and is either under the
    // mouse or the sort column of a filled table.
    if (role == Qt::BackgroundRole && section >= RankingRow::kFirstColumn
        && (section == hovered_ || (filled() && section == table_->sortColumn())))
        return QBrush(Qt::yellow);
    return {};
}

void TodayRankingModel::setHoveredColumn(int column)
{
    if (column == hovered_)
        return;
    const int before = hovered_;
    hovered_ = column;
    // Both the old and the new section are repainted so the old one loses its highlight; -1,
    // meaning none, is skipped.
    for (int section : {before, column}) {
        if (section >= 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    }
}

void HistoryRankingModel::setDecimals(int decimals)
{
    // Values outside 0..8 are clamped, so a negative count shows whole numbers.
    decimals_ = std::clamp(decimals, 0, 8);
}

void HistoryRankingModel::show(const HistoryTable* table)
{
    beginResetModel();
    table_ = table;
    endResetModel();
}

int HistoryRankingModel::rowCount(const QModelIndex& parent) const
{
    // One empty data row while there is nothing to show.
    return parent.isValid() ? 0 : std::max<int>(1, table_ ? int(table_->rows().size()) : 0);
}

int HistoryRankingModel::columnCount(const QModelIndex& parent) const
{
    // Three fixed columns (rank, strategy, total) plus one per day, and at least one day column;
    // with no table that gives 4.
    return parent.isValid() ? 0 : 3 + std::max<int>(1, table_ ? int(table_->days().size()) : 0);
}

QVariant HistoryRankingModel::data(const QModelIndex& index, int role) const
{
    if (!table_ || !index.isValid() || index.row() >= int(table_->rows().size()))
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const HistoryRow& row = table_->rows()[std::size_t(index.row())];
    const int column = index.column();
    if (column == 0)
        return table_->finished() ? QString::asprintf("%3d", index.row() + 1) : QString();
    if (column == 1)
        return QString::number(row.strategy);
    if (column == 2)
        return table_->finished() ? resultText(row.totalProfit, double(row.totalLots), decimals_) : QString();
    // Day columns start at 3, so column 3 is days()[0]; a day that is missing from a row or not
    // yet filled is left empty.
    const std::size_t day = std::size_t(column - 3);
    if (day >= row.days.size() || !row.days[day].filled)
        return {};
    return resultText(row.days[day].profit, row.days[day].lots, decimals_);
}

QVariant HistoryRankingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return scripted("排名");
    if (section == 1)
        return scripted("策略");
    if (section == 2) {
        // The total's caption depends on the swing setting: none gives the plain caption, 0 gives
        // the no-swing caption, and any other value is appended as "%2d".
        if (!table_ || !table_->swing())
            return scripted("   獲利(手數)   ");
        return *table_->swing() == 0 ? scripted("獲利(手數)不擺蕩")
                                      : scripted("獲利(手數)擺蕩") + QString::asprintf("%2d", *table_->swing());
    }
    if (!table_ || section - 3 >= table_->days().size())
        return {};
    const QDate day = table_->days()[section - 3];
    // The day header is a leading space and then a two-digit year, month and day, each padded with
    // zeros.
    return QString::asprintf(" %02d/%02d/%02d", day.year() % 100, day.month(), day.day());
}

} // namespace qdx
