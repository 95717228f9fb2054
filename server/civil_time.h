#pragma once
// The simulated market keeps exchange-local wall-clock time written as
// seconds since 1970-01-01 00:00 as if it were UTC: that is how the bars
// carry their dates and minutes, and both regions' exchanges (and the
// foreign quotes, which are shown in the same local time) are UTC+8, so no
// time zone enters the model. Dates are day numbers since 1970-01-01.
#include <QtGlobal>

namespace qdx {

using SimSeconds = qint64;

inline constexpr qint64 kSecondsPerDay = 86400;
// Both regions' exchanges run on UTC+8.
inline constexpr qint64 kExchangeUtcOffsetSeconds = 8 * 3600;

struct CivilDate {
    int year = 1970;
    int month = 1;   // 1-12
    int day = 1;     // 1-31
};

// Day number of a proleptic Gregorian date (days since 1970-01-01).
constexpr qint64 dayNumberOf(int year, int month, int day)
{
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr CivilDate civilDateOf(qint64 dayNumber)
{
    const qint64 z = dayNumber + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return CivilDate{static_cast<int>(year), month, day};
}

// 0 = Sunday ... 6 = Saturday.
constexpr int weekdayOf(qint64 dayNumber)
{
    const qint64 w = (dayNumber + 4) % 7;   // 1970-01-01 was a Thursday
    return static_cast<int>(w < 0 ? w + 7 : w);
}

constexpr qint64 dayNumberOfTime(SimSeconds t)
{
    return t >= 0 ? t / kSecondsPerDay : -((-t + kSecondsPerDay - 1) / kSecondsPerDay);
}

constexpr int secondOfDay(SimSeconds t)
{
    return static_cast<int>(t - dayNumberOfTime(t) * kSecondsPerDay);
}

static_assert(dayNumberOf(1970, 1, 1) == 0);
static_assert(dayNumberOf(2000, 3, 1) == 11017);
static_assert(civilDateOf(11017).year == 2000 && civilDateOf(11017).month == 3);
static_assert(weekdayOf(dayNumberOf(2026, 12, 14)) == 1);   // a Monday

} // namespace qdx
