// The scrolling message strips offscreen: colours of tagged runs, repetition
// of short texts, texts that draw nothing, wrap-around, the back-and-forth
// rests and the pointer pause.
#include "gui/app/scrolling_text_strip.h"

#include <QImage>
#include <QtTest>

using namespace qdx;

namespace {
// Each matcher needs one channel above 180 and the others below 90, so text edges blended into the
// white background fail all three. That is why the tests ask for more than 10 matches, not an
// exact count.
bool isRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool isBlue(QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }
bool isDark(QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }

// Counts the pixels of the strip's current look in columns [left, right).
int countPixels(ScrollingTextStrip& strip, bool (*match)(QColor), int left = 0, int right = -1)
{
    // The tests call this on strips that are not shown yet, so the count comes from rendering the
    // widget, not from the screen.
    const QImage image = strip.grab().toImage();
    // The default right of -1 means the full width; countPixels(strip, isRed, 300, 400) on a
    // 400-wide strip counts only its last 100 columns.
    if (right < 0)
        right = image.width();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            if (match(image.pixelColor(x, y)))
                ++count;
    return count;
}

// Compares each pixel exactly with the strip's background colour, so even one blended text-edge
// pixel makes this false.
bool onlyBackground(ScrollingTextStrip& strip)
{
    const QImage image = strip.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != strip.background())
                return false;
    return true;
}

// Shows the strip where the pointer is not, which would pause it.
void showAwayFromPointer(ScrollingTextStrip& strip)
{
    // The cursor goes to the screen corner and the strip to (100, 100), so the pointer starts
    // outside it; a pointer over the strip would send an enter event, which pauses the timer and
    // leaves isRunning() false.
    QCursor::setPos(0, 0);
    strip.move(100, 100);
    strip.show();
}

// A 16-pixel font fits the 20- and 24-pixel strip heights used below. The white background matches
// none of isRed, isBlue or isDark.
void setUpStrip(ScrollingTextStrip& strip, QSize size)
{
    QFont font = strip.font();
    font.setPixelSize(16);
    strip.setFont(font);
    strip.setBackground(Qt::white);
    strip.resize(size);
}
} // namespace

class ScrollingTextStripTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tagColoursTheWord()
    {
        ScrollingTextStrip strip(ScrollingTextStrip::Mode::Horizontal);
        setUpStrip(strip, QSize(300, 24));

        // The test expects the tag </C0000FF/> to draw the following word red and nothing blue.
        strip.setText(QStringLiteral("</C0000FF/>word"));
        QVERIFY(countPixels(strip, isRed) > 10);
        QCOMPARE(countPixels(strip, isBlue), 0);

        strip.setText(QStringLiteral("word"));
        QVERIFY(countPixels(strip, isDark) > 10);
        QCOMPARE(countPixels(strip, isRed), 0);

        // Lower-case tag, two runs in two colours side by side.
        strip.setText(QStringLiteral("</c0000ff/>WWWW</CFF0000/>WWWW"));
        // The lower-case tag is accepted too, and each run keeps its own colour.
        QVERIFY(countPixels(strip, isRed) > 10);
        QVERIFY(countPixels(strip, isBlue) > 10);
    }

    void shortTextIsRepeatedToFillTheWidth()
    {
        ScrollingTextStrip strip(ScrollingTextStrip::Mode::Horizontal);
        setUpStrip(strip, QSize(400, 24));
        strip.setText(QStringLiteral("</C0000FF/>ab "));
        const int one = strip.fontMetrics().horizontalAdvance(QStringLiteral("ab "));
        QVERIFY(one > 0 && one < 100);

        // Ceiling division gives the fewest copies that cover 400 pixels. With one = 30, (400 +
        // 29) / 30 = 14 copies, and the picture is 420 wide.
        const int copies = (400 + one - 1) / one;
        QCOMPARE(strip.pictureSize(), QSize(copies * one, 24));
        // The last quarter of the strip shows text too, not just the first copy.
        QVERIFY(countPixels(strip, isRed, 300, 400) > 5);

        // A text wider than the strip is drawn once.
        const QString longText = QString(QStringLiteral("wide ")).repeated(40);
        // Forty copies of "wide " are wider than the strip, so the picture is the text's own
        // advance, with no repeat.
        strip.setText(longText);
        QCOMPARE(strip.pictureSize().width(), strip.fontMetrics().horizontalAdvance(longText));
    }

    void horizontalOffsetWrapsAround()
    {
        ScrollingTextStrip strip(ScrollingTextStrip::Mode::Horizontal);
        setUpStrip(strip, QSize(200, 24));
        strip.setText(QStringLiteral("</C0000FF/>scrolling message text that is wider than the strip"));
        // The offset counts pixels along this picture width and wraps modulo it.
        const int width = strip.pictureSize().width();
        QVERIFY(width > 200);

        // width - 1 steps reach the last offset before the wrap.
        for (int i = 0; i < width - 1; ++i)
            strip.stepForTest();
        QCOMPARE(strip.offset(), width - 1);
        // Near the end the head of the text shows again on the right.
        QVERIFY(countPixels(strip, isRed, 20, 200) > 10);
        // One more step wraps the offset from width - 1 back to 0.
        strip.stepForTest();
        QCOMPARE(strip.offset(), 0);

        // Resizing keeps the place; a new text starts from its head.
        for (int i = 0; i < 7; ++i)
            strip.stepForTest();
        // The grab forces the resize to be processed and painted before the offset is checked, so
        // the place is still 7 afterwards.
        strip.resize(180, 24);
        strip.grab();
        QCOMPARE(strip.offset(), 7);
        strip.setText(QStringLiteral("another text, also wider than the strip is"));
        QCOMPARE(strip.offset(), 0);
    }

    void textWithoutWidthDrawsNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        // Every case runs in both modes; the BackAndForth rows are labelled "vertical".
        for (auto mode : {ScrollingTextStrip::Mode::Horizontal, ScrollingTextStrip::Mode::BackAndForth}) {
            const char* name = mode == ScrollingTextStrip::Mode::Horizontal ? "horizontal" : "vertical";
            QTest::addRow("%s empty", name) << int(mode) << QString();
            QTest::addRow("%s tag only", name) << int(mode) << QStringLiteral("</C0000FF/>");
            QTest::addRow("%s markup only", name) << int(mode) << QStringLiteral("</C0000FF/></B/>");
            // U+200B is a character that has no advance, so the text still has zero width.
            QTest::addRow("%s zero width", name) << int(mode) << QStringLiteral("</C0000FF/>\u200B");
        }
    }

    void textWithoutWidthDrawsNothing()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        ScrollingTextStrip strip(static_cast<ScrollingTextStrip::Mode>(mode));
        setUpStrip(strip, QSize(200, 24));
        // A drawable text is set first, so each case checks that the new text clears the old
        // picture and its offset.
        strip.setText(QStringLiteral("</C0000FF/>something first"));
        strip.setText(text);

        QVERIFY(strip.pictureSize().isEmpty());
        QVERIFY(onlyBackground(strip));
        // A thousand steps over a zero-width picture must leave the offset at 0 instead of
        // wrapping or moving.
        for (int i = 0; i < 1000; ++i)
            strip.stepForTest();
        QCOMPARE(strip.offset(), 0);
        showAwayFromPointer(strip);
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The strip is shown and the pointer is away from it, yet the timer must not start when
        // there is nothing to scroll.
        QVERIFY(!strip.isRunning());
        QVERIFY(onlyBackground(strip));
    }

    void backAndForthRestsOnEachLine()
    {
        ScrollingTextStrip strip(ScrollingTextStrip::Mode::BackAndForth);
        setUpStrip(strip, QSize(200, 20));
        // Three coloured runs give a picture two strip-heights tall, so it holds two lines of 20
        // pixels and the green run is never drawn.
        strip.setText(QStringLiteral("</C0000FF/>WWW up  </CFF0000/>WWW down  </C00FF00/>never"));
        QCOMPARE(strip.pictureSize(), QSize(200, 40));

        // First line, red, resting.
        QVERIFY(strip.isHolding());
        QVERIFY(countPixels(strip, isRed) > 10);
        QCOMPARE(countPixels(strip, isBlue), 0);
        // A step during the rest leaves the offset where it is.
        strip.stepForTest();
        QCOMPARE(strip.offset(), 0);

        // Ending the rest lets each step move the picture by one pixel.
        strip.releaseHoldForTest();
        for (int i = 1; i < 20; ++i) {
            strip.stepForTest();
            QCOMPARE(strip.offset(), i);
            QVERIFY(!strip.isHolding());
        }
        // At offset 20, one strip height, the second line fills the strip and a new rest begins.
        strip.stepForTest();
        QCOMPARE(strip.offset(), 20);
        QVERIFY(strip.isHolding());
        // Second line, blue; the third line lies outside the picture.
        QVERIFY(countPixels(strip, isBlue) > 10);
        QCOMPARE(countPixels(strip, isRed), 0);
        strip.stepForTest();
        QCOMPARE(strip.offset(), 20);

        // Turns back at the end and rests again on the first line.
        strip.releaseHoldForTest();
        // After the last line the direction reverses: 19 steps run down to offset 1, the 20th
        // reaches 0, and the strip rests on the first line again.
        for (int i = 19; i >= 0; --i) {
            strip.stepForTest();
            QCOMPARE(strip.offset(), i);
        }
        QVERIFY(strip.isHolding());
        strip.releaseHoldForTest();
        // Once the rest ends, the strip moves forward again from 0 to 1.
        strip.stepForTest();
        QCOMPARE(strip.offset(), 1);
    }

    void timerScrollsAndPointerPauses()
    {
        ScrollingTextStrip strip(ScrollingTextStrip::Mode::Horizontal);
        setUpStrip(strip, QSize(200, 24));
        // The fast step interval lets the QTRY checks below see movement quickly.
        strip.setStepInterval(ScrollingTextStrip::kFastStepMs);
        strip.setText(QStringLiteral("moving text"));
        QVERIFY(!strip.isRunning()); // hidden strips do not tick
        showAwayFromPointer(strip);
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QVERIFY(strip.isRunning());
        // QTRY_VERIFY keeps the event loop running until the timer has moved the offset past 2.
        QTRY_VERIFY(strip.offset() > 2);

        // An enter event stops the timer, and stepForTest() also honours the pause, so the offset
        // does not move.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&strip, &enter);
        QVERIFY(!strip.isRunning());
        const int paused = strip.offset();
        strip.stepForTest();
        QCOMPARE(strip.offset(), paused);

        // Leave restarts the timer, and the offset moves again from the paused value.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&strip, &leave);
        QVERIFY(strip.isRunning());
        QTRY_VERIFY(strip.offset() != paused);

        // Hiding the strip stops the timer.
        strip.hide();
        QVERIFY(!strip.isRunning());
    }

    void clickIsReported()
    {
        ScrollingTextStrip strip(ScrollingTextStrip::Mode::Horizontal);
        setUpStrip(strip, QSize(200, 24));
        // One left click gives exactly one clicked signal, even though no text is set.
        QSignalSpy clicked(&strip, &ScrollingTextStrip::clicked);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(ScrollingTextStripTest)
#include "scrolling_text_strip_test.moc"
