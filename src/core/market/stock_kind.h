#pragma once
// Instrument kinds, the China-mode market prefix byte that leads a code, and
// the one-character labels shown for kinds and markets.
#include "core/text/text_mode.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace qdx {

inline constexpr int kKindShanghai = 1;
inline constexpr int kKindShenzhen = 2;
inline constexpr int kKindIndexProducts = 3;   // index futures and options
inline constexpr int kKindFutures = 4;
inline constexpr int kKindSpot = 5;
inline constexpr int kKindListed = 96;         // Taiwan exchange
inline constexpr int kKindOverTheCounter = 128;
inline constexpr int kKindTaiwanIndex = 160;
inline constexpr int kKindIndexFuturesAbroad = 168;
inline constexpr int kKindForeign = 176;        // both regions

// Prices carry at most this many decimals; 10^decimals must fit 32 bits.
inline constexpr int kMaxDecimals = 8;

// A kind of the kind table.
bool isKnownKind(int kind);
// Kinds 1-5 and 176 lead their China code with a prefix byte.
bool kindHasPrefix(int kind);
// Whether market is a valid sub-market of kind: 0-7 for kinds 1-3, 0-3 for
// kinds 4 and 5, 0-2 for kind 176, 0-255 (the server's category number) for
// the Taiwan kinds. A market outside its kind's range would alias another
// kind's prefix (kind 1 market 32 gives 'P').
bool marketFitsKind(int kind, int market);
// The prefix byte of a China code: base of the kind plus market; none for a
// kind without a prefix or a market outside its range.
std::optional<uint8_t> chinaPrefixByte(int kind, int market);

// 10 ^ decimals; none outside 0..kMaxDecimals.
std::optional<uint32_t> priceScaleFor(int decimals);

// 1 to 5 from the first byte of a China code: '0'-'7' 1, 'P'-'W' 2, 'p'-'w' 3,
// 0x90-0x93 4, 0x94-0x97 5; -1 for anything else (the 0xB0 range included).
int KindOfCode(QByteArrayView code);

// 1 滬, 2 深, 3 指, 4 期, 5 貨, 176 外; two spaces otherwise.
QString KindLetter(int kind, TextMode mode = currentTextMode());
// For a China prefix base or a Taiwan kind: 48 滬, 80 深, 96 市, 112 指,
// 128 櫃, 144 期, 148 貨, 160 指, 168 摩, 176 外; two spaces otherwise.
QString PrefixLetter(int value, TextMode mode = currentTextMode());
// The kind label of the prefix byte's range, followed, with withSubMarket,
// by the sub-market name; two spaces for a byte outside every range.
QString MarketLabel(uint8_t prefixByte, bool withSubMarket, TextMode mode = currentTextMode());

} // namespace qdx
