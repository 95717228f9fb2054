/*
 * A one-column scroll area that draws and scrolls a NameListModel. The model holds the top row,
 * selection and count. The grid maps pixels to rows with a pitch of rowHeight()+1 and keeps the
 * vertical bar's range and value in step with the model. After every scroll, resize or sync it
 * reports the visible rows to the model through setViewport. Clicks select in the model and emit
 * signals; Enter, Space and the arrow keys become signals or model steps.
 */
#include "gui/workspace/stock_name_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace qdx {

StockNameGrid::StockNameGrid(NameListModel& model, QWidget* parent) : QAbstractScrollArea(parent), model_(model)
{
    setObjectName(QStringLiteral("StringGridStockName"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar's value is the model's top row, so one step scrolls exactly one row.
    verticalScrollBar()->setSingleStep(1);
}

int StockNameGrid::rowHeight() const
{
    return fontMetrics().height() + 6;
}

int StockNameGrid::rowsThatFit() const
{
    // Row height plus a one-pixel grid line per row; a cut last row counts.
    const int pitch = rowHeight() + 1;
    // Ceiling division counts a partly shown last row. A 100 px viewport with pitch 21 gives
    // (21+99)/21 = 5 rows.
    return (pitch + viewport()->height() - 1) / pitch;
}

int StockNameGrid::rowAt(QPoint point) const
{
    const int row = model_.topRow() + point.y() / (rowHeight() + 1);
    // Returns -1 above the viewport and in the empty area below the list's last row.
    return point.y() >= 0 && row < model_.count() ? row : -1;
}

QRect StockNameGrid::rowRect(int row) const
{
    const int pitch = rowHeight() + 1;
    // Rows above the top row get a negative y. paintEvent asks only for the rows from the top row
    // down.
    return QRect(0, (row - model_.topRow()) * pitch, viewport()->width(), pitch);
}

void StockNameGrid::updateRange()
{
    // Unlike rowsThatFit, this counts whole rows only, at least one. With 50 rows and 10 fitting,
    // the range is 0..40, so the last row can reach the bottom but no further.
    const int fit = std::max(viewport()->height() / (rowHeight() + 1), 1);
    verticalScrollBar()->setPageStep(fit);
    verticalScrollBar()->setRange(0, std::max(model_.count() - fit, 0));
}

void StockNameGrid::syncFromModel()
{
    // syncing_ makes scrollContentsBy ignore the bar changes caused by setRange and setValue.
    // setViewport then runs once with the bar's value, which setRange may have clamped below the
    // model's top row.
    syncing_ = true;
    updateRange();
    verticalScrollBar()->setValue(model_.topRow());
    syncing_ = false;
    model_.setViewport(verticalScrollBar()->value(), rowsThatFit());
    viewport()->update();
}

void StockNameGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const int first = model_.topRow();
    const int rows = rowsThatFit();
    int listed = 0;
    int withPrices = 0;
    for (int i = 0; i < rows; ++i) {
        const int row = first + i;
        // Each row starts from a copy of the shared settings and gets its own selection flag.
        NameRowPaint paint = paint_;
        paint.selected = row == model_.selected();
        const bool listRow = row < model_.count();
        // Rows past the list's end are still painted (as row -1), so the stripes fill the
        // viewport.
        paintNameListRow(painter, rowRect(row), model_, listRow ? row : -1, paint);
        if (listRow) {
            ++listed;
            // Prices are counted only in quote mode, and only for rows whose latest price is above
            // zero.
            if (model_.quoteMode() && model_.quote(row).latest > 0)
                ++withPrices;
        }
    }
    Q_EMIT painted(listed, withPrices);
}

void StockNameGrid::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first, so the range and row count below use the new
    // viewport size.
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
    model_.setViewport(verticalScrollBar()->value(), rowsThatFit());
    Q_EMIT viewportChanged();
}

void StockNameGrid::scrollContentsBy(int, int)
{
    // The offsets are ignored: the grid repaints from the model's top row instead of shifting
    // pixels.
    if (syncing_)
        return;
    model_.setViewport(verticalScrollBar()->value(), rowsThatFit());
    viewport()->update();
    Q_EMIT viewportChanged();
}

void StockNameGrid::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    // Presses outside the list, and buttons other than the left, do nothing.
    if (row < 0 || event->button() != Qt::LeftButton)
        return;
    model_.select(row);
    viewport()->update();
    Q_EMIT rowClicked(row);
}

void StockNameGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton)
        Q_EMIT rowActivated(row);
}

void StockNameGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (model_.selected() >= 0)
            Q_EMIT rowActivated(model_.selected());
        return;
    case Qt::Key_Space:
        Q_EMIT spacePressed();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The bar follows the model only when the step moved the selection; viewportChanged is
        // emitted either way.
        if (model_.step(event->key() == Qt::Key_Up ? -1 : 1))
            syncFromModel();
        Q_EMIT viewportChanged();
        return;
    default:
        // Other keys get the scroll area's default handling.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace qdx
