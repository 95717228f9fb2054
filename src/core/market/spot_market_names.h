#pragma once
// Names of the spot markets (reply type 200, sub-type 3): ';'-separated texts
// "market,name" that replace the process-wide list. The futures and spot
// menu names a spot market by the text whose leading number is the market.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace qdx {

inline constexpr qsizetype kMaxSpotMarketTexts = 256;
inline constexpr qsizetype kMaxSpotMarketTextBytes = 255;

// The texts in order; empty texts and texts longer than 255 bytes are
// skipped, and texts past the 256th ignored.
QList<QByteArray> parseSpotMarketNames(QByteArrayView text);

// The name (raw bytes after the ',') of the first text whose leading number
// equals market; none when no text has it.
std::optional<QByteArray> spotMarketName(const QList<QByteArray>& texts, int market);

} // namespace qdx
