// The quote board under a 10,000-records-a-second stream, in one process:
// a workspace window showing a quote board of 31 visible rows and all 36
// columns (offscreen, painted for real) receives the demo server's own
// update messages (reply 110, 100 records each) through the window's data
// router, one message every 10 ms, for a number of seconds. It prints what
// the stream costs the user-interface thread:
//   paints per tick   repaints of the board per 60 ms refresh tick (at most 1)
//   latency           how late a 10 ms probe timer fired, worst and 99th percentile
//   cpu               process CPU time over wall time while the stream ran
// The messages are made before the clock starts, so the figures are the
// terminal's alone. Usage: qdx_quote_stream_driver [SECONDS] [RECORDS_PER_SECOND]
#include "core/link/reply_route.h"
#include "core/link/window_message.h"
#include "core/quotes/quote_board_model.h"
#include "core/workspace/recording_request_sink.h"
#include "gui/quotes/quote_board_view.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/quote_board_page.h"
#include "instrument_universe.h"
#include "loop_probe.h"
#include "market_simulator.h"
#include "quote_feed.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qdx;

namespace {

constexpr int kDeliveryMs = 10;

SimSeconds tradingMorning()
{
    return dayNumberOf(2026, 12, 14) * kSecondsPerDay + 10 * 3600;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int rate = argc > 2 ? std::max(100, atoi(argv[2])) : 10000;

    // The board's rows: the first 60 Shanghai A shares of the demo universe.
    InstrumentUniverse universe(false, 1);
    MarketSimulator market(1, false);
    std::vector<const Instrument*> shares = universe.select(kKindShanghai, kBoardA);
    shares.resize(std::min<std::size_t>(shares.size(), 60));
    std::vector<STOCK_NAME> rows;
    for (const Instrument* share : shares)
        rows.push_back(stockRecordOf(*share));

    auto* sink = new RecordingRequestSink;
    TFormClient window(0, std::unique_ptr<RequestSink>(sink));
    auto* page = new QuoteBoardPage(Region::China, 0, *sink);
    window.showQuoteBoard(page);
    window.resize(2400, 900);
    window.show();
    page->setRows(rows);
    QCoreApplication::processEvents();

    // The server's answer to the board's request, then its stream for the
    // rows on screen, made in advance.
    QuoteFeed feed(market, universe, 1);
    const QByteArray asked = "0;" + page->board().VisibleCodes();
    window.receiveData(WindowMessage::Data, int(RoutingTag::QuoteBoard), feed.quoteRequest(asked, tradingMorning()).snapshot);
    const int perDelivery = std::max(1, rate * kDeliveryMs / 1000);
    const int deliveries = seconds * 1000 / kDeliveryMs;
    std::vector<QByteArray> messages;
    messages.reserve(std::size_t(deliveries));
    for (int i = 0; i < deliveries; ++i) {
        std::vector<QByteArray> batch = feed.updates(perDelivery, tradingMorning() + i * kDeliveryMs / 1000);
        QByteArray joined = batch.front();
        for (std::size_t b = 1; b < batch.size(); ++b)
            joined += QByteArrayView(batch[b]).sliced(1);   // one message per delivery
        messages.push_back(joined);
    }

    bench::LatencyProbe probe;
    std::size_t next = 0;
    QEventLoop loop;
    QTimer delivery;
    delivery.setTimerType(Qt::PreciseTimer);
    delivery.setInterval(kDeliveryMs);
    QObject::connect(&delivery, &QTimer::timeout, [&] {
        if (next < messages.size())
            window.receiveData(WindowMessage::Data, int(RoutingTag::QuoteUpdates), messages[next++]);
        else
            loop.quit();   // unlike QApplication::quit, closes no window
    });

    const int paintsBefore = page->view().paints();
    int ticks = 0;
    QObject::connect(&page->refreshTimer(), &QTimer::timeout, [&] { ++ticks; });
    const double cpuBefore = bench::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    probe.start();
    delivery.start();
    loop.exec();
    const double wallSeconds = double(wall.elapsed()) / 1000.0;
    const double cpu = bench::cpuSeconds() - cpuBefore;
    const int paints = page->view().paints() - paintsBefore;
    const int visibleAtEnd = page->board().visibleRows();

    std::printf("board: %d visible rows x %d columns, %d rows\n", visibleAtEnd, kQuoteColumnCount, int(rows.size()));
    std::printf("stream: %d records/s for %.1f s, %zu messages delivered\n", rate, wallSeconds, next);
    std::printf("paints: %d over %d ticks (%.2f per tick)\n", paints, ticks, ticks ? double(paints) / ticks : 0.0);
    std::printf("latency: worst %lld ms, 99th percentile %lld ms over %zu probes\n",
                static_cast<long long>(probe.percentile(100)), static_cast<long long>(probe.percentile(99)),
                probe.probes());
    std::printf("cpu: %.1f %% of a core\n", 100.0 * cpu / wallSeconds);
    return 0;
}
