// The day chart painted offscreen: pixel probes of the base picture (rising
// bodies, the placeholder, the high label, a promoted mark, the volume pane
// and the sub-pane slots), the animated breakout mark drawn over it by the
// chart view without painting the base again, images of any size, and the
// page in a workspace window asking for bars and older days.
#include "../core/performance_test_support.h"
#include "core/bars/day_cache.h"
#include "core/charts/day_chart_model.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/chart_view.h"
#include "gui/charts/day_chart_renderer.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {

// Returns fixed text metrics whatever the argument, so the layout and every probed pixel position
// stay the same from run to run.
ChartTextMetrics pinnedMetrics(int)
{
    return {6, 12, 48};
}

struct Bar {
    double open, high, low, close;
};

// Flat bars at 10 with no lines, then the given bars from index `at`, then
// the placeholder, unchanged at 11.
void setBars(C_K_CHART& chart, int count, int at, std::initializer_list<Bar> bars)
{
    DaySeries& series = chart.series();
    // One extra bar is reserved so that index count can hold the placeholder.
    series.ResetBars(count + 1);
    series.header.setDecimals(2);
    for (int i = 0; i < count; ++i) {
        K_DAY_BAR& bar = series[i];
        // Bar times are spaced 86400 seconds apart, one per day.
        bar.time = 1'704'067'200 + i * 86400;
        bar.open = bar.close = 10;
        bar.high = 10.5;
        bar.low = 9.5;
        bar.volume = 100;
    }
    // The given bars overwrite from `at` with no bounds check, so callers must keep at plus the
    // number of bars at or below count.
    int i = at;
    for (const Bar& b : bars) {
        series[i].open = b.open;
        series[i].high = b.high;
        series[i].low = b.low;
        series[i].close = b.close;
        ++i;
    }
    K_DAY_BAR& placeholder = series[count];
    placeholder.time = 0;
    placeholder.open = placeholder.close = placeholder.high = placeholder.low = 11;
    series.header.firstVisible = 0;
    // The chart is reloaded after the edits; tests that change the series after setBars call
    // reload again.
    chart.reload();
}

QImage render(C_K_CHART& chart, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The chart is resized to the image first, so the frame's coordinates are image pixels.
    chart.resize(size);
    DayChartRenderer renderer(chart);
    renderer.render(image);
    return image;
}

int countColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    // The probe is clipped to the image, so any part of the area outside the picture counts
    // nothing.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

int countNot(const QImage& image, const QRect& area, QRgb colour)
{
    const QRect r = area.intersected(image.rect());
    // Pixels in the clipped area minus the matches; for a 20×8 area fully inside the image with
    // 150 white pixels, this gives 10.
    return r.width() * r.height() - countColour(image, r, colour);
}

const QRgb kWhite = qRgb(255, 255, 255);

} // namespace

class DayChartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void candleBodiesAndThePlaceholderTakeTheirColours()
    {
        ManualClock clock;
        C_K_CHART chart(Region::China, clock, pinnedMetrics);
        setBars(chart, 20, 10, {{10, 12.5, 9.5, 12}, {12, 12.5, 9.5, 10}});
        const QImage image = render(chart, {600, 400});
        const DayChartFrame& frame = chart.frame();
        // Rising: outlined in the up colour, filled light pink.
        QCOMPARE(image.pixel(frame.centreX(10) + 3, frame.y(11)), qRgb(255, 200, 200));
        QCOMPARE(image.pixel(frame.startX(10), frame.y(11)), qRgb(255, 0, 0));
        // Falling: filled in the down colour.
        QCOMPARE(image.pixel(frame.centreX(11) + 3, frame.y(11)), qRgb(0, 128, 0));
        // The unchanged placeholder ("today/tomorrow") in its own yellow.
        QCOMPARE(image.pixel(frame.centreX(20), frame.y(11)), qRgb(230, 230, 0));
        // An unchanged ordinary bar in the centre colour (black).
        QCOMPARE(image.pixel(frame.centreX(3), frame.y(10)), qRgb(0, 0, 0));
    }

    void highLabelGoesToTheFirstOfEqualHighs()
    {
        ManualClock clock;
        C_K_CHART chart(Region::China, clock, pinnedMetrics);
        setBars(chart, 20, 5, {{10, 15, 9.5, 10}});
        // Bar 12 is raised to the same high of 15 as bar 5, and the chart is reloaded so the
        // extremes are worked out again.
        chart.series()[12].high = 15;
        chart.reload();
        const QImage image = render(chart, {600, 400});
        const DayChartFrame& frame = chart.frame();
        QCOMPARE(frame.extremes.highLabelIndex, 5);
        const int labelBottom = frame.y(15) - 5;
        const QRect above5(frame.centreX(5) + 2, labelBottom - 8, 20, 8);
        const QRect above12(frame.centreX(12) + 2, labelBottom - 8, 20, 8);
        // A label is looked for in a 20×8 strip ending five pixels above y(15), to the right of
        // each bar's centre; only bar 5's strip has ink.
        QVERIFY(countNot(image, above5, kWhite) > 5);
        QCOMPARE(countNot(image, above12, kWhite), 0);
    }

    void promotedSignalGetsItsArrowAndVolumeBarsRiseFromThePaneBottom()
    {
        ManualClock clock;
        C_K_CHART chart(Region::China, clock, pinnedMetrics);
        setBars(chart, 20, 8, {{10, 10.5, 9.5, 10.2}});
        chart.series()[8].state[0] = 'A';
        chart.series()[8].volume = 400;
        chart.reload();
        const QImage image = render(chart, {600, 400});
        const DayChartFrame& frame = chart.frame();
        // Bar 8 is the only bar given a state, and exactly one mark results.
        QCOMPARE(int(frame.marks.size()), 1);
        // The primary long arrow stands below the low, in the long colour.
        QCOMPARE(image.pixel(frame.centreX(8), frame.y(9.5) + 20), qRgb(255, 0, 255));
        QCOMPARE(image.pixel(frame.centreX(7), frame.y(9.5) + 20), kWhite);
        // Volume 400 fills the pane's height; 100 a quarter of it.
        const DayChartLayout& layout = frame.layout;
        // bottom is the last row of the main area; two rows under a bar's top edge lies inside the
        // bar, and three rows above it is background.
        const int bottom = layout.mainBottom() - 1;
        QCOMPARE(image.pixel(frame.startX(8), bottom - layout.volumeHeight + 2), qRgb(255, 0, 0));
        // Bar 3 keeps volume 100 against the maximum of 400, so its bar reaches a quarter of the
        // volume pane's height.
        QCOMPARE(image.pixel(frame.startX(3), bottom - layout.volumeHeight / 4 + 2), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(frame.startX(3), bottom - layout.volumeHeight / 4 - 3), kWhite);
    }

    void subPaneSlotsAlternateAndShowEnergyBars()
    {
        ManualClock clock;
        C_K_CHART chart(Region::China, clock, pinnedMetrics);
        DayChartSwitches switches;
        switches.combine(3);
        chart.setSwitches(switches);
        setBars(chart, 20, 0, {});
        chart.series()[10].mainForce = 100;
        chart.series()[12].mainForce = -50;
        chart.reload();
        const QImage image = render(chart, {600, 600});
        const DayChartLayout& layout = chart.frame().layout;
        // The layout reports seven slots; the loop checks the first five, even slots in 0xE0 grey
        // and odd ones in 0xC0.
        QCOMPARE(layout.slotCount, 7);
        for (int slot = 0; slot < 5; ++slot) {
            const QRgb ground = slot % 2 ? qRgb(0xC0, 0xC0, 0xC0) : qRgb(0xE0, 0xE0, 0xE0);
            QCOMPARE(image.pixel(layout.plotLeft + 3, layout.subTop + slot * layout.slotHeight + 3), ground);
            // Framed in black.
            QCOMPARE(image.pixel(layout.plotLeft, layout.subTop + slot * layout.slotHeight + 3), qRgb(0, 0, 0));
        }
        // Main force (slot 4): red up from the middle, lime down.
        const int middle = layout.subTop + 4 * layout.slotHeight + layout.slotHeight / 2;
        const DayChartFrame& frame = chart.frame();
        QCOMPARE(image.pixel(frame.centreX(10), middle - 3), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(frame.centreX(12), middle + 3), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(frame.centreX(12), middle - 3), qRgb(0xE0, 0xE0, 0xE0));
    }

    void breakoutMarkIsAnimatedOverTheBaseWithoutRedrawing()
    {
        // Highs 100 -> 103, lows 99 -> 102, then a high of 107: over-bought
        // at 106.6 in the Taiwan region.
        ManualClock clock;
        C_K_CHART chart(Region::Taiwan, clock, pinnedMetrics);
        DayChartColours colours;
        // The sell arrow gets a colour used nowhere else in the picture, so any blue pixel belongs
        // to the mark.
        colours.sellArrow = Bgr{0x00FF0000};   // blue, found nowhere else
        chart.setColours(colours);
        chart.resize({600, 400});
        setBars(chart, 20, 10, {{100, 100, 99, 99.5}, {102.5, 103, 102, 102.5}, {104, 107, 103, 105}});
        // Bars 13 to 19 copy bar 11, whose high of 103 stays below bar 12's 107.
        for (int i = 13; i < 20; ++i)
            chart.series()[i] = chart.series()[11];
        chart.reload();
        // Bar 12, the one with the high of 107, carries the display code checked here.
        QCOMPARE(chart.series().codes()[12].display, 'U');
        DayChartRenderer renderer(chart);
        ChartView view(chart, renderer);
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage first = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const DayChartFrame& frame = chart.frame();
        const QRect around(frame.centreX(12) - 12, frame.y(107) - 30, 25, 30);
        const QRgb blue = qRgb(0, 0, 255);
        QVERIFY(countColour(first, around, blue) > 0);
        QImage base(600, 400, QImage::Format_RGB32);
        renderer.render(base);
        // The renderer alone draws no blue around bar 12, so the mark in the grabbed view comes
        // from the view's overlay.
        QCOMPARE(countColour(base, around, blue), 0);   // not part of the base picture

        // Twenty pulses of 100 ms move the animation through two seconds of the manual clock, and
        // the count of base renders must not change.
        const int renders = view.baseRenders();
        for (int k = 0; k < 20; ++k) {
            clock.advanceMs(100);
            view.pulse();
            view.grab();
        }
        QCOMPARE(view.baseRenders(), renders);
    }

    void anyImageSizeDraws()
    {
        ManualClock clock;
        // Real text measurement and 300 bars, so labels and spacing meet sizes down to 1×1 pixel.
        C_K_CHART chart(Region::China, clock, measureChartText);
        DayChartSwitches switches;
        switches.combine(3);
        switches.priceLine = true;
        chart.setSwitches(switches);
        setBars(chart, 300, 10, {{10, 12, 9, 11}});
        for (const QSize size : {QSize(1, 1), QSize(2, 2), QSize(40, 30), QSize(139, 300), QSize(300, 90),
                                 QSize(800, 25), QSize(1920, 1080)}) {
            const QImage image = render(chart, size);
            QCOMPARE(image.size(), size);
            // Hovering at the centre and drawing the overlay are done at each size too; the only
            // checks are that nothing stops the run and that the image keeps its size.
            chart.hoverAt(QPoint(size.width() / 2, size.height() / 2));
            chart.overlay();
        }
    }

    void pageInAWindowAsksForBarsAndOlderDays()
    {
        auto sink = std::make_unique<RecordingRequestSink>();
        // The raw pointer is taken before ownership moves into the window, so the test can still
        // read the recorded requests.
        RecordingRequestSink* requests = sink.get();
        TFormClient window(0, std::move(sink));
        StockTable table;
        ManualClock clock;
        auto* page = new DayChartPage(Region::China, &table, window.requests(), clock);
        window.showDayChart(page);
        QCOMPARE(window.page(PageComponent::DayChart), static_cast<WorkspacePage*>(page));
        QCOMPARE(window.activePage(), FunctionPage::Day);
        STOCK_NAME stock;
        stock.setCode("600000");
        stock.setRawCode("600000");
        stock.kind = 1;
        stock.decimals = 2;
        window.showStock(stock);
        QVERIFY(!requests->requests().isEmpty());
        QCOMPARE(requests->requests().last().kind, PageRequestKind::DayBars);
        // Pushed past the oldest bar: older days, once.
        page->chart().resize({600, 400});
        setBars(page->chart(), 30, 0, {});
        // Home and then three Left presses, each a second later on the manual clock; the whole
        // request list must hold exactly one request for earlier days.
        page->chart().key(ChartKey::Home);
        for (int k = 0; k < 3; ++k) {
            clock.advanceMs(1000);
            page->chart().key(ChartKey::Left);
        }
        int older = 0;
        for (const auto& request : requests->requests())
            older += request.kind == PageRequestKind::EarlierDayBars ? 1 : 0;
        QCOMPARE(older, 1);
    }

    void chartAskedAgainKeepsTheBarsItSaved()
    {
        QTemporaryDir dir;
        StockTable table;
        const STOCK_NAME shown = day_test::stock("2330", "2330", kKindListed, 13, day_test::big5("台積電"));
        day_test::fillTable(table, {shown});
        int loaded = 0;
        {
            TFormClient window(0, std::make_unique<RecordingRequestSink>());
            auto* page = new DayChartPage(Region::Taiwan, &table, window.requests());
            page->setCacheMode(dir.path(), true, false);
            window.showDayChart(page);
            window.showStock(shown);
            window.receiveData(WindowMessage::Data, int(RoutingTag::DayChart), performance_test::taiwanLoad());
            loaded = page->chart().series().count();
            // The prepared load holds seven bars.
            QCOMPARE(loaded, 7);
            // Asked for again and closed before the answer came: the emptied
            // chart must not be written over the bars already saved.
            page->setCurrentStock(shown);
        }
        DaySeries series;
        // The bars saved before the second request are read back after the window has closed, and
        // their number must match the loaded seven.
        QCOMPARE(loadDayCache(dir.path(), series, shown.codeBytes(), table, Region::Taiwan).status,
                 BarCacheLoad::Loaded);
        QCOMPARE(series.count(), loaded);
    }
};

QTEST_MAIN(DayChartTest)
#include "day_chart_test.moc"
