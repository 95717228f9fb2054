/*
 * Edits one stock's decision-setup block and ranks strategies for it. block_ is the working copy:
 * each control's handler writes one field, and edited() then emits runStrategy(block_, false) for
 * a single run. The answer comes back through TakeRankingAnswer. moving_ silences those handlers
 * while showBlock writes the controls from block_. A table run steps run_ through its strategies
 * one at a time: runTimer_ sends a step, and each answer restarts the timer until run_ is
 * finished. The today grid then fills and the best five are shown. The history ranking sends one
 * request over link_, and history_ takes the replies for the history grid. Open must come first to
 * set the stock, the strategy minimum and the block.
 */
#include "gui/dialogs/decision_setup_dialog.h"

#include "core/strategy/ranking_request.h"
#include "core/text/code_page.h"
#include "core/text/script_convert.h"
#include "core/text/text_mode.h"
#include "gui/app/prompter.h"
#include "gui/dialogs/ranking_grid_models.h"
#include "gui/paint/share_gauge.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace qdx {

namespace {

// Sampling intervals in seconds, one list item each, with the value stored in Qt::UserRole. Zero
// gets its own caption in samplingText.
constexpr int kSamplingIntervals[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 90, 120};
// Factor captions for the hidden re-seed combo boxes. selectFactor finds them by QString::number,
// so 0.5 matches "0.5" and 1 matches "1".
const char* const kFactorItems[] = {"1", "0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1", "0"};
// Longest amount text accepted by onAmountEdited.
constexpr int kMaxAmountChars = 10;
constexpr QSize kGaugeSize(40, 80);

// Captions are written in the traditional script and shown in the user's.
QString scripted(const char* big5Text)
{
    // The literals are UTF-8 source text in the traditional script. They are converted only when
    // the text mode is not Big5.
    const QString text = QString::fromUtf8(big5Text);
    return currentTextMode() == TextMode::Big5 ? text : traditionalToSimplified(text);
}

QString samplingText(int seconds)
{
    // For example, 15 gives "15 " followed by the seconds caption; 0 gives the caption for
    // per-tick sampling.
    return seconds == 0 ? scripted("逐筆取樣") : QString::asprintf("%d ", seconds) + scripted("秒取樣");
}

int swingPositionOf(double factor)
{
    // Rounds to tenths and keeps the result within the swing bar's range of 1 to 9. For example,
    // 0.34 gives 3.9, which truncates to 3; 0.35 gives 4; 0 becomes 1; 1.0 gives 10.5, which is
    // held to 9. showBlock replaces a non-finite factor before calling this.
    return std::clamp(static_cast<int>(factor * 10 + 0.5), 1, 9);
}

void selectFactor(QComboBox* box, double& factor)
{
    // NaN also fails the test, so it becomes 1 as well.
    if (!(factor > 0))
        factor = 1;   // a factor that is not positive shows, and becomes, the first item
    // A factor missing from the list, such as 0.55, shows the first item without changing the
    // stored factor.
    const int at = box->findText(QString::number(factor));
    box->setCurrentIndex(at < 0 ? 0 : at);
}

// Only the characters are checked: an empty text and "1.2.3" both pass, while a sign or a space
// does not.
bool amountCharactersOnly(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'); });
}

} // namespace

// The lowest strategy number by stock kind: kind 5 gives 5, kind 4 gives 7, and any other kind
// gives 10.
int TFormDecisionSetup::strategyMinimumFor(const STOCK_NAME& stock)
{
    return stock.kind == 5 ? 5 : stock.kind == 4 ? 7 : 10;
}

TFormDecisionSetup::TFormDecisionSetup(Region region, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Tool), region_(region), prompter_(prompter)
{
    setObjectName(QStringLiteral("TFormDecisionSetup"));
    // Single-shot: each tick sends one table step, and TakeRankingAnswer restarts the timer only
    // after that step's answer, so only one step is ever outstanding.
    runTimer_.setSingleShot(true);
    runTimer_.setInterval(50);
    connect(&runTimer_, &QTimer::timeout, this, &TFormDecisionSetup::onRunTick);
    buildControls();
    connect(&link_, &RankingLink::textReceived, this, &TFormDecisionSetup::onHistoryText);
    connect(&link_, &RankingLink::failed, this, [this](RankingLinkError error) {
        // The error text is passed through toUtf8 so it reaches scripted as a UTF-8 literal would.
        popup(scripted(rankingLinkErrorText(error).toUtf8().constData()));
    });
    // Puts back the Start caption whenever the link closes, whether the request finished or
    // failed.
    connect(&link_, &RankingLink::closed, this, [this] { historyStart_->setText(scripted("開始計算 Start")); });
}

TFormDecisionSetup::~TFormDecisionSetup() = default;

void TFormDecisionSetup::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControlProfit"));

    todayModel_ = new TodayRankingModel(this);
    todayGrid_ = new QTableView(this);
    todayGrid_->setObjectName(QStringLiteral("StringGridProfitInfo"));
    todayGrid_->setModel(todayModel_);
    todayGrid_->verticalHeader()->hide();
    todayGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    todayGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    todayGrid_->setToolTip(scripted("\r\n點擊標題欄→ 擺蕩獲利排名\r\n\r\n雙擊獲利值→ 從獲利表選取策略+擺蕩\r\n").trimmed());
    todayGrid_->horizontalHeader()->setSectionsClickable(true);
    todayGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    todayGrid_->horizontalHeader()->setMouseTracking(true);
    // The filter on the header viewport drives the hover highlight and the cursor in eventFilter.
    todayGrid_->horizontalHeader()->viewport()->installEventFilter(this);
    // Sorting applies only once a table run has filled the grid, and only on strategy columns.
    // After re-sorting, the best five are worked out again.
    connect(todayGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!todayModel_->filled() || column < RankingRow::kFirstColumn)
            return;
        run_.table().sortBy(column);
        todayModel_->show(&run_.table(), true);
        showBest();
    });
    connect(todayGrid_, &QTableView::activated, this,
            [this](const QModelIndex& index) { chooseToday(index.row(), index.column()); });
    tabs_->addTab(todayGrid_, scripted("當日 Today"));

    historyModel_ = new HistoryRankingModel(this);
    historyGrid_ = new QTableView(this);
    historyGrid_->setObjectName(QStringLiteral("StringGridHisProfitInfo"));
    historyGrid_->setModel(historyModel_);
    historyGrid_->verticalHeader()->hide();
    historyGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    historyGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyGrid_->setToolTip(scripted("\r\n雙擊獲利值→ 從獲利表選取策略\r\n").trimmed());
    connect(historyGrid_, &QTableView::activated, this, [this](const QModelIndex& index) { chooseHistory(index.row()); });
    tabs_->addTab(historyGrid_, scripted("歷史 History"));
    layout->addWidget(tabs_, 1);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    layout->addWidget(progress_);

    // The container for all lower groups, so the zoom buttons can hide and show them as one.
    lowerGroups_ = new QWidget(this);
    auto* groups = new QHBoxLayout(lowerGroups_);
    groups->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lowerGroups_);

    // User define: the block's controls.
    auto* define = new QGroupBox(scripted("使用者定義條件 User define"), this);
    auto* grid = new QGridLayout(define);
    swing_ = new QCheckBox(scripted("啟動擺蕩 Swing"), define);
    swing_->setObjectName(QStringLiteral("CheckBoxSwingHiLowRatio"));
    cue_ = new QCheckBox(scripted("交易提示 Cue trade"), define);
    cue_->setObjectName(QStringLiteral("CheckBoxOpenWarningPopup"));
    sensitivity_ = new QScrollBar(Qt::Horizontal, define);
    sensitivity_->setObjectName(QStringLiteral("ScrollBarSensitivity"));
    sensitivityLabel_ = new QLabel(define);
    sensitivityLabel_->setObjectName(QStringLiteral("LabelSensitivityNum"));
    swingBar_ = new QScrollBar(Qt::Horizontal, define);
    swingBar_->setObjectName(QStringLiteral("ScrollBarOverHiLowRatio"));
    // Matches the 1 to 9 range that swingPositionOf produces; a position shows a factor in tenths.
    swingBar_->setRange(1, 9);
    swingLabel_ = new QLabel(define);
    swingLabel_->setObjectName(QStringLiteral("LabelOverHiLowRatioValue"));
    sampling_ = new QListWidget(define);
    sampling_->setObjectName(QStringLiteral("CheckListBoxSampling"));
    for (int seconds : kSamplingIntervals) {
        auto* item = new QListWidgetItem(samplingText(seconds), sampling_);
        item->setData(Qt::UserRole, seconds);
        // Every item can be checked, but the itemClicked handler leaves only the clicked one
        // checked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    sampling_->setMaximumHeight(80);
    samplingLabel_ = new QLabel(define);
    samplingLabel_->setObjectName(QStringLiteral("LabelSamplingText"));
    stopLoss_ = new QCheckBox(scripted("止損 Stop Loss"), define);
    stopLoss_->setObjectName(QStringLiteral("CheckBoxStopLoss"));
    stopProfit_ = new QCheckBox(scripted("止贏 Stop Profit"), define);
    stopProfit_->setObjectName(QStringLiteral("CheckBoxStopProfit"));
    reverse_ = new QCheckBox(scripted("達到最高損失後反做單 Reverse"), define);
    reverse_->setObjectName(QStringLiteral("CheckBoxReverseCall"));
    lossEdit_ = new QLineEdit(define);
    lossEdit_->setObjectName(QStringLiteral("LabeledEditStopLoss"));
    lossEdit_->setPlaceholderText(scripted("最高損失 MaxLoss"));
    profitEdit_ = new QLineEdit(define);
    profitEdit_->setObjectName(QStringLiteral("LabeledEditStopProfit"));
    profitEdit_->setPlaceholderText(scripted("最高獲利 MaxProfit"));
    // The re-seed switches and factors are kept and written back, not shown.
    lossReseed_ = new QCheckBox(define);
    lossReseed_->setObjectName(QStringLiteral("CheckBoxLossCutdownRatio"));
    profitReseed_ = new QCheckBox(define);
    profitReseed_->setObjectName(QStringLiteral("CheckBoxProfitCutdownRatio"));
    lossFactor_ = new QComboBox(define);
    lossFactor_->setObjectName(QStringLiteral("ComboBoxLossAdjust"));
    profitFactor_ = new QComboBox(define);
    profitFactor_->setObjectName(QStringLiteral("ComboBoxProfitAdjust"));
    for (QComboBox* box : {lossFactor_, profitFactor_}) {
        for (const char* item : kFactorItems)
            box->addItem(QString::fromLatin1(item));
        box->hide();
    }
    lossReseed_->hide();
    profitReseed_->hide();
    grid->addWidget(swing_, 0, 0);
    grid->addWidget(cue_, 0, 1);
    grid->addWidget(sensitivityLabel_, 1, 0);
    grid->addWidget(sensitivity_, 1, 1);
    grid->addWidget(swingLabel_, 2, 0);
    grid->addWidget(swingBar_, 2, 1);
    grid->addWidget(samplingLabel_, 3, 0);
    grid->addWidget(sampling_, 3, 1);
    grid->addWidget(stopLoss_, 4, 0);
    grid->addWidget(lossEdit_, 4, 1);
    grid->addWidget(reverse_, 5, 0, 1, 2);
    grid->addWidget(stopProfit_, 6, 0);
    grid->addWidget(profitEdit_, 6, 1);
    groups->addWidget(define);

    // Wizard: the table runs, the single run and the answer.
    auto* wizard = new QGroupBox(scripted("精靈擇優(全策略挑選)Wizard"), this);
    auto* wizardLayout = new QVBoxLayout(wizard);
    const auto button = [this](QWidget* parent, const char* name, const char* caption) {
        auto* b = new QPushButton(scripted(caption), parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton* defineRun = button(wizard, "ButtonDefineRun", "使用者定義 DefineRun");
    QPushButton* orgRun = button(wizard, "ButtonOrgRun", "單算策略 OrgRun");
    QPushButton* optimize = button(wizard, "ButtonOptimization", "最佳獲利 Optimization");
    QPushButton* testRun = button(wizard, "ButtonTestRun", "計算 TestRun");
    userProfit_ = new QLabel(wizard);
    userProfit_->setObjectName(QStringLiteral("LabelShowUserProfit"));
    userProfit_->setTextFormat(Qt::PlainText);
    for (QWidget* w : std::initializer_list<QWidget*>{defineRun, orgRun, optimize, testRun, userProfit_})
        wizardLayout->addWidget(w);
    wizardLayout->addStretch();
    groups->addWidget(wizard);

    // Profit vision: the best five and today's gauge.
    auto* vision = new QGroupBox(scripted("獲利觀測站 Profit vision"), this);
    auto* visionLayout = new QGridLayout(vision);
    bestSum_ = new QLabel(vision);
    bestSum_->setObjectName(QStringLiteral("LabelBestProfitSum"));
    QFont bold = bestSum_->font();
    bold.setBold(true);
    bestSum_->setFont(bold);
    visionLayout->addWidget(bestSum_, 0, 0, 1, 2);
    for (int k = 1; k <= 5; ++k) {
        QPushButton* best = button(vision, QStringLiteral("ButtonBest%1").arg(k).toLatin1().constData(), "最佳獲利 ");
        // 0xFF10 + k is the full-width digit k; for example, k = 1 gives U+FF11.
        best->setText(best->text() + QChar(0xFF10 + k));   // full-width digit
        connect(best, &QPushButton::clicked, this, [this, k] { chooseBest(k); });
        bestButtons_.append(best);
        visionLayout->addWidget(best, k, 0);
    }
    gauge_ = new QLabel(vision);
    gauge_->setObjectName(QStringLiteral("ImageProfit"));
    gaugeText_ = new QLabel(vision);
    gaugeText_->setObjectName(QStringLiteral("LabelProfitPercent"));
    visionLayout->addWidget(gauge_, 1, 1, 4, 1);
    visionLayout->addWidget(gaugeText_, 5, 1);
    groups->addWidget(vision);

    // Ploy sort: the history request.
    auto* ploy = new QGroupBox(scripted("策略排名 Ploy sort"), this);
    auto* ployLayout = new QGridLayout(ploy);
    week_ = new QRadioButton(scripted("最近一周 Week"), ploy);
    week_->setObjectName(QStringLiteral("RadioButtonWeek"));
    month_ = new QRadioButton(scripted("最近一月 Month"), ploy);
    month_->setObjectName(QStringLiteral("RadioButtonMonth"));
    defined_ = new QRadioButton(scripted("自定義范圍 Define"), ploy);
    defined_->setObjectName(QStringLiteral("RadioButtonDefine"));
    onePolicy_ = new QCheckBox(scripted("單一策略 One policy"), ploy);
    onePolicy_->setObjectName(QStringLiteral("CheckBoxOnePolicy"));
    startDate_ = new QDateEdit(QDate::currentDate(), ploy);
    startDate_->setObjectName(QStringLiteral("DateTimePickerStart"));
    endDate_ = new QDateEdit(QDate::currentDate(), ploy);
    endDate_->setObjectName(QStringLiteral("DateTimePickerEnd"));
    // The dates can be edited only under the Define choice; setRangeChoice enables them.
    for (QDateEdit* date : {startDate_, endDate_}) {
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        date->setCalendarPopup(true);
        date->setEnabled(false);
    }
    historyStart_ = button(ploy, "ButtonHisSearch", "開始計算 Start");
    historyGauge_ = new QLabel(ploy);
    historyGauge_->setObjectName(QStringLiteral("ImageHisProfit"));
    historyGaugeText_ = new QLabel(ploy);
    historyGaugeText_->setObjectName(QStringLiteral("LabelHisProfitPercent"));
    ployLayout->addWidget(week_, 0, 0);
    ployLayout->addWidget(month_, 1, 0);
    ployLayout->addWidget(defined_, 2, 0);
    ployLayout->addWidget(onePolicy_, 3, 0);
    ployLayout->addWidget(new QLabel(scripted("起始日"), ploy), 0, 1);
    ployLayout->addWidget(startDate_, 0, 2);
    ployLayout->addWidget(new QLabel(scripted("結束日"), ploy), 1, 1);
    ployLayout->addWidget(endDate_, 1, 2);
    ployLayout->addWidget(historyStart_, 3, 1, 1, 2);
    ployLayout->addWidget(historyGauge_, 0, 3, 3, 1);
    ployLayout->addWidget(historyGaugeText_, 3, 3);
    groups->addWidget(ploy);

    auto* buttons = new QHBoxLayout;
    save_ = button(this, "ButtonSave", "儲存設定 Save");
    QPushButton* restore = button(this, "ButtonRestore", "還原 Restore");
    QPushButton* leave = button(this, "ButtonReturn", "離開 Return");
    // The zoom buttons shrink the window to the grids and back.
    QPushButton* zoomOut = button(this, "ButtonZoomOut", "－");
    zoomOut->setToolTip(scripted("視窗縮小"));
    QPushButton* zoomIn = button(this, "ButtonZoomIn", "＋");
    zoomIn->setToolTip(scripted("視窗放大"));
    // Zooming out takes off the group's current height. Zooming in adds back its size hint, which
    // can differ from the height taken off.
    connect(zoomOut, &QPushButton::clicked, this, [this] {
        if (lowerGroups_->isHidden())
            return;
        const int lower = lowerGroups_->height();
        lowerGroups_->hide();
        resize(width(), height() - lower);
    });
    connect(zoomIn, &QPushButton::clicked, this, [this] {
        if (!lowerGroups_->isHidden())
            return;
        lowerGroups_->show();
        resize(width(), height() + lowerGroups_->sizeHint().height());
    });
    buttons->addWidget(save_);
    buttons->addWidget(restore);
    buttons->addStretch();
    buttons->addWidget(zoomOut);
    buttons->addWidget(zoomIn);
    buttons->addWidget(leave);
    layout->addLayout(buttons);

    // --- edits ---
    connect(swing_, &QCheckBox::toggled, this, [this](bool on) {
        // Each handler below returns early while moving_ is set; otherwise it writes one field of
        // block_ and, through edited(), runs the block again.
        if (moving_)
            return;   // showBlock() sets the fields itself
        block_.swingOn = on;
        swingBar_->setEnabled(on);
        swingLabel_->setVisible(on);
        edited();
    });
    connect(cue_, &QCheckBox::toggled, this, [this](bool on) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        block_.cueOn = on;
        edited();
    });
    connect(sensitivity_, &QScrollBar::valueChanged, this, [this](int n) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        sensitivityLabel_->setText(scripted("策略 ") + QString::number(n));
        // valueChanged also fires when the range clamps the value. The equality check keeps an
        // unchanged strategy from starting a run.
        if (block_.strategyNo == n)
            return;
        block_.strategyNo = n;
        edited();
    });
    connect(swingBar_, &QScrollBar::valueChanged, this, [this](int position) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        swingLabel_->setText(QString::number(position));
        // Bar position 4 gives a factor of 0.4.
        const double factor = position * 0.1;
        if (block_.swingFactor == factor)
            return;
        block_.swingFactor = factor;
        edited();
    });
    connect(sampling_, &QListWidget::itemClicked, this, [this](QListWidgetItem* clicked) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        // Clicking either the checkbox or the text chooses the item, and every other item is
        // unchecked, so exactly one interval stays checked.
        for (int i = 0; i < sampling_->count(); ++i)
            sampling_->item(i)->setCheckState(sampling_->item(i) == clicked ? Qt::Checked : Qt::Unchecked);
        samplingLabel_->setText(clicked->text());
        const int seconds = clicked->data(Qt::UserRole).toInt();
        if (block_.samplingSeconds == seconds)
            return;
        block_.samplingSeconds = seconds;
        edited();
    });
    connect(stopLoss_, &QCheckBox::toggled, this, [this](bool on) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        block_.stopLoss.enabled = on;
        // Refreshed before the run so that the amount edit and the re-seed controls match the new
        // switch.
        updateStopPanels();
        edited();
    });
    connect(stopProfit_, &QCheckBox::toggled, this, [this](bool on) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        block_.stopProfit.enabled = on;
        updateStopPanels();
        edited();
    });
    connect(reverse_, &QCheckBox::toggled, this, [this](bool on) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        block_.stopLoss.reverse = on;
        edited();
    });
    connect(lossReseed_, &QCheckBox::toggled, this, [this](bool on) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        block_.stopLoss.reseed = on;
        updateStopPanels();
        edited();
    });
    connect(profitReseed_, &QCheckBox::toggled, this, [this](bool on) {
        if (moving_)
            return;   // showBlock() sets the fields itself
        block_.stopProfit.reseed = on;
        updateStopPanels();
        edited();
    });
    // textEdited fires only for user typing, not for setText, so the revert in onAmountEdited does
    // not call this again.
    connect(lossEdit_, &QLineEdit::textEdited, this, [this] { onAmountEdited(lossEdit_, lossText_, block_.stopLoss); });
    connect(profitEdit_, &QLineEdit::textEdited, this,
            [this] { onAmountEdited(profitEdit_, profitText_, block_.stopProfit); });
    // The member pointer selects which stop block the combo box writes. An empty text, as during
    // clearing, is ignored. A factor change starts a run only while re-seeding is on; otherwise it
    // is only stored.
    const auto factorEdit = [this](QComboBox* box, DECITION_SETUP::StopBlock DECITION_SETUP::* stop) {
        connect(box, &QComboBox::currentTextChanged, this, [this, stop](const QString& text) {
        if (moving_)
            return;   // showBlock() sets the fields itself
            if (text.isEmpty())
                return;
            (block_.*stop).reseedFactor = text.toDouble();
            if ((block_.*stop).reseed)
                edited();
        });
    };
    factorEdit(lossFactor_, &DECITION_SETUP::stopLoss);
    factorEdit(profitFactor_, &DECITION_SETUP::stopProfit);

    // --- buttons ---
    connect(testRun, &QPushButton::clicked, this, &TFormDecisionSetup::singleRun);
    // The three wizard buttons start a table run of a different kind from the same block_ and
    // minimum.
    connect(defineRun, &QPushButton::clicked, this, [this] { startTableRun(RankingRunKind::Define); });
    connect(orgRun, &QPushButton::clicked, this, [this] { startTableRun(RankingRunKind::Original); });
    connect(optimize, &QPushButton::clicked, this, [this] { startTableRun(RankingRunKind::Optimization); });
    // Goes back to the block passed to Open, shows it, and runs it.
    connect(restore, &QPushButton::clicked, this, [this] {
        block_ = restoreCopy_;
        showBlock();
        singleRun();
    });
    // "Saving..." stays for 200 ms; the signal carries block_ as it stands.
    connect(save_, &QPushButton::clicked, this, [this] {
        // The block as the user edited it; a table run never changes it.
        save_->setText(QStringLiteral("Saving..."));
        QTimer::singleShot(200, this, [this] { save_->setText(scripted("儲存設定 Save")); });
        Q_EMIT saveRequested(block_);
    });
    connect(leave, &QPushButton::clicked, this, &TFormDecisionSetup::close);
    connect(historyStart_, &QPushButton::clicked, this, &TFormDecisionSetup::startHistory);
    for (QRadioButton* radio : {week_, month_, defined_})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                setRangeChoice();
        });
    // Checking Week raises toggled, so setRangeChoice fills in the first date range.
    week_->setChecked(true);
    resize(1100, 720);
}

void TFormDecisionSetup::Open(const STOCK_NAME& stock, const QString& name, const DECITION_SETUP& block)
{
    // Any table run, pending step and history request from the previous stock is dropped before
    // the new stock is set.
    runTimer_.stop();
    run_.abandon();
    ranOnce_ = false;
    link_.close();
    stock_ = stock;
    minimum_ = strategyMinimumFor(stock);
    setWindowTitle(QStringLiteral("%1 %2  ").arg(QString::fromLatin1(stock.rawCodeBytes()), name)
                   + scripted("高頻交易"));
    // setRange can clamp the slider and emit valueChanged. Without moving_, that would write into
    // the previous stock's block and start a run.
    moving_ = true;
    sensitivity_->setRange(minimum_, kMaxStrategyNo);
    moving_ = false;
    block_ = block;
    restoreCopy_ = block;
    showBlock();
    // The table is reset for the new minimum and shown unfilled (false), so header sorting and row
    // choices stay off until a run finishes.
    run_.table().reset(minimum_);
    todayModel_->show(&run_.table(), false);
    best_ = {};
    todayShare_ = 0;
    bestSum_->setText(scripted("最佳策略:") + QStringLiteral("--"));
    progress_->setRange(0, run_.table().rowCount());
    progress_->setValue(0);
    tabs_->setCurrentIndex(0);
    userProfit_->clear();
    // Null dates leave history_ empty until startHistory sets a range.
    history_.reset(QDate(), QDate(), minimum_, kMaxStrategyNo);
    historyModel_->setDecimals(stock.decimals);
    historyModel_->show(&history_);
    drawGauges();
    // singleRun emits even while the window is hidden; only edited() checks visibility.
    singleRun();
}

void TFormDecisionSetup::showBlock()
{
    moving_ = true;
    // The clamp is written back into block_, so showing a block can change it. For example,
    // strategy 3 with a minimum of 7 becomes 7.
    block_.strategyNo = std::clamp<int32_t>(block_.strategyNo, minimum_, kMaxStrategyNo);
    sensitivity_->setValue(block_.strategyNo);
    sensitivityLabel_->setText(scripted("策略 ") + QString::number(block_.strategyNo));
    // Falls back to item 0, the per-tick interval, when no item matches; if several match, the
    // last one wins.
    int chosen = 0;
    for (int i = 0; i < sampling_->count(); ++i) {
        if (sampling_->item(i)->data(Qt::UserRole).toInt() == block_.samplingSeconds)
            chosen = i;
    }
    // An interval the list does not hold shows, and becomes, the first item.
    block_.samplingSeconds = sampling_->item(chosen)->data(Qt::UserRole).toInt();
    for (int i = 0; i < sampling_->count(); ++i)
        sampling_->item(i)->setCheckState(i == chosen ? Qt::Checked : Qt::Unchecked);
    sampling_->setCurrentRow(chosen);
    samplingLabel_->setText(sampling_->item(chosen)->text());
    swing_->setChecked(block_.swingOn);
    cue_->setChecked(block_.cueOn);
    if (!std::isfinite(block_.swingFactor))
        block_.swingFactor = DECITION_SETUP::kCreationSwingFactor;
    swingBar_->setValue(swingPositionOf(block_.swingFactor));
    swingLabel_->setText(QString::number(swingBar_->value()));
    swingBar_->setEnabled(block_.swingOn);
    swingLabel_->setVisible(block_.swingOn);
    stopLoss_->setChecked(block_.stopLoss.enabled);
    stopProfit_->setChecked(block_.stopProfit.enabled);
    reverse_->setChecked(block_.stopLoss.reverse);
    lossReseed_->setChecked(block_.stopLoss.reseed);
    profitReseed_->setChecked(block_.stopProfit.reseed);
    // An empty amount gives an empty edit whatever checkedAmountText returns for it. lossText_ and
    // profitText_ become the texts onAmountEdited reverts to.
    lossText_ = QString::fromLatin1(checkedAmountText(block_.stopLoss.amountBytes()));
    profitText_ = QString::fromLatin1(checkedAmountText(block_.stopProfit.amountBytes()));
    if (block_.stopLoss.amountBytes().isEmpty())
        lossText_.clear();
    if (block_.stopProfit.amountBytes().isEmpty())
        profitText_.clear();
    lossEdit_->setText(lossText_);
    profitEdit_->setText(profitText_);
    // May rewrite a non-positive factor to 1 in block_.
    selectFactor(lossFactor_, block_.stopLoss.reseedFactor);
    selectFactor(profitFactor_, block_.stopProfit.reseedFactor);
    updateStopPanels();
    moving_ = false;
}

// The controls follow block_, not the checkboxes. For example, with the stop loss on and
// re-seeding off, the loss edit is enabled and the loss factor box is disabled.
void TFormDecisionSetup::updateStopPanels()
{
    const bool loss = block_.stopLoss.enabled;
    const bool profit = block_.stopProfit.enabled;
    lossEdit_->setEnabled(loss);
    reverse_->setEnabled(loss);
    lossReseed_->setEnabled(loss);
    lossFactor_->setEnabled(loss && block_.stopLoss.reseed);
    profitEdit_->setEnabled(profit);
    profitReseed_->setEnabled(profit);
    profitFactor_->setEnabled(profit && block_.stopProfit.reseed);
}

// A rejected text is replaced by the last accepted one: silently when it is longer than ten
// characters, and with a warning when it has other characters. For example, typing "12a" after
// "12" brings back "12". lastAccepted is lossText_ or profitText_.
void TFormDecisionSetup::onAmountEdited(QLineEdit* edit, QString& lastAccepted, DECITION_SETUP::StopBlock& stop)
{
    const QString text = edit->text();
    if (text.size() > kMaxAmountChars) {
        edit->setText(lastAccepted);
        return;
    }
    if (!amountCharactersOnly(text)) {
        edit->setText(lastAccepted);
        prompter_.inform(this, QStringLiteral("Warning"), QStringLiteral("Input value between the ' 0~9 ' or ' . '"),
                         PromptIcon::Warning);
        return;
    }
    lastAccepted = text;
    stop.setAmountText(text.toLatin1());
    edited();
}

// Edits made while hidden, or while showBlock is writing the controls, change block_ without
// starting a run.
void TFormDecisionSetup::edited()
{
    if (!moving_ && isVisible())
        singleRun();
}

// false marks a single run; table steps are sent with true from onRunTick.
void TFormDecisionSetup::singleRun()
{
    Q_EMIT runStrategy(block_, false);
}

// The swing bar position, or the no-swing caption when swing is off.
QString TFormDecisionSetup::swingLabel() const
{
    return block_.swingOn ? QString::number(swingPositionOf(block_.swingFactor)) : scripted("不擺蕩");
}

// fromRun tells whether the answer belongs to a table step or to a single run.
void TFormDecisionSetup::TakeRankingAnswer(const QString& text, bool fromRun)
{
    // A table run is given up when the window has been hidden.
    if (run_.running() && !isVisible()) {
        // The dialog was hidden during a table run: the run is given up, its
        // block needs no restoring (the run never changed it), and the chart
        // goes back to the edited block.
        runTimer_.stop();
        run_.abandon();
        singleRun();
        return;
    }
    const std::optional<RankingAnswer> answer = parseRankingAnswer(text);
    if (!answer)
        return;
    if (run_.running()) {
        // take() refuses answers that are not the run's current step, such as a single run started
        // by an edit.
        if (!run_.take(*answer, fromRun))
            return;   // an edit's single run during the table run
        progress_->setValue(run_.rowsDone());
        userProfit_->setText(scripted("計算中...\r\n策略:") + QString::number(answer->strategy));
        if (run_.finished())
            finishTableRun();
        else
            runTimer_.start();
        return;
    }
    // A table step's answer that arrives after the run was given up or finished is not shown as
    // the single-run result.
    if (fromRun)
        return;   // a table run's late answer
    // Profit is shown with three decimals and trades as a whole number; for example, "策 略:12" on
    // the first line.
    userProfit_->setText(QString::asprintf("%s%d\r\n%s%s\r\n%s%.3f\r\n%s%.0f", qUtf8Printable(scripted("策 略:")),
                                           answer->strategy, qUtf8Printable(scripted("擺 蕩:")),
                                           qUtf8Printable(swingLabel()), qUtf8Printable(scripted("獲 利:")),
                                           answer->profit, qUtf8Printable(scripted("手 數:")), answer->trades));
}

// run_ keeps its own copy of the block, so block_ stays as the user edited it. The grid is shown
// unfilled until finishTableRun.
void TFormDecisionSetup::startTableRun(RankingRunKind kind)
{
    run_.start(kind, block_, minimum_);
    ranOnce_ = true;
    progress_->setRange(0, run_.rowCount());
    progress_->setValue(0);
    tabs_->setCurrentIndex(0);
    todayModel_->show(&run_.table(), false);
    runTimer_.start();
}

void TFormDecisionSetup::onRunTick()
{
    // next() yields nothing when no step is left to send.
    if (const std::optional<RankingStep> step = run_.next())
        Q_EMIT runStrategy(step->block, true);
}

void TFormDecisionSetup::finishTableRun()
{
    todayModel_->show(&run_.table(), true);
    // Puts the slider back on the edited strategy. The handler's equality check prevents a second
    // run, and singleRun below redraws the chart for block_.
    sensitivity_->setValue(block_.strategyNo);
    singleRun();
    if (isVisible()) {
        showBest();
        todayGrid_->setFocus();
        QApplication::beep();
    }
}

void TFormDecisionSetup::showBest()
{
    best_ = run_.table().best();
    todayShare_ = best_.share;
    // best_.strategy may be empty, and then "--" is shown.
    bestSum_->setText(best_.strategy ? scripted("最佳策略:") + QString::number(*best_.strategy)
                                     : scripted("最佳策略:") + QStringLiteral("--"));
    drawGauges();
}

void TFormDecisionSetup::drawGauges()
{
    // Paints the gauge on the window colour and labels it with the share padded to three places;
    // for example, 7 reads "  7%".
    const auto draw = [this](QLabel* image, QLabel* text, int share) {
        QImage gauge(kGaugeSize, QImage::Format_RGB32);
        drawShareGauge(gauge, share, palette().color(QPalette::Window));
        image->setPixmap(QPixmap::fromImage(gauge));
        text->setText(scripted("勝率") + QString::asprintf("%3d%%", share));
    };
    draw(gauge_, gaugeText_, todayShare_);
    // The history gauge stays at 0 until history_ has finished.
    draw(historyGauge_, historyGaugeText_, history_.finished() ? history_.share() : 0);
}

void TFormDecisionSetup::chooseToday(int row, int column)
{
    // Only a filled grid and a strategy column can be chosen; anything else is ignored.
    if (!todayModel_->filled() || row < 0 || row >= run_.table().rowCount() || column < RankingRow::kFirstColumn)
        return;
    const int strategy = run_.table().rows()[std::size_t(row)].strategy;
    // The first and total columns bring back the block the run saved; any other column changes
    // block_ through blockForColumn. In both cases the row's strategy is then clamped into range.
    if (column == RankingRow::kFirstColumn || column == RankingRow::kTotalColumn)
        block_ = run_.savedBlock();
    else
        block_ = blockForColumn(block_, column);
    block_.strategyNo = std::clamp(strategy, minimum_, kMaxStrategyNo);
    showBlock();
    singleRun();
}

void TFormDecisionSetup::chooseBest(int k)
{
    // k is 1-based and matches the ButtonBest number.
    if (k < 1 || k > best_.five.size())
        return;
    const RankingBestCell& cell = best_.five[k - 1];
    // Cells without a column or without positive profit are ignored.
    if (cell.column < RankingRow::kFirstColumn || !(cell.profit > 0))
        return;
    todayGrid_->setCurrentIndex(todayModel_->index(cell.row, cell.column));
    chooseToday(cell.row, cell.column);
}

void TFormDecisionSetup::chooseHistory(int row)
{
    // Without data, or with an invalid row, only a notice is raised.
    if (!history_.hasData() || row < 0 || row >= int(history_.rows().size())) {
        popup(scripted(" 目前沒有數據可供選擇 \r\n\r\n 請在'策略排名'內選擇計算周期 \r\n\r\n 再點選'開始計算' "));
        return;
    }
    block_.strategyNo = std::clamp(history_.rows()[std::size_t(row)].strategy, minimum_, kMaxStrategyNo);
    const int swing = history_.swing().value_or(0);
    // A swing of 0 or none turns swing off and keeps the old factor; a swing of 3 gives 0.3.
    block_.swingOn = swing > 0;
    if (swing > 0)
        block_.swingFactor = swing * 0.1;
    showBlock();
    singleRun();
}

void TFormDecisionSetup::setRangeChoice()
{
    const QDate today = QDate::currentDate();
    // Week sets today minus 7 days to today, and Month sets today minus 30 days to today. Define
    // keeps the dates as they are and makes them editable.
    const bool free = defined_->isChecked();
    startDate_->setEnabled(free);
    endDate_->setEnabled(free);
    if (week_->isChecked()) {
        endDate_->setDate(today);
        startDate_->setDate(today.addDays(-7));
    } else if (month_->isChecked()) {
        endDate_->setDate(today);
        startDate_->setDate(today.addDays(-30));
    }
}

void TFormDecisionSetup::startHistory()
{
    // The History tab is shown before any checks, so warnings appear over it.
    tabs_->setCurrentIndex(1);
    const QString warning = QStringLiteral("Warning");
    // Only one request may be open at a time.
    if (link_.isOpen()) {
        prompter_.inform(this, warning, scripted("後台正在計算中，請稍後..."), PromptIcon::Warning);
        return;
    }
    QDate start = startDate_->date();
    QDate end = endDate_->date();
    // checkHistoryRange can adjust both dates, so the edits are updated whatever the outcome.
    const HistoryRangeCheck check = checkHistoryRange(start, end, QDate::currentDate());
    startDate_->setDate(start);
    endDate_->setDate(end);
    switch (check) {
    case HistoryRangeCheck::StartAfterEnd:
        prompter_.inform(this, warning, scripted("注意！『起始日』必須小於或是等於『結束日』\r\n\r\n請重新選擇日期"),
                         PromptIcon::Warning);
        return;
    case HistoryRangeCheck::TooLong:
        prompter_.inform(this, warning, scripted("注意！您所選擇的范圍超過 3 個月\r\n\r\n請重新選擇日期"),
                         PromptIcon::Warning);
        return;
    case HistoryRangeCheck::AskLonger:
        // The question defaults to Cancel; only Ok goes on.
        if (prompter_.ask(this, Question{warning,
                                         scripted("注意！您所選擇的范圍超過 1 個月，會產生較久的等候時間\r\n\r\n是否繼續?"),
                                         Answer::Cancel, true})
            != Answer::Ok)
            return;
        break;
    case HistoryRangeCheck::Accepted:
        break;
    }
    // Without an account callback the account is sent empty.
    const HistoryRequest request = historyRequestFor(block_, stock_, access_.account ? access_.account().toUtf8() : "",
                                                     start, end, minimum_, onePolicy_->isChecked());
    // The grid and gauge are cleared before sending, so an earlier result never shows beside the
    // new request.
    history_.reset(start, end, request.firstStrategy, request.lastStrategy);
    historyModel_->show(&history_);
    drawGauges();
    const std::optional<QByteArray> text = historyRequestText(request);
    const std::optional<QString> host = access_.serviceHost ? access_.serviceHost() : std::nullopt;
    const std::optional<RankingServiceAddress> address = host ? rankingServiceAddress(*host) : std::nullopt;
    if (!address) {
        popup(scripted(rankingLinkErrorText(RankingLinkError::Lookup).toUtf8().constData()));
        return;
    }
    // A request that cannot be sent is reported, never left "Waiting...".
    if (!text || !link_.start(*address, *text)) {
        popup(scripted(rankingLinkErrorText(RankingLinkError::Send).toUtf8().constData()));
        return;
    }
    historyStart_->setText(scripted("計算中 Waiting..."));
    // Estimates the trading days by taking two days off for each whole week. For example, a 30-day
    // range gives 30 - 2 × 4 = 22. The maximum is at least 1.
    int maximum = int(start.daysTo(end) + 1);
    maximum -= 2 * (maximum / 7);
    progress_->setRange(0, std::max(1, maximum));
    progress_->setValue(0);
}

void TFormDecisionSetup::onHistoryText(const QByteArray& text)
{
    // Only Continue leaves the link open; Finished, NoData and Error close it.
    switch (history_.apply(text)) {
    case HistoryEvent::Continue:
        // The day count can pass the weekday estimate, so the bar is held at its maximum.
        progress_->setValue(std::min<int>(progress_->maximum(), int(history_.days().size())));
        historyModel_->show(&history_);
        break;
    case HistoryEvent::Finished:
        link_.close();
        endHistory();
        break;
    case HistoryEvent::NoData:
        QApplication::beep();
        link_.close();
        popup(scripted("商品異常，無法提供訊息，請更換其他商品查詢"));
        break;
    case HistoryEvent::Error:
        // The service's own words, shown as plain text; the request is over.
        link_.close();
        popup(decodeCodePage(history_.errorText(), codePageFor(region_)));
        break;
    }
}

void TFormDecisionSetup::endHistory()
{
    // One line per reply, so a log shows what the service sent and what was dropped.
    qInfo("history ranking %s: %d days, %d strategies, %d records ignored, %d frames dropped",
          stock_.rawCodeBytes().toByteArray().constData(), int(history_.days().size()), int(history_.rows().size()),
          history_.recordsIgnored(), link_.droppedFrames());
    // Filled to the end, since the estimated maximum may not have been reached.
    progress_->setValue(progress_->maximum());
    historyModel_->show(&history_);
    historyGrid_->resizeColumnsToContents();
    drawGauges();
    QApplication::beep();
    if (isVisible())
        historyGrid_->setFocus();
}

void TFormDecisionSetup::popup(const QString& text)
{
    Q_EMIT notice(text);
}

// Only hover is handled. The column under the mouse is highlighted when it can be sorted, and
// every event still reaches the base class.
bool TFormDecisionSetup::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = todayGrid_->horizontalHeader();
    if (watched == header->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const int column = header->logicalIndexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            const bool sortable = column >= RankingRow::kFirstColumn;
            todayModel_->setHoveredColumn(sortable ? column : -1);
            header->viewport()->setCursor(sortable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (event->type() == QEvent::Leave) {
            todayModel_->setHoveredColumn(-1);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormDecisionSetup::closeEvent(QCloseEvent* event)
{
    // A running table run is given up, and the edited block is run once more so the chart shows
    // it. Any open history request is closed as well.
    runTimer_.stop();
    if (run_.running()) {
        run_.abandon();
        singleRun();
    }
    link_.close();
    QDialog::closeEvent(event);
}

} // namespace qdx
