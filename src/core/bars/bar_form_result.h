#pragma once
// What a day or minute payload form did to its series, and what the chart
// has to do next. Every form of both charts answers with this one type, so
// a chart handles the answer the same way whichever form arrived.
namespace qdx {

enum class BarFormStatus {
    Applied,     // the whole payload was used
    Ignored,     // another instrument or period, an unknown first byte, or nothing to do
    Partial,     // the payload ended early; what was complete is stored
    Malformed,   // rejected (bad count, bad number, header missing): series unchanged
};

struct BarFormResult {
    BarFormStatus status = BarFormStatus::Ignored;
    int barsApplied = 0;              // bars stored or rewritten
    bool redraw = false;              // draw again now (the chart's derivations run first)
    bool cursorToLatest = false;      // place the cursor on the latest bar after drawing
    bool resetZoom = false;           // a full load: zoom state and zoom control back to their start
    bool keepCursorDistance = false;  // bars went in front: keep the cursor as far from the last bar
    bool saveCache = false;           // write the series' cache file when in save-data mode
};

} // namespace qdx
