#pragma once
// Field-level checks shared by the text forms of the stock table: decimal
// numbers, comma-separated fields and the characters a stock code may hold.
#include "core/market/stock_name.h"

#include <QByteArrayView>
#include <QVarLengthArray>
#include <cstdint>
#include <optional>

namespace qdx {

// A record text longer than this is dropped whole.
inline constexpr qsizetype kMaxStockRecordBytes = 127;

// An optional '-' and 1 to 10 decimal digits, nothing else.
std::optional<int64_t> parseDecimal(QByteArrayView text);
// parseDecimal within [low, high].
std::optional<int> parseDecimalIn(QByteArrayView text, int low, int high);

// The first maxFields comma-separated fields of a record; further fields are
// ignored. Fewer fields than maxFields means a field is missing.
QVarLengthArray<QByteArrayView, 8> splitFields(QByteArrayView record, qsizetype maxFields);

// A stock code is 1 to 15 bytes: an optional China prefix byte (0x90-0xB2)
// first, then ASCII letters, digits and "-_&#+@!". Codes later name cache
// files, so path separators, dots, spaces and control bytes never pass.
bool isAcceptableCode(QByteArrayView code);
// A raw exchange code: the same characters without a prefix byte.
bool isAcceptableRawCode(QByteArrayView code);

// A record of the short reply form and of the legacy table,
// code,name,kind,market,decimals, with the code taken as sent. None when the
// record is longer than kMaxStockRecordBytes, a field is missing, a number is
// out of range (kind 0-65535, market 0-255, decimals 0-8) or the code is not
// acceptable. Names longer than 31 bytes are cut on a character boundary.
std::optional<STOCK_NAME> parseCodeFirstRecord(QByteArrayView text);

} // namespace qdx
