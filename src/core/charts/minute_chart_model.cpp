/*
 * MinuteChartModel holds the minute series, its region and the cursor. It turns keys into view
 * changes and produces one frame per drawing. draw() keeps a fixed order. Breakouts are marked
 * first, because the marks read each bar's display byte. Marks are built next, because they
 * rebuild noticeArmed. The notice check runs last, because it reads that flag. setPeriod and clear
 * reset the series and the view. panel and energyReading pass the model's state on to the panel
 * functions.
 */
#include "core/charts/minute_chart_model.h"

#include "core/charts/minute_chart_notice.h"
#include "core/market/stock_kind.h"
#include "core/signals/breakouts.h"

#include <algorithm>

namespace qdx {

namespace {

// Up shows this many bars fewer, down this many more; Up keeps this many.
constexpr int kZoomStep = 10;
// The fewest bars Up may leave in view: firstVisible stops at count - 15.
constexpr int kFewestVisible = 15;

} // namespace

bool isMinutePeriod(int minutes)
{
    return minutes >= kMinMinutePeriod && minutes <= kMaxMinutePeriod;
}

std::vector<int32_t K_MIN_BAR::*> minuteEnergyPaneFields(int kind)
{
    // Spot contracts have three energy fields, with the large holders left out.
    if (kind == kKindSpot)
        return {&K_MIN_BAR::invRetail, &K_MIN_BAR::invMid, &K_MIN_BAR::invMain};
    return {&K_MIN_BAR::invRetail, &K_MIN_BAR::invMid, &K_MIN_BAR::invLarge, &K_MIN_BAR::invMain};
}

// A period outside 1..60 falls back to 1 minute instead of being refused.
MinuteChartModel::MinuteChartModel(int period, Region region)
    : series_(isMinutePeriod(period) ? period : kMinMinutePeriod), region_(region)
{
}

bool MinuteChartModel::setPeriod(int minutes)
{
    if (!isMinutePeriod(minutes))
        return false;
    // Asking for the current period keeps the bars that are already loaded.
    if (minutes != series_.period()) {
        series_ = MinuteSeries(minutes);
        clear();
    }
    return true;
}

void MinuteChartModel::clear()
{
    // The first visible bar and the cursor go back to 0 along with the bars, so neither points
    // past the new series.
    series_.ResetBars(1);
    series_.header.firstVisible = 0;
    cursor_ = 0;
}

MinuteChartFrame MinuteChartModel::draw()
{
    MinuteChartFrame frame;
    const int count = series_.count();
    // The view is clamped before each drawing, since the series may have shrunk since the last
    // one; an empty series gives 0.
    series_.header.firstVisible = std::clamp(series_.header.firstVisible, 0, std::max(count - 1, 0));
    cursor_ = std::clamp(cursor_, 0, std::max(count - 1, 0));
    frame.firstVisible = series_.header.firstVisible;
    // This must run before minuteChartMarks, which reads the 'U' and 'D' display bytes to place
    // breakout marks.
    MarkBreakouts(series_.bars(), region_);
    frame.marks = minuteChartMarks(series_.bars(), frame.firstVisible,
                                   MinuteMarkSwitches{switches.arrows, switches.headBottom});
    // The check runs even when the notice is off or has no receiver, so each bar's noticeSent
    // still follows its high and low.
    const std::optional<QString> notice = checkManualOrderNotice(series_.bars(), region_);
    if (notice && noticeEnabled && onManualOrderNotice)
        onManualOrderNotice(*notice);
    return frame;
}

void MinuteChartModel::cursorToLatest()
{
    // The last bar is the forecast bar, so count - 2 is the latest real bar. With fewer than two
    // bars the cursor stays where it is.
    if (series_.count() >= 2)
        cursor_ = series_.count() - 2;
}

void MinuteChartModel::setCursor(int bar)
{
    // The cursor may not go left of the first visible bar or past the last bar.
    cursor_ = std::clamp(bar, firstVisible(), std::max(series_.count() - 1, 0));
}

bool MinuteChartModel::key(ChartKey key)
{
    const int count = series_.count();
    int& first = series_.header.firstVisible;
    switch (key) {
    case ChartKey::End:
        cursorToLatest();
        return false;
    case ChartKey::Home:
        cursor_ = first;
        return false;
    case ChartKey::Left:
        if (cursor_ > first) {
            --cursor_;
            return false;
        }
        // At the first visible bar Left shows more bars, as Down does.
        return this->key(ChartKey::Down);
    case ChartKey::Right:
        cursor_ = std::min(cursor_ + 1, std::max(count - 1, 0));
        return false;
    case ChartKey::Up:
        // Example with count 100 and first 80: 80 < 85, so first becomes min(90, 85) = 85 and the
        // cursor is pulled up to at least 85. With fewer than 15 bars, count - 15 is negative and
        // nothing happens.
        if (first < count - kFewestVisible) {
            first = std::min(first + kZoomStep, count - kFewestVisible);
            cursor_ = std::max(cursor_, first);
            return true;
        }
        return false;
    case ChartKey::Down:
        if (first >= 1) {
            // Example: first 7 becomes 0; first 0 returns false.
            first = std::max(first - kZoomStep, 0);
            return true;
        }
        return false;
    default:
        return false;
    }
}

MinutePanel MinuteChartModel::panel(int bar) const
{
    // Copies the model's switches and colours into the options, so the panel function needs no
    // model.
    MinutePanelOptions options;
    options.region = region_;
    options.trendPane = switches.trendPane;
    options.energyPane = switches.energyPane;
    options.inventoryPane = switches.inventoryPane;
    options.inventoryMode = switches.inventoryMode;
    options.trendUp = trendUpColour;
    options.trendDown = trendDownColour;
    return minutePanel(series_, bar, options);
}

QString MinuteChartModel::energyReading(int bar) const
{
    return minuteEnergyReading(series_, bar, region_);
}

} // namespace qdx
