/*
 * Turns a computed minute profit result into chart data. closedTradePoints keeps the records where
 * a trade closed, profitChartSlots lays their values out as histogram series for the chosen mode,
 * and profitWeekMarks finds where each week starts among those same points, so mark indices are
 * positions in the point list. tradeColumnLeft maps such a position to a pixel column.
 */
#include "core/studies/minute_profit_chart.h"

#include "core/bars/same_week.h"
#include "core/text/text_mode.h"

#include <QDate>
#include <algorithm>

namespace qdx {

std::vector<ProfitChartPoint> closedTradePoints(std::span<const MinuteSignalRecord> records,
                                                const MinuteProfitResult& result)
{
    std::vector<ProfitChartPoint> points;
    // Records and cells are walked only as far as both reach, so a result covering fewer records
    // than the list cannot be indexed past its cells.
    const std::size_t n = std::min(records.size(), result.cells.size());
    for (std::size_t i = 0; i < n; ++i) {
        const ProfitCells& cells = result.cells[i];
        if (cells.closedTrade)
            points.push_back({records[i].time, cells.total.value_or(0), cells.trade, cells.day, cells.week});
    }
    return points;
}

std::vector<ProfitChartSlot> profitChartSlots(std::span<const ProfitChartPoint> points, ProfitChartMode mode)
{
    // Builds one slot by reading the same member of every point through a pointer to member,
    // giving one value per point in point order.
    const auto slot = [&](const QString& label, double ProfitChartPoint::*field) {
        ProfitChartSlot made{label, {}};
        made.values.reserve(points.size());
        for (const ProfitChartPoint& point : points)
            made.values.push_back(point.*field);
        return made;
    };
    // The overall total slot always comes first; All adds the other three, and each other mode
    // adds one.
    std::vector<ProfitChartSlot> slots{slot(textFor("總", "总"), &ProfitChartPoint::total)};
    if (mode == ProfitChartMode::All || mode == ProfitChartMode::Trade)
        slots.push_back(slot(QStringLiteral("分"), &ProfitChartPoint::trade));
    if (mode == ProfitChartMode::All || mode == ProfitChartMode::Day)
        slots.push_back(slot(QStringLiteral("日"), &ProfitChartPoint::day));
    if (mode == ProfitChartMode::All || mode == ProfitChartMode::Week)
        slots.push_back(slot(QStringLiteral("周"), &ProfitChartPoint::week));
    return slots;
}

ProfitWeekMarks profitWeekMarks(std::span<const ProfitChartPoint> points)
{
    ProfitWeekMarks marks;
    int level = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ProfitChartPoint& point = points[i];
        // The forecast bar (time -1) closes within the week of the trade before it.
        if (i > 0 && (point.time == -1 || SameWeek(points[i - 1].time, point.time)))
            continue;
        // Times are local time read as UTC, so the date is the UTC date.
        const QDate date = QDate(1970, 1, 1).addDays(point.time / 86400 - (point.time % 86400 < 0 ? 1 : 0));
        marks.weeks.push_back({int(i), QStringLiteral("%1/%2")
                                           .arg(date.month(), 2, 10, QLatin1Char('0'))
                                           .arg(date.day(), 2, 10, QLatin1Char('0'))});
        // The first week has no week before it, so no total is written for it. For weeks starting
        // at trades 0, 5 and 9, totals go at 5 (level 0) and 9 (level 1).
        if (i > 0) {
            marks.totals.push_back({int(i), points[i - 1].total, level});
            level ^= 1;
        }
    }
    // The end mark sits at index count with the newest total and the next level in turn; in the
    // example above, level 0.
    if (!points.empty())
        marks.totals.push_back({int(points.size()), points.back().total, level});
    return marks;
}

int tradeColumnLeft(int i, int count, int width)
{
    if (count <= 0)
        return 0;
    // Widened to 64 bits so i × width cannot overflow int; i = 3, count = 10, width = 500 gives
    // 150.
    return static_cast<int>(int64_t(i) * width / count);
}

} // namespace qdx
