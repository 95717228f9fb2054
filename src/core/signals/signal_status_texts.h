#pragma once
// The status wording the hover panels show for a bar's code: the display
// codes of day bars and the server's state codes of minute bars. The
// Traditional wording is shown in the Taiwan region and the Simplified twin
// in the China region, whatever the interface's text mode.
#include "core/config/app_config.h"
#include "core/market/stock_name.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace qdx {

// Day display codes 'A', 'B', 'S', 'P', 'b', 's', 'H', 'F', 'U', 'D'; empty
// for any other code.
QString dayStatusText(char display, Region region);
// "狀態:<text>" (GB "状态:<text>"); empty for a code without a text.
QString dayStatusLine(char display, Region region);
// The second line of a breakout ('U' or 'D'): the level with the price
// decimals (clamped to 0..8), e.g. "突破106.60可能回檔"; empty otherwise.
QString dayBreakoutLine(char display, Region region, int decimals, double level);
// 0x00BBGGRR: fuchsia for the long side, blue for the short side; 0 for a
// code without a text.
uint32_t dayStatusColour(char display);

// Chinese A shares (kind 1 or 2, market 1) trade on margin and use the
// margin wording; everything else the futures wording.
enum class MinuteWording { Margin, Futures };
MinuteWording minuteWordingFor(const STOCK_NAME& stock);

// "B", "S", "LS", "PS", "LB", "PB", "LSS", "PSS", "LBB", "PBB"; empty for
// anything else.
QString minuteStateText(QByteArrayView code, MinuteWording wording, Region region);
// "狀態：<text>" (GB "状态：<text>"); empty for a code without a text.
QString minuteStatusLine(QByteArrayView code, MinuteWording wording, Region region);

} // namespace qdx
