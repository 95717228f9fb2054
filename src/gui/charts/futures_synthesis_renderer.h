#pragma once
// Paints a futures coefficient table: the title, the coefficient lines with
// their trade marks, the four energy bands, the value and time labels, and
// the cursor row's readout under the charts. The cursor line itself is drawn
// by the window over this picture.
#include "core/charts/futures_synthesis_chart.h"
#include "core/config/region.h"
#include "core/files/futures_tables.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace qdx {

struct FuturesSynthesisPicture {
    int slot = 0;                 // 0 the synthesis table, 1-4 a contract
    QString displayName;          // empty for the synthesis table
    Region region = Region::Taiwan;
    QList<FuturesRow> rows;
};

// Positive and negative colours of the four energies: retail, solid, large, main player.
QColor energyColour(int energy, bool negative);

class FuturesSynthesisRenderer {
public:
    // Paints the whole image; cursor is the settled cursor row.
    void render(QImage& image, const FuturesSynthesisPicture& picture, int cursor);
    // Where the last render put things: the cursor line runs from cursorTop
    // to chartBottom at axis.x(row).
    const FuturesChartLayout& layout() const { return layout_; }
    const RowAxis& axis() const { return axis_; }
    int cursorTop() const { return cursorTop_; }
    int chartBottom() const { return layout_.bands.bottom(); }
    // The title drawn last.
    const QString& title() const { return title_; }

private:
    FuturesChartLayout layout_;
    RowAxis axis_;
    int cursorTop_ = 0;
    QString title_;
};

// The title of a table: with a contract's name or the synthesis title.
QString futuresSynthesisTitle(const QString& displayName);

} // namespace qdx
