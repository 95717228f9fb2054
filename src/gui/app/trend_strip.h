#pragma once
// The market trend strip in the main window's trend panel: the long/short
// trend chart on the left, the dragon and phoenix chart on the right, a
// yellow splitter between them and a small up-down control in the lower left
// corner that widens or narrows the time window by 30 samples. Until the
// first samples arrive the panel shows only its caption.
#include "core/config/region.h"
#include "core/trend/trend_layout.h"
#include "gui/charts/trend_chart_renderer.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QSplitter;
class QToolButton;

namespace qdx {

// One chart: shows its last picture and asks for a new one when resized.
class TrendChartView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    const QImage& image() const { return image_; }
    QImage& image() { return image_; }

Q_SIGNALS:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage image_;
};

class TrendStrip : public QWidget {
    Q_OBJECT
public:
    // The series belongs to the session and outlives the strip.
    TrendStrip(TrendSeries& series, Region region, QWidget* parent = nullptr);

    // The samples changed: shows the charts (once there are samples) and
    // redraws both.
    void redraw();
    // One click of the up-down control: +1 widens, -1 narrows.
    void stepWindow(int direction);

    const QImage& chartImage(TrendChart chart) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawChart(TrendChart chart);
    void placeUpDown();

    TrendSeries& series_;
    TrendLegend legend_;
    QLabel* caption_ = nullptr;
    QSplitter* splitter_ = nullptr;
    TrendChartView* charts_[2] = {};
    QWidget* upDown_ = nullptr;
};

} // namespace qdx
