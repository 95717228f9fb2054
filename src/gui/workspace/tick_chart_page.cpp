/*
 * A page holding a large or small tick chart shown in a ChartView. setCurrentStock saves the
 * outgoing instrument's cache and resets the chart. It then loads the new instrument's cache files
 * when offline, or requests its ticks from the sink. receive applies replies carrying the
 * variant's routing tag, and saves the cache when a reply reports a replaced series. A timer
 * drives the chart's periodic step. render draws into an image and logs and emits the painted slot
 * count. The destructor saves the cache one last time.
 */
#include "gui/workspace/tick_chart_page.h"

#include "core/market/stock_table.h"
#include "core/ticks/tick_cache.h"
#include "core/workspace/request_sink.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/chart_view.h"

#include <QVBoxLayout>

namespace qdx {


TickChartPage::TickChartPage(bool small, Region region, const StockTable* table, RequestSink& requests, int windowTag,
                             const Clock& clock, QWidget* parent)
    : QWidget(parent),
      small_(small),
      region_(region),
      table_(table),
      requests_(requests),
      windowTag_(windowTag),
      chart_(small, region, clock, tickChartMeasure()),
      renderer_(chart_)
{
    setObjectName(small ? QStringLiteral("SmallTickChartPage") : QStringLiteral("TickChartPage"));
    view_ = new ChartView(chart_, *this, this);
    view_->setObjectName(small ? QStringLiteral("SmallTickChartView") : QStringLiteral("TickChartView"));
    // The overlay's fading fields are written over the panel's texts: same face.
    view_->setFont(chartFont(10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // step repaints only when periodicStep reports a change.
    step_.setInterval(int(C_TICK_CHART::kStepMs));
    connect(&step_, &QTimer::timeout, this, &TickChartPage::step);
    step_.start();
}

TickChartPage::~TickChartPage()
{
    // Keeps the last instrument's ticks on disk when save-data mode is on.
    saveCache();
}

void TickChartPage::setCacheMode(const QString& workDir, bool saveData, bool offline)
{
    workDir_ = workDir;
    saveData_ = saveData;
    offline_ = offline;
}

void TickChartPage::step()
{
    if (chart_.periodicStep())
        view_->update();
}

void TickChartPage::receive(WindowMessage, std::optional<RoutingTag> tag, const QByteArray& payload)
{
    // Nothing is applied before a stock is set, without a table, or for untagged messages.
    if (!hasStock_ || !table_ || !tag)
        return;
    TickReplyResult result;
    if (small_ && *tag == RoutingTag::SmallTickChart) {
        const std::optional<SmallTickTarget> target = smallTickTarget(payload);
        // Small-chart replies must also carry this window's tag in the payload, so another
        // window's reply with the same routing tag is ignored.
        if (!target || target->windowTag != windowTag_)
            return;
        result = chart_.applySmallTicks(payload, *table_);
    } else if (!small_ && *tag == RoutingTag::TickChart) {
        // Only the instrument on show: a late reply for the one before is dropped.
        result = chart_.applyTicks(payload, *table_, stock_.codeBytes());
    } else {
        return;
    }
    // Ignored replies neither save nor repaint.
    if (result.status == TickReplyStatus::Ignored)
        return;
    // The cache is written only when the result reports a replaced series.
    if (result.replaced)
        saveCache();
    view_->update();
}

void TickChartPage::setCurrentStock(const STOCK_NAME& stock)
{
    // Saves before stock_ and the chart change, so the outgoing instrument's series are written.
    saveCache();
    stock_ = stock;
    hasStock_ = !stock.codeBytes().isEmpty();
    chart_.reset();
    // -1 makes the next non-zero slot count log.
    lastLogged_ = -1;
    if (hasStock_ && offline_ && table_) {
        if (small_) {
            // The lower file names the upper half's instrument.
            QByteArray upper;
            // The lower file is read first because it yields the upper half's code through upper.
            // When it fails, the upper file is not read either.
            if (loadTickCache(workDir_, chart_.series(1), stock.codeBytes(), *table_, TickCacheFile::Lower, &upper))
                loadTickCache(workDir_, chart_.series(0), upper, *table_, TickCacheFile::Upper);
        } else {
            loadTickCache(workDir_, chart_.series(0), stock.codeBytes(), *table_, TickCacheFile::Large);
        }
        // reload runs after the cache reads, whether or not they succeeded.
        chart_.reload();
    }
    view_->update();
    // Offline pages never request, and an empty code requests nothing.
    if (hasStock_ && !offline_)
        requests_.requestStock(small_ ? PageRequestKind::SmallTicks : PageRequestKind::Ticks, stock);
}

void TickChartPage::saveCache()
{
    // Does nothing unless save-data mode is on, a stock is set and a work directory is given.
    if (!saveData_ || !hasStock_ || workDir_.isEmpty())
        return;
    if (small_) {
        // The lower file is written with the upper half's code, which is what the offline load
        // reads back.
        const QByteArray upper = chart_.upperCode();
        // Each series is saved only when it has data; cacheWrites_ counts the writes that succeed.
        if (chart_.series(0).hasData && saveTickCache(workDir_, chart_.series(0), TickCacheFile::Upper))
            ++cacheWrites_;
        if (chart_.series(1).hasData && saveTickCache(workDir_, chart_.series(1), TickCacheFile::Lower, upper))
            ++cacheWrites_;
        return;
    }
    if (chart_.series(0).hasData && saveTickCache(workDir_, chart_.series(0), TickCacheFile::Large))
        ++cacheWrites_;
}

void TickChartPage::render(QImage& image)
{
    renderer_.render(image);
    const int slots = renderer_.slotsPainted();
    // Zero slot counts are never logged, and only changes are.
    if (slots != lastLogged_ && slots > 0) {
        // One line per change of the drawn slot count, so a log shows that
        // ticks reached the screen, not only the link.
        qInfo("tick chart %s: %d slots painted of %d", stock_.rawCodeBytes().toByteArray().constData(), slots,
              chart_.series(0).capacity());
        lastLogged_ = slots;
    }
    // Emitted on every render, including repeats and zero counts.
    Q_EMIT painted(slots);
}

} // namespace qdx
