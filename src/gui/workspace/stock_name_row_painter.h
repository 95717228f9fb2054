#pragma once
// Draws one row of the stock name list: the striped background, the state
// ramp and mark, the selection frame, and either the row text or, in
// list-quote mode, the name, the latest price with its change and the mini
// candle.
#include "core/charts/day_chart_colours.h"
#include "core/namelist/name_list_model.h"

#include <QPainter>
#include <QRect>

namespace qdx {

struct NameRowPaint {
    bool selected = false;
    int blink = 0;              // odd: a thin frame, even: a thick one
    bool percent = false;       // the change as a percentage
    DayChartColours colours;    // up, down and centre colours of the candle
};

void paintNameListRow(QPainter& painter, const QRect& rect, const NameListModel& model, int row,
                      const NameRowPaint& paint);

} // namespace qdx
