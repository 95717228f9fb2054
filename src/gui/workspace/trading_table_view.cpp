/*
 * Maps a TradingTable onto Qt's model/view. TradingItemModel answers the display, colour,
 * alignment and two custom suffix roles straight from the table's cells. TradingCellDelegate
 * paints each cell from those roles, and TradingTableView joins model and delegate and sizes rows
 * and columns from its font. The model holds no copy of the data, so refresh must be called after
 * the table changes.
 */
#include "gui/workspace/trading_table_view.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace qdx {

namespace {

const QColor kGridColour(0, 0, 0);
const QColor kTotalRowColour(0x62, 0x62, 0x62);   // $00808080 darkened by 30 a channel
const QColor kSelectedColour(0, 0, 0x80);          // navy

} // namespace

// Maps each TradingColour to a fixed RGB value; a value outside the switch falls back to white.
QColor tradingColour(TradingColour colour)
{
    switch (colour) {
    case TradingColour::White: return QColor(255, 255, 255);
    case TradingColour::Silver: return QColor(0xC0, 0xC0, 0xC0);
    case TradingColour::Lime: return QColor(0, 255, 0);
    case TradingColour::Red: return QColor(255, 0, 0);
    case TradingColour::Yellow: return QColor(255, 255, 0);
    case TradingColour::Fuchsia: return QColor(255, 0, 255);
    case TradingColour::Gray: return QColor(0x80, 0x80, 0x80);
    case TradingColour::Aqua: return QColor(0, 255, 255);
    }
    return QColor(255, 255, 255);
}

TradingItemModel::TradingItemModel(const TradingTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table)
{
}

void TradingItemModel::refresh()
{
    // The reset pair is empty because the data already lives in the table; it only makes attached
    // views drop and reread every row and cell.
    beginResetModel();
    endResetModel();
}

int TradingItemModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : table_.rowCount();
}

int TradingItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TradingTable::kColumns;
}

QVariant TradingItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return table_.cell(index.row(), index.column()).text;
    case Qt::ForegroundRole:
        return tradingColour(table_.cell(index.row(), index.column()).colour);
    case Qt::BackgroundRole:
        // Row 0 is painted as the total row; every other row gets the black grid colour.
        return index.row() == 0 ? kTotalRowColour : kGridColour;
    case Qt::TextAlignmentRole:
        // Columns 0 and 8 are left-aligned and all others right-aligned. The value is stored as an
        // int because the delegate reads it back with toInt.
        return int((index.column() == 0 || index.column() == 8 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    case kSuffixRole:
        return table_.cell(index.row(), index.column()).suffix;
    case kSuffixColourRole:
        return tradingColour(table_.cell(index.row(), index.column()).suffixColour);
    default:
        return {};
    }
}

QVariant TradingItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header gets text; the view hides the vertical one.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return TradingTable::header(section);
    return {};
}

void TradingCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    // The background is filled before the early return, so empty cells still show the row colour,
    // or navy when selected.
    painter->fillRect(option.rect, selected ? kSelectedColour : index.data(Qt::BackgroundRole).value<QColor>());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString suffix = index.data(TradingItemModel::kSuffixRole).toString();
    if (text.isEmpty() && suffix.isEmpty())
        return;
    // Leaves 2 px of padding on each side.
    const QRect area = option.rect.adjusted(2, 0, -2, 0);
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    painter->setFont(option.font);
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
    painter->drawText(area, int(alignment), text);
    if (!suffix.isEmpty()) {
        // The suffix starts at the main text's width measured from the area's left edge, which is
        // where left-aligned text ends. For example, text 40 px wide in an area starting at x=102
        // puts the suffix at x=142.
        const int x = area.left() + option.fontMetrics.horizontalAdvance(text);
        painter->setPen(index.data(TradingItemModel::kSuffixColourRole).value<QColor>());
        painter->drawText(QRect(x, area.top(), area.right() - x, area.height()), int(Qt::AlignLeft | Qt::AlignVCenter),
                          suffix);
    }
}

TradingTableView::TradingTableView(TradingItemModel& model, QWidget* parent) : QTableView(parent)
{
    setModel(&model);
    // The delegate has the view as its parent, so it lives as long as the view.
    setItemDelegate(new TradingCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    QPalette colours = palette();
    // Base and Window both get the grid colour, so the space below the last row is black as well.
    colours.setColor(QPalette::Base, kGridColour);
    colours.setColor(QPalette::Window, kGridColour);
    setPalette(colours);
    fitToFont();
}

void TradingTableView::fitToFont()
{
    const QFontMetrics metrics(font());
    // A minimum of 1 keeps the font-based default height from being raised to a larger minimum
    // section size.
    verticalHeader()->setMinimumSectionSize(1);
    // For example, a font 16 px high gives rows 19 px high.
    verticalHeader()->setDefaultSectionSize(metrics.height() + 3);
    // Each column as wide as its header or the widest value it shows.
    static const QString samples[TradingTable::kColumns] = {
        QStringLiteral("00/00/00 ↓"), QStringLiteral("-0000000.0"), QStringLiteral("00000.00"), QStringLiteral("0000"),
        QStringLiteral("00000.00"),   QStringLiteral("0000"),       QStringLiteral("00000.00"), QStringLiteral("00000.00"),
        QStringLiteral("中多短多"),   QStringLiteral("-00.00"),
    };
    // Each column takes the wider of its header and its sample, plus 4 px to cover the delegate's
    // 2 px padding on each side. For example, a 30 px header and a 58 px sample give 62 px.
    for (int column = 0; column < TradingTable::kColumns; ++column)
        setColumnWidth(column, std::max(metrics.horizontalAdvance(TradingTable::header(column)),
                                        metrics.horizontalAdvance(samples[column])) + 4);
}

} // namespace qdx
