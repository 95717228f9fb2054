// The controls of a filled workspace window: the tool bar's switches reach
// the day chart and both minute charts, commands stay disabled until the
// main window registers them, the flash tool bar sizes its panel, steps the
// chart and repeats while held, the minute menu changes only the active
// minute page, the small tick chart slides out and back, the layout follows
// the window's size, and the settings keeper brings a window back as it was.
#include "../core/ticks_test_support.h"
#include "core/config/app_config.h"
#include "core/config/brand_variant.h"
#include "core/settings/c_register.h"
#include "core/workspace/minute_captions.h"
#include "core/workspace/recording_request_sink.h"
#include "core/workspace/workspace_layout.h"
#include "gui/app/workspace_contents.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/flash_tool_bar.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/minute_count_menu.h"
#include "gui/workspace/page_tab_bar.h"
#include "gui/workspace/small_tick_slider.h"
#include "gui/workspace/stock_name_list_panel.h"
#include "gui/workspace/tick_chart_page.h"
#include "gui/workspace/workspace_commands.h"
#include "gui/workspace/workspace_settings_keeper.h"
#include "gui/workspace/workspace_tool_bar.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace qdx;

class WorkspaceControlsTest : public QObject {
    Q_OBJECT

private:
    // A temporary directory holds the settings store for every window in this test.
    QTemporaryDir dir_;
    StockTable table_;
    // One command registry is shared by every window makeWindow builds. Handlers set in one test
    // would remain for the next, so the command test clears its own.
    WorkspaceCommands commands_;
    AppConfig config_ = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);

    // The tag is passed to the window and is read back by handlers through tag(). A recording
    // request sink takes the window's requests. The window is sized before it is shown, so layout
    // starts from 1000x700.
    std::unique_ptr<TFormClient> makeWindow(int tag = 0)
    {
        auto window = std::make_unique<TFormClient>(tag, std::make_unique<RecordingRequestSink>());
        WorkspaceSetup setup{config_, table_, SystemClock::instance()};
        setup.commands = &commands_;
        fillWorkspace(*window, setup);
        window->resize(1000, 700);
        window->show();
        return window;
    }

    // The button is looked up by object name; the result is nullptr if no child has that name.
    static QToolButton* button(QWidget& window, const char* name)
    {
        return window.findChild<QToolButton*>(QLatin1String(name));
    }

    // The code must exist in the table filled by initTestCase, since the lookup result is
    // dereferenced.
    const STOCK_NAME& stock(const char* code) { return *table_.FindStockByExactCode(code); }

    static QStringList tabTexts(TFormClient& window)
    {
        auto* tabs = window.findChild<QTabBar*>(QStringLiteral("PageControlFunc"));
        QStringList texts;
        // When no tab bar is found, the loop condition stops at once and an empty list is
        // returned.
        for (int i = 0; tabs && i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The store file is set before any window exists, so every setting lands in the temporary
        // directory.
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Gb);
        config_.workDir = dir_.path();
        tick_test::fillTickTable(table_);
        // This is switched off once, before any window is shown.
        TFormClient::armFirstShowJump(false);
    }

    void switchButtonsReachTheChartsTheyBelongTo()
    {
        auto window = makeWindow();
        DayChartPage* day = window->dayChart();
        MinuteChartPage* first = window->minuteChart(FunctionPage::FirstMinute);
        MinuteChartPage* second = window->minuteChart(FunctionPage::SecondMinute);

        // A shared switch: all three charts.
        QVERIFY(!day->chart().switches().inventoryPane);
        // One click on this switch turns the inventory pane on in the day chart and in both minute
        // charts.
        QTest::mouseClick(button(*window, "ToolButtonStorageMark"), Qt::LeftButton);
        QVERIFY(day->chart().switches().inventoryPane);
        QVERIFY(first->chart().model().switches.inventoryPane);
        QVERIFY(second->chart().model().switches.inventoryPane);
        // Its mode button stands only while the pane is shown.
        auto* bar = window->findChild<WorkspaceToolBar*>();
        // This finds the tool bar action whose widget is the mode button and reports its
        // visibility. It returns false if no such action exists.
        const auto modeButtonShown = [&] {
            for (QAction* action : bar->actions())
                if (bar->widgetForAction(action) == button(*window, "SpeedButtonEnergyAvg"))
                    return action->isVisible();
            return false;
        };
        QVERIFY(modeButtonShown());
        QTest::mouseClick(button(*window, "ToolButtonStorageMark"), Qt::LeftButton);
        QVERIFY(!modeButtonShown());

        // The volume pane: the day chart only.
        QTest::mouseClick(button(*window, "SpeedButtonShowVol"), Qt::LeftButton);
        // One click on this button leaves the day chart's volume pane off.
        QVERIFY(!day->chart().switches().volumePane);
        QCOMPARE(button(*window, "SpeedButtonShowVol")->toolTip(), QStringLiteral("打开成交量线"));

        // The minute charts' arrows follow either arrow button.
        QTest::mouseClick(button(*window, "ToolButtonAuxBuySellMark"), Qt::LeftButton);   // up
        QVERIFY(!first->chart().model().switches.arrows);
        QTest::mouseClick(button(*window, "ToolButtonBuySellMark"), Qt::LeftButton);      // down
        QVERIFY(first->chart().model().switches.arrows && second->chart().model().switches.arrows);
        QVERIFY(day->chart().switches().longShortArrows);
        QVERIFY(!day->chart().switches().shortBuySell);

        // "導向線 Trend&Long": direction bars on the day chart, none on the
        // minute charts, image 39 on the button.
        bar->trendMenu()->actions().at(1)->trigger();
        QCOMPARE(day->chart().switches().trendBars, TrendBarsMode::Direction);
        QVERIFY(!first->chart().model().switches.navigationBars);
        QCOMPARE(button(*window, "ToolButtonTrend")->property("imageIndex").toInt(), 39);
        bar->trendMenu()->actions().at(3)->trigger();
        QVERIFY(!button(*window, "ToolButtonTrend")->isChecked());

        // The preset button applies the presets in turn and wraps.
        QCOMPARE(bar->decisionPreset(), 0);
        // Three clicks bring the preset index back to 0. The preset reached last leaves the
        // decision line off on the day chart and the second minute chart.
        for (int use = 0; use < 3; ++use)
            QTest::mouseClick(button(*window, "ToolButtonDCcombine"), Qt::LeftButton);
        QCOMPARE(bar->decisionPreset(), 0);
        QVERIFY(!day->chart().switches().decisionLine);   // the third preset
        QVERIFY(!second->chart().model().switches.decisionLine);
    }

    void commandButtonsWaitForTheirHandlers()
    {
        auto window = makeWindow();
        QToolButton* help = button(*window, "ToolButtonHelp");
        QToolButton* add = button(*window, "ToolButtonAddUserStock");
        // No handler is registered yet, so every command button is disabled.
        QVERIFY(help && !help->isEnabled());
        QVERIFY(!add->isEnabled());
        QVERIFY(!button(*window, "ToolButtonMsn")->isEnabled());

        QList<int> ran;
        bool helpAvailable = false;
        // The third argument is an availability check. It is only re-read on refresh(), so setting
        // helpAvailable alone does not enable the button.
        commands_.setHandler(WorkspaceCommand::Help, [&](TFormClient&, int argument) { ran << argument; },
                             [&] { return helpAvailable; });
        QVERIFY(!help->isEnabled());
        helpAvailable = true;
        commands_.refresh();
        QVERIFY(help->isEnabled());
        QTest::mouseClick(help, Qt::LeftButton);
        // The help button passes 0 as its argument.
        QCOMPARE(ran, QList<int>{0});

        // The condition search's menu hands on the condition's number.
        commands_.setHandler(WorkspaceCommand::ConditionSearch, [&](TFormClient&, int argument) { ran << argument; });
        // Menu entry 9 passes 10, so conditions are numbered from one.
        window->findChild<WorkspaceToolBar*>()->conditionMenu()->actions().at(9)->trigger();
        QCOMPARE(ran.last(), 10);

        // Without an instrument the watch-list command only says so.
        commands_.setHandler(WorkspaceCommand::WatchListChoice, [&](TFormClient& w, int) { ran << w.tag() + 100; });
        // With no instrument shown, a click emits one notice and the handler does not run, so
        // ran.last() stays 10.
        QSignalSpy notices(window.get(), &TFormClient::notice);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(ran.last(), 10);
        window->showStock(stock("0600000"));
        QTest::mouseClick(add, Qt::LeftButton);
        // With an instrument, the handler runs on window tag 0, recording 0 + 100 = 100.
        QCOMPARE(ran.last(), 100);
        // Setting an empty handler disables the button again and leaves the shared registry clean
        // for later tests.
        for (WorkspaceCommand c : {WorkspaceCommand::Help, WorkspaceCommand::ConditionSearch, WorkspaceCommand::WatchListChoice})
            commands_.setHandler(c, {});
        QVERIFY(!add->isEnabled());
    }

    void flashToolBarSizesThePanelAndStepsTheChart()
    {
        auto window = makeWindow();
        window->showStockOnPage(stock("0600000"), FunctionPage::Day);
        auto* bar = window->findChild<FlashToolBar*>();
        QVERIFY(bar);
        // The checks wait until the panel is shown and the page has more than 300 px of room.
        QTRY_VERIFY(window->flashPanelShown() && window->flashPanelSpace().pageHeight > 300);

        const FlashPanelSpace space = window->flashPanelSpace();
        QTest::mouseClick(button(*window, "SpeedButtonTransactionWinMax"), Qt::LeftButton);
        // The percentage changes at once, but the chart's height follows later, so the height is
        // polled.
        QCOMPARE(window->flashHeightPercent(), flashPercentFor(flashPanelMaxHeight(space), space));
        QTRY_COMPARE(window->flashChart()->height(), flashPanelHeightFor(window->flashHeightPercent(), space));
        QTest::mouseClick(button(*window, "SpeedButtonTransactionWinMin"), Qt::LeftButton);
        // The minimum button folds the panel to 25 px.
        QTRY_COMPARE(window->flashChart()->height(), 25);
        // A double click on the title opens a folded panel to half the page
        // and folds an open one.
        auto* title = window->findChild<QWidget*>(QStringLiteral("PanelTransactionTitle"));
        QTest::mouseDClick(title, Qt::LeftButton);
        QCOMPARE(window->flashHeightPercent(), flashPercentFor(flashPanelHalfHeight(space), space));
        QTRY_VERIFY(window->flashChart()->height() > 100);
        QTest::mouseDClick(title, Qt::LeftButton);
        QTRY_COMPARE(window->flashChart()->height(), 25);

        // Display modes and the density limits.
        QTest::mouseClick(button(*window, "SpeedButtonTransactionFunc2"), Qt::LeftButton);
        QCOMPARE(window->flashChart()->chart().mode(), 2);
        QTest::mouseClick(button(*window, "SpeedButtonZoomOutLimit"), Qt::LeftButton);
        // The two limit buttons move density to its ends: 1 when zoomed out and 500 when zoomed
        // in.
        QCOMPARE(window->flashChart()->chart().viewport().density(), 1);
        QTest::mouseClick(button(*window, "SpeedButtonZoomInLimit"), Qt::LeftButton);
        QCOMPARE(window->flashChart()->chart().viewport().density(), 500);

        // Held, a stepping button repeats on its own timer, faster each time;
        // released, it stops.
        QToolButton* minus = button(*window, "SpeedButtonDensityMinus");
        // A press sends one step at once and density drops below 500. Held, the timer sends more
        // steps; by the fourth the interval has reached 100 ms.
        QTest::mousePress(minus, Qt::LeftButton);
        QCOMPARE(bar->keysSent(), 1);
        QCOMPARE(window->flashChart()->chart().viewport().density() < 500, true);
        QTRY_VERIFY_WITH_TIMEOUT(bar->keysSent() >= 4, 3000);
        QCOMPARE(bar->repeatInterval(), 100);
        QTest::mouseRelease(minus, Qt::LeftButton);
        const int sent = bar->keysSent();
        // The count is unchanged 600 ms after release, which shows the timer stopped.
        QTest::qWait(600);
        QCOMPARE(bar->keysSent(), sent);
    }

    void minuteMenuChangesOnlyTheActiveMinutePage()
    {
        auto window = makeWindow();
        window->showStockOnPage(stock("0600000"), FunctionPage::SecondMinute);
        auto* minutes = window->findChild<MinuteCountMenu*>();
        QMenu* menu = minutes->menu();
        // The menu holds six groups, each with its own submenu. Entry 6 of the first group picks
        // period 7.
        QCOMPARE(menu->actions().size(), 6);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral(" 1～10 分线"));
        // "7" in the first group.
        menu->actions().at(0)->menu()->actions().at(6)->trigger();
        QCOMPARE(window->minuteChart(FunctionPage::SecondMinute)->period(), 7);
        // Only the active second minute page changes; the first keeps 10, and both tab captions
        // show their periods.
        QCOMPARE(window->minuteChart(FunctionPage::FirstMinute)->period(), 10);
        QVERIFY(tabTexts(*window).contains(QStringLiteral(" 7分线-F4")));
        QVERIFY(tabTexts(*window).contains(QStringLiteral("决策10分-F3")));
        // Another page: the menu changes nothing.
        window->showPage(FunctionPage::Day);
        // With the day page active, chooseForActivePage refuses and returns false.
        QVERIFY(!minutes->chooseForActivePage(30));
    }

    void smallTickChartSlidesOutAndBack()
    {
        auto window = makeWindow();
        auto* slider = window->findChild<SmallTickSlider*>();
        QToolButton* stop = button(*window, "SpeedButtonSmallTickStop");
        QVERIFY(stop && slider->chartShown());
        QTRY_VERIFY(window->smallTickChart()->isVisible());
        QSignalSpy slid(slider, &SmallTickSlider::slid);
        QTest::mouseClick(stop, Qt::LeftButton);
        // The slider is still sliding right after the click, and slid is emitted only when the
        // motion ends.
        QVERIFY(slider->sliding());   // a slide, not an instant jump
        QTRY_COMPARE(slid.size(), 1);
        QVERIFY(!window->smallTickChart()->isVisible());
        QCOMPARE(stop->toolTip(), QStringLiteral("开启-小型走势图"));

        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_COMPARE(slid.size(), 2);
        QVERIFY(window->smallTickChart()->isVisible());
        QCOMPARE(stop->toolTip(), QStringLiteral("关闭-小型走势图"));
        // When reopened, the chart and the stop button together fill the panel height that
        // smallTickPanelHeight derives from the window height.
        QCOMPARE(window->smallTickChart()->height() + stop->sizeHint().height(),
                 smallTickPanelHeight(window->height()));
    }

    void tabsAreDrawnInTheirColours()
    {
        auto window = makeWindow();
        window->showPage(FunctionPage::Day);
        auto* tabs = window->findChild<QTabBar*>(QStringLiteral("PageControlFunc"));
        QTRY_VERIFY(tabs->isVisible() && tabs->count() > 3);
        const QImage image = tabs->grab().toImage();
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect rect = tabs->tabRect(i);
            // Each tab's fill is sampled 3 px inside its bottom-right corner.
            const QColor fill = image.pixelColor(rect.right() - 3, rect.bottom() - 3);
            const bool active = tabs->tabData(i).toInt() == int(FunctionPage::Day);
            // Only the tab whose data is the day page has the active colour; every other tab has
            // the other colour.
            QCOMPARE(fill, active ? QColor(230, 155, 0) : QColor(255, 255, 128));
        }
    }

    void layoutFollowsTheWindowSize()
    {
        auto window = makeWindow();
        window->resize(1180, 590);
        auto* names = window->findChild<StockNameListPanel*>();
        // The font size is (width + height) / 118 + 1. At 1180x590 that is 1770 / 118 = 15, plus 1
        // = 16; at 700x400 it is 1100 / 118 = 9, plus 1 = 10.
        QTRY_COMPARE(names->font().pointSize(), 16);
        window->resize(700, 400);
        QTRY_COMPARE(names->font().pointSize(), (700 + 400) / 118 + 1);
        QTRY_VERIFY(names->width() < 300);
    }

    void settingsBringTheWindowBack()
    {
        {
            auto window = makeWindow(3);
            // Save and restore use the same tag 3 and the same scope, so restore reads what save
            // wrote.
            WorkspaceSettingsKeeper keeper(*window, WorkspaceSettingsScope{config_.appKey(), 3, config_.region}, table_);
            window->showStockOnPage(stock("0000001"), FunctionPage::SecondMinute);
            window->minuteChart(FunctionPage::SecondMinute)->setPeriod(45);
            QTest::mouseClick(button(*window, "ToolButtonHeadFundusMark"), Qt::LeftButton);
            QTest::mouseClick(button(*window, "ToolButtonPriceLine"), Qt::LeftButton);
            window->setFlashHeightPercent(55);
            window->flashChart()->chart().setMode(3);
            // The performance page keeps the page it was entered from.
            window->showPage(FunctionPage::Trading);
            QVERIFY(keeper.save());
        }
        auto window = makeWindow(3);
        WorkspaceSettingsKeeper keeper(*window, WorkspaceSettingsScope{config_.appKey(), 3, config_.region}, table_);
        QVERIFY(keeper.restore());
        QCOMPARE(window->activePage(), FunctionPage::SecondMinute);
        QCOMPARE(window->currentStock()->codeBytes(), QByteArrayView("0000001"));
        QCOMPARE(window->minuteChart(FunctionPage::SecondMinute)->period(), 45);
        // The restored period 45 also shows in the minute page's tab caption.
        QVERIFY(tabTexts(*window).contains(QStringLiteral("45分线-F4")));
        QVERIFY(window->dayChart()->chart().switches().headBottomHints);
        QVERIFY(window->minuteChart(FunctionPage::FirstMinute)->chart().model().switches.priceLine);
        // The price line switch comes back both in the chart and as the button's checked state.
        QVERIFY(button(*window, "ToolButtonPriceLine")->isChecked());
        QCOMPARE(window->flashHeightPercent(), 55);
        QCOMPARE(window->flashChart()->chart().mode(), 3);
    }
};

QTEST_MAIN(WorkspaceControlsTest)
#include "workspace_controls_test.moc"
