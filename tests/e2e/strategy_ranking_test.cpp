// The strategy dialog in the terminal against the demo server: opened from
// the flash chart of a traded instrument, it ranks today's strategies over
// the chart's transactions, picks the best one (and the chart follows), and
// ranks a month of history over the ranking service the key table names.
#include "demo_server_client.h"
#include "in_process_terminal.h"
#include "gui/app/main_window.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/dialogs/decision_setup_dialog.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/flash_chart_page.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/link/data_link.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"
#include "core/settings/scramble_settings.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

class StrategyRankingEndToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NullOpener opener_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Gb);
    }

    void ranksTodayPicksTheBestAndRanksAMonthOfHistory()
    {
        // The wall clock, stopped: history ends today, and the flash chart
        // shows the latest trading day.
        ServerProcess server({"--clock-speed", "0"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        AppConfig config = demoChinaConfig(dir_.path(), server.port());
        const StartOptions options = demoAccount();
        RecordingPrompter prompter;
        Terminal terminal(config, options, prompter, opener_);
        QTRY_VERIFY_WITH_TIMEOUT(!terminal.window.workspaceWindows().isEmpty(), kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(terminal.session.keyTable().backgroundJobHost.has_value(), kTimeoutMs);
        TFormClient* client = terminal.window.workspaceWindows().first();

        // A futures instrument: the simulation trades it.
        const STOCK_NAME* stock = nullptr;
        for (const STOCK_NAME& each : terminal.session.stockTable().records()) {
            if (each.kind == 4) {
                stock = &each;
                break;
            }
        }
        QVERIFY(stock);
        client->showStockOnPage(*stock, FunctionPage::Tick);
        FlashChartPage* flash = client->flashChart();
        flash->setPrompter(prompter);
        QTRY_VERIFY_WITH_TIMEOUT(flash->chart().store().size() >= 500, kTimeoutMs);

        auto* wizard = flash->findChild<QAction*>(QStringLiteral("ActionDecisionSetup"));
        QVERIFY(wizard);
        wizard->trigger();
        TFormDecisionSetup* dialog = flash->decisionSetup();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->block(), flash->chart().simulator().setup());
        const DECITION_SETUP before = dialog->block();
        dialog->setRunPacing(1);

        // Optimization: 11 runs for each of the 44 strategies of a futures instrument.
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonOptimization"))->click();
        QVERIFY(dialog->tableRunning());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->todayRun().finished(), 60000);
        const RankingTable& table = dialog->todayRun().table();
        QCOMPARE(table.rowCount(), 44);
        for (std::size_t i = 1; i < table.rows().size(); ++i)
            QVERIFY(table.rows()[i - 1].at(2).profit >= table.rows()[i].at(2).profit);
        QCOMPARE(dialog->block(), before);                       // restored exactly
        QCOMPARE(flash->chart().simulator().setup(), before);    // and the chart runs it again
        auto* grid = dialog->findChild<QTableView*>(QStringLiteral("StringGridProfitInfo"));
        QCOMPARE(grid->model()->rowCount(), 44);
        QVERIFY(grid->model()->headerData(3, Qt::Horizontal).toString().endsWith(QLatin1Char('%')));

        // The best profit: the chart follows the chosen strategy and swing.
        keepScreenshot(dialog, "strategy-today.png");
        // Lower strategy numbers trade on the day's transactions, so some
        // column of some strategy made a profit.
        const RankingBest best = table.best();
        QVERIFY(best.strategy);
        QVERIFY(!best.five.isEmpty() && best.five.first().profit > 0);
        {
            dialog->findChild<QPushButton*>(QStringLiteral("ButtonBest1"))->click();
            const RankingBestCell cell = best.five.first();
            QCOMPARE(flash->chart().simulator().setup().strategyNo, table.rows()[std::size_t(cell.row)].strategy);
            QCOMPARE(flash->chart().simulator().setup().swingOn, cell.column != 3);
        }

        // A month of history from the ranking service.
        dialog->findChild<QRadioButton*>(QStringLiteral("RadioButtonMonth"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("ButtonHisSearch"))->click();
        QVERIFY(dialog->link().isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->history().finished(), 60000);
        QVERIFY(dialog->history().days().size() >= 19);
        QCOMPARE(dialog->history().rows().size(), 44u);
        for (std::size_t i = 1; i < dialog->history().rows().size(); ++i)
            QVERIFY(dialog->history().rows()[i - 1].totalProfit >= dialog->history().rows()[i].totalProfit);
        QVERIFY(!dialog->link().isOpen());
        auto* history = dialog->findChild<QTableView*>(QStringLiteral("StringGridHisProfitInfo"));
        QCOMPARE(history->model()->columnCount(), 3 + int(dialog->history().days().size()));
        server.drain();
        const QList<QByteArray> lines = server.lines();
        QVERIFY(std::any_of(lines.begin(), lines.end(), [&](const QByteArray& line) {
            return line.contains("RANKING Udemo,X4,G" + stock->rawCodeBytes().toByteArray() + ",");
        }));

        keepScreenshot(dialog, "strategy-history.png");
        keepScreenshot(client, "strategy-workspace.png");
        // Choosing a history row applies its strategy.
        history->setCurrentIndex(history->model()->index(0, 3));
        Q_EMIT history->activated(history->currentIndex());
        QCOMPARE(flash->chart().simulator().setup().strategyNo, dialog->history().rows().front().strategy);
        dialog->close();
    }
};

QTEST_MAIN(StrategyRankingEndToEndTest)
#include "strategy_ranking_test.moc"
