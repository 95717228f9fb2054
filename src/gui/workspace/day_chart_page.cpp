#include "gui/workspace/day_chart_page.h"

#include "core/bars/day_cache.h"
#include "core/market/stock_table.h"
#include "core/workspace/request_sink.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/chart_view.h"

#include <QVBoxLayout>

namespace qdx {

DayChartPage::DayChartPage(Region region, const StockTable* table, RequestSink& requests, const Clock& clock,
                           QWidget* parent)
    : QWidget(parent),
      region_(region),
      table_(table),
      requests_(requests),
      chart_(region, clock, measureChartText),
      renderer_(chart_)
{
    setObjectName(QStringLiteral("DayChartPage"));
    view_ = new ChartView(chart_, *this, this);
    view_->setObjectName(QStringLiteral("DayChartView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    chart_.setOlderBarsRequest([this] {
        if (hasStock_ && !offline_)
            requests_.requestText(PageRequestKind::EarlierDayBars, "1");
    });
}

DayChartPage::~DayChartPage()
{
    saveCache();
}

void DayChartPage::setCacheMode(const QString& workDir, bool saveData, bool offline)
{
    workDir_ = workDir;
    saveData_ = saveData;
    offline_ = offline;
}

void DayChartPage::receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload)
{
    if (!hasStock_)
        return;
    SeriesContext context;
    context.region = region_;
    context.shown = &stock_;
    context.table = table_;
    const BarFormResult result = chart_.apply(message, tag ? int(*tag) : 0, payload, context);
    // Bars for the instrument on show arrived: from now on the series is
    // worth keeping.
    if (result.status == BarFormStatus::Applied || result.status == BarFormStatus::Partial)
        held_ = true;
    if (result.saveCache)
        saveCache();
    if (result.redraw || result.status == BarFormStatus::Applied || result.status == BarFormStatus::Partial)
        view_->update();
}

void DayChartPage::setCurrentStock(const STOCK_NAME& stock)
{
    saveCache();
    held_ = false;
    stock_ = stock;
    hasStock_ = !stock.codeBytes().isEmpty();
    DaySeries& series = chart_.series();
    series.clear();
    series.header.stock = stock;
    series.header.setDecimals(stock.decimals);
    series.header.flags = deriveCodeFlags(stock, region_);
    if (hasStock_ && offline_ && table_) {
        held_ = loadDayCache(workDir_, series, stock.codeBytes(), *table_, region_).status == BarCacheLoad::Loaded;
        // Offline, the log says what the cache gave, drawn or not.
        qInfo("day chart %s: %d bars read from the cache", stock.rawCodeBytes().toByteArray().constData(),
              int(series.count()));
    }
    chart_.reload();
    lastLogged_ = -1;
    view_->update();
    if (hasStock_ && !offline_)
        requests_.requestStock(PageRequestKind::DayBars, stock);
}

void DayChartPage::saveCache()
{
    // Only a series that holds the instrument's bars: a window closed before
    // the reply came would otherwise write the empty chart over what was seen.
    if (!saveData_ || !hasStock_ || !held_ || workDir_.isEmpty() || chart_.series().count() < 2)
        return;
    if (saveDayCache(workDir_, chart_.series()))
        ++cacheWrites_;
}

void DayChartPage::render(QImage& image)
{
    renderer_.render(image);
    const int bars = renderer_.barsPainted();
    if (bars != lastLogged_ && bars > 0) {
        // One line per change of the drawn bar count, so a log shows that
        // bars reached the screen, not only the link.
        qInfo("day chart %s: %d bars painted of %d", stock_.rawCodeBytes().toByteArray().constData(), bars,
              chart_.series().count());
        lastLogged_ = bars;
    }
    Q_EMIT painted(bars);
}

} // namespace qdx
