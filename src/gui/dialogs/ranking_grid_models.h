#pragma once
// Table models of the strategy dialog's two grids, drawing today's ranking
// table and the history table as they are; they compute nothing.
#include "core/strategy/history_table.h"
#include "core/strategy/ranking_table.h"

#include <QAbstractTableModel>

namespace qdx {

// Today (StringGridProfitInfo): rank, strategy, columns 2..12
// "%7.2f(%2.0f)", the total "%7.2f". Empty until a table run completes.
class TodayRankingModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 14;

    explicit TodayRankingModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows the table; with shares, headers 3..12 carry each column's share.
    void show(const RankingTable* table, bool filled);
    bool filled() const { return filled_ && table_; }
    // The header cell under the mouse, drawn highlighted; -1 for none.
    void setHoveredColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const RankingTable* table_ = nullptr;
    bool filled_ = false;
    int hovered_ = -1;
};

// History (StringGridHisProfitInfo): rank, strategy, the total and one
// column per day, "%.*f(%d)" with the instrument's decimals.
class HistoryRankingModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryRankingModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setDecimals(int decimals);
    // The table changed (a frame or its end).
    void show(const HistoryTable* table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const HistoryTable* table_ = nullptr;
    int decimals_ = 2;
};

// The header of today's column c (0..13) without the share.
QString todayColumnCaption(int column);

} // namespace qdx
