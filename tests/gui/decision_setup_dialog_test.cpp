// The strategy dialog with a stand-in for the flash chart: edits re-run the
// simulation with the edited block, a table run steps through its runs and
// leaves the block as it was, and the faults a run or a request could cause
// (a temporary block saved, single answers filed as rows, a hidden dialog's
// run left half done, a request silently dropped) do not happen.
#include "gui/app/recording_prompter.h"
#include "gui/dialogs/decision_setup_dialog.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QtTest>

using namespace qdx;

namespace {

STOCK_NAME futures()
{
    STOCK_NAME stock;
    stock.setCode("X01");
    stock.setRawCode("IF2412");
    stock.kind = 4;
    stock.decimals = 2;
    return stock;
}

// The flash chart's part: answers every run at once with a profit that
// depends on the strategy and the swing, and remembers the blocks it ran.
struct FakeChart {
    explicit FakeChart(TFormDecisionSetup& dialog) : dialog(dialog)
    {
        QObject::connect(&dialog, &TFormDecisionSetup::runStrategy, [this](const DECITION_SETUP& block, bool tableRun) {
            runs.append(block);
            tableRuns += tableRun ? 1 : 0;
            if (hold)
                return;
            const double swing = block.swingOn ? block.swingFactor : 0;
            this->dialog.TakeRankingAnswer(
                QString::asprintf("n%d,A%+.2f,N%d", block.strategyNo, (block.strategyNo % 5) - 2 + swing, 3), tableRun);
        });
    }
    TFormDecisionSetup& dialog;
    QList<DECITION_SETUP> runs;
    int tableRuns = 0;
    bool hold = false;
};

// A shown dialog with the stand-in chart, opened on a futures instrument.
struct OpenDialog {
    explicit OpenDialog(const DECITION_SETUP& block) : dialog(Region::Taiwan, prompter), chart(dialog)
    {
        dialog.setRunPacing(0);
        dialog.show();
        dialog.Open(futures(), QStringLiteral("IF"), block);
    }
    RecordingPrompter prompter;
    TFormDecisionSetup dialog;
    FakeChart chart;
};

template <typename T>
T* child(QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

class DecisionSetupDialogTest : public QObject {
    Q_OBJECT

private:
    DECITION_SETUP edited()
    {
        DECITION_SETUP block;
        block.strategyNo = 25;
        block.swingOn = true;
        block.swingFactor = 0.3;
        block.stopLoss.enabled = true;
        block.stopLoss.setAmountText("2.5");
        return block;
    }

private Q_SLOTS:
    void initTestCase() { setCurrentTextMode(TextMode::Big5); }

    void editsRerunAndTestRunShowsTheParsedAnswer()
    {
        OpenDialog open(edited());
        auto& [prompter, dialog, chart] = open;
        QCOMPARE(chart.runs.size(), 1);
        QCOMPARE(chart.runs.last(), edited());
        QCOMPARE(child<QLabel>(dialog, "LabelShowUserProfit")->text(),
                 QStringLiteral("策 略:25\r\n擺 蕩:3\r\n獲 利:-1.700\r\n手 數:3"));

        child<QCheckBox>(dialog, "CheckBoxSwingHiLowRatio")->click();
        QCOMPARE(chart.runs.size(), 2);
        QVERIFY(!chart.runs.last().swingOn);
        QVERIFY(child<QLabel>(dialog, "LabelShowUserProfit")->text().contains(QStringLiteral("不擺蕩")));

        // Amounts: digits and points only, at most ten; anything else is put back.
        auto* loss = child<QLineEdit>(dialog, "LabeledEditStopLoss");
        QCOMPARE(loss->text(), QStringLiteral("2.5"));
        QTest::keyClicks(loss, QStringLiteral("0"));
        QCOMPARE(chart.runs.last().stopLoss.amountBytes(), QByteArrayView("2.50"));
        QTest::keyClicks(loss, QStringLiteral(","));
        QCOMPARE(loss->text(), QStringLiteral("2.50"));
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.last().text, QStringLiteral("Input value between the ' 0~9 ' or ' . '"));
        QTest::keyClicks(loss, QStringLiteral("1234567"));
        QCOMPARE(loss->text(), QStringLiteral("2.50123456"));
        QCOMPARE(prompter.messages.size(), 1);   // the eleventh character is refused silently

        child<QPushButton>(dialog, "ButtonRestore")->click();
        QCOMPARE(dialog.block(), edited());
        QCOMPARE(chart.runs.last(), edited());

        // Zooming out leaves the grids; zooming in brings the controls back.
        auto* swing = child<QCheckBox>(dialog, "CheckBoxSwingHiLowRatio");
        const int tall = dialog.height();
        child<QPushButton>(dialog, "ButtonZoomOut")->click();
        QVERIFY(!swing->isVisible());
        QVERIFY(dialog.height() < tall);
        child<QPushButton>(dialog, "ButtonZoomIn")->click();
        QVERIFY(swing->isVisible());
    }

    void optimizationRanksRestoresAndTheBestButtonChooses()
    {
        OpenDialog open(edited());
        auto& [prompter, dialog, chart] = open;
        QSignalSpy saved(&dialog, &TFormDecisionSetup::saveRequested);

        child<QPushButton>(dialog, "ButtonOptimization")->click();
        QTRY_VERIFY(chart.tableRuns > 20);
        // Save and TestRun in the middle of the run: the user's block is
        // stored, and the single run is not filed as a table row.
        child<QPushButton>(dialog, "ButtonSave")->click();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.last().first().value<DECITION_SETUP>(), edited());
        child<QPushButton>(dialog, "ButtonTestRun")->click();
        QTRY_VERIFY(dialog.todayRun().finished());
        QCOMPARE(chart.tableRuns, 44 * 11);
        QCOMPARE(dialog.block(), edited());
        QCOMPARE(chart.runs.last(), edited());

        auto* grid = child<QTableView>(dialog, "StringGridProfitInfo");
        QCOMPARE(grid->model()->rowCount(), 44);
        // Strategy % 5 == 4 profits most: 9, 14, ... first; swing factor 0.9 the best column.
        QCOMPARE(grid->model()->index(0, 1).data().toString().trimmed().toInt() % 5, 4);
        QVERIFY(grid->model()->headerData(4, Qt::Horizontal).toString().endsWith(QStringLiteral("%")));
        QCOMPARE(child<QLabel>(dialog, "LabelBestProfitSum")->text().left(5), QStringLiteral("最佳策略:"));

        child<QPushButton>(dialog, "ButtonBest1")->click();
        QCOMPARE(chart.runs.last().strategyNo % 5, 4);
        QVERIFY(chart.runs.last().swingOn);
        QCOMPARE(chart.runs.last().swingFactor, 0.9);

        // Sorting by a header reorders by that column; the header under the
        // mouse is highlighted.
        Q_EMIT grid->horizontalHeader()->sectionClicked(13);
        QCOMPARE(dialog.todayRun().table().sortColumn(), 13);
        QHeaderView* header = grid->horizontalHeader();
        QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(5) + 3, 3));
        QTRY_COMPARE(grid->model()->headerData(5, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
                     QColor(Qt::yellow));
        QCOMPARE(header->viewport()->cursor().shape(), Qt::PointingHandCursor);
    }

    void aHiddenDialogsRunIsAbandonedWithTheBlockIntact()
    {
        OpenDialog open(edited());
        auto& [prompter, dialog, chart] = open;
        chart.hold = true;
        child<QPushButton>(dialog, "ButtonOptimization")->click();
        QTRY_COMPARE(chart.tableRuns, 1);
        QVERIFY(chart.runs.last().strategyNo == 7);
        dialog.hide();
        chart.hold = false;
        dialog.TakeRankingAnswer(QStringLiteral("n7,A+1.00,N2"), true);
        QVERIFY(!dialog.tableRunning());
        QCOMPARE(dialog.block(), edited());
        QCOMPARE(chart.runs.last(), edited());   // the chart runs the user's block again
    }

    void historyRequestsThatCannotGoOutAreReported()
    {
        OpenDialog open(edited());
        auto& [prompter, dialog, chart] = open;
        QSignalSpy notices(&dialog, &TFormDecisionSetup::notice);
        auto* start = child<QPushButton>(dialog, "ButtonHisSearch");

        // No service named yet.
        start->click();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.last().first().toString(), QStringLiteral("(Lookup)策略排名，解析異常，請稍後再試。"));
        // An account name that would change the request.
        dialog.setServiceAccess({[] { return QStringLiteral("a,Ub"); }, [] { return std::optional<QString>("127.0.0.1"); }});
        start->click();
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.last().first().toString(), QStringLiteral("(Fail send)策略排名，計算不完整，請再試一次。"));
        QVERIFY(!dialog.link().isOpen());
        QCOMPARE(start->text(), QStringLiteral("開始計算 Start"));
        // Choosing from an empty history asks for a range first.
        auto* history = child<QTableView>(dialog, "StringGridHisProfitInfo");
        Q_EMIT history->activated(history->model()->index(0, 0));
        QVERIFY(notices.last().first().toString().contains(QStringLiteral("目前沒有數據可供選擇")));

        // A service that answers nothing: refused while waiting, then the silence ends it.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        dialog.setServiceAccess({[] { return QStringLiteral("demo"); },
                                 [&silent] { return std::optional<QString>(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort())); }});
        dialog.link().setTimeouts(2000, 300);
        start->click();
        QVERIFY(dialog.link().isOpen());
        QCOMPARE(start->text(), QStringLiteral("計算中 Waiting..."));
        start->click();
        QCOMPARE(prompter.messages.last().text, QStringLiteral("後台正在計算中，請稍後..."));
        QTRY_COMPARE(start->text(), QStringLiteral("開始計算 Start"));
        QCOMPARE(notices.last().first().toString(), QStringLiteral("(Fail receive)策略排名，計算不完整，請再試一次。"));
    }
};

QTEST_MAIN(DecisionSetupDialogTest)
#include "decision_setup_dialog_test.moc"
