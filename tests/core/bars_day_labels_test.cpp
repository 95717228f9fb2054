// Date labels of day bars: both forms, both regions, the placeholder and the
// Taiwan futures settlement days.
#include "core/bars/day_labels.h"

#include "bars_day_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::day_test;

namespace {

// All flags default to off and the separator to '/', so each case names only what it changes.
DayLabelStyle style(Region region, DayLabelForm form, bool futures = false, bool bond = false, char separator = '/')
{
    DayLabelStyle s;
    s.region = region;
    s.form = form;
    s.futures = futures;
    s.bondFutures = bond;
    s.separator = separator;
    return s;
}

} // namespace

TEST(ChartsDayLabels, FormsRegionsAndSettlementDays)
{
    using F = DayLabelForm;
    const Region tw = Region::Taiwan, cn = Region::China;
    struct Case {
        const char* what;
        int32_t time;
        DayLabelStyle style;
        QByteArray expected;
    };
    // The separator form uses the style's separator, while the slash form always uses '/'. Any
    // time before the second UTC day, including negative times, gives the placeholder label. The
    // Taiwan futures settlement suffix appears only in slash form. It goes on the third Wednesday
    // for futures and on the second Wednesday of a quarter month for bond futures, and never in
    // China.
    const Case cases[] = {
        {"china separator", dayTime(2008, 3, 19), style(cn, F::separator), gb("2008/03/19(三)")},
        {"taiwan separator", dayTime(2008, 3, 19), style(tw, F::separator), big5("2008/03/19(三)")},
        {"other separator", dayTime(2008, 3, 19), style(cn, F::separator, false, false, '-'), gb("2008-03-19(三)")},
        {"slash ignores separator", dayTime(2008, 3, 19), style(cn, F::slash, false, false, '-'), gb("2008/03/19(三)")},
        {"placeholder 0", 0, style(cn, F::separator), gb("今日/明日 ")},
        {"placeholder 86399", 86399, style(tw, F::slash), big5("今日/明日 ")},
        {"placeholder separator", 5, style(tw, F::separator, false, false, '-'), big5("今日-明日 ")},
        {"negative time", -86400 * 3, style(cn, F::slash), gb("今日/明日 ")},
        {"first real day", 86400, style(cn, F::slash), gb("1970/01/02(五)")},
        {"futures settlement", dayTime(2008, 3, 19), style(tw, F::slash, true), big5("2008/03/19(三)結算")},
        {"futures settle only in slash form", dayTime(2008, 3, 19), style(tw, F::separator, true),
         big5("2008/03/19(三)")},
        {"futures wednesday 22nd", dayTime(2008, 10, 22), style(tw, F::slash, true), big5("2008/10/22(三)")},
        {"futures wednesday 15th", dayTime(2008, 10, 15), style(tw, F::slash, true), big5("2008/10/15(三)結算")},
        {"futures thursday 20th", dayTime(2008, 3, 20), style(tw, F::slash, true), big5("2008/03/20(四)")},
        {"bond futures in april", dayTime(2008, 4, 9), style(tw, F::slash, true, true), big5("2008/04/09(三)")},
        {"bond futures in march", dayTime(2008, 3, 12), style(tw, F::slash, true, true), big5("2008/03/12(三)結算")},
        {"bond futures third wednesday", dayTime(2008, 3, 19), style(tw, F::slash, true, true),
         big5("2008/03/19(三)")},
        {"no settlement in china", dayTime(2008, 3, 19), slashLabelStyle(cn, CodeFlags{false, false, true, false}),
         gb("2008/03/19(三)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dayLabel(c.time, c.style), c.expected);
    }
}

TEST(ChartsDayLabels, WeekdayNamesFollowUtc)
{
    const char* names[] = {"日", "一", "二", "三", "四", "五", "六"};
    // 2024-01-07 is a Sunday; the last second of the day is still that day.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Adding 86399 tests the last second of each day. The weekday must still be that UTC
        // day's, not the next one.
        const int32_t time = dayTime(2024, 1, 7 + i) + 86399;
        const QByteArray date = "2024/01/" + QByteArray::number(7 + i).rightJustified(2, '0');
        EXPECT_EQ(dayLabel(time, style(Region::Taiwan, DayLabelForm::slash)),
                  date + "(" + big5(names[i]) + ")");
        EXPECT_EQ(dayLabel(time, style(Region::China, DayLabelForm::slash)),
                  date + "(" + gb(names[i]) + ")");
    }
}

TEST(ChartsDayLabels, SettlementDayAndDayNumber)
{
    // Futures settle on the third Wednesday, 2008-03-19. Bond futures do not settle on that day
    // but do on the second Wednesday, 2008-12-10. Time 0 is a Thursday.
    EXPECT_TRUE(isSettlementDay(dayTime(2008, 3, 19), false));
    EXPECT_FALSE(isSettlementDay(dayTime(2008, 3, 19), true));
    EXPECT_TRUE(isSettlementDay(dayTime(2008, 12, 10), true));
    EXPECT_FALSE(isSettlementDay(0, false));

    // utcDayOf floors toward negative infinity, so −1 is day −1 rather than day 0. Any time within
    // a day maps to the same number.
    EXPECT_EQ(utcDayOf(0), 0);
    EXPECT_EQ(utcDayOf(86399), 0);
    EXPECT_EQ(utcDayOf(86400), 1);
    EXPECT_EQ(utcDayOf(-1), -1);
    EXPECT_EQ(utcDayOf(dayTime(2008, 3, 19) + 3600), utcDayOf(dayTime(2008, 3, 19)));
}

TEST(ChartsDayLabels, LongestLabelFitsTheField)
{
    // A settlement label is the longest there is; the field is cleared
    // behind it whatever it held before.
    std::array<char, K_DAY_BAR::kDateTextSize> field;
    field.fill('x');
    // 2037-12-16 is the third Wednesday of December, so this date takes the settlement suffix.
    writeDayLabel(field, dayTime(2037, 12, 16), style(Region::Taiwan, DayLabelForm::slash, true));
    EXPECT_EQ(barText(field), big5("2037/12/16(三)結算"));
    // Every byte after the label must be NUL, which shows the stale 'x' fill was cleared.
    for (std::size_t i = std::size_t(barText(field).size()); i < field.size(); ++i)
        EXPECT_EQ(field[i], '\0') << i;
}
