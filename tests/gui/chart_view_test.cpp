// The chart view over a small test chart: the cached base picture is shown
// and painted again only when the model or the size changes, the cursor and
// hover panel are drawn over it and leave no trace when they move, the marks
// blink with the pulse, and keys, wheel turns, moves and clicks reach the model.
#include "core/charts/chart_interaction.h"
#include "gui/charts/chart_renderer.h"
#include "gui/charts/chart_view.h"
#include "gui/paint/bgr_qcolor.h"

#include <QImage>
#include <QPainter>
#include <QWheelEvent>
#include <QtTest>

using namespace qdx;

namespace {

const QRgb kBase = qRgb(0, 0, 128);        // navy background of the base picture
const QRgb kZoomedBase = qRgb(0, 96, 0);   // after a zoom
const QRgb kBar = qRgb(255, 0, 0);         // one "bar" at x = 20
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kMark = qRgb(255, 255, 0);
const Bgr kMarkBgr{0x0000FFFF};            // yellow
const QPoint kMarkAt(150, 50);

// A chart that follows the mouse with its cursor, zooms with Up and Down
// (which changes the base picture) and blinks one disc mark.
class TestChart : public ChartInteraction {
public:
    void resize(QSize size) override { sizes.append(size); }
    void key(ChartKey key) override
    {
        keys.append(key);
        if (key == ChartKey::Up || key == ChartKey::Down) {
            zoom += key == ChartKey::Up ? 1 : -1;
            ++revision;
        }
        if (key == ChartKey::Right && cursorX)
            *cursorX += 10;
    }
    void wheel(int delta) override { wheels.append(delta); }
    void hoverAt(QPoint at) override
    {
        if (follow)
            cursorX = at.x();
    }
    void toggleFollow() override { follow = !follow; }
    void pulse() override { ++pulses; }
    uint64_t baseRevision() const override { return revision; }
    ChartOverlay overlay() const override
    {
        ChartOverlay overlay;
        overlay.cursorX = cursorX;
        overlay.marks.append(PulseMark{kMarkAt, MarkShape::Disc, 9, kMarkBgr});
        if (cursorX) {
            overlay.panel = QRect(170, 0, 30, 30);   // hover panel at the right
            overlay.panelBackground = bgr::black;
        }
        return overlay;
    }

    QList<QSize> sizes;
    QList<ChartKey> keys;
    QList<int> wheels;
    std::optional<int> cursorX;
    bool follow = true;
    int zoom = 0;
    int pulses = 0;
    uint64_t revision = 1;
};

class TestRenderer : public ChartRenderer {
public:
    explicit TestRenderer(const TestChart& chart) : chart_(chart) {}
    void render(QImage& image) override
    {
        ++renders;
        lastSize = image.size();
        image.fill(chart_.zoom == 0 ? kBase : kZoomedBase);
        QPainter painter(&image);
        painter.fillRect(20, 10, 3, image.height() - 20, QColor(kBar));
    }
    int renders = 0;
    QSize lastSize;

private:
    const TestChart& chart_;
};

// Records the keys the view left to its parent.
class Parent : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

struct Fixture {
    Parent parent;
    TestChart chart;
    TestRenderer renderer{chart};
    ChartView* view = nullptr;

    Fixture()
    {
        view = new ChartView(chart, renderer, &parent);
        view->setGeometry(0, 0, 200, 100);
        parent.resize(200, 100);
        parent.show();
    }
    QImage frame() { return view->grab().toImage(); }
};

} // namespace

class ChartViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void baseIsShownAndCursorLeavesNoTrace()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.parent));
        QImage image = f.frame();
        QCOMPARE(image.pixel(100, 50), kBase);
        QCOMPARE(image.pixel(21, 50), kBar);
        QCOMPARE(f.renderer.lastSize, QSize(200, 100));
        QCOMPARE(f.chart.sizes.last(), QSize(200, 100));

        QTest::mouseMove(f.view, QPoint(60, 40));
        image = f.frame();
        QCOMPARE(image.pixel(60, 50), kSilver);    // the cursor line, top to bottom
        QCOMPARE(image.pixel(60, 0), kSilver);
        QCOMPARE(image.pixel(59, 50), kBase);
        QCOMPARE(image.pixel(185, 15), qRgb(0, 0, 0));   // hover panel

        // Over a bar the line hides it; moved away, the bar shows again.
        QTest::mouseMove(f.view, QPoint(21, 40));
        QCOMPARE(f.frame().pixel(21, 50), kSilver);
        QTest::mouseMove(f.view, QPoint(90, 40));
        image = f.frame();
        QCOMPARE(image.pixel(21, 50), kBar);
        QCOMPARE(image.pixel(60, 50), kBase);
        QCOMPARE(image.pixel(90, 50), kSilver);
    }

    void baseIsPaintedAgainOnlyWhenTheModelOrSizeChanges()
    {
        Fixture f;
        f.frame();
        QCOMPARE(f.renderer.renders, 1);
        for (int x = 30; x < 120; x += 15)
            QTest::mouseMove(f.view, QPoint(x, 40));
        f.view->pulse();
        f.view->pulse();
        QTest::keyClick(f.view, Qt::Key_Right);
        f.frame();
        QCOMPARE(f.renderer.renders, 1);

        QTest::keyClick(f.view, Qt::Key_Up);   // the chart zooms: a new base
        QImage image = f.frame();
        QCOMPARE(f.renderer.renders, 2);
        QCOMPARE(image.pixel(100, 80), kZoomedBase);

        f.view->setGeometry(0, 0, 160, 90);
        image = f.frame();
        QCOMPARE(f.renderer.renders, 3);
        QCOMPARE(f.renderer.lastSize, QSize(160, 90));
        QCOMPARE(f.chart.sizes.last(), QSize(160, 90));
        QCOMPARE(image.size(), QSize(160, 90));
    }

    void pulseBlinksTheMarks()
    {
        Fixture f;
        QCOMPARE(f.view->pulseTimer().interval(), 500);
        QVERIFY(f.view->pulseTimer().isActive());
        QCOMPARE(f.frame().pixel(kMarkAt), kBase);   // first phase: off
        f.view->pulse();
        QCOMPARE(f.frame().pixel(kMarkAt), kMark);
        f.view->pulse();
        QCOMPARE(f.frame().pixel(kMarkAt), kBase);
        QCOMPARE(f.chart.pulses, 2);
        QCOMPARE(f.renderer.renders, 1);

        // The timer drives it while the view is shown, and stops when hidden.
        QTRY_VERIFY(f.chart.pulses >= 3);
        f.view->hide();
        QVERIFY(!f.view->pulseTimer().isActive());
    }

    void keysWheelAndClicksReachTheModel()
    {
        struct Case {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            std::optional<ChartKey> expected;
        };
        const Case cases[] = {
            {Qt::Key_Left, Qt::NoModifier, ChartKey::Left},
            {Qt::Key_Right, Qt::NoModifier, ChartKey::Right},
            {Qt::Key_Up, Qt::NoModifier, ChartKey::Up},
            {Qt::Key_Down, Qt::NoModifier, ChartKey::Down},
            {Qt::Key_Home, Qt::NoModifier, ChartKey::Home},
            {Qt::Key_End, Qt::NoModifier, ChartKey::End},
            {Qt::Key_Space, Qt::NoModifier, ChartKey::Space},
            {Qt::Key_Equal, Qt::NoModifier, ChartKey::Plus},
            {Qt::Key_Plus, Qt::KeypadModifier, ChartKey::Plus},
            {Qt::Key_Minus, Qt::NoModifier, ChartKey::Minus},
            {Qt::Key_Minus, Qt::KeypadModifier, ChartKey::Minus},
            {Qt::Key_Comma, Qt::NoModifier, ChartKey::MagnifyUp},
            {Qt::Key_Period, Qt::NoModifier, ChartKey::MagnifyDown},
            {Qt::Key_Period, Qt::KeypadModifier, std::nullopt},
            {Qt::Key_F5, Qt::NoModifier, std::nullopt},      // page keys go to the window
            {Qt::Key_PageDown, Qt::NoModifier, std::nullopt},
            {Qt::Key_A, Qt::NoModifier, std::nullopt},       // the stock picker's first letter
        };
        Fixture f;
        QSignalSpy forwarded(f.view, &ChartView::keyForwarded);
        for (const Case& c : cases) {
            f.chart.keys.clear();
            f.parent.keys.clear();
            QTest::keyClick(f.view, c.key, c.modifiers);
            const QString trace = QStringLiteral("key %1").arg(int(c.key), 0, 16);
            if (c.expected) {
                QVERIFY2(f.chart.keys == QList<ChartKey>{*c.expected}, qPrintable(trace));
                QVERIFY2(f.parent.keys.isEmpty(), qPrintable(trace));
            } else {
                QVERIFY2(f.chart.keys.isEmpty(), qPrintable(trace));
                QVERIFY2(f.parent.keys == QList<int>{c.key}, qPrintable(trace));
            }
        }
        QCOMPARE(forwarded.size(), 13);

        QWheelEvent away(QPointF(50, 50), f.view->mapToGlobal(QPointF(50, 50)), QPoint(),
                         QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view, &away);
        QWheelEvent toward(QPointF(50, 50), f.view->mapToGlobal(QPointF(50, 50)), QPoint(),
                           QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view, &toward);
        QCOMPARE(f.chart.wheels, (QList<int>{120, -240}));

        // A click stops the cursor following the mouse; another starts it again.
        QTest::mouseMove(f.view, QPoint(40, 40));
        QTest::mouseClick(f.view, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        QVERIFY(!f.chart.follow);
        QVERIFY(f.view->hasFocus());
        QTest::mouseMove(f.view, QPoint(120, 40));
        QCOMPARE(f.frame().pixel(40, 50), kSilver);
        QCOMPARE(f.frame().pixel(120, 50), kBase);
        QTest::mouseClick(f.view, Qt::RightButton, Qt::NoModifier, QPoint(120, 40));
        QVERIFY(!f.chart.follow);   // the right button belongs to the window's menus
        QTest::mouseClick(f.view, Qt::LeftButton, Qt::NoModifier, QPoint(120, 40));
        QVERIFY(f.chart.follow);
    }
};

QTEST_MAIN(ChartViewTest)
#include "chart_view_test.moc"
