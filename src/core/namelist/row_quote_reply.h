#pragma once
// The per-row quotes of the stock name list (reply 110, sub-kind 2, the
// text after that byte): groups separated by ';', items "<letter><value>"
// separated by ','. E names the kind and A the raw code of the row the
// group is for; B sets the decimals; N is the latest price in units of
// 1/10^decimals and O, H, L, R, U, D are offsets below it.
#include "core/namelist/name_list_row.h"

#include <QByteArrayView>
#include <span>
#include <vector>

namespace qdx {

// A longer group is skipped whole.
inline constexpr qsizetype kRowQuoteMaxGroup = 511;
// Decimals beyond this are taken as this (10^9 still divides exactly).
inline constexpr int kRowQuoteMaxDecimals = 9;

struct RowQuoteResult {
    int applied = 0;        // groups that updated a row
    int notListed = 0;      // groups naming no row of the list
    int malformed = 0;      // groups over the length limit
    std::vector<int> updatedRows;   // in arrival order, a row once per group
};

// Applies every group to the first row whose kind and raw code match; a
// group for an instrument not in the list changes nothing. quotes holds one
// record per row (same size as rows).
RowQuoteResult applyRowQuotes(QByteArrayView text, std::span<const STOCK_NAME> rows,
                              std::span<ROW_QUOTE> quotes);

} // namespace qdx
