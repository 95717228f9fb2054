#pragma once
// The texts the day chart writes: the header line of the latest trading
// day, the hover panel for the bar under the cursor and the sub-pane
// readout. The region picks the script: Traditional in Taiwan, Simplified in
// China, whatever the interface's text mode.
#include "core/bars/day_series.h"
#include "core/charts/day_chart_layout.h"
#include "core/config/region.h"
#include "core/format/bgr_colour.h"

#include <QString>
#include <vector>

namespace qdx {

struct ColouredText {
    QString text;
    Bgr colour = bgr::white;
    friend bool operator==(const ColouredText&, const ColouredText&) = default;
};

// Colour of a price against the close before it in the header line.
Bgr headerColourAgainst(double value, double previousClose);

// "開…", "高…", "低…", "現…(…)" and, with a decision price, "決策…(…%)" for
// the latest trading day (count − 2). Empty with fewer than 2 bars.
std::vector<ColouredText> dayHeaderTexts(const DaySeries& series, Region region);

// How many pages the panel's lower part rotates through: two for the
// Taiwan index futures "A001" and "A002", one otherwise.
int dayPanelPageCount(const DaySeries& series, Region region);

// The hover panel for bar i: instrument, date, lines, status, suggested
// price range and the rotating page (page counter modulo the page count).
// Empty for an index outside the series.
std::vector<ColouredText> dayPanelLines(const DaySeries& series, int i, Region region, int pageCounter);

// The sub-pane readout for bar i: the date, then the lines of each pane
// that is on, in slot order.
std::vector<ColouredText> daySubPaneReadout(const DaySeries& series, int i, Region region,
                                            const DayChartSwitches& switches);

// Price with the series' decimals ("%.*f").
QString priceText(double value, int decimals);

} // namespace qdx
