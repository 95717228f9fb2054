#pragma once
// The stock-state list (reply type 254, file StockState): records of one
// state character followed directly by the code, each ending with ';'. The
// state number is the character's code minus 48: '0'-'9' give 0-9, ':' 10,
// '<' 12, '=' 13 (';' ends a record, so 11 cannot occur).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace qdx {

inline constexpr int kMaxStockState = 13;
// Stock-state payloads of this many bytes or fewer are applied but not cached.
inline constexpr qsizetype kStockStateSaveThresholdBytes = 1000;

struct StockStateItem {
    int state = 0;     // 0-13
    QByteArray code;   // raw code, resolved by the caller
};

// Items whose state character is outside '0'..'=' or whose code is invalid
// are skipped.
QList<StockStateItem> parseStockStateList(QByteArrayView payload);

// Whether a received stock-state payload is written to the cache file: only
// when it is longer than 1,000 bytes.
constexpr bool shouldSaveStockStates(qsizetype payloadLength)
{
    return payloadLength > kStockStateSaveThresholdBytes;
}

} // namespace qdx
