#pragma once
// What the minute profit study's chart shows, without pixels: one point per
// closed trade, the histogram slots of the chosen chart mode and the week
// marks along the trades.
#include "core/studies/minute_profit_study.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace qdx {

// "全" shows every slot; the others show the overall total and one more.
enum class ProfitChartMode { All = 0, Trade = 1, Day = 2, Week = 3 };

struct ProfitChartPoint {
    int32_t time = 0;      // the closing record's time
    double total = 0, trade = 0, day = 0, week = 0;
};

// The closed trades in order, oldest first.
std::vector<ProfitChartPoint> closedTradePoints(std::span<const MinuteSignalRecord> records,
                                                const MinuteProfitResult& result);

struct ProfitChartSlot {
    QString label;                 // 總, 分, 日 or 周
    std::vector<double> values;    // one per trade
};
std::vector<ProfitChartSlot> profitChartSlots(std::span<const ProfitChartPoint> points, ProfitChartMode mode);

// A week mark at the first trade of each week: a line before that trade with
// its month and day; from the second week on, also the overall total of the
// week before, written at the line.
struct WeekMark {
    int trade = 0;                 // the line is drawn at this trade's left edge
    QString date;                  // "mm/dd"
};
struct TotalMark {
    int trade = 0;                 // right-aligned at this trade's left edge (the count: the right end)
    double total = 0;
    int level = 0;                 // 0 or 1, alternating so neighbours do not overlap
};
struct ProfitWeekMarks {
    std::vector<WeekMark> weeks;
    std::vector<TotalMark> totals; // each week boundary, then the last trade
};
ProfitWeekMarks profitWeekMarks(std::span<const ProfitChartPoint> points);

// The left edge of trade i of count across width pixels (count > 0).
int tradeColumnLeft(int i, int count, int width);

} // namespace qdx
