#pragma once
// Where the flash chart's parts lie in its image: the two-row header band,
// then the chart, the message list and the transaction list side by side in
// the shares of the display mode, and inside the chart the price pane (top
// 60 % of the inner part), the volume pane, the right label column and the
// time-label row. Pure arithmetic from the image size and the text sizes.
#include "core/charts/day_chart_layout.h"

#include <QRect>
#include <QSize>

namespace qdx {

struct FlashChartLayout {
    int fontSize = 0;        // of the lists and the header band, pixels: height ÷ 50 + 7
    int textHeight = 0;
    int rowHeight = 0;
    QRect header;            // the two rows of the selected transaction
    QRect chart;             // the chart's frame
    QRect inner;             // the chart without the label column and time row
    QRect pricePane;
    QRect volumePane;
    QRect timeRow;           // below inner, for the time labels
    QRect messageList;       // empty when the mode hides it
    QRect transactionList;   // empty when the mode hides it
    int listRows(const QRect& list, int headerRows) const;
};

// Percent of the width the chart and the message list take in mode 0..3.
struct FlashModeShares { int chart; int messages; bool transactions; };
FlashModeShares flashModeShares(int mode);

// labelWidth: the width of the right label column (at least "0000.00").
FlashChartLayout layoutFlashChart(QSize size, int mode, ChartTextMetrics metrics, int labelWidth);

} // namespace qdx
