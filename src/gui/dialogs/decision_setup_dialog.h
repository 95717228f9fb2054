#pragma once
// TFormDecisionSetup: the strategy dialog of a workspace window. It edits the
// window's strategy block for the instrument on show and asks for the flash
// chart's simulation to run again on every edit; it ranks the strategies of
// today (table runs over today's transactions, paced by a timer so the
// window stays responsive) and of past days (one request to the ranking
// service over its own link). Everything it computes lives in the core's
// ranking tables; the dialog shows them and forwards the user's choices.
#include "core/config/region.h"
#include "core/market/stock_name.h"
#include "core/strategy/decision_setup.h"
#include "core/strategy/history_table.h"
#include "core/strategy/ranking_link.h"
#include "core/strategy/today_ranking_run.h"

#include <QDate>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTableView;

namespace qdx {

class HistoryRankingModel;
class Prompter;
class TodayRankingModel;

// Where the history request goes and in whose name.
struct RankingServiceAccess {
    std::function<QString()> account;
    // The key table's Background_Job_Host, once the server sent it.
    std::function<std::optional<QString>()> serviceHost;
    // The ranking service speaks the data link's downward scrambling.
    ScrambleKeys keys = kDemoScrambleKeys;
};

class TFormDecisionSetup final : public QDialog {
    Q_OBJECT
public:
    TFormDecisionSetup(Region region, Prompter& prompter, QWidget* parent = nullptr);
    ~TFormDecisionSetup() override;

    void setServiceAccess(RankingServiceAccess access)
    {
        link_.setKeys(access.keys.rankingUp, access.keys.link);
        access_ = std::move(access);
    }
    // The first strategy number: 5 for kind 5, 7 for kind 4, 10 otherwise.
    static int strategyMinimumFor(const STOCK_NAME& stock);
    // Table runs step this often (50 ms; tests go faster).
    void setRunPacing(int ms) { runTimer_.setInterval(ms); }
    RankingLink& link() { return link_; }

    // Shows the instrument's block and runs it once.
    void Open(const STOCK_NAME& stock, const QString& name, const DECITION_SETUP& block);
    const DECITION_SETUP& block() const { return block_; }
    // The simulation's answer "n..,A..,N.." of a run asked for by runStrategy.
    void TakeRankingAnswer(const QString& text, bool fromRun);

    bool tableRunning() const { return run_.running(); }
    const TodayRankingRun& todayRun() const { return run_; }
    const HistoryTable& history() const { return history_; }

Q_SIGNALS:
    // Run the flash chart's simulation with this block (its strategyNo set)
    // and hand the answer to TakeRankingAnswer with fromRun = tableRun.
    void runStrategy(const qdx::DECITION_SETUP& block, bool tableRun);
    // Store the block (Save).
    void saveRequested(const qdx::DECITION_SETUP& block);
    // A pop-up text for the message window.
    void notice(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Today's header: the sortable cell under the mouse is highlighted and
    // the cursor becomes a hand.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showBlock();
    void edited();
    void singleRun();
    void startTableRun(RankingRunKind kind);
    void onRunTick();
    void finishTableRun();
    void showBest();
    void chooseToday(int row, int column);
    void chooseHistory(int row);
    void chooseBest(int k);
    void startHistory();
    void onHistoryText(const QByteArray& text);
    void endHistory();
    void onAmountEdited(QLineEdit* edit, QString& lastAccepted, DECITION_SETUP::StopBlock& stop);
    void updateStopPanels();
    void setRangeChoice();
    QString swingLabel() const;
    void drawGauges();
    void popup(const QString& text);

    Region region_;
    Prompter& prompter_;
    RankingServiceAccess access_;
    STOCK_NAME stock_;
    int minimum_ = 10;
    DECITION_SETUP block_;
    DECITION_SETUP restoreCopy_;
    bool moving_ = false;   // the dialog moves its own controls: no re-runs
    TodayRankingRun run_;
    bool ranOnce_ = false;
    QTimer runTimer_;
    RankingBest best_;
    int todayShare_ = 0;
    RankingLink link_;
    HistoryTable history_;
    QString lossText_, profitText_;

    QTabWidget* tabs_ = nullptr;
    QTableView* todayGrid_ = nullptr;
    QTableView* historyGrid_ = nullptr;
    TodayRankingModel* todayModel_ = nullptr;
    HistoryRankingModel* historyModel_ = nullptr;
    QCheckBox* swing_ = nullptr;
    QCheckBox* cue_ = nullptr;
    QScrollBar* sensitivity_ = nullptr;
    QLabel* sensitivityLabel_ = nullptr;
    QListWidget* sampling_ = nullptr;
    QLabel* samplingLabel_ = nullptr;
    QScrollBar* swingBar_ = nullptr;
    QLabel* swingLabel_ = nullptr;
    QCheckBox* stopLoss_ = nullptr;
    QCheckBox* stopProfit_ = nullptr;
    QCheckBox* lossReseed_ = nullptr;
    QCheckBox* profitReseed_ = nullptr;
    QCheckBox* reverse_ = nullptr;
    QLineEdit* lossEdit_ = nullptr;
    QLineEdit* profitEdit_ = nullptr;
    QComboBox* lossFactor_ = nullptr;
    QComboBox* profitFactor_ = nullptr;
    QLabel* userProfit_ = nullptr;
    QLabel* bestSum_ = nullptr;
    QLabel* gauge_ = nullptr;
    QLabel* gaugeText_ = nullptr;
    QLabel* historyGauge_ = nullptr;
    QLabel* historyGaugeText_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* historyStart_ = nullptr;
    QRadioButton* week_ = nullptr;
    QRadioButton* month_ = nullptr;
    QRadioButton* defined_ = nullptr;
    QCheckBox* onePolicy_ = nullptr;
    QDateEdit* startDate_ = nullptr;
    QDateEdit* endDate_ = nullptr;
    QList<QPushButton*> bestButtons_;
    QWidget* lowerGroups_ = nullptr;   // hidden by the zoom-out button
};

} // namespace qdx
