#pragma once
// The trading page's grid: a table view over a TradingTable. The item model
// only hands the table's cell texts and colour roles to the view; the
// delegate paints them on black, the total row on dark gray and the selected
// row on navy, with the date column's signal mark in its own colour.
#include "core/performance/trading_table.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace qdx {

QColor tradingColour(TradingColour colour);

class TradingItemModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The table outlives the model.
    explicit TradingItemModel(const TradingTable& table, QObject* parent = nullptr);

    // The table changed: rows and every cell are read again.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static constexpr int kSuffixRole = Qt::UserRole + 1;
    static constexpr int kSuffixColourRole = Qt::UserRole + 2;

private:
    const TradingTable& table_;
};

class TradingCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TradingTableView final : public QTableView {
    Q_OBJECT
public:
    explicit TradingTableView(TradingItemModel& model, QWidget* parent = nullptr);

    // Row height from the font, each column as wide as its header plus 4.
    void fitToFont();
};

} // namespace qdx
