#pragma once
// What the tick chart's information panel shows: the title, the cursor rows,
// the depth bar and the quote table, as texts, bars and separator lines at
// pixel positions. The renderer paints it; the chart view draws the flashing
// fields and the cursor rows over it from the same positions.
#include "core/charts/tick_chart_colours.h"
#include "core/config/region.h"
#include "core/ticks/tick_series.h"

#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qdx {

struct TickPanelText {
    QPoint at;                      // top left
    QString text;
    Bgr colour = bgr::white;
    std::optional<Bgr> background;  // the limit colours
    int field = 0;                  // quote field id whose flash lights it; 0 none
    int pointDelta = 0;             // the title is one point larger
};

struct TickPanelBar {
    QRect rect;
    Bgr colour = bgr::yellow;
    bool outline = false;           // a frame, not a fill
};

struct TickPanel {
    QRect area;
    std::vector<TickPanelText> texts;
    std::vector<TickPanelBar> bars;
    std::vector<int> separators;    // y of the separator lines
    QRect cursorRows;               // where the cursor's date, price and volume go
    int rowHeight = 0;
};

// Sums the depth bars are scaled to: for spot goods (kind 5) with non-zero
// totals the total bid and ask volumes, else the five levels' volumes.
struct TickDepth {
    double bid = 0, ask = 0, total = 0;
};
TickDepth tickDepth(const TickQuote& quote);

// Text width in the panel font at the chart's point size.
using TickTextWidth = std::function<int(const QString& text)>;

struct TickPanelInput {
    QRect area;
    int textHeight = 0;
    Region region = Region::China;
    bool percentView = false;
    double averagePrice = 0;        // mean of the slot prices
    bool hasData = false;
};

TickPanel layoutTickPanel(const TickSeries& series, const TickPanelInput& input, const TickTextWidth& width);

// The panel title: China "<market><code> <name>", Taiwan "<kind> <code> <name>".
QString tickPanelTitle(const STOCK_NAME& stock, Region region);
// A small chart half's title: market prefix, code, name, last price and the
// change, or the change in percent in percent view.
QString tickHalfTitle(const TickQuote& quote, Region region, bool percentView);

// Label of a quote field in the region's script.
QString tickFieldLabel(int field, Region region);

// The cursor rows: date and time, price with its difference, volume.
struct TickCursorTexts {
    QString time;
    QString price;
    PriceColours priceColours;
    QString difference;
    Bgr differenceColour = bgr::white;
    QString volume;
};
TickCursorTexts tickCursorTexts(const TickSeries& series, int slot, Region region);

} // namespace qdx
