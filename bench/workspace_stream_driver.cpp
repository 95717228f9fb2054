// Five workspace windows under the demo server's quote stream, the terminal
// in one process as the program builds it: the demo server is started with
// a quote stream of RATE records a second, the terminal logs in to it, and
// five tiled windows show five live instruments on the quote board, the
// day page, both minute pages and the tick page (with the flash chart under
// it). For SECONDS seconds it then records what the user-interface thread
// pays for that:
//   latency   how late a 10 ms probe timer fired, worst and 99th percentile
//   cpu       the terminal's CPU time over wall time (the server's is not counted)
//   memory    resident memory at the end and its peak
//   messages  data messages the windows received, and the quote update
//             records among them (the server drops what a slow reader misses)
// Afterwards it switches the pages of the day window, which now hold their
// data, and paints each at once: the time from the switch to the painted
// page, median and worst per page. Last, with the stream still running, the
// tick window's strategy dialog runs its optimization (every strategy times
// every swing setting, paced by its timer) while the probe measures again.
// Usage: qdx_workspace_stream_driver [SECONDS] [RATE]
#include "in_process_terminal.h"
#include "loop_probe.h"
#include "gui/app/recording_prompter.h"
#include "gui/dialogs/decision_setup_dialog.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/flash_chart_page.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/link/reply_route.h"
#include "core/settings/c_register.h"
#include "core/text/text_mode.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qdx;

namespace {

constexpr int kWaitMs = 30000;

// A "VmRSS:"-style line of /proc/self/status, in MiB.
double statusMiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0;
}

// Runs the event loop until done() holds or the wait runs out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

int fail(const char* what)
{
    std::fprintf(stderr, "workspace stream driver: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    const int rate = argc > 2 ? std::max(0, atoi(argv[2])) : 10000;

    // A trading morning, one simulated minute per real second.
    QProcess server;
    QByteArray serverOutput;
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&] { serverOutput += server.readAllStandardOutput(); });
    server.start(QStringLiteral(QDX_SERVER_PATH),
                 {"--port", "0", "--clock", "2026-03-18T10:00:00", "--clock-speed", "60",
                  "--quote-updates-per-second", QString::number(rate)});
    quint16 port = 0;
    static const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)\n"));
    if (!waitFor([&] {
            const auto match = listening.match(QString::fromLatin1(serverOutput));
            port = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
            return port != 0;
        }))
        return fail("the demo server did not start");

    QTemporaryDir dir;
    C_REGISTER::setStoreFile(dir.filePath(QStringLiteral("store.ini")));
    setCurrentTextMode(TextMode::Gb);
    AppConfig config = defaultAppConfig(brandVariantFor(builtVariantRow()), TextMode::Gb);
    config.region = Region::China;
    config.workDir = chooseWorkDir(std::nullopt, config.variant, config.region, dir.filePath(QStringLiteral("data")));
    QDir().mkpath(config.workDir);
    config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(port));
    C_REGISTER::writeOneText(config.appKey(), "Contract", "1");
    StartOptions options;
    options.account = QStringLiteral("demo");
    options.password = QStringLiteral("demo");
    RecordingPrompter prompter;
    e2e::NullOpener opener;
    e2e::Terminal terminal(config, options, prompter, opener);
    TFormMainAP& window = terminal.window;
    window.resize(1920, 1080);

    // The first window opens on the quote board and jumps to the day page
    // at the first update; it is put back on the board for the stream.
    if (!waitFor([&] { return !window.workspaceWindows().isEmpty(); }))
        return fail("no workspace window after the login");
    TFormClient* board = window.workspaceWindows().first();
    if (!waitFor([&] { return board->activePage() == FunctionPage::Day; }))
        return fail("the first window did not jump to its day page");
    board->showPage(FunctionPage::Quote);

    struct Shown {
        QByteArray code;
        FunctionPage page;
    };
    const std::vector<Shown> shown{{"1600036", FunctionPage::Day},
                                   {"1600519", FunctionPage::FirstMinute},
                                   {"1601318", FunctionPage::SecondMinute},
                                   {"1600000", FunctionPage::Tick}};
    for (const Shown& each : shown) {
        TFormClient* client = window.openWorkspaceWindow();
        const STOCK_NAME* stock = terminal.session.stockTable().FindStockByExactCode(each.code);
        if (!client || !stock)
            return fail("cannot open a window on a demo instrument");
        client->showStockOnPage(*stock, each.page);
    }
    window.workspaceArea()->tileSubWindows();
    const QList<TFormClient*> windows = window.workspaceWindows();
    const auto delivered = [&] {
        int sum = 0;
        for (const TFormClient* each : windows)
            sum += each->dataMessagesDelivered();
        return sum;
    };
    // Every window has had its first answer before the clock starts.
    if (!waitFor([&] {
            return std::all_of(windows.begin(), windows.end(),
                               [](const TFormClient* each) { return each->dataMessagesDelivered() > 0; });
        }))
        return fail("a window received no data");

    bench::LatencyProbe probe;
    qint64 quoteRecords = 0;
    QObject::connect(&terminal.link, &DataLink::workspaceData, [&](WindowMessage, int routingTag, const QByteArray& payload) {
        if (routingTag == int(RoutingTag::QuoteUpdates))
            quoteRecords += payload.count(';');
    });
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const int messagesBefore = delivered();
    const double cpuBefore = bench::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    probe.start();
    loop.exec();
    probe.stop();
    const double wallSeconds = double(wall.elapsed()) / 1000.0;
    const double cpu = bench::cpuSeconds() - cpuBefore;
    const int messages = delivered() - messagesBefore;

    std::printf("stream: %d quote records/s, %d windows, %.1f s\n", rate, int(windows.size()), wallSeconds);
    std::printf("messages: %d delivered to the windows (%.0f/s), %lld quote update records (%.0f/s)\n", messages,
                messages / wallSeconds, static_cast<long long>(quoteRecords), double(quoteRecords) / wallSeconds);
    std::printf("latency: worst %lld ms, 99th percentile %lld ms over %zu probes\n",
                static_cast<long long>(probe.percentile(100)), static_cast<long long>(probe.percentile(99)),
                probe.probes());
    std::printf("cpu: %.1f %% of a core\n", 100.0 * cpu / wallSeconds);
    std::printf("memory: resident %.0f MiB, peak %.0f MiB\n", statusMiB("VmRSS:"), statusMiB("VmHWM:"));

    // Page switching on a window whose pages hold their data: each switch
    // and the switched-to page painted at once, ten rounds.
    TFormClient* day = windows.at(1);
    const std::vector<std::pair<FunctionPage, const char*>> pages{
        {FunctionPage::Quote, "F2 quote board"},     {FunctionPage::FirstMinute, "F3 first minute"},
        {FunctionPage::SecondMinute, "F4 second minute"}, {FunctionPage::Day, "F5 day"},
        {FunctionPage::Messages, "F6 messages"},      {FunctionPage::Tick, "F7 tick + flash"},
        {FunctionPage::Trading, "F8 performance"}};
    for (const auto& [page, name] : pages) {   // first visits ask for the data
        day->showPage(page);
        waitFor([] { return false; }, 1500);
    }
    std::vector<std::vector<qint64>> switchMicros(pages.size());
    for (int round = 0; round < 10; ++round) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            day->showPage(pages[i].first);
            day->repaint();
            switchMicros[i].push_back(clock.nsecsElapsed() / 1000);
            QCoreApplication::processEvents();
        }
    }
    for (std::size_t i = 0; i < pages.size(); ++i)
        std::printf("switch to %-17s median %6.2f ms, worst %6.2f ms\n", pages[i].second,
                    double(bench::percentileOf(switchMicros[i], 50)) / 1000.0,
                    double(bench::percentileOf(switchMicros[i], 100)) / 1000.0);

    // The strategy optimization over the tick window's transactions.
    TFormClient* tick = windows.at(4);
    FlashChartPage* flash = tick->flashChart();
    auto* wizard = flash->findChild<QAction*>(QStringLiteral("ActionDecisionSetup"));
    if (!wizard)
        return fail("the flash chart offers no strategy dialog");
    wizard->trigger();
    TFormDecisionSetup* dialog = flash->decisionSetup();
    if (!dialog)
        return fail("the strategy dialog did not open");
    bench::LatencyProbe runProbe;
    QElapsedTimer runClock;
    runClock.start();
    runProbe.start();
    dialog->findChild<QPushButton*>(QStringLiteral("ButtonOptimization"))->click();
    if (!waitFor([dialog] { return dialog->todayRun().finished(); }, 300000))
        return fail("the optimization did not finish");
    runProbe.stop();
    std::printf("optimization: %d transactions, %d rows in %.1f s; latency worst %lld ms, 99th percentile %lld ms\n",
                flash->chart().store().size(), dialog->todayRun().table().rowCount(),
                double(runClock.elapsed()) / 1000.0, static_cast<long long>(runProbe.percentile(100)),
                static_cast<long long>(runProbe.percentile(99)));
    dialog->close();

    window.close();
    server.kill();
    server.waitForFinished(5000);
    return 0;
}
