// The list windows against the demo server in one process: the menus open
// each window with the server's lists and send their requests, a double
// click puts a listed stock into a watch list on the server and in the
// workspace, and the class ranking shows the demo's showcase class.
#include "demo_server_client.h"
#include "in_process_terminal.h"
#include "core/config/command_line.h"
#include "core/config/work_directory.h"
#include "core/settings/c_register.h"
#include "core/text/text_mode.h"
#include "gui/app/main_window.h"
#include "gui/app/recording_prompter.h"
#include "gui/lists/class_ranking_window.h"
#include "gui/lists/list_grid_view.h"
#include "gui/lists/list_windows.h"
#include "gui/lists/single_grid_list_window.h"
#include "gui/lists/two_grid_list_window.h"
#include "gui/workspace/client_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace qdx;
using namespace qdx::e2e;

namespace {

// With QDX_LIST_WINDOW_SHOTS set to a folder, each window is saved there as
// it is checked, for a person to look at.
void keepShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QDX_LIST_WINDOW_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

bool sawRequest(const ServerProcess& server, const QByteArray& command)
{
    const QList<QByteArray> lines = server.lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QByteArray& line) { return line.contains(" " + command + " "); });
}

} // namespace

class ListWindowsEndToEndTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    NullOpener opener_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store.ini")));
    }

    void menusShowTheServersListsAndADoubleClickFillsAWatchList_data()
    {
        QTest::addColumn<QString>("region");
        QTest::newRow("china") << "china";
        QTest::newRow("taiwan") << "taiwan";
    }

    void menusShowTheServersListsAndADoubleClickFillsAWatchList()
    {
        QFETCH(QString, region);
        const bool china = region == QLatin1String("china");
        const TextMode mode = china ? TextMode::Gb : TextMode::Big5;
        setCurrentTextMode(mode);
        ServerProcess server({"--region", region, "--clock", "2026-03-18T10:00:00"});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        AppConfig config = defaultAppConfig(brandVariantFor(builtVariantRow()), mode);
        config.region = china ? Region::China : Region::Taiwan;
        config.workDir = chooseWorkDir(std::nullopt, config.variant, config.region, dir_.filePath("data-" + region));
        QDir().mkpath(config.workDir);
        config.fixedServer = parseFixedServer(QStringLiteral("127.0.0.1:%1").arg(server.port()));
        // The user agreement was accepted before.
        C_REGISTER::writeOneText(config.appKey(), "Contract", "1");
        StartOptions options;
        options.account = QStringLiteral("demo");
        options.password = QStringLiteral("demo");
        RecordingPrompter prompter;
        Terminal terminal(config, options, prompter, opener_);
        TFormMainAP& window = terminal.window;
        QTRY_VERIFY_WITH_TIMEOUT(!window.workspaceWindows().isEmpty(), kTimeoutMs);
        ListWindows& lists = *window.listWindows();

        // The search results pushed after login ask whether to show them.
        QTRY_VERIFY_WITH_TIMEOUT(!prompter.questions.isEmpty(), kTimeoutMs);
        QCOMPARE(prompter.questions.first().text, textFor("已接收到智能選股，是否要立即查看？", "已接收到智能选股，是否要立即查看？"));

        // The buy list: request 32, then 15 stocks and one unknown code.
        window.action(MenuAction::BuyList)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(sawRequest(server, "32"), kTimeoutMs);
        TOKBottomDlgBSInfo* buy = lists.singleGrid(SingleGridList::BuyList);
        QTRY_COMPARE_WITH_TIMEOUT(buy->grid()->rowCount(), 16, kTimeoutMs);
        QCOMPARE(buy->windowTitle(), textFor("參考買進各股 [共有 16 ]", "参考买进各股 [共有 16 ]"));
        keepShot(buy, region + "-buy-list");

        // The real-time energy list: request 31, both signs.
        window.action(MenuAction::RealEnergy)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(sawRequest(server, "31"), kTimeoutMs);
        TOKBottomDlgEnergy* energy = lists.twoGrid(TwoGridList::EnergyReal);
        QTRY_VERIFY_WITH_TIMEOUT(energy->lowerGrid()->rowCount() > 0, kTimeoutMs);
        QVERIFY(energy->upperGrid()->rowCount() > 0);
        keepShot(energy, region + "-real-energy");

        // The recent-day list's heading shows over both grids.
        window.action(MenuAction::DayEnergy)->trigger();
        TOKBottomDlgEnergy* day = lists.twoGrid(TwoGridList::EnergyDay);
        QCOMPARE(day->upperGrid()->headingRowCount(), 1);
        QCOMPARE(day->upperGrid()->rowCount(), 31);
        QCOMPARE(day->lowerGrid()->rowCount(), 31);
        keepShot(day, region + "-day-energy");

        // The user pick list window shows list 0, which came last.
        window.action(MenuAction::MainEnergySort)->trigger();
        QVERIFY(lists.twoGrid(TwoGridList::UserPick)->windowTitle().startsWith(QString::fromUtf8("近日主力量能比排名 (")));
        keepShot(lists.twoGrid(TwoGridList::UserPick), region + "-user-pick");
        window.action(MenuAction::EndPickStock)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(lists.twoGrid(TwoGridList::SelectEnd)->upperGrid()->rowCount() > 0, kTimeoutMs);
        keepShot(lists.twoGrid(TwoGridList::SelectEnd), region + "-selected-end");
        window.action(MenuAction::GainMoney)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(lists.singleGrid(SingleGridList::GainMoney)->grid()->rowCount() == 100, kTimeoutMs);
        keepShot(lists.singleGrid(SingleGridList::GainMoney), region + "-gain-money");

        // A double click on the first buy row puts it into group 6, slot 3.
        const QByteArray code = buy->content().grid.kept.front().codeBytes().toByteArray();
        prompter.dialogHandlers << [region](QDialog& dialog) {
            auto* groups = dialog.findChild<QComboBox*>("ComboBoxItemName");
            groups->setCurrentIndex(5);
            Q_EMIT groups->activated(5);
            dialog.findChild<QAbstractButton*>("SlotButton3")->setChecked(true);
            keepShot(&dialog, region + "-quick-watch-list");
            dialog.accept();
            return dialog.result();
        };
        // The stock may already be in a default group (the China B shares
        // are): then the user is asked first, and says yes.
        prompter.answers = {Answer::Yes};
        buy->grid()->activateRow(0);
        QTRY_VERIFY_WITH_TIMEOUT(server.output().contains("WATCHGROUP"), kTimeoutMs);
        QVERIFY(QString::fromUtf8(server.output()).contains(QRegularExpression("WATCHGROUP \\d+ 5 1")));
        QCOMPARE(terminal.session.watchLists().group(5).slots[0].codeBytes().toByteArray(), code);
        QVERIFY(!buy->isVisible());

        // The class ranking: the showcase class has 3 of its 10 shares in
        // the buy list.
        window.showRankingLists();
        TDlgListStock* ranking = window.rankingListsWindow();
        ranking->findChild<QPushButton*>("SourceButton1")->click();
        QTableWidget* detailed = ranking->detailedGrid();
        bool found = false;
        for (int row = 0; row < detailed->rowCount(); ++row) {
            if (detailed->item(row, 1)->text() == textFor("示範類股", "示范类股")) {
                QCOMPARE(detailed->item(row, 2)->text(), QString("3/10"));
                QCOMPARE(detailed->item(row, 4)->text(), QString("30"));
                found = true;
            }
        }
        QVERIFY(found);
        ranking->findChild<QPushButton*>("SourceButton2")->click();
        keepShot(ranking, region + "-class-ranking");
    }
};

QTEST_MAIN(ListWindowsEndToEndTest)
#include "list_windows_test.moc"
