// Two workspace windows set up differently (page, instrument, switches,
// minute counts, flash panel, one docked at a rectangle of its own) come
// back as they were when the terminal is closed and started again on the
// same settings against the demo server; the tool bar's help buttons open
// the server's addresses.
#include "demo_server_client.h"
#include "in_process_terminal.h"
#include "terminal_profile.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/settings/c_register.h"
#include "gui/app/main_window.h"
#include "gui/app/recording_prompter.h"
#include "gui/workspace/client_window.h"
#include "gui/workspace/day_chart_page.h"
#include "gui/workspace/flash_chart_page.h"
#include "gui/workspace/minute_chart_page.h"
#include "gui/workspace/minute_count_menu.h"
#include "gui/workspace/small_tick_slider.h"
#include "gui/workspace/workspace_tool_bar.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

namespace {

TFormClient* windowWithTag(const TFormMainAP& window, int tag)
{
    for (TFormClient* client : window.workspaceWindows())
        if (client->tag() == tag)
            return client;
    return nullptr;
}

void click(TFormClient& client, const char* name)
{
    auto* button = client.findChild<QToolButton*>(QLatin1String(name));
    QVERIFY2(button && button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList tabTexts(TFormClient& client)
{
    auto* tabs = client.findChild<QTabBar*>(QStringLiteral("PageControlFunc"));
    QStringList texts;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Keeps the addresses the terminal asked to open.
class RecordingOpener : public UrlOpener {
public:
    bool open(const QString& address) override
    {
        opened << address;
        return true;
    }
    QStringList opened;
};

QMdiSubWindow* subWindowOf(TFormClient& client)
{
    return qobject_cast<QMdiSubWindow*>(client.parentWidget());
}

} // namespace

class WorkspaceSettingsEndToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    RecordingOpener opener_;

    AppConfig makeConfig(quint16 port)
    {
        AppConfig config = defaultAppConfig(brandVariantFor(builtVariantRow()), TextMode::Gb);
        config.region = Region::China;
        config.workDir = chooseWorkDir(std::nullopt, config.variant, config.region,
                                       dir_.filePath(QStringLiteral("data/qdx")));
        QDir().mkpath(config.workDir);
        config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(port));
        return config;
    }

    static StartOptions options()
    {
        StartOptions options;
        options.account = QStringLiteral("demo");
        options.password = QStringLiteral("demo");
        return options;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
        setCurrentTextMode(TextMode::Gb);
    }

    void twoWindowsComeBackAfterARestart()
    {
        ServerProcess server({"--clock", "2026-03-18T10:00:00"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        AppConfig config = makeConfig(server.port());
        C_REGISTER::writeOneText(config.appKey(), "Contract", "1");
        RecordingPrompter prompter;
        const QRect secondRect(30, 20, 420, 300);
        {
            Terminal terminal(config, options(), prompter, opener_);
            TFormMainAP& window = terminal.window;
            window.resize(1200, 800);
            QTRY_VERIFY_WITH_TIMEOUT(!window.workspaceWindows().isEmpty(), kTimeoutMs);
            TFormClient* first = windowWithTag(window, 0);
            QTRY_COMPARE_WITH_TIMEOUT(first->activePage(), FunctionPage::Day, kTimeoutMs);
            // No stored state: a docked window opens maximised.
            QVERIFY(subWindowOf(*first)->isMaximized());
            // The help and customer service buttons open the server's
            // addresses in the browser.
            auto* help = first->findChild<QToolButton*>(QStringLiteral("ToolButtonHelp"));
            QTRY_VERIFY_WITH_TIMEOUT(help->isEnabled(), kTimeoutMs);
            click(*first, "ToolButtonHelp");
            click(*first, "ToolButtonUC");
            QCOMPARE(opener_.opened.size(), 2);
            QVERIFY2(opener_.opened[0].startsWith("http://127.0.0.1:") && opener_.opened[0].endsWith("/help"),
                     qPrintable(opener_.opened[0]));
            QVERIFY(opener_.opened[1].endsWith("/service"));
            const StockTable& table = terminal.session.stockTable();

            // The first window: 600000 on the first minute page at 7
            // minutes, the inventory pane on, the flash panel at its largest.
            first->showStockOnPage(*table.FindStockByExactCode("1600000"), FunctionPage::FirstMinute);
            first->findChild<MinuteCountMenu*>()->chooseForActivePage(7);
            click(*first, "ToolButtonStorageMark");
            first->showPage(FunctionPage::Day);
            QTRY_VERIFY(first->flashPanelSpace().pageHeight > 200);
            click(*first, "SpeedButtonTransactionWinMax");
            const int firstPercent = first->flashHeightPercent();
            QVERIFY(firstPercent > 60);
            first->showPage(FunctionPage::FirstMinute);

            // The second window, docked at a rectangle of its own: 000002
            // on the day page, the head/bottom hints, the price line and the
            // volume pane flipped, 45-minute second page, the small tick
            // chart hidden, the flash panel folded.
            subWindowOf(*first)->showNormal();
            TFormClient* second = window.openWorkspaceWindow();
            QVERIFY(second);
            QCOMPARE(second->tag(), 1);
            subWindowOf(*second)->showNormal();
            subWindowOf(*second)->setGeometry(secondRect);
            second->showStockOnPage(*table.FindStockByExactCode("Q000002"), FunctionPage::SecondMinute);
            second->findChild<MinuteCountMenu*>()->chooseForActivePage(45);
            second->showPage(FunctionPage::Day);
            // Each switch is flipped from what the edition starts with.
            const DayChartSwitches before = second->dayChart()->chart().switches();
            click(*second, "ToolButtonHeadFundusMark");
            click(*second, "ToolButtonPriceLine");
            click(*second, "SpeedButtonShowVol");
            click(*second, "SpeedButtonSmallTickStop");
            QTRY_VERIFY(!second->findChild<SmallTickSlider*>()->sliding());
            QTRY_VERIFY(second->flashPanelSpace().pageHeight > 100);
            click(*second, "SpeedButtonTransactionWinMin");
            const int secondPercent = second->flashHeightPercent();
            QVERIFY(secondPercent < firstPercent);

            window.close();
            QCOMPARE(C_REGISTER::readOneText(config.appKey() + "\\W1", "WindowState"), QStringLiteral("wsNormal"));

            // Started again on the same settings: both windows come back.
            prompter.answers = {Answer::Yes};
            Terminal again(config, options(), prompter, opener_);
            TFormMainAP& restarted = again.window;
            restarted.resize(1200, 800);
            QTRY_COMPARE_WITH_TIMEOUT(restarted.workspaceWindows().size(), 2, kTimeoutMs);
            TFormClient* one = windowWithTag(restarted, 0);
            TFormClient* two = windowWithTag(restarted, 1);
            QVERIFY(one && two);

            QCOMPARE(one->activePage(), FunctionPage::FirstMinute);
            QCOMPARE(one->currentStock()->codeBytes(), QByteArrayView("1600000"));
            QCOMPARE(one->minuteChart(FunctionPage::FirstMinute)->period(), 7);
            QVERIFY(tabTexts(*one).contains(QStringLiteral(" 7分线-F3")));
            QVERIFY(one->dayChart()->chart().switches().inventoryPane);
            QVERIFY(one->minuteChart(FunctionPage::SecondMinute)->chart().model().switches.inventoryPane);
            QCOMPARE(one->flashHeightPercent(), firstPercent);
            // The minute page asks for its bars at its kept count and holds
            // them (the windows overlap, so it need not be drawn).
            QTRY_VERIFY_WITH_TIMEOUT(one->minuteChart(FunctionPage::FirstMinute)->chart().model().series().count() > 0,
                                     kTimeoutMs);
            QCOMPARE(one->minuteChart(FunctionPage::FirstMinute)->chart().model().series().period(), 7);

            QCOMPARE(two->activePage(), FunctionPage::Day);
            QCOMPARE(two->currentStock()->codeBytes(), QByteArrayView("Q000002"));
            QCOMPARE(two->minuteChart(FunctionPage::SecondMinute)->period(), 45);
            QVERIFY(tabTexts(*two).contains(QStringLiteral("45分线-F4")));
            const DayChartSwitches daySwitches = two->dayChart()->chart().switches();
            QCOMPARE(daySwitches.headBottomHints, !before.headBottomHints);
            QCOMPARE(daySwitches.priceLine, !before.priceLine);
            QCOMPARE(daySwitches.volumePane, !before.volumePane);
            QVERIFY(!daySwitches.inventoryPane);
            QVERIFY(!two->findChild<SmallTickSlider*>()->chartShown());
            QCOMPARE(two->flashHeightPercent(), secondPercent);
            QVERIFY(!subWindowOf(*two)->isMaximized());
            QCOMPARE(subWindowOf(*two)->geometry(), secondRect);
            QTRY_VERIFY_WITH_TIMEOUT(two->dayChart()->chart().series().count() > 0, kTimeoutMs);
            restarted.close();
        }
    }
};

QTEST_MAIN(WorkspaceSettingsEndToEndTest)
#include "workspace_settings_test.moc"
