#pragma once
// Paints series strips (gui side of core/charts/series_strip.h): the slots
// with their frames, alternating backgrounds and zero lines, and each
// series as a centred or absolute histogram or a centred or min-max line.
// Shared by every chart that shows panes below its main pane.
#include "core/charts/series_strip.h"

#include <span>

class QPainter;

namespace qdx {

// The pane's slots are laid out from subTop in slots of slotHeight across
// left..left+width; columns give each value's x.
void paintStripPane(QPainter& painter, const StripPane& pane, std::span<const StripColumn> columns, int left,
                    int width, int subTop, int slotHeight);

} // namespace qdx
