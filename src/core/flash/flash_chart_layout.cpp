/*
 * Computes the flash chart's rectangles from the image size, the display mode and the text
 * metrics. The header band sits on top. Below it, the chart, message list and transaction list run
 * left to right in the mode's shares. Inside the chart's frame, the price and volume panes lie
 * above the time row.
 */
#include "core/flash/flash_chart_layout.h"

#include <algorithm>

namespace qdx {

FlashModeShares flashModeShares(int mode)
{
    // Folds any int, negatives included, into 0-3: -1 becomes 3 and 5 becomes 1. Mode 0 gives 40 %
    // to the chart, 20 % to the messages and the rest to the transactions.
    switch (((mode % 4) + 4) % 4) {
    case 0: return {40, 20, true};
    case 1: return {70, 30, false};
    case 2: return {60, 0, true};
    default: return {100, 0, false};
    }
}

int FlashChartLayout::listRows(const QRect& list, int headerRows) const
{
    if (list.isEmpty() || rowHeight <= 0)
        return 0;
    // Rows that fit below the header rows: height 100 and rowHeight 13 give 7 rows, and 2 header
    // rows leave 5.
    return std::max(0, list.height() / rowHeight - headerRows);
}

FlashChartLayout layoutFlashChart(QSize size, int mode, ChartTextMetrics metrics, int labelWidth)
{
    FlashChartLayout l;
    const int w = std::max(size.width(), 0);
    const int h = std::max(size.height(), 0);
    // The model's relayout uses the same formula; a height of 500 gives font size 17.
    l.fontSize = h / 50 + 7;
    l.textHeight = std::max(metrics.textHeight, 1);
    l.rowHeight = l.textHeight + 1;
    l.header = QRect(0, 0, w, std::min(h, 2 * l.rowHeight));
    const int top = l.header.bottom() + 1;
    const int bodyHeight = std::max(0, h - top);
    const FlashModeShares shares = flashModeShares(mode);
    // The integer percentages round down, and the transaction list takes whatever width remains
    // after the chart and the messages.
    const int chartWidth = w * shares.chart / 100;
    const int messageWidth = w * shares.messages / 100;
    l.chart = QRect(0, top, chartWidth, bodyHeight);
    if (shares.messages > 0)
        l.messageList = QRect(chartWidth, top, messageWidth, bodyHeight);
    if (shares.transactions)
        l.transactionList = QRect(chartWidth + messageWidth, top, w - chartWidth - messageWidth, bodyHeight);

    // Inside the frame: a label column at the right, a time row at the bottom.
    const QRect frame = l.chart.adjusted(1, 1, -1, -1);
    l.inner = QRect(frame.left(), frame.top(), std::max(0, frame.width() - labelWidth),
                    std::max(0, frame.height() - l.textHeight));
    l.timeRow = QRect(l.inner.left(), l.inner.bottom() + 1, l.inner.width(), l.textHeight);
    // The price pane starts half a text height below the inner top and spans 60 % of the inner
    // height minus that offset. The volume pane starts one text height below the price pane and
    // runs to the inner bottom.
    const int priceTop = l.inner.top() + l.textHeight / 2;
    const int priceHeight = std::max(0, l.inner.height() * 60 / 100 - l.textHeight / 2);
    l.pricePane = QRect(l.inner.left(), priceTop, l.inner.width(), priceHeight);
    const int volumeTop = l.pricePane.bottom() + 1 + l.textHeight;
    l.volumePane = QRect(l.inner.left(), volumeTop, l.inner.width(), std::max(0, l.inner.bottom() + 1 - volumeTop));
    return l;
}

} // namespace qdx
