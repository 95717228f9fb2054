// The history ranking request: its text, its frame and scrambling, the
// checks on what enters it, and the date range rules.
#include "core/codec/byte_scrambler.h"
#include "core/strategy/ranking_request.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

// Kind 1 is what the requests below send as X1.
STOCK_NAME stock600000()
{
    STOCK_NAME stock;
    stock.setCode("600000");
    stock.setRawCode("600000");
    stock.kind = 1;
    return stock;
}

// Takes a copy and reverses the demo ranking key's scrambling on it, so tests can read the frame
// header and text.
QByteArray unscrambled(QByteArray bytes)
{
    unscrambleAddXor(std::as_writable_bytes(std::span(bytes.data(), size_t(bytes.size()))), kDemoRankingUpKey);
    return bytes;
}

// In the expected texts, S is the swing factor in tenths when swing is on (0.7 gives S7) and 0
// when it is off. s and e are the strategy bounds, or the block's strategyNo twice for a single
// policy, and T is the sampling seconds. P and L are the profit and loss amounts, each 0 when its
// stop is off, and R follows the loss stop's reverse switch only while that stop is on. An amount
// that carries a separator is sent as 0.
TEST(RankingRequest, GoldenTextsForBlocksAndChoices)
{
    DECITION_SETUP defaults;
    DECITION_SETUP swingAndStops;
    swingAndStops.strategyNo = 27;
    swingAndStops.samplingSeconds = 15;
    swingAndStops.swingOn = true;
    swingAndStops.swingFactor = 0.7;
    swingAndStops.stopLoss.enabled = true;
    swingAndStops.stopLoss.reverse = true;
    swingAndStops.stopLoss.setAmountText("1.5");
    swingAndStops.stopProfit.enabled = true;
    swingAndStops.stopProfit.setAmountText("3");
    DECITION_SETUP lossOffReverseOn;
    lossOffReverseOn.stopLoss.reverse = true;
    lossOffReverseOn.stopLoss.setAmountText("9");
    DECITION_SETUP injected;   // a stored block whose amount carries a separator
    injected.stopProfit.enabled = true;
    injected.stopProfit.setAmountText("1,X9");

    struct Case {
        const char* name;
        DECITION_SETUP block;
        bool onePolicy;
        const char* text;
    };
    const Case cases[] = {
        {"defaults", defaults, false, "Ua,X1,G600000,S0,s10,e50,T0,B20240102,E20240131,P0,L0,R0"},
        {"one policy", defaults, true, "Ua,X1,G600000,S0,s20,e20,T0,B20240102,E20240131,P0,L0,R0"},
        {"swing and stops", swingAndStops, false, "Ua,X1,G600000,S7,s10,e50,T15,B20240102,E20240131,P3,L1.5,R1"},
        {"loss off, reverse on", lossOffReverseOn, false, "Ua,X1,G600000,S0,s10,e50,T0,B20240102,E20240131,P0,L0,R0"},
        {"amount with separator", injected, false, "Ua,X1,G600000,S0,s10,e50,T0,B20240102,E20240131,P0,L0,R0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HistoryRequest request = historyRequestFor(c.block, stock600000(), "a", QDate(2024, 1, 2),
                                                         QDate(2024, 1, 31), 10, c.onePolicy);
        EXPECT_EQ(historyRequestText(request), QByteArray(c.text));
    }
}

TEST(RankingRequest, FrameIsLengthPrefixedAndScrambledWithTheServiceKey)
{
    const QByteArray text = "Ua,X1,G600000,S0,s10,e50,T0,B20240102,E20240131,P0,L0,R0";
    // The wire form is a 4-byte header followed by the text, 60 bytes in all, with the whole frame
    // scrambled with the ranking key. The header's last two bytes hold the text length, 56, in
    // little-endian order.
    const std::optional<QByteArray> wire = scrambledRankingMessage(text);
    ASSERT_TRUE(wire);
    ASSERT_EQ(wire->size(), 60);
    EXPECT_NE(wire->mid(4), text);
    EXPECT_EQ(unscrambled(*wire), QByteArray("\x05\x01\x38\x00", 4) + text);
    EXPECT_EQ(unscrambled(*scrambledRankingMessage("Live")), QByteArray("\x05\x01\x04\x00Live", 8));
    // A text longer than kMaxRankingMessageText gives no frame at all.
    EXPECT_FALSE(rankingMessage(QByteArray(kMaxRankingMessageText + 1, 'x')));
}

TEST(RankingRequest, FieldsThatWouldChangeTheRequestAreRefused)
{
    HistoryRequest good = historyRequestFor(DECITION_SETUP{}, stock600000(), "a", QDate(2024, 1, 2),
                                            QDate(2024, 1, 31), 10, false);
    ASSERT_TRUE(historyRequestText(good));
    // Copies the accepted request, applies one change, and reports whether the text builder now
    // refuses it.
    const auto refused = [&good](auto change) {
        HistoryRequest r = good;
        change(r);
        return !historyRequestText(r).has_value();
    };
    // The builder refuses each of these: an account that contains a field or record separator, or
    // is empty; a raw code with a space; an amount with a comma; a last strategy of 51; a swing of
    // 10; and an invalid start date. Refusing them means no field can add to or alter another
    // field of the text.
    EXPECT_TRUE(refused([](HistoryRequest& r) { r.account = "a,Xb"; }));
    EXPECT_TRUE(refused([](HistoryRequest& r) { r.account = "a;b"; }));
    EXPECT_TRUE(refused([](HistoryRequest& r) { r.account = ""; }));
    EXPECT_TRUE(refused([](HistoryRequest& r) { r.rawCode = "60 00"; }));
    EXPECT_TRUE(refused([](HistoryRequest& r) { r.lossAmount = "1,2"; }));
    EXPECT_TRUE(refused([](HistoryRequest& r) { r.lastStrategy = 51; }));
    EXPECT_TRUE(refused([](HistoryRequest& r) { r.swing = 10; }));
    EXPECT_TRUE(refused([](HistoryRequest& r) { r.start = QDate(); }));
}

// checkedAmountText keeps a text made only of digits and points, with at least one digit and at
// most ten characters. It turns anything else, including exponents, signs and separators, into 0.
TEST(RankingRequest, AmountTextsAreDigitsAndPointsOnly)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"12.5", "12.5"}, {"0", "0"}, {"", "0"}, {".", "0"}, {"1e5", "0"}, {"-3", "0"},
        {"12345678901", "0"}, {"1234567890", "1234567890"}, {"1,R1", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkedAmountText(c.in), QByteArray(c.out)) << c.in;
}

// With today as 2024-06-30, a month-long range is accepted, longer ranges up to 91 days give
// AskLonger, and 92 days gives TooLong. An end after today is pulled back to today, and a start
// after the end is moved to today while the end stays.
TEST(RankingRequest, DateRangeRules)
{
    const QDate today(2024, 6, 30);
    struct Case { QDate start, end; HistoryRangeCheck verdict; QDate startAfter, endAfter; };
    const Case cases[] = {
        {QDate(2024, 6, 1), QDate(2024, 6, 30), HistoryRangeCheck::Accepted, QDate(2024, 6, 1), today},
        {QDate(2024, 5, 30), QDate(2024, 6, 30), HistoryRangeCheck::AskLonger, QDate(2024, 5, 30), today},
        {QDate(2024, 3, 31), QDate(2024, 6, 30), HistoryRangeCheck::AskLonger, QDate(2024, 3, 31), today},   // 91 days
        {QDate(2024, 3, 30), QDate(2024, 6, 30), HistoryRangeCheck::TooLong, QDate(2024, 3, 30), today},     // 92 days
        {QDate(2024, 6, 20), QDate(2024, 7, 9), HistoryRangeCheck::Accepted, QDate(2024, 6, 20), today},     // end in the future
        {QDate(2024, 7, 2), QDate(2024, 6, 29), HistoryRangeCheck::StartAfterEnd, today, QDate(2024, 6, 29)},
    };
    for (const Case& c : cases) {
        QDate start = c.start, end = c.end;
        // checkHistoryRange adjusts start and end in place, which is why copies are passed and
        // then compared.
        EXPECT_EQ(checkHistoryRange(start, end, today), c.verdict) << c.start.toString().toStdString();
        EXPECT_EQ(start, c.startAfter);
        EXPECT_EQ(end, c.endAfter);
    }
}

TEST(RankingRequest, ServiceAddressFromTheKeyTable)
{
    // A bare host gets kRankingServicePort, and host:port takes the given port.
    EXPECT_EQ(rankingServiceAddress("127.0.0.1")->port, kRankingServicePort);
    const auto named = rankingServiceAddress("jobs.example.com:40001");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->host, "jobs.example.com");
    EXPECT_EQ(named->port, 40001);
    // Each of these is refused: an empty text, a port of 0 or 70000, a port missing after the
    // colon, a host with a space, an empty host, and a semicolon in the host.
    for (const char* bad : {"", "host:0", "host:70000", "host:", "bad host", ":80", "a;b:1"})
        EXPECT_FALSE(rankingServiceAddress(QString::fromLatin1(bad))) << bad;
}

} // namespace
} // namespace qdx
