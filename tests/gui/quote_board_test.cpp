// The quote board page offscreen: it asks the server only for the rows on
// screen (again after a scroll and when the window grows), paints cells in
// the model's colours (pixel probes), repaints at most once per refresh
// tick however many updates arrive, fades flashes on the tick and never when
// painting, and toggles percent view with Space.
#include "core/config/clock.h"
#include "core/quotes/quote_board_model.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/quotes/quote_board_view.h"
#include "gui/workspace/quote_board_page.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;

namespace {

namespace F = quote_field;

std::vector<STOCK_NAME> shares(int count)
{
    std::vector<STOCK_NAME> out;
    for (int i = 0; i < count; ++i) {
        STOCK_NAME s;
        s.setCode(QByteArray::number(600000 + i));
        s.setRawCode(QByteArray::number(600000 + i));
        s.setName("NAME" + QByteArray::number(i));
        s.kind = 1;
        s.decimals = 2;
        out.push_back(s);
    }
    return out;
}

// "code,2,open,high,low,last,volume,close,...": the last price and the
// limits as given, every other price at the close.
QByteArray snapshot(int row, double last, double close = 10.0, double up = 11.0, double down = 9.0)
{
    QByteArray text = QByteArray::number(600000 + row) + ",2,10,10,10," + QByteArray::number(last) + ",5000,"
                      + QByteArray::number(close) + ",10,50000," + QByteArray::number(up) + ','
                      + QByteArray::number(down) + ",0";
    for (int k = 0; k < 20; ++k)
        text += k % 2 == 0 ? ",10" : ",100";
    return text + ';';
}

// Pixels of the colour within a small tolerance, so anti-aliased glyph
// edges that come close count too.
int countColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 0)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                         && std::abs(c.blue() - colour.blue()) <= tolerance
                     ? 1
                     : 0;
        }
    }
    return n;
}

struct Fixture {
    ManualClock clock;
    RecordingRequestSink sink;
    QuoteBoardPage page{Region::China, 0, sink, clock};

    explicit Fixture(int rows, QSize size = {900, 300})
    {
        page.resize(size);
        page.show();
        page.setRows(shares(rows));
    }
    QuoteBoardView& view() { return page.view(); }
    C_QUOTE& board() { return page.board(); }
    QImage shot() { return view().grab().toImage(); }
    QByteArray expectedCodes(int first, int count) const
    {
        QByteArray codes;
        for (int i = first; i < first + count; ++i)
            codes += QByteArray::number(600000 + i) + ';';
        return codes;
    }
};

} // namespace

class QuoteBoardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void asksOnlyForTheRowsOnScreen()
    {
        Fixture f(100);
        const int visible = f.board().visibleRows();
        QVERIFY(visible > 3 && visible < 31);
        QCOMPARE(f.sink.requests().size(), 1);
        const auto last = [&] { return f.sink.requests().last(); };
        QCOMPARE(last().kind, PageRequestKind::Quotes);
        QCOMPARE(last().code, f.expectedCodes(0, visible));

        // Each scroll asks for the new rows once; moving within the screen asks nothing.
        f.sink.clear();
        QTest::keyClick(&f.view(), Qt::Key_Down);
        QCOMPARE(f.sink.requests().size(), 0);
        QTest::keyClick(&f.view(), Qt::Key_End);
        QCOMPARE(f.sink.requests().size(), 1);
        QVERIFY(f.board().firstVisible() > 50 && f.board().isVisible(99));
        QCOMPARE(last().code, f.expectedCodes(f.board().firstVisible(), 100 - f.board().firstVisible()));
        QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.view(), &up);
        QCOMPARE(f.sink.requests().size(), 2);
        QCOMPARE(last().code, f.expectedCodes(f.board().firstVisible(), visible));
        // Scrolling down stops with the last row at the bottom of the screen.
        for (int i = 0; i < 10; ++i) {
            QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&f.view(), &down);
        }
        QVERIFY(f.board().isVisible(99));
        QVERIFY(f.board().firstVisible() >= 100 - visible);
        QVERIFY(f.board().firstVisible() <= 100 - visible + 1);

        // A taller window shows more rows: one more request, for all of them.
        f.sink.clear();
        f.page.resize(900, 600);
        QTRY_COMPARE(f.sink.requests().size(), 1);
        QVERIFY(f.board().visibleRows() > visible);
        QCOMPARE(last().code, f.expectedCodes(f.board().firstVisible(),
                                              std::min(f.board().visibleRows(), 100 - f.board().firstVisible())));
        // A smaller one asks for nothing.
        f.page.resize(900, 300);
        QCoreApplication::processEvents();
        QCOMPARE(f.sink.requests().size(), 1);
    }

    void pageKeysMoveAScreenAndAskOnlyForItsRows()
    {
        Fixture f(100);
        const int visible = f.board().visibleRows();
        const int page = visible - 1;   // one row stays on screen
        QVERIFY(visible > 3);
        struct Step { Qt::Key key; int first; int selected; };
        // From the top down two pages, back one, then into the end of the list.
        const Step steps[] = {
            {Qt::Key_PageDown, page, page},
            {Qt::Key_PageDown, 2 * page, 2 * page},
            {Qt::Key_PageUp, page, page},
            {Qt::Key_PageUp, 0, 0},
        };
        for (const Step& step : steps) {
            f.sink.clear();
            QTest::keyClick(&f.view(), step.key);
            QCOMPARE(f.board().firstVisible(), step.first);
            QCOMPARE(f.board().selectedRow(), step.selected);
            QCOMPARE(f.sink.requests().size(), 1);
            QCOMPARE(f.sink.requests().last().code,
                     f.expectedCodes(step.first, std::min(visible, 100 - step.first)));
        }
        // At the top a Page Up asks nothing; at the end a Page Down selects the last row.
        f.sink.clear();
        QTest::keyClick(&f.view(), Qt::Key_PageUp);
        QCOMPARE(f.sink.requests().size(), 0);
        for (int i = 0; i < 100 / page + 2; ++i)
            QTest::keyClick(&f.view(), Qt::Key_PageDown);
        QCOMPARE(f.board().selectedRow(), 99);
        QVERIFY(f.board().isVisible(99));
        const int requestsAtEnd = f.sink.requests().size();
        QTest::keyClick(&f.view(), Qt::Key_PageDown);
        QCOMPARE(f.sink.requests().size(), requestsAtEnd);
    }

    void widensAColumnWhoseTextIsWiderThanItsCaption()
    {
        Fixture f(3);
        const int volumeWidth = f.view().columnWidth(F::Volume);
        // An index volume of twelve digits under a nine-column caption.
        QByteArray record = snapshot(1, 10.5);
        record.replace(",5000,", ",123456789012,");
        f.board().ApplySnapshot(record + snapshot(2, 9.87));
        f.clock.advanceMs(60);
        f.page.refreshTick();
        QCOMPARE(f.board().cell(1, F::Volume).text, QStringLiteral("123456789012"));
        QVERIFY(f.view().columnWidth(F::Volume) > volumeWidth);
        // Every text on screen fits its column.
        const QFontMetrics metrics(f.view().cellFont());
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < kQuoteColumnCount; ++c)
                QVERIFY2(metrics.horizontalAdvance(f.board().cell(row, c).text) + 4 <= f.view().columnWidth(c),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(c)));
        // Smaller values later leave the width alone, so columns do not jump.
        const int wide = f.view().columnWidth(F::Volume);
        f.board().ApplySnapshot(snapshot(1, 10.5));
        f.clock.advanceMs(60);
        f.page.refreshTick();
        QCOMPARE(f.view().columnWidth(F::Volume), wide);
    }

    void displayBoardPagesByItselfInWallColours()
    {
        Fixture f(60, {400, 300});   // too narrow for column 8
        QSignalSpy listEnded(&f.page, &QuoteBoardPage::displayListEnded);
        f.page.setTitle(QStringLiteral("上证 － 指数类"));
        f.page.setDisplayBoard(true, 5);
        QCOMPARE(f.page.pagingTimer().interval(), 5000);
        const int visible = f.board().visibleRows();
        const int pages = (visible + 60 - 2) / (visible - 1);
        QCOMPARE(f.page.findChild<QLabel*>(QStringLiteral("QuoteBoardTitle"))->text(),
                 QStringLiteral("上证 － 指数类   1/%1").arg(pages, 2, 10, QLatin1Char(' ')));
        QVERIFY(f.page.findChild<QLabel*>(QStringLiteral("QuoteBoardHint"))->text().isEmpty());

        // Rises fuchsia, falls aqua, a black header with white captions.
        f.board().ApplySnapshot(snapshot(0, 10.5, 10.0, 0, 0) + snapshot(1, 9.5, 10.0, 0, 0));
        for (int i = 0; i < 60; ++i) {
            f.clock.advanceMs(60);
            f.page.refreshTick();
        }
        const QImage image = f.shot();
        QVERIFY(countColour(image, f.view().cellRect(0, F::Last), QColor(255, 0, 255)) > 5);
        QVERIFY(countColour(image, f.view().cellRect(1, F::Last), QColor(0, 255, 255)) > 5);
        QCOMPARE(image.pixelColor(f.view().columnWidth(0) + 2, 2), QColor(Qt::black));
        QCOMPARE(f.board().headerText(0), quoteCaption(F::Name));
        QCOMPARE(countColour(image, f.view().cellRect(0, F::Name), QColor(0, 255, 255)), 0);

        // Column 8 on one step; column 1 and the next page, with one request
        // for its rows, on the next.
        f.sink.clear();
        f.page.pagingStep();
        QVERIFY(f.view().horizontalOffset() > 0);
        QCOMPARE(f.board().firstVisible(), 0);
        f.page.pagingStep();
        QCOMPARE(f.view().horizontalOffset(), 0);
        QCOMPARE(f.board().firstVisible(), visible - 1);
        QCOMPARE(f.sink.requests().size(), 1);
        QCOMPARE(f.sink.requests().last().code, f.expectedCodes(visible - 1, std::min(visible, 60 - visible + 1)));
        QCOMPARE(f.page.findChild<QLabel*>(QStringLiteral("QuoteBoardTitle"))->text(),
                 QStringLiteral("上证 － 指数类   2/%1").arg(pages, 2, 10, QLatin1Char(' ')));
        // On to the last row; the step after it asks for the next list, once.
        for (int i = 0; i < 4 * pages && listEnded.isEmpty(); ++i)
            f.page.pagingStep();
        QCOMPARE(listEnded.size(), 1);
        QCOMPARE(f.board().selectedRow(), 59);
        QCOMPARE(f.page.paging().page(), 1);
        // Off again: the usual colours and the selection hint come back.
        f.page.setDisplayBoard(false, 5);
        QVERIFY(!f.page.pagingTimer().isActive());
        QVERIFY(!f.page.findChild<QLabel*>(QStringLiteral("QuoteBoardHint"))->text().isEmpty());
    }

    void paintsCellsInTheirColours()
    {
        Fixture f(5);
        f.board().ApplySnapshot(snapshot(0, 10.5) + snapshot(1, 9.5) + snapshot(2, 11.0));
        // Let the flashes end so the backgrounds are the row colours.
        for (int i = 0; i < 60; ++i) {
            f.clock.advanceMs(60);
            f.page.refreshTick();
        }
        const QImage image = f.shot();
        const QRect rise = f.view().cellRect(0, F::Last);
        const QRect fall = f.view().cellRect(1, F::Last);
        const QRect limit = f.view().cellRect(2, F::Last);
        QVERIFY(!rise.isEmpty());
        QCOMPARE(image.pixelColor(rise.topLeft() + QPoint(1, 1)), QColor(20, 0, 20));
        QCOMPARE(image.pixelColor(fall.topLeft() + QPoint(1, 1)), QColor(40, 0, 40));
        QVERIFY(countColour(image, rise, QColor(255, 63, 63)) > 5);
        QVERIFY(countColour(image, fall, QColor(0, 255, 0)) > 5);
        QCOMPARE(image.pixelColor(limit.topLeft() + QPoint(1, 1)), QColor(128, 0, 0));
        QVERIFY(countColour(image, limit, QColor(255, 255, 0), 60) > 5);
        QVERIFY(countColour(image, f.view().cellRect(0, F::Volume), QColor(255, 255, 0), 60) > 5);
        // Rows without a price leave their price cells blank.
        QCOMPARE(countColour(image, f.view().cellRect(3, F::Last), QColor(40, 0, 40)),
                 f.view().cellRect(3, F::Last).width() * f.view().cellRect(3, F::Last).height());
        // Below the last row the grid colour shows.
        const int below = f.view().rowHeight() * 7;
        QCOMPARE(image.pixelColor(5, below), QuoteBoardView::gridColour());
    }

    void repaintsOncePerTickAndFadesOnlyOnTheTick()
    {
        Fixture f(5);
        f.page.refreshTick();
        QTRY_VERIFY(f.view().paints() > 0);
        const int paints = f.view().paints();
        for (int i = 0; i < 200; ++i)
            f.page.receive(WindowMessage::Data, RoutingTag::QuoteUpdates,
                           "\x01" "E1,A600000,B2,N" + QByteArray::number(1000 + i) + ",V" + QByteArray::number(i));
        QCoreApplication::processEvents();
        QCOMPARE(f.view().paints(), paints);   // nothing until the tick
        QCOMPARE(f.board().row(0).value(F::Last), 11.99);

        // Painting as often as anyone likes leaves the flash where it is.
        for (int i = 0; i < 20; ++i)
            f.view().repaint();
        QCOMPARE(f.board().row(0).flash[F::Last], 100);
        const QColor flashing = f.shot().pixelColor(f.view().cellRect(0, F::Last).topLeft() + QPoint(1, 1));
        QCOMPARE(flashing, QColor(20 + 98, 98, 20 + 98));

        const int before = f.view().paints();
        f.clock.advanceMs(60);
        f.page.refreshTick();
        QTRY_COMPARE(f.view().paints(), before + 1);
        QCOMPARE(f.board().row(0).flash[F::Last], 98);
        // Within the same 60 ms nothing fades and nothing is repainted.
        f.clock.advanceMs(30);
        f.page.refreshTick();
        QCoreApplication::processEvents();
        QCOMPARE(f.view().paints(), before + 1);
        QCOMPARE(f.board().row(0).flash[F::Last], 98);
        // Updates for the other window's tag or sub-kind 2 are not this board's.
        f.page.receive(WindowMessage::Data, RoutingTag::QuoteUpdates, "\x02" "E1,A600000,N5");
        QCOMPARE(f.board().row(0).value(F::Last), 11.99);
    }

    void spaceTogglesPercentView()
    {
        Fixture f(3);
        f.board().ApplySnapshot(snapshot(0, 11.0, 10.0, 0, 0));
        QCOMPARE(f.board().cell(0, F::Change).text, QStringLiteral("▲  1.00"));
        QTest::keyClick(&f.view(), Qt::Key_Space);
        QVERIFY(QuoteBoardPage::percentView());
        QCOMPARE(f.board().cell(0, F::Change).text, QStringLiteral("▲10.00%"));
        QTest::keyClick(&f.view(), Qt::Key_Space);
        QVERIFY(!QuoteBoardPage::percentView());
    }

    void keepsItsRowsInTheCacheForOfflineUse()
    {
        QTemporaryDir work;
        {
            Fixture f(3);
            f.page.setCacheMode(work.path(), true, false);
            f.board().ApplySnapshot(snapshot(1, 10.5));
        }
        QVERIFY(QFileInfo::exists(work.filePath("C_WIN0")));
        {
            // Offline: the rows come back from the file and nothing is asked.
            ManualClock clock;
            RecordingRequestSink sink;
            QuoteBoardPage page(Region::China, 0, sink, clock);
            page.resize(900, 300);
            page.setCacheMode(work.path(), true, true);
            QCOMPARE(page.board().rowCount(), 3);
            QCOMPARE(page.board().row(1).value(F::Last), 10.5);
            QCOMPARE(page.board().cell(1, F::Last).text, QStringLiteral("    10.50"));
            QVERIFY(sink.requests().isEmpty());
        }
        // Another window's number, or no save-data mode, finds no file.
        ManualClock clock;
        RecordingRequestSink sink;
        QuoteBoardPage other(Region::China, 1, sink, clock);
        other.setCacheMode(work.path(), true, true);
        QCOMPARE(other.board().rowCount(), 0);
    }

    void anEmptyListPaintsTheHeaderWithoutText()
    {
        Fixture f(0);
        QVERIFY(f.sink.requests().isEmpty());
        const QImage image = f.shot();
        const QRect header(0, 0, f.view().columnWidth(0), f.view().rowHeight());
        QCOMPARE(countColour(image, header, QuoteBoardView::fixedColour()), header.width() * header.height());
        QCOMPARE(image.pixelColor(f.view().columnWidth(0) + 2, 2), QColor(208, 208, 208));
    }
};

QTEST_MAIN(QuoteBoardTest)
#include "quote_board_test.moc"
