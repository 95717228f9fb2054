/*
 * Wraps the transaction-list chart model in a widget that feeds it replies and asks for its data.
 * The constructor builds the chart view, a context-menu action that opens the strategy dialog, and
 * the chart's callback for older transactions. setCurrentStock loads the stored strategy block
 * when a store is set, resets the chart and asks for the latest 500 transactions; receive applies
 * replies and turns each cue into tradeCue. The strategy dialog is made on first open and kept,
 * its run and save signals looping back into the chart and the store. render logs changes of the
 * painted count and emits painted.
 */
#include "gui/workspace/flash_chart_page.h"

#include "core/text/script_convert.h"
#include "core/text/text_mode.h"
#include "core/workspace/request_sink.h"
#include "gui/app/prompter.h"
#include "gui/app/screen_fit.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/chart_view.h"

#include <QAction>
#include <QVBoxLayout>

namespace qdx {

namespace {

// "1;kind;rawCode;index;count;": index -1 asks for the latest count.
QByteArray transactionRequest(const STOCK_NAME& stock, int index, int count)
{
    // Each field is followed by ';': for kind 3, raw code ABC, index -1 and count 500 this builds
    // "1;3;ABC;-1;500;".
    return "1;" + QByteArray::number(stock.kind) + ';' + stock.rawCodeBytes().toByteArray() + ';'
           + QByteArray::number(index) + ';' + QByteArray::number(count) + ';';
}

} // namespace

FlashChartPage::FlashChartPage(Region region, RequestSink& requests, QWidget* parent)
    : QWidget(parent), region_(region), requests_(requests), chart_(measureFlashText), renderer_(chart_)
{
    setObjectName(QStringLiteral("FlashChartPage"));
    view_ = new ChartView(chart_, *this, this);
    view_->setObjectName(QStringLiteral("FlashChartView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // The strategy dialog opens from the chart's context menu.
    auto* wizard = new QAction(textFor("程式交易精靈，高頻交易", "程式交易精灵，高频交易"), view_);
    wizard->setObjectName(QStringLiteral("ActionDecisionSetup"));
    connect(wizard, &QAction::triggered, this, &FlashChartPage::openDecisionSetup);
    view_->addAction(wizard);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The chart calls this with the index and count of the rows it lacks; with no instrument
    // chosen nothing is asked.
    chart_.setOlderRequest([this](int index, int count) {
        if (hasStock_)
            requests_.requestText(PageRequestKind::Transactions, transactionRequest(stock_, index, count));
    });
}

void FlashChartPage::receive(WindowMessage, std::optional<RoutingTag>, const QByteArray& payload)
{
    // Replies that arrive before any instrument is chosen are dropped, so the empty chart never
    // takes data.
    if (!hasStock_)
        return;
    // Each cue the chart returns for this payload becomes one tradeCue signal, in order; the view
    // repaints even when there are none.
    const QList<QString> cues = chart_.apply(payload);
    for (const QString& cue : cues)
        Q_EMIT tradeCue(cue);
    view_->update();
}

void FlashChartPage::setCurrentStock(const STOCK_NAME& stock)
{
    // The dialog edits one instrument's block: a new instrument closes it.
    if (decisionSetup_ && decisionSetup_->isVisible() && !(stock == stock_))
        decisionSetup_->close();
    stock_ = stock;
    hasStock_ = !stock.rawCodeBytes().isEmpty();
    // windowTag_ stays -1 until setStrategyStore is called, and until then the chart keeps
    // whatever strategy it already had.
    if (hasStock_ && windowTag_ >= 0)
        chart_.setStrategy(loadDecisionSetup(appKey_, windowTag_, stock));
    chart_.reset(stock, stock.displayName(region_));
    // Reset so the first paint of the new instrument is logged even when its drawn count matches
    // the last one.
    lastLogged_ = -1;
    view_->update();
    if (hasStock_)
        requests_.requestText(PageRequestKind::Transactions, transactionRequest(stock, -1, 500));
}

void FlashChartPage::setStrategy(const DECITION_SETUP& setup)
{
    chart_.setStrategy(setup);
    // Run again at once so the chart reflects the new block without waiting for the next
    // transaction.
    chart_.rerun();
    view_->update();
}

void FlashChartPage::setStrategyStore(const QString& appKey, int windowTag)
{
    appKey_ = appKey;
    windowTag_ = windowTag;
}

void FlashChartPage::setRankingServiceAccess(RankingServiceAccess access)
{
    rankingAccess_ = std::move(access);
    // An open dialog takes the new access now; one made later takes it when it is created.
    if (decisionSetup_)
        decisionSetup_->setServiceAccess(rankingAccess_);
}

void FlashChartPage::openDecisionSetup()
{
    if (!hasStock_)
        return;
    const bool first = !decisionSetup_;
    if (first) {
        // A function-local fallback, made on first use and shared by every page that has no
        // prompter set.
        static QtPrompter desktopPrompter;
        decisionSetup_ = new TFormDecisionSetup(region_, prompter_ ? *prompter_ : desktopPrompter, this);
        decisionSetup_->setServiceAccess(rankingAccess_);
        connect(decisionSetup_, &TFormDecisionSetup::runStrategy, this,
                [this](const DECITION_SETUP& block, bool tableRun) {
                    chart_.setStrategy(block);
                    const QString answer = chart_.rerun();
                    view_->update();
                    // The chart's answer goes back to the dialog together with the tableRun flag
                    // it sent.
                    decisionSetup_->TakeRankingAnswer(answer, tableRun);
                });
        connect(decisionSetup_, &TFormDecisionSetup::saveRequested, this, [this](const DECITION_SETUP& block) {
            // Without a store or an instrument nothing is saved and nothing is said; only a failed
            // store raises the notice.
            if (hasStock_ && windowTag_ >= 0 && !storeDecisionSetup(appKey_, windowTag_, stock_, block))
                Q_EMIT notice(textFor("策略設定無法儲存", "策略设定无法储存"));
        });
        connect(decisionSetup_, &TFormDecisionSetup::notice, this, &FlashChartPage::notice);
    }
    // Fitted only when created, so a dialog the user has moved keeps its place when opened again.
    if (first)
        fitOnScreen(*decisionSetup_);
    decisionSetup_->show();
    // Opened after show with the simulator's current block, so the dialog edits the block the
    // chart is actually running.
    decisionSetup_->Open(stock_, stock_.displayName(region_), chart_.simulator().setup());
    decisionSetup_->raise();
}

void FlashChartPage::render(QImage& image)
{
    renderer_.render(image);
    const int drawn = renderer_.transactionsPainted();
    // A paint of zero does not update lastLogged_: 120 drawn, then 0, then 120 again logs only the
    // first paint.
    if (drawn != lastLogged_ && drawn > 0) {
        // One line per change of the drawn count, so a log shows that
        // transactions reached the screen, not only the link.
        qInfo("flash chart %s: %d transactions painted of %d, %d markers", stock_.rawCodeBytes().toByteArray().constData(),
              drawn, chart_.store().size(), renderer_.markersPainted());
        lastLogged_ = drawn;
    }
    Q_EMIT painted(drawn);
}

} // namespace qdx
