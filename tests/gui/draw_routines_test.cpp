// The shared drawing routines on an offscreen image: price cell colours and
// limits, the change and extra runs, the arrow's direction, referenced text
// colours, font fitting, and that every routine hands the painter back as it
// found it. Text is drawn without antialiasing so colours can be probed exactly.
#include "gui/paint/arrow_text.h"
#include "gui/paint/bgr_qcolor.h"
#include "gui/paint/font_fit.h"
#include "gui/paint/price_cell_painter.h"
#include "gui/paint/referenced_text.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <limits>

using namespace qdx;

namespace {

// Every Canvas starts filled with this colour, so any pixel that differs from it was painted by
// the routine under test.
const QRgb kBlack = qRgb(0, 0, 0);
// The value is stored in BGR order, so it becomes pure blue once converted, as
// storedColoursSwapIntoQColor checks.
const Bgr kBlue{0x00FF0000};

// A fixed pixel size and no antialiasing make glyph pixels take exactly the pen colour, so
// countColour can match them by equality; advance() measures with the same font, so expected
// widths agree with what the routines report.
QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A black canvas with the test font set.
struct Canvas {
    // At 420 by 60 the image is wider and taller than kCell (400 by 40), which leaves a margin
    // where tests can check that nothing was drawn outside the cell.
    QImage image{420, 60, QImage::Format_RGB32};
    QPainter painter;

    // The painter is begun here and must be ended through done() before the image is read back.
    Canvas()
    {
        image.fill(Qt::black);
        painter.begin(&image);
        painter.setFont(testFont());
    }
    // Ends the painter and then returns the image, so call it once per canvas.
    QImage done()
    {
        painter.end();
        return image;
    }
};

// Counts the pixels in area that exactly equal colour; area is first clipped to the image, so
// callers may pass rectangles that reach past its edges, such as a 200-pixel run starting at x +
// w.
int countColour(const QImage& image, const QRect& area, Bgr colour)
{
    const QRgb wanted = toQColor(colour).rgb();
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (image.pixel(x, y) == wanted)
                ++count;
    return count;
}

// Returns true when every pixel of the clipped area still holds the black fill, which proves that
// a routine painted nothing there.
bool allBlack(const QImage& image, const QRect& area)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (image.pixel(x, y) != kBlack)
                return false;
    return true;
}

// Measures text with the test font against a 1 by 1 raster image, so the metrics match the image
// device rather than the screen and give the widths the draw routines should return.
int advance(const QString& text)
{
    QImage probe(1, 1, QImage::Format_RGB32);
    return QFontMetrics(testFont(), &probe).horizontalAdvance(text);
}

// Up and down deliberately unlike the limit colours, so each rule shows.
PriceCellColours cellColours()
{
    // The limit backgrounds, maroon and teal, differ from the black canvas, so the background
    // probe at x = 2 tells a limit row from a normal one.
    PriceCellColours colours;
    colours.up = bgr::red;
    colours.down = kBlue;
    colours.limitUpText = bgr::yellow;
    colours.limitUpBackground = bgr::maroon;
    colours.limitDownText = bgr::lime;
    colours.limitDownBackground = bgr::teal;
    return colours;
}

// The cell is 400 by 40 at the origin; its centre row, y = (0 + 39) / 2 = 19, is where background
// colours are sampled.
const QRect kCell(0, 0, 400, 40);

} // namespace

// Registers Bgr with the meta-type system so it can be a QTest data column and be read with
// QFETCH.
Q_DECLARE_METATYPE(qdx::Bgr)

class DrawRoutinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedColoursSwapIntoQColor()
    {
        // toQColor swaps the byte order: in 0x00123456 the lowest byte, 0x56, becomes red and 0x12
        // becomes blue.
        QCOMPARE(toQColor(bgr::red), QColor(255, 0, 0));
        QCOMPARE(toQColor(kBlue), QColor(0, 0, 255));
        QCOMPARE(toQColor(Bgr{0x00123456}), QColor(0x56, 0x34, 0x12));
        QCOMPARE(toQColor(bgr::teal), QColor(0, 0x80, 0x80));
    }

    void priceCellColour_data()
    {
        // A row at or beyond a limit takes that limit's text and background pair; when both limits
        // are zero the price is only compared with the reference.
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        QTest::addColumn<Bgr>("text");
        QTest::addColumn<Bgr>("background");
        QTest::addColumn<QString>("shown");
        // Reference 10 in every row; width 8 right-aligns the price.
        QTest::newRow("above") << 10.5 << 11.0 << 9.0 << bgr::red << bgr::black << "   10.50";
        QTest::newRow("equal") << 10.0 << 11.0 << 9.0 << bgr::gray << bgr::black << "   10.00";
        QTest::newRow("below") << 9.5 << 11.0 << 9.0 << kBlue << bgr::black << "    9.50";
        // 11.0 equals the upper limit, so the limit colours win over red even though the price is
        // also above the reference.
        QTest::newRow("at limit up") << 11.0 << 11.0 << 9.0 << bgr::yellow << bgr::maroon << "   11.00";
        QTest::newRow("beyond limit up") << 11.5 << 11.0 << 9.0 << bgr::yellow << bgr::maroon << "   11.50";
        QTest::newRow("at limit down") << 9.0 << 11.0 << 9.0 << bgr::lime << bgr::teal << "    9.00";
        QTest::newRow("no limits") << 30.0 << 0.0 << 0.0 << bgr::red << bgr::black << "   30.00";
        // 0.125 is shown as 0.12 at 2 decimals and padded to 8 characters with four blanks; it is
        // below the reference 10, so it takes the down colour.
        QTest::newRow("no limits, low") << 0.125 << 0.0 << 0.0 << kBlue << bgr::black << "    0.12";
    }

    void priceCellColour()
    {
        QFETCH(double, price);
        QFETCH(double, upper);
        QFETCH(double, lower);
        QFETCH(Bgr, text);
        QFETCH(Bgr, background);
        QFETCH(QString, shown);

        Canvas canvas;
        // After the cell come price, reference 10, upper and lower limits, 2 decimals and width 8,
        // with default switches; the return value is the number of pixels written.
        const int written = DrawPriceCell(canvas.painter, kCell, price, 10.0, upper, lower, 2, 8, {},
                                          cellColours());
        const QImage image = canvas.done();
        // The width written includes the leading blanks, so it equals the advance of the whole
        // padded string.
        QCOMPARE(written, advance(shown));
        // The leading blanks show only the background.

        const QRect run(0, 0, written, kCell.height());
        // More than 20 pixels is a coverage threshold rather than an exact count, because the
        // exact number depends on how the glyphs rasterise.
        QVERIFY(countColour(image, run, text) > 20);
        // Every other candidate text colour must be absent from the run, so a row whose rule
        // picked the wrong colour fails here.
        for (Bgr other : {bgr::red, bgr::gray, kBlue, bgr::yellow, bgr::lime}) {
            if (other != text)
                QCOMPARE(countColour(image, run, other), 0);
        }
        // Sampled at x = 2 on the cell's centre row, where no glyph reaches; it is black for
        // normal rows and maroon or teal for limit rows.
        QCOMPARE(image.pixel(2, kCell.center().y()), toQColor(background).rgb());
        // Nothing may be painted to the right of the returned width, including the margin below
        // the cell.
        QVERIFY(allBlack(image, QRect(written, 0, image.width() - written, image.height())));
    }

    void priceCellChangeRun()
    {
        // All switches start off and only change is turned on; width 0 means the price gets no
        // padding.
        PriceCellSwitches switches;
        switches.change = true;
        const int priceWidth = advance(QStringLiteral("10.00"));

        // Unchanged: the price in gray and two blanks.
        {
            Canvas canvas;
            const int written = DrawPriceCell(canvas.painter, kCell, 10.0, 10.0, 0, 0, 2, 0,
                                              switches, cellColours());
            const QImage image = canvas.done();
            // An unchanged price is followed by two blanks in place of the arrow and change, so
            // the width counts them while the image stays black after the price.
            QCOMPARE(written, priceWidth + advance(QStringLiteral("  ")));
            QVERIFY(countColour(image, QRect(0, 0, priceWidth, 40), bgr::gray) > 20);
            QVERIFY(allBlack(image, QRect(priceWidth, 0, image.width() - priceWidth, 60)));
        }
        // A rise writes the arrow and the change in the price's colour.
        {
            Canvas canvas;
            const int written = DrawPriceCell(canvas.painter, kCell, 10.5, 10.0, 0, 0, 2, 0,
                                              switches, cellColours());
            const QImage image = canvas.done();
            const int priceAt = advance(QStringLiteral("10.50"));
            // The change is 10.5 - 10.0 = 0.50, written after an up arrow; the run after the price
            // must contain red.
            QCOMPARE(written, priceAt + advance(QStringLiteral("▲0.50")));
            QVERIFY(countColour(image, QRect(priceAt, 0, written - priceAt, 40), bgr::red) > 20);
        }
        // Percent mode: |change| × 100 ÷ reference at 2 decimals.
        {
            Canvas canvas;
            // change is still on from the blocks above; percent alters only how the change text is
            // formed.
            switches.percent = true;
            const int written = DrawPriceCell(canvas.painter, kCell, 9.0, 12.0, 0, 0, 2, 0,
                                              switches, cellColours());
            canvas.done();
            // Price 9 against reference 12 gives |9 - 12| × 100 ÷ 12 = 25, written as ▼25.00%
            // after 9.00.
            QCOMPARE(written, advance(QStringLiteral("9.00")) + advance(QStringLiteral("▼25.00%")));
        }
    }

    void priceCellSeparatorsAndExtras()
    {
        PriceCellSwitches switches;
        // With change off, the only run after the price is the separator followed by the second
        // extra value, written as " 1234".
        switches.separators = true;
        switches.secondExtra = 1234.0;
        Canvas canvas;
        const int written = DrawPriceCell(canvas.painter, kCell, 10.5, 10.0, 0, 0, 2, 0, switches,
                                          cellColours());
        const QImage image = canvas.done();

        // The separator starts exactly where the price text ends, at the advance of "10.50".
        const int lineX = advance(QStringLiteral("10.50"));
        for (int y : {kCell.top(), kCell.center().y(), kCell.bottom()}) {
            // The separator is two pixels wide, silver then gray, and covers the top, middle and
            // bottom rows of the cell.
            QCOMPARE(image.pixel(lineX, y), toQColor(bgr::silver).rgb());
            QCOMPARE(image.pixel(lineX + 1, y), toQColor(bgr::gray).rgb());
        }
        // The extra run starts 2 pixels after the price, just past the separator, and is drawn in
        // yellow.
        QCOMPARE(written, lineX + 2 + advance(QStringLiteral(" 1234")));
        QVERIFY(countColour(image, QRect(lineX + 2, 0, written - lineX - 2, 40), bgr::yellow) > 20);
    }

    void priceCellDrawsNothingWithoutAPrice()
    {
        // Every switch that adds output is on, so a zero return shows that none of them draws
        // without a valid price.
        PriceCellSwitches everything;
        everything.change = everything.separators = everything.bold = true;
        everything.firstExtra = 5.0;
        // Zero, a negative price and NaN all count as no price: 0 is returned and the whole image
        // stays black.
        for (double price : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
            Canvas canvas;
            QCOMPARE(DrawPriceCell(canvas.painter, kCell, price, 10.0, 11.0, 9.0, 2, 8, everything,
                                   cellColours()),
                     0);
            QVERIFY(allBlack(canvas.done(), QRect(QPoint(0, 0), QSize(420, 60))));
        }
    }

    void arrowPointsItsWay()
    {
        QImage probe(1, 1, QImage::Format_RGB32);
        const QFontMetrics metrics(testFont(), &probe);
        // The arrow is as wide as one 'A' in the test font and as tall as the font height, so the
        // pixel probes are placed relative to w and h.
        const int w = metrics.horizontalAdvance(u'A');
        const int h = metrics.height();
        const int x = 10;
        const int y = 10;

        Canvas up;
        // The return value covers the arrow width plus the width of the text.
        QCOMPARE(DrawArrowText(up.painter, x, y, true, QStringLiteral("0.50"), bgr::red, bgr::lime),
                 w + metrics.horizontalAdvance(QStringLiteral("0.50")));
        const QImage upImage = up.done();
        // An up arrow's wide base lies near the bottom middle, so that pixel is filled in the up
        // colour.
        QCOMPARE(upImage.pixel(x + w / 2, y + h - 3), toQColor(bgr::red).rgb());
        QCOMPARE(upImage.pixel(x + 2, y + 3), kBlack);       // the apex is at the top
        // The text after the arrow is also drawn in the up colour, and the down colour appears
        // nowhere in the image.
        QVERIFY(countColour(upImage, QRect(x + w, y, 200, h), bgr::red) > 10);
        QCOMPARE(countColour(upImage, upImage.rect(), bgr::lime), 0);

        Canvas down;
        DrawArrowText(down.painter, x, y, false, QStringLiteral("0.50"), bgr::red, bgr::lime);
        const QImage downImage = down.done();
        // For a down arrow the base is at the top, so the top middle is filled in the down colour.
        QCOMPARE(downImage.pixel(x + w / 2, y + 3), toQColor(bgr::lime).rgb());
        QCOMPARE(downImage.pixel(x + 2, y + h - 3), kBlack);   // the apex is at the bottom
        QVERIFY(countColour(downImage, QRect(x + w, y, 200, h), bgr::lime) > 10);
        QCOMPARE(countColour(downImage, downImage.rect(), bgr::red), 0);
    }

    void referencedTextColour_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("dark");
        // Dark mode replaces red and lime with maroon and green; a value equal to the reference is
        // white in both modes.
        QTest::addColumn<Bgr>("colour");
        // Reference 10 in every row.
        QTest::newRow("above") << 11.0 << false << bgr::red;
        QTest::newRow("above, dark") << 11.0 << true << bgr::maroon;
        QTest::newRow("equal") << 10.0 << false << bgr::white;
        QTest::newRow("equal, dark") << 10.0 << true << bgr::white;
        QTest::newRow("below") << 9.0 << false << bgr::lime;
        QTest::newRow("below, dark") << 9.0 << true << bgr::green;
    }

    void referencedTextColour()
    {
        QFETCH(double, value);
        QFETCH(bool, dark);
        QFETCH(Bgr, colour);
        Canvas canvas;
        // The arguments are x 5, y 5, the dark flag, the text, the value and reference 10; the
        // text's colour comes from comparing the value with the reference.
        const int written = DrawReferencedText(canvas.painter, 5, 5, dark, QStringLiteral("88.8"),
                                               value, 10.0);
        const QImage image = canvas.done();
        QCOMPARE(written, advance(QStringLiteral("88.8")));
        const QRect run(5, 5, written, 30);
        QVERIFY(countColour(image, run, colour) > 20);
        // The strip left of x = 5 stays black, so drawing starts at the given x.
        QVERIFY(allBlack(image, QRect(0, 0, 5, 60)));
    }

    void routinesRestoreThePainter()
    {
        Canvas canvas;
        QPainter& painter = canvas.painter;
        // A distinct pen, brush and font are set first, so any routine that changes them without
        // restoring them shows up in the comparisons below.
        const QPen pen(QColor(1, 2, 3), 3);
        const QBrush brush(QColor(4, 5, 6));
        painter.setPen(pen);
        painter.setBrush(brush);
        const QFont font = painter.font();

        PriceCellSwitches switches;
        // Bold, change, separators and an extra value exercise every state the price cell alters,
        // and price 11 at the upper limit also draws the limit background.
        switches.bold = switches.change = switches.separators = true;
        switches.firstExtra = 7.0;
        DrawPriceCell(painter, kCell, 11.0, 10.0, 11.0, 9.0, 2, 8, switches, cellColours());
        DrawArrowText(painter, 0, 0, true, QStringLiteral("1"), bgr::red, bgr::lime);
        DrawReferencedText(painter, 0, 0, true, QStringLiteral("1"), 2.0, 1.0);

        QCOMPARE(painter.pen(), pen);
        QCOMPARE(painter.brush(), brush);
        QCOMPARE(painter.font(), font);
        // The bold switch makes the font bold only while drawing; it must be off again afterwards.
        QVERIFY(!painter.font().bold());
        canvas.done();
    }

    void fitFontSizeFillsTheRectangle()
    {
        const QRect label(0, 0, 120, 30);
        const QString text = QStringLiteral("00:");
        // Starting from a tiny and a huge point size checks that fitting works both upward and
        // downward.
        for (int start : {6, 80}) {
            Canvas canvas;
            QFont font = canvas.painter.font();
            font.setPointSize(start);
            canvas.painter.setFont(font);

            // FitFontSize sets the fitted size on the painter's font, keeps its family and returns
            // that size.
            const int size = FitFontSize(&canvas.painter, text, label);
            QCOMPARE(canvas.painter.font().pointSize(), size);
            QCOMPARE(canvas.painter.font().family(), font.family());
            const QFontMetrics fitted(canvas.painter.font(), &canvas.image);
            QVERIFY(fitted.horizontalAdvance(text) <= label.width());
            QVERIFY(fitted.height() <= label.height());
            QFont larger = canvas.painter.font();
            larger.setPointSize(size + 1);
            const QFontMetrics next(larger, &canvas.image);
            // The size is the largest that fits: one point larger must reach or exceed the label's
            // width or its height.
            QVERIFY2(next.horizontalAdvance(text) >= label.width() || next.height() >= label.height(),
                     qPrintable(QStringLiteral("size %1 is not the largest that fits").arg(size)));
            canvas.done();
        }
    }

    void fitFontSizeLimits()
    {
        Canvas canvas;
        QFont font = canvas.painter.font();
        font.setPointSize(12);
        canvas.painter.setFont(font);

        // Empty text returns 0 and leaves the painter's font untouched; a null painter also
        // returns 0.
        QCOMPARE(FitFontSize(&canvas.painter, QString(), QRect(0, 0, 100, 100)), 0);
        QCOMPARE(canvas.painter.font(), font);
        QCOMPARE(FitFontSize(nullptr, QStringLiteral("x"), QRect(0, 0, 100, 100)), 0);

        // Ten W's cannot fit a 3 by 3 rectangle, yet the result is 5 and is applied to the font,
        // so 5 is the floor.
        QCOMPARE(FitFontSize(&canvas.painter, QStringLiteral("WWWWWWWWWW"), QRect(0, 0, 3, 3)), 5);
        QCOMPARE(canvas.painter.font().pointSize(), 5);

        // A font set in pixels is fitted in pixels.
        QFont pixels = testFont();
        canvas.painter.setFont(pixels);
        // A pixel-sized font stays pixel-sized; the result lies above the starting 20 and within
        // the 50-pixel height.
        const int size = FitFontSize(&canvas.painter, QStringLiteral("8"), QRect(0, 0, 400, 50));
        QCOMPARE(canvas.painter.font().pixelSize(), size);
        QVERIFY(size > 20 && size <= 50);
        canvas.done();
    }
};

QTEST_MAIN(DrawRoutinesTest)
#include "draw_routines_test.moc"
