#pragma once
// What a day payload form did to a series, and what the chart has to do next.
namespace qdx {

enum class DayFormStatus {
    Applied,     // the whole payload was used
    Ignored,     // another instrument, an unknown first byte, or nothing to do
    Partial,     // the payload ended early; what was complete is stored
    Malformed,   // rejected (bad count, bad number, header missing): series unchanged
};

struct DayFormResult {
    DayFormStatus status = DayFormStatus::Ignored;
    int barsApplied = 0;          // bars stored or rewritten
    bool recompute = false;       // redraw (the derivations run first)
    bool cursorToLatest = false;  // place the cursor on the latest trading day after drawing
    bool resetZoom = false;       // a full load: zoom state and zoom control back to their start
    bool keepCursorDistance = false;  // bars went in front: keep the cursor as far from the last bar
    bool saveCache = false;       // write the day cache when in save-data mode
};

} // namespace qdx
