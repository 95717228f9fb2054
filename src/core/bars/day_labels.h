#pragma once
// Date labels of day bars ("2008/03/19(三)"), in the code page of the region:
// Big5 in the Taiwan region, GB2312 in the China region. Labels are built
// from a bar's `time` only, so every payload form labels a day alike.
#include "core/bars/k_day_bar.h"
#include "core/bars/series_header.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace qdx {

enum class DayLabelForm {
    separator,   // the text forms: the date separator between the fields
    slash,       // the binary forms: '/' and, for Taiwan futures, the settlement suffix
};

struct DayLabelStyle {
    Region region = Region::China;
    DayLabelForm form = DayLabelForm::separator;
    char separator = '/';       // separator form only
    bool futures = false;       // Taiwan futures series (slash form only)
    bool bondFutures = false;   // Taiwan bond futures series (slash form only)
};

DayLabelStyle separatorLabelStyle(const SeriesContext& context);
DayLabelStyle slashLabelStyle(Region region, const CodeFlags& flags);

// Times 0..86399 (and below) mark the placeholder bar: "今日/明日 " with the
// separator. Otherwise "%04d%c%02d%c%02d(%s)" with the weekday name, all
// from `time` as UTC, plus "結算" on a settlement day of the slash form.
void writeDayLabel(std::array<char, K_DAY_BAR::kDateTextSize>& out, int32_t time,
                   const DayLabelStyle& style);
QByteArray dayLabel(int32_t time, const DayLabelStyle& style);

// Taiwan futures settle on the Wednesday between the 15th and the 21st;
// bond futures on the Wednesday between the 8th and the 14th of March,
// June, September and December only.
bool isSettlementDay(int32_t time, bool bondFutures);

// Day number since 1970-01-01 (UTC) of a bar time; the unit in which two
// bars are the same or different trading days.
int64_t utcDayOf(int32_t time);

} // namespace qdx
