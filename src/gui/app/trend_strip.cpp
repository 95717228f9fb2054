/*
 * Builds the trend panel and keeps its two chart images in step with the shared TrendSeries. The
 * constructor lays out a caption, a splitter holding two TrendChartView widgets and an arrow
 * control. redraw shows either the caption or the charts, depending on whether the series has
 * samples, then redraws both charts. Each view owns its QImage: drawChart passes it to
 * paintTrendChart with the view's size, and the view is repainted only when that call returns
 * true. A view's resize redraws only its own chart, and the arrow buttons step the series' window
 * and then redraw.
 */
#include "gui/app/trend_strip.h"

#include "core/text/text_mode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QToolButton>

namespace qdx {

namespace {

constexpr int kMinimumChartWidth = 200;

QString panelCaption(Region region)
{
    // China always gets the simplified caption; other regions pick the traditional or simplified
    // text through textFor.
    return region == Region::China ? QStringLiteral("大盘多空趋势线图") : textFor("大盤多空趨勢線圖", "大盘多空趋势线图");
}

} // namespace

void TrendChartView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The white fill covers any part the image does not reach, such as the extra area right after
    // a resize and before the new chart is drawn.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void TrendChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The signal is sent after the base handler, so the chart is redrawn at the new size.
    Q_EMIT resized();
}

TrendStrip::TrendStrip(TrendSeries& series, Region region, QWidget* parent)
    : QWidget(parent), series_(series), legend_(trendLegend(region))
{
    setObjectName(QStringLiteral("TrendStrip"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    caption_ = new QLabel(panelCaption(region), this);
    caption_->setObjectName(QStringLiteral("TrendCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("SplitterTrend"));
    splitter_->setHandleWidth(4);
    splitter_->setChildrenCollapsible(false);
    splitter_->setStyleSheet(QStringLiteral("QSplitter::handle { background: yellow; }"));
    // Index i doubles as the TrendChart value that charts_[int(chart)] expects. Equal stretch
    // factors share the width evenly, and the minimum width with non-collapsible children keeps
    // each chart at least 200 pixels wide.
    const char* names[] = {"ImageTrendLeft", "ImageTrendRight"};
    for (int i = 0; i < 2; ++i) {
        auto* view = new TrendChartView(splitter_);
        view->setObjectName(QLatin1String(names[i]));
        view->setMinimumWidth(kMinimumChartWidth);
        splitter_->addWidget(view);
        splitter_->setStretchFactor(i, 1);
        charts_[i] = view;
        connect(view, &TrendChartView::resized, this, [this, i] { drawChart(TrendChart(i)); });
    }
    splitter_->hide();   // until samples arrive
    layout->addWidget(splitter_);

    upDown_ = new QWidget(this);
    upDown_->setObjectName(QStringLiteral("UpDownTrendWindow"));
    auto* arrows = new QHBoxLayout(upDown_);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    const struct {
        const char* name;
        Qt::ArrowType arrow;
        int direction;
    } buttons[] = {{"TrendWindowNarrower", Qt::LeftArrow, -1}, {"TrendWindowWider", Qt::RightArrow, +1}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(upDown_);
        button->setObjectName(QLatin1String(b.name));
        button->setArrowType(b.arrow);
        button->setFixedSize(14, 12);
        button->setAutoRaise(true);
        arrows->addWidget(button);
        const int direction = b.direction;
        // direction is copied into the lambda: -1 for the left arrow narrows the window, +1 for
        // the right arrow widens it.
        connect(button, &QToolButton::clicked, this, [this, direction] { stepWindow(direction); });
    }
    upDown_->hide();
}

void TrendStrip::redraw()
{
    const bool hasSamples = series_.count() > 0;
    // The control sits outside the layout and is placed by hand; raise keeps it above the charts
    // it overlaps.
    caption_->setVisible(!hasSamples);
    splitter_->setVisible(hasSamples);
    upDown_->setVisible(hasSamples);
    if (hasSamples) {
        placeUpDown();
        upDown_->raise();
    }
    drawChart(TrendChart::Trend);
    drawChart(TrendChart::DragonPhoenix);
}

void TrendStrip::stepWindow(int direction)
{
    series_.stepWindow(direction);
    redraw();
}

const QImage& TrendStrip::chartImage(TrendChart chart) const { return charts_[int(chart)]->image(); }

void TrendStrip::drawChart(TrendChart chart)
{
    TrendChartView* view = charts_[int(chart)];
    // A chart the strip is hiding, as before the first samples, is not drawn; isVisibleTo(this)
    // ignores whether the strip itself is shown.
    if (!view->isVisibleTo(this))
        return;
    // The image is drawn in place, and the view is not repainted when paintTrendChart returns
    // false.
    if (paintTrendChart(view->image(), view->size(), series_, chart, legend_))
        view->update();
}

void TrendStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeUpDown();
}

void TrendStrip::placeUpDown()
{
    upDown_->adjustSize();
    // The control goes in the bottom-left corner: a strip 120 high and a control 12 high give y
    // 108.
    upDown_->move(0, height() - upDown_->height());
}

} // namespace qdx
