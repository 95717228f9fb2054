#pragma once
// The stock table as the server sends it, in one of three forms:
//   long (238):   "total,parts,index," then records "kind,market,classNo,decimals,rawCode,name"
//                 separated by '.', in several parts
//   short (237):  "total,parts,index," then records "code,name,kind,market,decimals"
//                 separated by the byte 0x01, in several parts
//   legacy (3):   records "code,name,kind,market,decimals" each ended by '.', one reply
// In the short and legacy forms the code is the table key as the terminal
// keeps it (in China the prefix byte and the raw code), since nothing is
// added to it on arrival; the long form carries the raw code and the kind
// and market the terminal builds the key from.
#include "instrument_universe.h"

#include <QByteArray>
#include <vector>

namespace qdx {

enum class StockTableForm { Short, Long, Legacy };

// The fewest parts a multi-part table is sent in.
inline constexpr int kMinStockTableParts = 4;
// Largest text of one part. Even incompressible, it compresses to at most
// 60,000 + 60,000/16 + 67 bytes (LZO's worst case), inside a 65,535-byte
// frame, and it stays well below the terminal's 139,999-byte expansion cap.
inline constexpr qsizetype kMaxStockTablePartBytes = 60'000;

struct StockTableReply {
    uint8_t type = 0;
    QByteArray payload;   // uncompressed
};

// The whole table as replies to send in order.
std::vector<StockTableReply> stockTableReplies(const InstrumentUniverse& universe, StockTableForm form);

QByteArray longFormRecord(const Instrument& instrument);
QByteArray shortFormRecord(const Instrument& instrument);

} // namespace qdx
