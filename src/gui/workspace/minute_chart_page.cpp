/*
 * Runs one minute chart page. The constructor sets the chart's switches, builds the exclusive
 * period buttons and stacks them above the ChartView. setCurrentStock and setPeriod refill the
 * series header and, while the page is active, call requestBars, which either asks the request
 * sink or, offline, reads the minute cache. receive applies routed payloads to the series through
 * applyMinuteForm and marks the series held. saveCache writes only a held series, and runs before
 * the series is replaced and when the page is destroyed. render draws through the renderer and
 * reports the bar count by signal and log.
 */
#include "gui/workspace/minute_chart_page.h"

#include "core/bars/minute_cache.h"
#include "core/bars/minute_forms.h"
#include "core/market/stock_table.h"
#include "core/workspace/request_sink.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/chart_view.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace qdx {

MinuteChartPage::MinuteChartPage(PageComponent which, int period, Region region, const StockTable* table,
                                 RequestSink& requests, QWidget* parent)
    : QWidget(parent),
      which_(which),
      region_(region),
      table_(table),
      requests_(requests),
      chart_(period, region, measureMinuteChartText),
      renderer_(chart_)
{
    // which_ also picks the request kind in requestBars. Here it only chooses object names.
    const bool first = which == PageComponent::FirstMinuteChart;
    setObjectName(first ? QStringLiteral("FirstMinuteChartPage") : QStringLiteral("SecondMinuteChartPage"));
    MinuteChartSwitches& switches = chart_.model().switches;
    switches.decisionLine = true;
    switches.arrows = true;
    switches.headBottom = true;
    switches.navigationBars = true;
    switches.energyPane = true;
    switches.priceLine = true;
    // Forwarded as a signal, so the page itself never shows the notice.
    chart_.model().onManualOrderNotice = [this](const QString& text) { Q_EMIT manualOrderNotice(text); };

    toolPanel_ = new QWidget(this);
    toolPanel_->setObjectName(QStringLiteral("PanelToolbarMinK"));
    auto* buttons = new QHBoxLayout(toolPanel_);
    buttons->setContentsMargins(2, 1, 2, 1);
    buttons->setSpacing(1);
    periodButtons_ = new QButtonGroup(this);
    periodButtons_->setExclusive(true);
    // Each button's group id is its minute count. idClicked then delivers the minutes directly,
    // and syncButtons can compare ids with period().
    for (const int minutes : kMinutePeriodButtons) {
        auto* button = new QToolButton(toolPanel_);
        button->setObjectName(QStringLiteral("ToolButtonMinK%1m").arg(minutes));
        button->setText(QString::number(minutes));
        button->setCheckable(true);
        button->setAutoRaise(true);
        periodButtons_->addButton(button, minutes);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // periodChosen follows only an accepted setPeriod. A refused value just re-syncs the buttons.
    connect(periodButtons_, &QButtonGroup::idClicked, this, [this](int minutes) {
        if (setPeriod(minutes))
            Q_EMIT periodChosen(minutes);
    });

    view_ = new ChartView(chart_, *this, this);
    view_->setObjectName(first ? QStringLiteral("FirstMinuteChartView") : QStringLiteral("SecondMinuteChartView"));
    view_->setFont(chartFont(10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolPanel_);
    layout->addWidget(view_, 1);
    // Checks the button for the starting period; a period with no button leaves every button
    // unchecked.
    syncButtons();
}

MinuteChartPage::~MinuteChartPage()
{
    // Writes the series on teardown when saveCache's conditions hold.
    saveCache();
}

void MinuteChartPage::setCacheMode(const QString& workDir, bool saveData, bool offline)
{
    workDir_ = workDir;
    saveData_ = saveData;
    offline_ = offline;
}

bool MinuteChartPage::setPeriod(int minutes)
{
    // A refused count still re-syncs, so the button that was clicked is unchecked again.
    if (!isMinutePeriod(minutes)) {
        syncButtons();
        return false;
    }
    if (minutes != period()) {
        // Saved while held_ still describes the old period's series. held_ is then cleared because
        // the new period has no bars yet.
        saveCache();
        held_ = false;
        chart_.model().setPeriod(minutes);
        MinuteSeries& series = chart_.model().series();
        // The header is refilled from stock_ because the new period starts a fresh series.
        series.header.stock = stock_;
        series.header.setDecimals(stock_.decimals);
        series.header.flags = deriveCodeFlags(stock_, region_);
        chart_.redraw();
        view_->update();
        if (active_)
            requestBars();
        syncButtons();
        Q_EMIT periodChanged(minutes);
        return true;
    }
    // The same period reloads nothing and returns true, since the requested period is already in
    // effect.
    syncButtons();
    return true;
}

void MinuteChartPage::syncButtons()
{
    for (QAbstractButton* button : periodButtons_->buttons())
        button->setChecked(periodButtons_->id(button) == period());
}

void MinuteChartPage::setActive(bool active)
{
    // Only the change from inactive to active requests bars; calling setActive(true) again sends
    // nothing.
    const bool entering = active && !active_;
    active_ = active;
    if (entering)
        requestBars();
}

void MinuteChartPage::receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload)
{
    // Without an instrument, any routed data is ignored.
    if (!hasStock_)
        return;
    // A message that maps to no minute form is not meant for this page.
    const std::optional<MinuteForm> form = minuteFormForMessage(message, tag);
    if (!form)
        return;
    SeriesContext context;
    context.region = region_;
    context.shown = &stock_;
    context.table = table_;
    const BarFormResult result = applyMinuteForm(*form, chart_.model().series(), payload, context);
    // Any other status leaves the chart, held_ and the log untouched.
    if (result.status != BarFormStatus::Applied && result.status != BarFormStatus::Partial)
        return;
    // Bars for the instrument on show arrived: from now on the series is
    // worth keeping.
    held_ = true;
    // A full load always moves the cursor to the latest bar; other forms do so only when the
    // result asks for it.
    if (result.cursorToLatest || *form == MinuteForm::Full)
        chart_.requestCursorToLatest();
    // A full load re-arms the tail log, so the first tail after each load logs one line.
    if (*form == MinuteForm::Full) {
        tailLogged_ = false;
    } else if (*form == MinuteForm::LiveTail && !tailLogged_) {
        // Once per load: the log shows the chart follows the market, without
        // a line for every tail.
        qInfo("minute chart %s %dm: live tails arriving", stock_.rawCodeBytes().toByteArray().constData(), period());
        tailLogged_ = true;
    }
    chart_.redraw();
    // The form's result decides when the series is written during a session.
    if (result.saveCache)
        saveCache();
    view_->update();
}

void MinuteChartPage::setCurrentStock(const STOCK_NAME& stock)
{
    // The old instrument's series is saved before the model is cleared.
    saveCache();
    held_ = false;
    stock_ = stock;
    // An empty code means no instrument, and receive and requestBars then do nothing.
    hasStock_ = !stock.codeBytes().isEmpty();
    MinuteChartModel& model = chart_.model();
    model.clear();
    MinuteSeries& series = model.series();
    series.header.stock = stock;
    series.header.setDecimals(stock.decimals);
    series.header.flags = deriveCodeFlags(stock, region_);
    // -1 makes the next render log its bar count even if it equals the previous instrument's
    // count.
    lastLogged_ = -1;
    if (active_)
        requestBars();
    chart_.redraw();
    view_->update();
}

void MinuteChartPage::requestBars()
{
    if (!hasStock_)
        return;
    if (offline_) {
        if (table_) {
            // Offline, the cache stands in for the server. held_ is true only when the load
            // reports Loaded, so saveCache never writes back a failed load.
            held_ = loadMinuteCache(workDir_, chart_.model().series(), stock_.codeBytes(), *table_, region_).status ==
                    BarCacheLoad::Loaded;
            chart_.requestCursorToLatest();
            chart_.redraw();
            view_->update();
        }
        return;
    }
    // Both minute pages share one sink, and the kind tells them apart.
    const PageRequestKind kind = which_ == PageComponent::FirstMinuteChart ? PageRequestKind::FirstMinuteBars
                                                                            : PageRequestKind::SecondMinuteBars;
    // requestsSent_ counts only the requests the sink accepted.
    if (requests_.requestText(kind, stock_.codeBytes(), period()))
        ++requestsSent_;
}

void MinuteChartPage::saveCache()
{
    // Only a series that holds the instrument's bars (see the day chart).
    if (!saveData_ || !hasStock_ || !held_ || workDir_.isEmpty() || chart_.model().series().count() < 2)
        return;
    // cacheWrites_ counts only successful writes.
    if (saveMinuteCache(workDir_, chart_.model().series()))
        ++cacheWrites_;
}

void MinuteChartPage::render(QImage& image)
{
    renderer_.render(image);
    const int bars = renderer_.barsPainted();
    // A count of zero never logs, and an unchanged count logs once. For example, the counts 0,
    // 120, 120, 121 log 120 and 121.
    if (bars != lastLogged_ && bars > 0) {
        // One line per change of the drawn bar count, so a log shows that
        // bars reached the screen, not only the link.
        qInfo("minute chart %s %dm: %d bars painted of %d", stock_.rawCodeBytes().toByteArray().constData(),
              period(), bars, chart_.model().series().count());
        lastLogged_ = bars;
    }
    // Unlike the log line, painted fires on every render.
    Q_EMIT painted(bars);
}

} // namespace qdx
