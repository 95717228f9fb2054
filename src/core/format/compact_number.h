#pragma once
// Large volumes and amounts written compactly with the Chinese units for ten
// thousand (萬/万) and one hundred million (億/亿), so every grid, chart and
// list of the terminal shows them alike.
#include "core/config/app_config.h"

#include <QString>
#include <span>

namespace qdx {

// The text of a non-negative number:
//   below 1,000,000           the plain decimal text, no exponent and no
//                             trailing zeros (15 significant digits);
//   below 10,000,000          value / 10,000 at 2 decimals and the ten-thousand unit;
//   below 100,000,000         value / 10,000 at 1 decimal and the ten-thousand unit;
//   from 100,000,000 on       value / 100,000,000 and the hundred-million unit, at
//                             4, 3, 2, 1 decimals below 1e9, 1e10, 1e11, 1e12 and 0 above.
// The unit texts follow the region (Taiwan: 萬 億, China: 万 亿).
//
// When width > 0 the text is right-aligned with leading blanks to width
// bytes of its region code page (Big5 or GB2312, where each unit is two
// bytes), so columns line up as they do in the stored and printed texts.
//
// buffer, when not empty, receives the same text in the region code page,
// NUL-terminated, provided the text length plus width is below the buffer
// size; otherwise it receives an empty text. It is never written past its end.
//
// A NaN or an infinity gives an empty text.
QString CompactNumber(double value, Region region, int width = 0, std::span<char> buffer = {});

} // namespace qdx
