#pragma once
// The colours the day chart draws with: the user's chart colours (stored
// under the Setup key as 24-bit $00BBGGRR values) with their defaults, and
// the fixed colours every chart shares.
#include "core/format/bgr_colour.h"

namespace qdx {

struct DayChartColours {
    Bgr background{0x00FFFFFF};
    Bgr up{0x000000FF};
    Bgr down{0x00008000};
    Bgr centre{0x00000000};
    Bgr buyArrow{0x00FF00FF};
    Bgr sellArrow{0x00000000};
    Bgr decision{0x00000000};
    Bgr trendUp{0x0000FFFF};
    Bgr trendDown{0x00FFFF00};

    static constexpr Bgr risingFill{0x00C8C8FF};    // inside a rising body
    static constexpr Bgr placeholder{0x0000E6E6};   // the "today/tomorrow" bar when unchanged
};

} // namespace qdx
