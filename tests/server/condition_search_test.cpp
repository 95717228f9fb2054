// The demo server's condition search, decision alarms and the file that
// keeps each account's block.
#include "alarm_watch.h"
#include "condition_evaluator.h"
#include "condition_search.h"
#include "market_simulator.h"
#include "server_options.h"
#include "user_block_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdx {
namespace {

// Whole day numbers times seconds per day, plus the time of day; 10:30 adds 10*3600 + 30*60 =
// 37800 seconds.
SimSeconds at(int year, int month, int day, int hour, int minute)
{
    return dayNumberOf(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60;
}

// Open, high, low, close, navigation and direction all equal the close, so a bar differs from its
// neighbours only in close, decision, volume and code; code 0 leaves the state blank, meaning no
// signal.
DayBar bar(double close, double decision, int volume = 100, char code = 0)
{
    DayBar b;
    b.open = b.high = b.low = b.close = close;
    b.decision = decision;
    b.navigation = close;
    b.direction = close;
    b.volume = volume;
    b.state[0] = code;
    return b;
}

bool matches(const char* condition, std::span<const DayBar> bars)
{
    // A condition that fails to parse records a test failure, and the short-circuit below then
    // returns false instead of dereferencing the empty result.
    const auto parsed = parseCondition(condition);
    EXPECT_TRUE(parsed.has_value()) << condition;
    return parsed && CompiledCondition(*parsed).matches(conditionRowOf(bars));
}

TEST(ConditionEvaluator, ComparesDaysNumbersAndSignals)
{
    // Oldest first: a buy three days back, then rising closes.
    const std::vector<DayBar> bars{bar(10, 9, 100), bar(10, 10, 100, 'B'), bar(11, 10, 100),
                                   bar(12, 11, 100), bar(13, 12, 300)};
    struct Case {
        const char* condition;
        bool expected;
    };
    // The digit after a letter counts bars back from the newest: C0 is 13, d1 is the decision one
    // bar back (11), and B3 reaches the 'B' bar three back.
    const Case cases[] = {
        {"(C0>d1)", true},          // 13 > 11
        {"(C2>d0)", false},         // 11 > 12
        {"(C0=n13)", true},
        {"(Z0=n1)", true},          // change against the previous close
        {"(V0>n299.5)", true},
        {"(E0>n299)", true},        // 300 over the five-day average of 100, in percent
        {"(B3)", true},
        {"(B0)", false},
        {"(c0)", true},             // long since the buy
        {"(p0)", false},
        {"(C9>n0)", false},         // no bar that far back
        {"(B0)|(C0>n12)", true},
        {"(C0>n12)&(B0)", false},
        // "&" binds first: false or (true and true).
        {"(B0)|(C0>n12)&(c0)", true},
        {"(C0>n12)|(B0)&(p0)", true},
        {"(B0)|(S0)&(c0)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(matches(c.condition, bars), c.expected);
    }
}

TEST(ConditionSearch, FindsExactlyTheInstrumentsThatMeetTheCondition)
{
    // The server's Taiwan universe with the showcase, and a market from seed 1.
    const InstrumentUniverse universe(true, 1, 0, true);
    MarketSimulator market(1, true);
    ConditionSearch search(market, universe);
    const SimSeconds now = at(2026, 3, 18, 10, 30);
    // Only matching instruments come back, so the loop below recomputes the condition by hand for
    // every instrument searched.
    const auto found = search.matches(*parseCondition("(C0>d1)"), now);
    ASSERT_FALSE(found.empty());
    std::set<QByteArray> codes;
    for (const Instrument* i : found)
        codes.insert(i->code);
    ASSERT_FALSE(search.searched().empty());
    for (const Instrument* searched : search.searched()) {
        const Instrument& instrument = *searched;
        const MarketDaySeries series = market.daySeries(instrument, now);
        // A series this short cannot supply both a today and a yesterday bar, so it cannot be
        // checked.
        if (series.bars.size() < 3)
            continue;
        // The final bar is skipped: the bar before it is today, and the one before that is
        // yesterday.
        const DayBar& today = series.bars[series.bars.size() - 2];
        const DayBar& yesterday = series.bars[series.bars.size() - 3];
        EXPECT_EQ(codes.count(instrument.code) == 1, today.close > yesterday.decision) << instrument.code.data();
    }
    // At least one searched instrument fails, so a search returning everything would not pass.
    EXPECT_LT(found.size(), search.searched().size());
}

TEST(AlarmWatch, LimitsGoOffOnceUntilLeftAndUnknownCodesAreSkipped)
{
    const InstrumentUniverse universe(true, 1, 0, true);
    MarketSimulator market(1, true);
    const SimSeconds now = at(2026, 3, 18, 10, 30);
    const Instrument* stock = universe.find("2330");
    ASSERT_NE(stock, nullptr);
    const MarketDaySeries series = market.daySeries(*stock, now);
    // The alarm thresholds below are set relative to today's close.
    const double close = series.bars[series.bars.size() - 2].close;

    std::array<AlarmRecord, kAlarmSlots> alarms;
    // Close minus one is already at or above the limit, so this alarm fires on the first check.
    alarms[0] = {"2330", QByteArray::number(close - 1, 'f', 2), "", AlarmAtOrAbove};
    alarms[1] = {"2330", "", QByteArray::number(close - 1, 'f', 2), AlarmAtOrBelow};   // not reached
    // An unknown code yields no alert and does not stop the other alarms.
    alarms[2] = {"NOPE", "1", "", AlarmAtOrAbove};
    AlarmWatch watch;
    watch.setAlarms(alarms);
    const QList<QByteArray> first = watch.check(market, universe, now);
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains("2330"));
    // A single alert holds one alarm's text, with no separator joining several.
    EXPECT_FALSE(first[0].contains(';'));
    // A limit that went off stays quiet while the price remains beyond it.
    EXPECT_TRUE(watch.check(market, universe, now).isEmpty());
    // New alarms start over.
    watch.setAlarms(alarms);
    EXPECT_EQ(watch.check(market, universe, now).size(), 1);
}

TEST(UserBlockStore, KeepsSlotsAndAlarmsAcrossInstancesAndSkipsDamagedLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("users.userdata");
    {
        // The store goes out of scope before the file is appended to, so everything it wrote is on
        // disk.
        UserBlockStore store(path);
        QString error;
        ASSERT_TRUE(store.load(error));   // no file yet
        EXPECT_TRUE(store.storeCondition("demo", 2, "(C0>d1)"));
        EXPECT_TRUE(store.storeAlarms("demo", {AlarmRecord{"2330", "600", "", AlarmAtOrAbove}}));
        EXPECT_TRUE(store.storeCondition("other", 0, "(B0)"));
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // A line whose payload is not base64 counts as damaged.
        file.write("zz\tnot base64!\n");
    }
    UserBlockStore again(path);
    QString error;
    // The load reports failure and the damaged count, yet still keeps every good line.
    EXPECT_FALSE(again.load(error));
    EXPECT_TRUE(error.contains("1 damaged"));
    EXPECT_EQ(again.block("demo").slots[2], "(C0>d1)");
    EXPECT_EQ(again.block("demo").alarms[0].code, "2330");
    EXPECT_EQ(again.block("other").slots[0], "(B0)");
    // An account with nothing stored gets an empty block, not an error.
    EXPECT_TRUE(again.block("nobody").slots[0].isEmpty());
}

} // namespace
} // namespace qdx

namespace qdx {
namespace {

TEST(UserDataOption, DefaultsBesideTheAccountsFileAndCanBeNamed)
{
    QTemporaryDir dir;
    const QString accounts = dir.filePath("accounts");
    {
        QFile file(accounts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("demo demo\n");
    }
    struct Case {
        QStringList arguments;
        QString file;
    };
    // With no arguments there is no file; an accounts file gets a ".userdata" sibling, and
    // --user-data overrides it with or without accounts.
    const Case cases[] = {
        {{}, QString()},
        {{"--accounts", accounts}, accounts + ".userdata"},
        {{"--accounts", accounts, "--user-data", "/tmp/x"}, "/tmp/x"},
        {{"--user-data", "/tmp/y"}, "/tmp/y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The program name is prepended, standing where the parser expects argv[0].
        const ServerOptionsResult result = parseServerOptions(QStringList{"qdx-demo-server"} + c.arguments);
        ASSERT_TRUE(result.options) << result.error.toStdString();
        EXPECT_EQ(result.options->userDataFile, c.file);
    }
}

} // namespace
} // namespace qdx
