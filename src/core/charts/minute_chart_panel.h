#pragma once
// What the information column of a minute chart shows for one bar, and the
// energy reading of the yellow strip over the plot: texts with their
// colours (0x00BBGGRR), ready to be written line by line. Traditional texts
// in the Taiwan region, the Simplified twins in the China region.
#include "core/bars/minute_series.h"
#include "core/config/region.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace qdx {

struct PanelLine {
    QString text;
    uint32_t colour = 0;
    bool operator==(const PanelLine&) const = default;
};

struct MinutePanelOptions {
    Region region = Region::China;
    bool trendPane = false;
    bool energyPane = false;
    bool inventoryPane = false;
    int inventoryMode = 0;          // 0..4, as the inventory pane draws
    uint32_t trendUp = 0x000000FF;  // the TrendUpColor and TrendDownColor settings
    uint32_t trendDown = 0x00008000;
};

struct MinutePanel {
    QString title;                   // market or kind label, code and name
    QString periodLine;              // " 5分線"
    QString timeLine;                // the bar's label
    PanelLine decision;
    PanelLine navigation;            // empty text when the bar has no line
    PanelLine open, high, low, close;
    // The white status block: the status text (or "狀態：" in silver) in
    // pieces of at most 20 bytes of the region's code page, cut on character
    // boundaries, then the two breakout lines or two empty lines.
    std::vector<PanelLine> status;
    std::vector<QString> signalText; // the bar's signal text, in pieces likewise
    // The sub-pane readouts in slot order: trend, inventory energies (three
    // for kind 5), inventory (a reserved empty line on the last bar).
    std::vector<PanelLine> readouts;
};

// Nothing useful for an index outside the series: an empty panel.
MinutePanel minutePanel(const MinuteSeries& series, int i, const MinutePanelOptions& options);

// The strip: "力道狀態:" and the statements of the main force and the large
// holders, then, for a bar whose own status opens a position (index 2 or
// more), one strength text of that side.
QString minuteEnergyReading(const MinuteSeries& series, int i, Region region);

// Text cut into pieces of at most maxBytes bytes of the code page, never
// inside a two-byte character.
std::vector<QString> codePagePieces(const QString& text, Region region, qsizetype maxBytes);

} // namespace qdx
