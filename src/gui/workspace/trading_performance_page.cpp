/*
 * Builds and drives the trading performance page: a title label, a calculation-method combo with
 * its caption, a button for the decision-day list, and a grid whose model reads the page's
 * TradingTable. setCurrentStock gives the table the new instrument, loads the day cache into its
 * series when offline and a StockTable is set, refreshes, and requests day bars when online.
 * receive passes each later message to the table and refreshes unless the table ignored it.
 * Picking a method stores its index under appKey when one is set and recalculates; refresh updates
 * the title, resets the model and emits tableChanged.
 */
#include "gui/workspace/trading_performance_page.h"

#include "core/bars/day_cache.h"
#include "core/market/stock_table.h"
#include "core/performance/decision_day_list.h"
#include "core/settings/app_settings.h"
#include "core/text/text_mode.h"
#include "core/workspace/request_sink.h"
#include "gui/lists/text_list_window.h"
#include "gui/workspace/trading_table_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qdx {

// table_ is built from the region in the initialiser list, so it exists before model_ is created
// over it in the body; the model keeps a reference to it.
TradingPerformancePage::TradingPerformancePage(Region region, const StockTable* table, RequestSink& requests,
                                               const QString& appKey, QWidget* parent)
    : QWidget(parent), region_(region), stockTable_(table), requests_(requests), appKey_(appKey), table_(region)
{
    setObjectName(QStringLiteral("TradingPerformancePage"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("TradingTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont titleFont = title_->font();
    titleFont.setPointSize(titleFont.pointSize() + 1);
    title_->setFont(titleFont);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    method_ = new QComboBox(this);
    method_->setObjectName(QStringLiteral("GainCalcMode"));
    // One item per method index from 0 to kCount - 1, so a combo index is directly the method
    // index that setCurrentIndex and methodPicked use.
    for (int i = 0; i < GainCalcMethod::kCount; ++i)
        method_->addItem(GainCalcMethod::caption(i));
    // The method texts are long; the combo fills what width there is and
    // never makes the window wider than its other pages.
    method_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    method_->setMinimumContentsLength(8);
    caption_ = new QLabel(textFor("計算方式(&C):", "计算方式(&C):"), this);
    // The &C mnemonic with the buddy lets Alt+C move focus to the combo.
    caption_->setBuddy(method_);

    listButton_ = new QPushButton(textFor("決策日績效表", "决策日绩效表"), this);
    listButton_->setObjectName(QStringLiteral("DecisionDayList"));
    connect(listButton_, &QPushButton::clicked, this, &TradingPerformancePage::showDecisionDayList);

    model_ = new TradingItemModel(table_, this);
    grid_ = new TradingTableView(*model_, this);
    grid_->setObjectName(QStringLiteral("TradingGrid"));

    // Row 0 holds the title across all three columns, row 1 the caption, combo and button, and row
    // 2 the grid across. Only column 1 stretches, so the combo takes any spare width.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(2);
    layout->addWidget(title_, 0, 0, 1, 3);
    layout->addWidget(caption_, 1, 0);
    layout->addWidget(method_, 1, 1);
    layout->addWidget(listButton_, 1, 2);
    layout->addWidget(grid_, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    // Settings are read only when appKey is set; otherwise fromStored gets nullopt.
    const GainCalcMethod stored =
        GainCalcMethod::fromStored(appKey_.isEmpty() ? std::nullopt : AppSettings(appKey_).gainCalcMode());
    table_.setMethod(stored);
    method_->setCurrentIndex(stored.index);
    // The method is put on the table and the combo before this connect, so restoring it neither
    // writes settings back nor recalculates through methodPicked.
    connect(method_, &QComboBox::currentIndexChanged, this, &TradingPerformancePage::methodPicked);
}

TradingPerformancePage::~TradingPerformancePage() = default;

void TradingPerformancePage::setCacheMode(const QString& workDir, bool offline)
{
    workDir_ = workDir;
    offline_ = offline;
}

void TradingPerformancePage::receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload)
{
    // Until a stock is set, every message is dropped.
    if (!table_.hasStock())
        return;
    SeriesContext context;
    context.region = region_;
    // A copy: a full load rewrites the series header while it parses.
    context.shown = &stock_;
    context.table = stockTable_;
    // A message without a tag is passed on as tag 0.
    const BarFormResult result = table_.apply(message, tag ? int(*tag) : 0, payload, context);
    // Only a result other than Ignored rebuilds the title and grid.
    if (result.status != BarFormStatus::Ignored)
        refresh();
}

void TradingPerformancePage::setCurrentStock(const STOCK_NAME& stock)
{
    stock_ = stock;
    table_.setStock(stock);
    // Offline, the cached days go straight into the table's series and the table is rebuilt from
    // them. Without a StockTable nothing is loaded.
    if (table_.hasStock() && offline_ && stockTable_) {
        loadDayCache(workDir_, table_.series(), stock.codeBytes(), *stockTable_, region_);
        table_.rebuild();
    }
    refresh();
    // Online, the request goes out after refresh, so the page shows the new instrument at once and
    // the bars arrive later through receive.
    if (table_.hasStock() && !offline_)
        requests_.requestStock(PageRequestKind::DayBars, stock);
}

void TradingPerformancePage::methodPicked(int index)
{
    // The combo reports -1 when it has no current item; that is ignored.
    if (index < 0)
        return;
    if (!appKey_.isEmpty())
        AppSettings(appKey_).setGainCalcMode(index);
    table_.setMethod(GainCalcMethod{index});
    refresh();
    // Focus returns to the grid, so the keyboard stays on the rows after a pick.
    grid_->setFocus();
}

void TradingPerformancePage::refresh()
{
    title_->setText(table_.title());
    model_->refresh();
    Q_EMIT tableChanged();
}

void TradingPerformancePage::showDecisionDayList()
{
    // The list window is created once, with the page as parent, and then reused; each call
    // replaces its lines with those of the current series.
    if (!listWindow_)
        listWindow_ = new TextListWindow(this);
    listWindow_->showLines(decisionDayListTitle(), decisionDayLines(table_.series(), region_));
    listWindow_->show();
    listWindow_->raise();
}

} // namespace qdx
