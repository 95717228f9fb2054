#pragma once
// The quote board grid: paints the header and the visible rows of a C_QUOTE
// through one off-screen image, and turns keys, wheel turns and clicks into
// calls on the model. It decides nothing itself: colours and texts come from
// the model's cells, and the flash fades on the model's tick, not here.
#include "core/quotes/quote_board_model.h"

#include <QFont>
#include <QImage>
#include <QVector>
#include <QWidget>

class QScrollBar;

namespace qdx {

class QuoteBoardView : public QWidget {
    Q_OBJECT
public:
    // The model outlives the view.
    explicit QuoteBoardView(C_QUOTE& model, QWidget* parent = nullptr);

    // Header texts, row height, column widths and the rows that fit, after
    // a change of size, font or column map.
    void relayout();
    // Widens the columns whose text on screen is wider than their caption;
    // true when one grew. The page calls it before each repaint.
    bool fitColumnsToText();
    int rowHeight() const { return rowHeight_; }
    // The face the cells are written in.
    const QFont& cellFont() const { return font_; }
    int columnWidth(int column) const { return columnWidths_.value(column); }
    // The rectangle of a body cell (row index, column) in view coordinates;
    // empty when it is not on screen.
    QRect cellRect(int index, int column) const;
    int paints() const { return paints_; }
    // Scrolls sideways just enough to show the whole column (column 1 and
    // below bring the grid back to its left edge).
    void showColumn(int column);
    int horizontalOffset() const;
    // Page Up (-1) or Page Down (+1): the top row and the selection move by
    // the rows on screen less one.
    void page(int direction);

    // The grid's colours around the cells.
    static QColor gridColour();
    static QColor fixedColour();

Q_SIGNALS:
    // The first visible row changed or more rows fit: the page asks again.
    void visibleRowsChanged();
    void percentViewToggled();
    // The selection moved to another row.
    void selectionChanged();
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void scrollTo(int first);
    void select(int index);
    void syncScrollBars();
    int bodyHeight() const;
    void paintBoard(QPainter& painter) const;

    C_QUOTE& model_;
    QFont font_;
    QFont headerFont_;
    int rowHeight_ = 16;
    QVector<int> columnWidths_;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    QImage image_;
    int paints_ = 0;
};

} // namespace qdx
