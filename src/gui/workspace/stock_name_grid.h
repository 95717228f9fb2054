#pragma once
// The one-column grid of the stock name list: paints the model's rows,
// scrolls with its bar and the wheel, and turns clicks and keys into the
// panel's row commands. It decides nothing itself.
#include "gui/workspace/stock_name_row_painter.h"

#include <QAbstractScrollArea>

namespace qdx {

class StockNameGrid final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit StockNameGrid(NameListModel& model, QWidget* parent = nullptr);

    int rowHeight() const;
    // Rows that fit the viewport, the last one possibly cut.
    int rowsThatFit() const;
    int rowAt(QPoint viewportPoint) const;
    QRect rowRect(int row) const;
    // After the model changed: the scroll range follows the list, the view
    // its top row.
    void syncFromModel();
    void setPaint(const NameRowPaint& paint) { paint_ = paint; viewport()->update(); }
    const NameRowPaint& paint() const { return paint_; }

Q_SIGNALS:
    void rowClicked(int row);
    void rowActivated(int row);      // double click or Enter
    void viewportChanged();          // scrolled or resized
    void spacePressed();
    // A paint finished: the list rows on screen and, in list-quote mode, how
    // many of them showed a price.
    void painted(int rows, int withPrices);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateRange();

    NameListModel& model_;
    NameRowPaint paint_;
    bool syncing_ = false;
};

} // namespace qdx
