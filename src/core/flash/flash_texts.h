#pragma once
// The texts of the flash chart's transaction list, made on demand for the
// rows a list shows: the column captions, the eight row texts and the date
// line of the header band. Widths come from the captions' display widths
// (a CJK character counts two columns), so the numbers line up under them.
#include "core/flash/transaction_row.h"

#include <QString>
#include <QStringList>
#include <array>

namespace qdx {

inline constexpr int kTransactionColumns = 8;

// "  時間  ", " BS ", "   逐筆價", "  漲/跌", "  買價", "  賣價", "  單量", "    累計量"
// in the current script.
std::array<QString, kTransactionColumns> transactionCaptions();

// The signal's text in the "BS" column ("多開", "空平", "強平清倉", ...).
QString signalText(FlashSignal signal);

// Time, signal, price, absolute change, bid, ask, volume and cumulative
// volume of one row, with decimals clamped to 0..8.
std::array<QString, kTransactionColumns> transactionTexts(const TRANSACTION_ROW& row, int decimals);

// " MM/DD hh:mm:ss" of a time stamp read as UTC.
QString transactionDateText(uint32_t time);
// "hh:mm:ss".
QString transactionTimeText(uint32_t time);

} // namespace qdx
