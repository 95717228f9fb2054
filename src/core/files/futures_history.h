#pragma once
// The futures history grid of a contract (reply type 25, file
// FuturesEachHis.<contract>): "contract;columns;rows;" followed by rows of
// comma-separated cell texts, each row ending with ';'. The first row is the
// heading row.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace qdx {

inline constexpr int kFuturesHistoryMaxColumns = 64;
inline constexpr int kFuturesHistoryMaxRows = 2000;
inline constexpr qsizetype kFuturesHistoryMaxCells = 32'768;
inline constexpr qsizetype kFuturesHistoryCellMaxBytes = 99;

struct FuturesHistory {
    QByteArray contract;
    int columns = 0;
    // rows.size() rows of exactly `columns` cells; a row with fewer cells is
    // padded with empty ones, extra cells are dropped.
    QList<QList<QByteArray>> rows;
};

// The grid is sized from the declared counts, capped by the rows actually
// present, the column and row caps and the cell cap, before anything is
// allocated. Nothing when the header is incomplete, a count is not a
// non-negative integer, or the contract is not a code of 1-15 bytes.
std::optional<FuturesHistory> parseFuturesHistory(QByteArrayView payload);

} // namespace qdx
