// The minute chart painted offscreen: pixel probes of the base picture
// (candle colours, the stop-profit disc against the stop-loss ring, the
// over-bought triangles, the energy slots of a spot contract), images of any
// size down to 1x1, a cursor that stays in range when the series shrinks, and
// the minute pages in a workspace window: period buttons, requests, routed
// payloads and the manual-order notice raised once per bar.
#include "../core/bars_minute_test_support.h"
#include "core/charts/minute_chart_interaction.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/charts/minute_chart_renderer.h"
#include "gui/paint/bgr_qcolor.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/minute_chart_page.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace qdx;
using namespace qdx::minute_test;

namespace {

// Ignores the font it is handed and returns the same three numbers on every call, so the layout
// these tests probe does not change with the fonts installed on the machine.
MinuteChartMetrics pinnedMetrics(const MinuteChartFont&)
{
    return {12, 110, 50};
}

// Gives each drawn role its own colour, so a probed pixel tells which element painted it.
// sellArrow is what the disc, ring and triangle checks look for, buyArrow the long arrows, and
// trendUp and trendDown the long and short navigation columns.
DayChartColours testColours()
{
    DayChartColours c;
    c.background = bgr::white;
    c.up = bgr::red;
    c.down = bgr::green;
    c.centre = bgr::black;
    c.buyArrow = Bgr{0x00FF00FF};
    c.sellArrow = Bgr{0x00FF0000};   // blue
    c.decision = bgr::black;
    c.trendUp = bgr::yellow;
    c.trendDown = Bgr{0x00FFFF00};
    return c;
}

// Goes through toQColor so that an expected colour has the same QRgb form that QImage::pixel
// returns.
QRgb rgb(Bgr colour)
{
    return toQColor(colour).rgb();
}

// One bar to overwrite in setBars. index is a position in the series, and state is copied into the
// bar's fixed-size state field. The default empty string leaves that field all zero bytes.
struct Bar {
    int index;
    double open, high, low, close;
    const char* state = "";
};

// count bars at 10 (high 10.5, low 9.5), then the given ones.
void setBars(MinuteChartInteraction& chart, int count, std::initializer_list<Bar> bars)
{
    // Works on the series itself, so the chart sees each edit once it is redrawn.
    MinuteSeries& series = chart.model().series();
    // Sizes the series to count bars. The loop below then sets the prices of every one of them.
    series.ResetBars(count);
    // Two decimals: the price label check in cursorStaysInRangeWhenTheSeriesShrinks expects the
    // text "10.00".
    series.header.setDecimals(2);
    // The view starts at bar 0.
    series.header.firstVisible = 0;
    // Flat bars at 10 give the wick probes a known span, 9.5 to 10.5, to hit.
    for (int i = 0; i < count; ++i) {
        K_MIN_BAR& bar = series[i];
        bar.open = bar.close = 10;
        bar.high = 10.5;
        bar.low = 9.5;
    }
    for (const Bar& b : bars) {
        K_MIN_BAR& bar = series[b.index];
        bar.open = b.open;
        bar.high = b.high;
        bar.low = b.low;
        bar.close = b.close;
        // Clears the whole field first, so a shorter state leaves no bytes behind from an earlier
        // one.
        std::fill(bar.state.begin(), bar.state.end(), '\0');
        // Copies at most size - 1 characters, so the last byte stays '\0' even when a long state
        // string is cut short. For example, "PBB" copies its 3 characters.
        std::copy_n(b.state, std::min<std::size_t>(std::strlen(b.state), bar.state.size() - 1), bar.state.begin());
    }
    // Geometry and derived fields are read only after a redraw. Each test that edits the series
    // directly also redraws before it probes.
    chart.redraw();
}

// Format_RGB32 stores every pixel with full alpha, the same as qRgb, so pixel comparisons work
// without masking alpha. The chart is resized to the image size first, so the geometry the probes
// read matches the picture.
QImage render(MinuteChartInteraction& chart, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    chart.resize(size);
    MinuteChartRenderer renderer(chart);
    renderer.render(image);
    return image;
}

// Counts pixels of exactly this colour. The box is clipped to the image first, so a box that runs
// off the top counts only its inside part. Both loops are inclusive because QRect's right() and
// bottom() are the last column and row.
int countColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The box a mark above a bar's high takes, for marks of the chart's width,
// less a few columns each side where a neighbour's mark may reach.
QRect aboveHigh(const MinuteChartGeometry& g, int bar, double high)
{
    // Marks are at least 9 pixels across. With barWidth 12, a = 12 and x runs from x - 2 to x + 2,
    // which is 5 columns, over rows y - 17 to y - 5. With barWidth 5, a = 9 and a / 2 = 4, so the
    // box narrows to the single column x.
    const int a = std::max(int(g.barWidth), 9);
    const int x = g.centreX(bar);
    const int y = g.y(high);
    return QRect(QPoint(x - a / 2 + 4, y - 5 - a), QPoint(x + a / 2 - 4, y - 5));
}

} // namespace

// Each slot builds its own chart or window. No state is shared between slots.
class MinuteChartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Bar 5 rises from 10 to 11 and bar 6 falls from 11 to 10. The row of 10.5 therefore lies
    // inside both bodies. Bar 2 and the last bar, 11, are flat, so at 10.3 only their wick is
    // painted.
    void candleColours()
    {
        MinuteChartInteraction chart(5, Region::China, pinnedMetrics);
        chart.setColours(testColours());
        // Sized before setBars, because setBars ends in a redraw that lays out the chart.
        chart.resize({600, 400});
        setBars(chart, 12, {{5, 10, 11.2, 9.8, 11}, {6, 11, 11.2, 9.8, 10}});
        const QImage image = render(chart, {600, 400});
        const MinuteChartGeometry& g = chart.geometry();
        // Every probe below uses geometry positions. Without a valid geometry they would point
        // nowhere.
        QVERIFY(g.ok);
        // The rising body's left edge is where its outline is probed. Its centre shows the fill,
        // which is a different colour from the outline.
        const MinuteBarSpan rising = g.spans[5];
        struct Probe {
            const char* what;
            QPoint at;
            QRgb colour;
        };
        const Probe probes[] = {
            {"rising body inside", {g.centreX(5), g.y(10.5)}, qRgb(0xFF, 0xC8, 0xC8)},
            {"rising body outline", {rising.left, g.y(10.5)}, rgb(bgr::red)},
            {"falling body", {g.centreX(6), g.y(10.5)}, rgb(bgr::green)},
            {"unchanged bar's wick", {g.centreX(2), g.y(10.3)}, rgb(bgr::black)},
            {"last bar's wick when unchanged", {g.centreX(11), g.y(10.3)}, rgb(Bgr{0x0000E6E6})},
        };
        for (const Probe& p : probes)
            QVERIFY2(image.pixel(p.at) == p.colour, p.what);
        // The energy reading's strip over the plot, the column's title block.
        QCOMPARE(image.pixel(5, 2), qRgb(0xFF, 0xFF, 0x00));
        QCOMPARE(image.pixel(g.layout.plotRight + 5, 2), qRgb(0, 0, 0));
    }

    // Each bar's navigation value is a line. A line below the candles draws a column from the line
    // down to the pane's bottom in the up colour. A line above draws from the plot's top down to
    // the line in the down colour.
    void navigationColumnsSplitAtTheLine()
    {
        MinuteChartInteraction chart(5, Region::China, pinnedMetrics);
        chart.setColours(testColours());
        chart.model().switches.navigationBars = true;
        chart.resize({600, 400});
        setBars(chart, 30, {});
        MinuteSeries& series = chart.model().series();
        for (int i = 0; i < 30; ++i)   // long below 9.8 up to bar 14, then short above 10.2
            series[i].navigation = i < 15 ? 9.8 : 10.2;
        series[20].navigation = 0;     // no line: no column
        chart.redraw();
        const QImage image = render(chart, {600, 400});
        const MinuteChartGeometry& g = chart.geometry();
        const QRgb up = rgb(bgr::yellow);
        const QRgb down = rgb(Bgr{0x00FFFF00});
        const int top = g.layout.plotTop;
        // Taken as the last row inside the main pane, one above mainBottom().
        const int bottom = g.mainBottom() - 1;
        struct Probe {
            const char* what;
            QPoint at;
            QRgb colour;
        };
        // The column starts half a bar width below the line's row. With barWidth 12, the row at
        // y(9.8) + 6 is filled and the row at + 5 is still background.
        const Probe probes[] = {
            {"long column at the pane's bottom", {g.centreX(5), bottom}, up},
            // Beside the wick, which covers the centre column.
            {"long column just below the line", {g.centreX(5) + 4, g.y(9.8) + int(g.barWidth / 2)}, up},
            {"nothing just above it", {g.centreX(5) + 4, g.y(9.8) + int(g.barWidth / 2) - 1}, rgb(bgr::white)},
            {"nothing above a long line", {g.centreX(5), top}, rgb(bgr::white)},
            {"short column at the plot's top", {g.centreX(25), top}, down},
            {"nothing below a short line", {g.centreX(25), bottom}, rgb(bgr::white)},
            {"a bar without a line", {g.centreX(20), top}, rgb(bgr::white)},
        };
        for (const Probe& p : probes)
            QVERIFY2(image.pixel(p.at) == p.colour, p.what);
        // Each column covers its bar: no gap between neighbours of one colour.
        for (int x = g.spans[1].left; x <= g.spans[13].right; ++x)
            QCOMPARE(image.pixel(x, bottom), up);
    }

    // "PBB" marks a reversal at stop profit and "LBB" one at stop loss. Both are expected to put a
    // sell-coloured mark above the high, filled for one and hollow for the other, and a long arrow
    // below the low.
    void stopProfitDiscAndStopLossRingAtTheirBars()
    {
        MinuteChartInteraction chart(5, Region::China, pinnedMetrics);
        chart.setColours(testColours());
        chart.model().switches.arrows = true;
        chart.resize({600, 400});
        // Short, reversed at stop profit, short again, reversed at stop
        // loss; bar 10 reaches higher, so the marks have room above.
        setBars(chart, 12,
                {{1, 10, 10.5, 9.5, 10, "S"}, {3, 10, 10.5, 9.5, 10, "PBB"}, {5, 10, 10.5, 9.5, 10, "S"},
                 {7, 10, 10.5, 9.5, 10, "LBB"}, {10, 10, 12, 9.5, 10}});
        const QImage image = render(chart, {600, 400});
        const MinuteChartGeometry& g = chart.geometry();
        const QRgb sell = rgb(Bgr{0x00FF0000});
        const QRect disc = aboveHigh(g, 3, 10.5);
        const QRect ring = aboveHigh(g, 7, 10.5);
        // Filled: its middle and most of its box; hollow: a rim round the background.
        QCOMPARE(image.pixel(disc.center()), sell);
        // A hollow ring leaves the background white at its centre.
        QCOMPARE(image.pixel(ring.center()), qRgb(0xFF, 0xFF, 0xFF));
        const int discPixels = countColour(image, disc, sell);
        const int ringPixels = countColour(image, ring, sell);
        // The ring must be drawn at all, and the disc must fill more than four times as many
        // pixels of the box.
        QVERIFY2(ringPixels > 0 && discPixels > 4 * ringPixels,
                 qPrintable(QStringLiteral("disc %1 ring %2").arg(discPixels).arg(ringPixels)));
        // Nothing of the sell colour above the bars without a short mark.
        for (const int bar : {2, 4, 6, 8})
            QCOMPARE(countColour(image, aboveHigh(g, bar, 10.5), sell), 0);
        // The long arrows of the reversals stand below the low.
        const QRgb buy = rgb(Bgr{0x00FF00FF});
        // One row below the low, a 7-pixel-wide box centred on the bar and 20 rows deep.
        const int lowRow = g.y(9.5) + 1;
        QVERIFY(countColour(image, QRect(g.centreX(3) - 3, lowRow, 7, 20), buy) > 0);
        // Bar 2 has no reversal, so no buy arrow appears under it.
        QCOMPARE(countColour(image, QRect(g.centreX(2) - 3, lowRow, 7, 20), buy), 0);
    }

    void overBoughtTrianglesAboveTheBreakoutBar()
    {
        MinuteChartInteraction chart(5, Region::China, pinnedMetrics);
        chart.setColours(testColours());
        // The head/bottom switch is what makes the triangles appear. The test turns it off at the
        // end to check that they go away.
        chart.model().switches.headBottom = true;
        chart.resize({600, 400});
        // Highs 100 -> 100.5 -> 101.2: bar 11 reaches the projected level.
        std::initializer_list<Bar> bars = {};
        // An empty list, so setBars only sizes the series. The loop below replaces its prices with
        // bars around 100.
        setBars(chart, 16, bars);
        MinuteSeries& series = chart.model().series();
        for (int i = 0; i < series.count(); ++i) {
            series[i].open = 99.5;
            series[i].high = 100;
            series[i].low = 99;
            series[i].close = 99.8;
        }
        // Copies the whole bar, state included. The next line then changes only its prices.
        series[10] = series[9];
        // The comma operator runs the four assignments in order.
        series[10].open = 99.8, series[10].high = 100.5, series[10].low = 99.5, series[10].close = 100.2;
        series[11].open = 100.2, series[11].high = 101.2, series[11].low = 100.1, series[11].close = 101;
        chart.redraw();
        const QImage image = render(chart, {600, 400});
        // The redraw or render derives display for bar 11 as 'U'. The triangles are tied to that
        // bar.
        QCOMPARE(series[11].display, 'U');
        const MinuteChartGeometry& g = chart.geometry();
        const QRgb sell = rgb(Bgr{0x00FF0000});
        // Counts the sell colour in a 21 by 16 box whose bottom is 12 rows above the bar's high.
        const auto triangles = [&](int bar) {
            const int x = g.centreX(bar);
            const int top = g.y(series[bar].high) - 12;
            return countColour(image, QRect(x - 10, top - 16, 21, 16), sell);
        };
        // More than 20 pixels: the test expects a whole shape, not a stray dot.
        QVERIFY(triangles(11) > 20);
        QCOMPARE(triangles(9), 0);
        // Without the head/bottom switch there is no hint.
        chart.model().switches.headBottom = false;
        chart.redraw();
        const QImage plain = render(chart, {600, 400});
        // g is a reference to the chart's geometry, so after this render it already holds the new
        // layout.
        QCOMPARE(countColour(plain, QRect(0, 0, g.layout.plotRight, g.mainBottom()), sell), 0);
    }

    // The kind 5 case expects three slots and kind 1 four. Each slot must show both red and lime,
    // and nothing lime may appear just above the first slot.
    void energyPaneHasThreeSlotsForSpotContracts()
    {
        struct Case {
            int kind;
            int slots;
        };
        for (const Case& c : {Case{1, 4}, Case{5, 3}}) {
            MinuteChartInteraction chart(5, Region::China, pinnedMetrics);
            chart.setColours(testColours());
            chart.model().switches.energyPane = true;
            chart.model().series().header.stock.kind = uint16_t(c.kind);
            chart.resize({600, 400});
            setBars(chart, 30, {});
            MinuteSeries& series = chart.model().series();
            for (int i = 0; i < series.count(); ++i) {
                // wave runs from -2 to 2 over every five bars. The mid values mirror it, the large
                // values double it, and invMain cycles from -1 to 1, so every series holds values
                // of both signs.
                const int wave = (i % 5) - 2;
                series[i].invRetail = wave;
                series[i].invMid = -wave;
                series[i].invLarge = wave * 2;
                series[i].invMain = (i % 3) - 1;
            }
            chart.redraw();
            const QImage image = render(chart, {600, 400});
            const MinuteChartLayout& l = chart.geometry().layout;
            QCOMPARE(int(l.slots.size()), c.slots);
            int withLines = 0;
            for (const MinuteSlot& slot : l.slots) {
                // Inset one pixel on each side, so a slot's frame is not counted as a line.
                const QRect band(l.plotLeft + 1, slot.top + 1, l.plotWidth - 2, slot.height - 2);
                if (countColour(image, band, rgb(bgr::red)) > 0 && countColour(image, band, rgb(bgr::lime)) > 0)
                    ++withLines;
            }
            QCOMPARE(withLines, c.slots);
            // Below the last slot nothing more is drawn: the rows above the
            // first slot belong to the main pane.
            QCOMPARE(countColour(image, QRect(l.plotLeft + 1, l.subPaneTop - 3, l.plotWidth - 2, 2), rgb(bgr::lime)),
                     0);
        }
    }

    // Every switch is on, and one bar is short with one at stop profit, so the most drawing paths
    // run. Each size is also followed by hovers and keys.
    void imagesOfAnySizeDrawWithoutFault()
    {
        MinuteChartInteraction chart(1, Region::Taiwan, pinnedMetrics);
        MinuteChartSwitches& s = chart.model().switches;
        s.decisionLine = s.arrows = s.headBottom = s.navigationBars = s.trendPane = s.energyPane = s.inventoryPane =
            s.priceLine = true;
        s.inventoryMode = 4;
        chart.resize({600, 400});
        setBars(chart, 120, {{50, 10, 12, 8, 11, "S"}, {60, 10, 12, 8, 9, "PBB"}});
        MinuteSeries& series = chart.model().series();
        for (int i = 0; i < series.count(); ++i) {
            series[i].navigation = i % 2 ? 10.2 : 9.8;
            series[i].decision = 10.1;
            series[i].invMain = i - 60;
            series[i].invTrend = i % 7 - 3;
            series[i].invTendency = i;
        }
        // Includes one-pixel-wide and one-pixel-high images, and 130x200, which the end of the
        // test shows leaves the geometry not ok.
        const QSize sizes[] = {{1, 1}, {1, 400}, {400, 1}, {2, 3}, {40, 30}, {120, 60}, {130, 200}, {1920, 1080}};
        for (const QSize& size : sizes) {
            const QImage image = render(chart, size);
            QCOMPARE(image.size(), size);
            // The centre, the corner, and a point far outside the image.
            for (const QPoint at : {QPoint(0, 0), QPoint(size.width() / 2, size.height() / 2), QPoint(-5, 9999)})
                chart.hoverAt(at);
            for (const ChartKey key : {ChartKey::Up, ChartKey::Left, ChartKey::Plus, ChartKey::Minus, ChartKey::End})
                chart.key(key);
            const ChartOverlay overlay = chart.overlay();
            // The overlay may have no cursor line. When it has one, it must lie inside the image
            // just drawn.
            if (overlay.cursorX)
                QVERIFY(*overlay.cursorX >= 0 && *overlay.cursorX < size.width());
        }
        // A plot narrower than the bars in view draws no candles.
        render(chart, {130, 200});
        QVERIFY(!chart.geometry().ok);
    }

    void cursorStaysInRangeWhenTheSeriesShrinks()
    {
        MinuteChartInteraction chart(5, Region::China, pinnedMetrics);
        chart.model().switches.priceLine = true;
        chart.resize({600, 400});
        setBars(chart, 100, {});
        chart.requestCursorToLatest();
        chart.redraw();
        // After requestCursorToLatest and a redraw, the test expects index 98 of the series' 0 to
        // 99.
        QCOMPARE(chart.model().cursor(), 98);
        // A copy, because the geometry changes once the series shrinks.
        const MinuteChartGeometry before = chart.geometry();
        chart.hoverAt({before.centreX(97), before.y(10)});
        QCOMPARE(chart.model().cursor(), 97);
        QVERIFY(chart.priceLineY().has_value());
        // Shrinks the series to 5 bars while the cursor sits at 97. The cursor must fall back into
        // 0 to 4, and its line must fall inside the plot.
        setBars(chart, 5, {});
        QVERIFY(chart.model().cursor() <= 4);
        const ChartOverlay overlay = chart.overlay();
        QVERIFY(overlay.cursorX.has_value());
        QVERIFY(*overlay.cursorX < chart.geometry().layout.plotRight);
        // The price label names the price at the line's row.
        chart.hoverAt({chart.geometry().centreX(2), chart.geometry().y(10)});
        bool labelled = false;
        for (const OverlayText& text : chart.overlay().texts)
            labelled = labelled || (text.background && text.text == QStringLiteral("10.00"));
        QVERIFY(labelled);
    }

    // After toggleFollow, hovering no longer moves the cursor bar, but the price line still
    // follows the pointer's row. Keys still move the bar.
    void followSwitchKeepsTheBarButMovesThePriceLine()
    {
        MinuteChartInteraction chart(5, Region::China, pinnedMetrics);
        chart.model().switches.priceLine = true;
        chart.resize({600, 400});
        setBars(chart, 20, {});
        // A copy, used for both hovers.
        const MinuteChartGeometry g = chart.geometry();
        chart.hoverAt({g.centreX(4), g.y(10)});
        chart.toggleFollow();
        chart.hoverAt({g.centreX(12), g.y(10.2)});
        QCOMPARE(chart.model().cursor(), 4);
        QCOMPARE(chart.priceLineY(), std::optional<int>(g.y(10.2)));
        // Keys still move the cursor.
        chart.key(ChartKey::Right);
        QCOMPARE(chart.model().cursor(), 5);
    }

    void pagesAskForBarsByPeriodAndPage()
    {
        // The window owns the sink once it is moved in. The raw pointer is kept to read the
        // requests it records.
        auto sink = std::make_unique<RecordingRequestSink>();
        RecordingRequestSink* requests = sink.get();
        TFormClient window(0, std::move(sink));
        MinuteWorld world;
        // The first page shows 10-minute bars and the second 20-minute bars. Both read the same
        // stock table.
        auto* first = new MinuteChartPage(PageComponent::FirstMinuteChart, 10, Region::Taiwan, &world.table,
                                          window.requests());
        auto* second = new MinuteChartPage(PageComponent::SecondMinuteChart, 20, Region::Taiwan, &world.table,
                                           window.requests());
        window.showMinuteCharts(first, second);
        QCOMPARE(window.activePage(), FunctionPage::FirstMinute);
        window.showStock(world.shown);
        using Request = RecordingRequestSink::Request;
        // A request holds the kind, a flag, the stock code and the bar length in minutes.
        QCOMPARE(requests->requests().last(), (Request{PageRequestKind::FirstMinuteBars, false, "2330", 10}));
        // Lets the test check that one click adds exactly one request.
        const int before = int(requests->requests().size());
        // Only the active page asks.
        QVERIFY(std::none_of(requests->requests().begin(), requests->requests().end(),
                             [](const Request& r) { return r.kind == PageRequestKind::SecondMinuteBars; }));

        // The period buttons are found by object name. The 10-minute one starts checked, matching
        // the page's period.
        auto* five = first->findChild<QToolButton*>("ToolButtonMinK5m");
        QVERIFY(five);
        QVERIFY(first->findChild<QToolButton*>("ToolButtonMinK10m")->isChecked());
        QTest::mouseClick(five, Qt::LeftButton);
        QCOMPARE(first->period(), 5);
        QVERIFY(five->isChecked());
        QCOMPARE(int(requests->requests().size()), before + 1);
        QCOMPARE(requests->requests().last(), (Request{PageRequestKind::FirstMinuteBars, false, "2330", 5}));
        // The page has eleven tool buttons.
        QCOMPARE(first->findChildren<QToolButton*>().size(), 11);

        // A load of the old period is not this chart's any more.
        const QByteArray tenMinutes =
            fullPayload("2330", 10, 2, {FullBar{minute(0)}, FullBar{minute(10)}, FullBar{kForecastTime}});
        // This arrives after the switch to 5 minutes, so the test expects the series to stay at
        // one bar.
        window.receiveData(WindowMessage::Data, int(RoutingTag::MinuteChart1), tenMinutes);
        QCOMPARE(first->chart().model().series().count(), 1);
        const QByteArray fiveMinutes =
            fullPayload("2330", 5, 2, {FullBar{minute(0)}, FullBar{minute(5)}, FullBar{kForecastTime}});
        window.receiveData(WindowMessage::Data, int(RoutingTag::MinuteChart1), fiveMinutes);
        // The matching period is loaded: three bars, counting the forecast bar.
        QCOMPARE(first->chart().model().series().count(), 3);

        // F4 enters the second page, which asks for its own bars.
        QTest::keyClick(&window, Qt::Key_F4);
        QCOMPARE(window.activePage(), FunctionPage::SecondMinute);
        QVERIFY(second->isActive() && !first->isActive());
        QCOMPARE(requests->requests().last(), (Request{PageRequestKind::SecondMinuteBars, false, "2330", 20}));
        // showPage returns false for a page the window does not have, and the active page stays
        // the same.
        QVERIFY(!window.showPage(FunctionPage::Day));   // no day page in this window
        QCOMPARE(window.activePage(), FunctionPage::SecondMinute);
    }

    // The first window loads four bars and caches them in a temporary directory. A second window,
    // with the cache flags swapped, must show them without asking the server.
    void savedBarsComeBackOffline()
    {
        QTemporaryDir dir;
        MinuteWorld world;
        const QByteArray load = fullPayload(
            "2330", 5, 2, {FullBar{minute(0)}, FullBar{minute(5)}, FullBar{minute(10)}, FullBar{kForecastTime}});
        {
            TFormClient window(0, std::make_unique<RecordingRequestSink>());
            auto* first = new MinuteChartPage(PageComponent::FirstMinuteChart, 5, Region::Taiwan, &world.table,
                                              window.requests());
            auto* second = new MinuteChartPage(PageComponent::SecondMinuteChart, 20, Region::Taiwan, &world.table,
                                               window.requests());
            first->setCacheMode(dir.path(), true, false);
            window.showMinuteCharts(first, second);
            window.showStock(world.shown);
            window.receiveData(WindowMessage::Data, int(RoutingTag::MinuteChart1), load);
            // Three minute bars and the forecast bar.
            QCOMPARE(first->chart().model().series().count(), 4);
            // Asked for again and closed before the answer came: the empty
            // chart must not be written over the bars already saved.
            first->setCurrentStock(world.shown);
        }   // the page writes its cache as it goes

        auto sink = std::make_unique<RecordingRequestSink>();
        RecordingRequestSink* requests = sink.get();
        TFormClient window(0, std::move(sink));
        auto* first = new MinuteChartPage(PageComponent::FirstMinuteChart, 5, Region::Taiwan, &world.table,
                                          window.requests());
        auto* second = new MinuteChartPage(PageComponent::SecondMinuteChart, 20, Region::Taiwan, &world.table,
                                           window.requests());
        first->setCacheMode(dir.path(), false, true);
        second->setCacheMode(dir.path(), false, true);
        window.showMinuteCharts(first, second);
        window.showStock(world.shown);
        // The sink stays empty: in this mode the pages ask for nothing.
        QVERIFY(requests->requests().isEmpty());   // offline: nothing is asked
        QCOMPARE(first->chart().model().series().count(), 4);
        // As with 98 of 100 in the cursor test, the cursor lands one before the last index.
        QCOMPARE(first->chart().model().cursor(), 2);
        // Another period has no cache of its own: the 5-minute bars do not
        // stand in for it, the chart is empty.
        QTest::mouseClick(first->findChild<QToolButton*>("ToolButtonMinK15m"), Qt::LeftButton);
        QCOMPARE(first->period(), 15);
        for (const K_MIN_BAR& bar : first->chart().model().series().bars())
            QCOMPARE(bar.high, 0.0);
        QVERIFY(!first->chart().geometry().ok);
    }

    // A short signal on the bar before a newly begun bar raises one notice. Later updates of that
    // same bar must not raise another, and once the bar's high and low differ, its sent flag is
    // cleared.
    void noticeOncePerBarThroughThePage()
    {
        auto sink = std::make_unique<RecordingRequestSink>();
        TFormClient window(0, std::move(sink));
        MinuteWorld world;
        auto* first = new MinuteChartPage(PageComponent::FirstMinuteChart, 1, Region::Taiwan, &world.table,
                                          window.requests());
        auto* second = new MinuteChartPage(PageComponent::SecondMinuteChart, 20, Region::Taiwan, &world.table,
                                           window.requests());
        window.showMinuteCharts(first, second);
        window.showStock(world.shown);
        first->chart().resize({600, 400});
        // Records each manualOrderNotice the first page emits, with its arguments.
        QSignalSpy notices(first, &MinuteChartPage::manualOrderNotice);

        // A short signal on bar 3, then bar 4 has only begun (high = low).
        FullBar signal{minute(3)};
        signal.state = "S";
        FullBar begun{minute(4)};
        // Open, high, low and close are all equal, so the bar has only begun.
        begun.open = begun.high = begun.low = begun.close = 10;
        FullBar quiet[3] = {FullBar{minute(0)}, FullBar{minute(1)}, FullBar{minute(2)}};
        // An empty state on each of these bars.
        for (FullBar& bar : quiet)
            bar.state = "";
        FullBar forecast{kForecastTime};
        forecast.state = "";
        const QByteArray load = fullPayload("2330", 1, 2, {quiet[0], quiet[1], quiet[2], signal, begun, forecast});
        window.receiveData(WindowMessage::Data, int(RoutingTag::MinuteChart1), load);
        QCOMPARE(notices.count(), 1);
        // The notice's first argument carries the text of the notice.
        QVERIFY(notices.first().first().toString().contains(QStringLiteral("手動下單")));

        // The same minute again, still unopened: no second notice.
        TailBar current{minute(4)};
        current.open = current.high = current.low = current.close = 10;
        current.state = "";
        TailBar next{kForecastTime};
        next.state = "";
        // A tail update on the second routing tag replaces the current minute and the forecast
        // bar.
        window.receiveData(WindowMessage::Data, int(RoutingTag::MinuteTail1), tailPayload("2330", 1, {current, next}));
        first->chart().redraw();
        QCOMPARE(notices.count(), 1);
        // The flag on bar 4 records that its notice was already sent.
        QCOMPARE(first->chart().model().series()[4].noticeSent, uint8_t(1));
        // Its high and low part: the bar's flag is cleared.
        current.high = 10.5;
        window.receiveData(WindowMessage::Data, int(RoutingTag::MinuteTail1), tailPayload("2330", 1, {current, next}));
        QCOMPARE(first->chart().model().series()[4].noticeSent, uint8_t(0));
        QCOMPARE(notices.count(), 1);
    }
};

// Builds the test runner's main, which creates the application object that QWidget-based tests
// need.
QTEST_MAIN(MinuteChartTest)
#include "minute_chart_test.moc"
