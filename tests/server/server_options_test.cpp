// The market options of the command line: the clock, the universe size and
// the payload forms.
#include "server_options.h"
#include "simulated_clock.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

// Puts a program name in front, as a real command line has one, so each test lists only its
// options and an empty list parses as a bare start with every default.
ServerOptionsResult parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("qdx-demo-server"));
    return parseServerOptions(arguments);
}

TEST(ServerOptionsTest, MarketDefaults)
{
    // With no options there is no clock start, so the server runs on the wall clock, at speed 1,
    // and the instrument count is 0.
    const ServerOptionsResult result = parse({});
    ASSERT_TRUE(result.options);
    EXPECT_FALSE(result.options->clockStart);
    EXPECT_EQ(result.options->clockSpeed, 1);
    EXPECT_EQ(result.options->instruments, 0);
    EXPECT_EQ(result.options->dayForm, DayLoadForm::Binary);
    EXPECT_EQ(result.options->dayHistory, DayHistoryForm::Tagged);
    EXPECT_EQ(result.options->secondMinutePeriod, 20);
    EXPECT_EQ(result.options->newDay, NewDayForm::Alternate);
    EXPECT_EQ(result.options->trendForm, 1);
}

TEST(ServerOptionsTest, MarketOptionsAndTheirLimits)
{
    // Every market option is set at once, each to a value inside its accepted range, so each field
    // can be checked against what was asked.
    const ServerOptionsResult set = parse({"--clock", "2026-12-14T10:00:00", "--clock-speed", "60", "--instruments",
                                           "20000", "--day-form", "letter", "--day-history", "comma",
                                           "--second-minute-period", "20", "--new-day", "shift", "--trend-form", "0"});
    ASSERT_TRUE(set.options) << set.error.toStdString();
    // The start is seconds counted by day number plus the time of day; 10:00:00 adds 10 * 3600 =
    // 36000 seconds to the start of 14 December.
    EXPECT_EQ(set.options->clockStart, dayNumberOf(2026, 12, 14) * kSecondsPerDay + 10 * 3600);
    EXPECT_EQ(set.options->clockSpeed, 60);
    EXPECT_EQ(set.options->instruments, 20000);
    EXPECT_EQ(set.options->dayForm, DayLoadForm::Letter);
    EXPECT_EQ(set.options->dayHistory, DayHistoryForm::Comma);
    EXPECT_EQ(set.options->secondMinutePeriod, 20);
    EXPECT_EQ(set.options->newDay, NewDayForm::Shift);
    EXPECT_EQ(set.options->trendForm, 0);
    // A time without seconds is accepted, a speed of 0 is accepted (a stopped clock, as the last
    // test shows), and "tagged" is a valid day form.
    EXPECT_TRUE(parse({"--clock", "2026-12-14T10:00", "--clock-speed", "0", "--day-form", "tagged"}).options);

    // Each list breaks one rule: a date with no time, a day that does not exist, a year on either
    // side of the accepted span, hour 24, a clock that is not a date, a speed below 0 or above a
    // million, an instrument count of 0 or above 100000, an unknown form, a period outside 1 to
    // 60, or a trend form other than 0 or 1.
    const QStringList rejected[] = {
        {"--clock", "2026-12-14"},          {"--clock", "2026-02-30T10:00"}, {"--clock", "1999-12-31T10:00"},
        {"--clock", "2026-12-14T24:00"},    {"--clock", "2038-01-01T10:00"}, {"--clock", "x"},                {"--clock-speed", "-1"},
        {"--clock-speed", "1000001"},       {"--instruments", "0"},          {"--instruments", "100001"},
        {"--day-form", "xml"},              {"--day-history", "letter"},     {"--second-minute-period", "0"},
        {"--second-minute-period", "61"},  {"--new-day", "append"},       {"--trend-form", "2"},
    };
    // A rejection must both withhold the options and explain itself, so no bad option can pass
    // without a message.
    for (const QStringList& arguments : rejected) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ServerOptionsResult result = parse(arguments);
        EXPECT_FALSE(result.options);
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST(ServerOptionsTest, TheClockStartsWhereItIsTold)
{
    const SimSeconds start = dayNumberOf(2026, 12, 14) * kSecondsPerDay + 10 * 3600;
    // Speed 0 stops the clock, so now() stays exactly at the start however much time passes.
    const SimulatedClock stopped(start, 0);
    EXPECT_EQ(stopped.now(), start);
    // Without a start it is the wall clock in exchange time (UTC+8).
    const SimulatedClock wall(std::nullopt, 1);
    // The two readings happen a moment apart, so the wall clock is allowed a difference of one
    // second.
    EXPECT_LE(std::abs(wall.now() - wallClockNow()), 1);
}

} // namespace
} // namespace qdx
