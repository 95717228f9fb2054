// The byte layout of every day and minute payload form, checked by decoding
// small fixtures by hand the way the terminal's parsers read them.
#include "day_bar_payloads.h"
#include "minute_bar_payloads.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

namespace qdx {
namespace {

// Reads the fixed-width fields back; fails the test instead of reading past
// the end.
class Cursor {
public:
    explicit Cursor(const QByteArray& bytes) : bytes_(bytes) {}

    // Returns the bytes up to the next end character and moves past it; for "1,600000,2;..."
    // text(';') gives "1,600000,2". With no end character left it records a failure and returns
    // empty without moving.
    QByteArray text(char end)
    {
        const qsizetype stop = bytes_.indexOf(end, at_);
        EXPECT_GE(stop, 0) << "no '" << end << "' after offset " << at_;
        if (stop < 0)
            return {};
        const QByteArray out = bytes_.mid(at_, stop - at_);
        at_ = stop + 1;
        return out;
    }
    // Takes the next n bytes and advances by n; fewer than n remaining records a failure.
    QByteArray raw(qsizetype n)
    {
        EXPECT_LE(at_ + n, bytes_.size());
        const QByteArray out = bytes_.mid(at_, n);
        at_ += n;
        return out;
    }
    // Integers are read little-endian from exactly the bytes the forms write, four for i32 and two
    // for u16.
    qint32 i32() { return qFromLittleEndian<qint32>(raw(4).constData()); }
    quint16 u16() { return qFromLittleEndian<quint16>(raw(2).constData()); }
    // The eight bytes are taken as a little-endian integer and copied bit for bit into the double,
    // so the exact written value comes back and EXPECT_EQ on doubles is meaningful.
    double f64()
    {
        const quint64 bits = qFromLittleEndian<quint64>(raw(8).constData());
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Zero at the end of a test means every byte of the payload was accounted for.
    qsizetype remaining() const { return bytes_.size() - at_; }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

// Shanghai A share with two decimals; binary and tail forms lead with code "1600000", while comma,
// letter and tagged forms write "1," and then rawCode "600000".
Instrument shareOf()
{
    Instrument instrument;
    instrument.kind = kKindShanghai;
    instrument.market = kBoardA;
    instrument.decimals = 2;
    instrument.rawCode = "600000";
    instrument.code = "1600000";
    return instrument;
}

// Copies at most size minus one characters into a zeroed array, so the text is always terminated;
// "B+" leaves every byte after the '+' zero.
StateText stateText(const char* text)
{
    StateText state{};
    std::strncpy(state.data(), text, state.size() - 1);
    return state;
}

// 2024-03-20 (a Wednesday) and the placeholder that follows it.
std::vector<DayBar> dayFixture()
{
    // A full bar; the placeholder below keeps its default time, which every form writes as 0.
    DayBar day;
    day.time = 1710892800;
    day.open = 12.40;
    day.high = 12.50;
    day.low = 12.30;
    day.close = 12.34;
    day.decision = 12.34;
    day.navigation = 12.25;
    day.direction = 11.90;
    day.invEnergy = 3.21;
    day.invAverage = -1.05;
    day.invTrend = 0.5;
    day.mainRatio = -2.5;
    day.refPrice = 12.10;
    day.state = stateText("B+");
    day.volume = 1000;
    day.retail = -60;
    day.midHolder = 20;
    day.largeHolder = 15;
    day.mainForce = 25;
    DayBar placeholder;
    // The placeholder carries only prices and the two forecast lines, with no reference price,
    // state or volume.
    placeholder.open = placeholder.high = placeholder.low = placeholder.close = 12.34;
    placeholder.decision = 12.39;
    placeholder.navigation = 12.26;
    placeholder.direction = 11.91;
    return {day, placeholder};
}

// Four little-endian bytes, used to splice the binary time fields into the otherwise textual
// expected forms.
QByteArray le32(qint32 value)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

TEST(DayPayloads, LetterFormWritesItemsRelativeToTheClose)
{
    const std::vector<DayBar> bars = dayFixture();
    // The placeholder's items follow the same rule: Q = 1234 - 1239 = -5 and R = 1234 - 1226 = 8,
    // and its time is written as four zero bytes.
    const QByteArray form = letterDayForm(shareOf(), bars, 2, 0);
    // K = 1234; O = 1234 - 1240; H = 1234 - 1250; L, Q (decision), R (navigation) likewise.
    const QByteArray expected = "1,600000,2,2,0,2;" + le32(1710892800)
                                + "N1234,O-6,H-16,L4,Q0,R9,SB,U+,V1000;" + le32(0)
                                + "N1234,O0,H0,L0,Q-5,R8,V0;";
    EXPECT_EQ(form, expected);
    // dayUpdatePayload puts one lead byte before the unchanged form: 100 for a full letter load
    // and 101 for a letter update.
    const QByteArray full = dayUpdatePayload(kDayFullLetter, form);
    EXPECT_EQ(static_cast<uint8_t>(full[0]), 100);
    EXPECT_EQ(full.mid(1), form);
    EXPECT_EQ(static_cast<uint8_t>(dayUpdatePayload(kDayUpdateLetter, form)[0]), 101);
}

TEST(DayPayloads, TaggedFormCarriesEveryComputedValue)
{
    const std::vector<DayBar> bars = dayFixture();
    // Only the full bar is encoded; the header ends in 1 where the two-bar letter form has 2.
    const QByteArray form = taggedDayForm(shareOf(), std::span(bars).first(1));
    // Besides the letter items, B44 is the close minus direction, 1234 - 1190, P carries the main
    // ratio as two-decimal text, SB+ the whole state, and V to Z the volume and the four holder
    // counts.
    const QByteArray expected = "1,600000,2,1;" + le32(1710892800)
                                + "N1234,O-6,H-16,L4,A9,B44,D0,E913,F1339,G1184,T24,P-2.50,SB+,"
                                  "V1000,W-60,X20,Y15,Z25;";
    EXPECT_EQ(form, expected);
    // Each tagged or comma variant gets its own lead byte, checked on a one-byte form.
    for (const auto& [which, byte] : {std::pair{kDayFullTagged, 10}, {kDayOlderTagged, 11}, {kDayLatestTagged, 12},
                                      {kDayOlderComma, 1}, {kDayProfitTagged, 20}}) {
        EXPECT_EQ(static_cast<uint8_t>(dayUpdatePayload(which, "x")[0]), byte);
    }
}

TEST(DayPayloads, CommaFormHasSeventeenFieldsPerBar)
{
    const std::vector<DayBar> bars = dayFixture();
    Cursor cursor(commaDayForm(shareOf(), bars));
    // A text header, the time as four binary bytes, then the bar's fields as one comma-joined text
    // ended by ';'.
    EXPECT_EQ(cursor.text(';'), "1,600000,2");
    EXPECT_EQ(cursor.i32(), 1710892800);
    const QList<QByteArray> fields = cursor.text(';').split(',');
    ASSERT_EQ(fields.size(), 17);
    // Order: open, high, low, close, volume, reference, decision, navigation, state, four holder
    // counts, then the energies and the main ratio in two decimals.
    const QList<QByteArray> expected = {"12.40", "12.50", "12.30", "12.34", "1000", "12.10", "12.34", "12.25",
                                        "B+", "-60", "20", "15", "25", "3.21", "-1.05", "0.50", "-2.50"};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(cursor.i32(), 0);
    const QList<QByteArray> placeholder = cursor.text(';').split(',');
    ASSERT_EQ(placeholder.size(), 17);
    EXPECT_EQ(placeholder[8], "");   // no state: an empty field, still present
    EXPECT_EQ(cursor.remaining(), 0);
}

TEST(DayPayloads, BinaryFormHasFixedFieldsAndFourTextFields)
{
    const std::vector<DayBar> bars = dayFixture();
    Cursor cursor(binaryDayForm(shareOf(), bars));
    // Code and a text field, each ended by ';', then a 16-bit count read as binary.
    EXPECT_EQ(cursor.text(';'), "1600000");
    EXPECT_EQ(cursor.text(';'), "2");
    ASSERT_EQ(cursor.u16(), 2);
    // Each bar: time, four doubles for open, high, low and close, the volume, then four text
    // fields for reference price, decision, navigation and state.
    EXPECT_EQ(cursor.i32(), 1710892800);
    EXPECT_EQ(cursor.f64(), 12.40);
    EXPECT_EQ(cursor.f64(), 12.50);
    EXPECT_EQ(cursor.f64(), 12.30);
    EXPECT_EQ(cursor.f64(), 12.34);
    EXPECT_EQ(cursor.i32(), 1000);
    EXPECT_EQ(cursor.text(';'), "12.10");
    EXPECT_EQ(cursor.text(';'), "12.34");
    EXPECT_EQ(cursor.text(';'), "12.25");
    EXPECT_EQ(cursor.text(';'), "B+");
    // The placeholder: time 0, no reference price (an empty field), no state.
    EXPECT_EQ(cursor.i32(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cursor.f64(), 12.34);
    // The placeholder's volume is 0.
    EXPECT_EQ(cursor.i32(), 0);
    EXPECT_EQ(cursor.text(';'), "");
    EXPECT_EQ(cursor.text(';'), "12.39");
    EXPECT_EQ(cursor.text(';'), "12.26");
    EXPECT_EQ(cursor.text(';'), "");
    EXPECT_EQ(cursor.remaining(), 0);
}

TEST(DayPayloads, ProfitFiguresInBothVariants)
{
    // Amount and rate, written plainly after the code in one variant and as A and B items after
    // "1," and the raw code in the other.
    const ProfitFigures profit{-1520, 7};
    EXPECT_EQ(profitMessage(shareOf(), profit), "1600000,-1520,7");
    EXPECT_EQ(taggedProfitForm(shareOf(), profit), "1,600000,A-1520,B7");
}

TEST(DayPayloads, LiveTailCarriesTwoBarsWithVolume)
{
    const std::vector<DayBar> bars = dayFixture();
    const QByteArray tail = dayTailForm(shareOf(), bars[0], bars[1]);
    // The 8 bytes ahead of the bars are "1600000;", seven characters and the ';'.
    ASSERT_EQ(tail.size(), 8 + 2 * kDayTailBarBytes);
    // The terminal sees the volume when the bytes after the code exceed 2 x 108.
    EXPECT_GT((tail.size() - 8) / 2, 108);
    Cursor cursor(tail);
    EXPECT_EQ(cursor.text(';'), "1600000");
    EXPECT_EQ(cursor.i32(), 1710892800);
    // After the time come the four holder counts as integers, then ten doubles: four prices,
    // reference, decision, navigation and three energies.
    EXPECT_EQ(cursor.i32(), -60);
    EXPECT_EQ(cursor.i32(), 20);
    EXPECT_EQ(cursor.i32(), 15);
    EXPECT_EQ(cursor.i32(), 25);
    const double expected[] = {12.40, 12.50, 12.30, 12.34, 12.10, 12.34, 12.25, 3.21, -1.05, 0.5};
    for (const double value : expected)
        EXPECT_EQ(cursor.f64(), value);
    // The state fills a fixed eight-byte field padded with zeros; the fields read so far add up to
    // 4 + 16 + 80 + 8 + 4 = 112 bytes per bar, above 108.
    EXPECT_EQ(cursor.raw(8), QByteArray("B+\0\0\0\0\0\0", 8));
    EXPECT_EQ(cursor.i32(), 1000);
    EXPECT_EQ(cursor.i32(), 0);   // the placeholder's time
}

TEST(DayPayloads, EnergyListHasOneItemPerBar)
{
    const std::vector<DayBar> bars = dayFixture();
    // Code, then one ';'-ended item per bar: four holder counts and four energies in two decimals;
    // the placeholder's are all zero.
    EXPECT_EQ(dayEnergyList(shareOf(), bars),
              "1600000;-60,20,15,25,3.21,-1.05,0.50,-2.50;0,0,0,0,0.00,0.00,0.00,0.00;");
}

std::vector<MinuteBar> minuteFixture()
{
    MinuteBar bar;
    bar.time = 1710898200;   // 2024-03-20 09:30 (local time written as UTC)
    bar.open = 12.40;
    bar.high = 12.45;
    bar.low = 12.38;
    bar.close = 12.41;
    bar.value = 12.42;
    bar.valueText = "12.42";
    bar.decision = 12.39;
    bar.navigation = 12.36;
    bar.invLevel = 4.5;
    bar.invTendency = 3.25;
    bar.invTrend = -0.75;
    bar.retail = -9;
    bar.midHolder = 2;
    bar.largeHolder = 3;
    bar.mainForce = 4;
    bar.invRetail = -90;
    bar.invMid = 20;
    bar.invLarge = 30;
    bar.invMain = 40;
    bar.state = stateText("LSS");
    bar.signalText = "short text 12.41";
    MinuteBar forecast;
    // Time -1 marks this last bar; the forms carry it as the last bar's time.
    forecast.time = -1;
    forecast.open = forecast.high = forecast.low = forecast.close = 12.41;
    forecast.decision = 12.41;
    forecast.navigation = 12.37;
    forecast.valueText = "0.00";
    return {bar, forecast};
}

TEST(MinutePayloads, FullFormHasBinaryFieldsThenFourTextFields)
{
    const std::vector<MinuteBar> bars = minuteFixture();
    Cursor cursor(minuteFullForm(shareOf(), 5, bars));
    // Code, period and a text field, each ended by ';', then the 16-bit count.
    EXPECT_EQ(cursor.text(';'), "1600000");
    EXPECT_EQ(cursor.text(';'), "5");
    EXPECT_EQ(cursor.text(';'), "2");
    ASSERT_EQ(cursor.u16(), 2);
    EXPECT_EQ(cursor.i32(), 1710898200);
    for (const double value : {12.40, 12.45, 12.38, 12.41})
        EXPECT_EQ(cursor.f64(), value);
    // After the four prices come the eight holder counts, the first four and their inv variants.
    for (const qint32 value : {-9, 2, 3, 4, -90, 20, 30, 40})
        EXPECT_EQ(cursor.i32(), value);
    EXPECT_EQ(cursor.text(';'), "12.42");
    EXPECT_EQ(cursor.text(';'), "12.39");
    EXPECT_EQ(cursor.text(';'), "12.36");
    EXPECT_EQ(cursor.text(';'), "LSS");
    EXPECT_EQ(cursor.i32(), -1);
    // Skips the forecast's four doubles and eight integers, 64 bytes, to reach its text fields;
    // its state is empty.
    cursor.raw(4 * 8 + 8 * 4);
    EXPECT_EQ(cursor.text(';'), "0.00");
    EXPECT_EQ(cursor.text(';'), "12.41");
    EXPECT_EQ(cursor.text(';'), "12.37");
    EXPECT_EQ(cursor.text(';'), "");
    EXPECT_EQ(cursor.remaining(), 0);
}

TEST(MinutePayloads, TailBarsAre172BytesAndTheLengthTellsTwoFromThree)
{
    std::vector<MinuteBar> bars = minuteFixture();
    const QByteArray two = minuteTailForm(shareOf(), 5, bars);
    // Ten header bytes are "1600000;5;"; with period 60 the header "1600000;60;" has eleven.
    EXPECT_EQ(two.size(), 10 + 2 * kMinuteTailBarBytes);
    EXPECT_LT(two.size(), 501);
    bars.insert(bars.begin(), bars.front());
    const QByteArray three = minuteTailForm(shareOf(), 60, bars);
    EXPECT_EQ(three.size(), 11 + 3 * kMinuteTailBarBytes);
    // Two bars stay under 501 bytes and three reach it, so the reader can tell them apart from the
    // length alone.
    EXPECT_GE(three.size(), 501);

    Cursor cursor(two);
    EXPECT_EQ(cursor.text(';'), "1600000");
    EXPECT_EQ(cursor.text(';'), "5");
    EXPECT_EQ(cursor.i32(), 1710898200);
    for (const qint32 value : {-9, 2, 3, 4, -90, 20, 30, 40})
        EXPECT_EQ(cursor.i32(), value);
    // Per bar: time, eight integers, ten doubles, an eight-byte state and a 48-byte signal text, 4
    // + 32 + 80 + 8 + 48 = 172 bytes.
    for (const double value : {12.40, 12.45, 12.38, 12.41, 12.42, 12.39, 12.36, 4.5, 3.25, -0.75})
        EXPECT_EQ(cursor.f64(), value);
    EXPECT_EQ(cursor.raw(8), QByteArray("LSS\0\0\0\0\0", 8));
    const QByteArray signal = cursor.raw(48);
    EXPECT_EQ(signal.left(16), "short text 12.41");
    EXPECT_EQ(signal.mid(16), QByteArray(32, '\0'));
    EXPECT_EQ(cursor.i32(), -1);
}

TEST(MinutePayloads, SignalTextNeverFillsItsFieldWithoutATerminator)
{
    std::vector<MinuteBar> bars = minuteFixture();
    bars[0].signalText = QByteArray(60, 'x');
    const QByteArray tail = minuteTailForm(shareOf(), 5, bars);
    // The last 48 bytes of the first bar, after the ten header bytes.
    const QByteArray signal = tail.mid(10 + kMinuteTailBarBytes - 48, 48);
    // A 60-character text is cut to 47 characters so the field still ends in a zero byte.
    EXPECT_EQ(signal, QByteArray(47, 'x') + '\0');
}

TEST(MinutePayloads, SignalListHasFourFieldsPerBar)
{
    const std::vector<MinuteBar> bars = minuteFixture();
    Cursor cursor(minuteSignalList(shareOf(), 5, bars));
    EXPECT_EQ(cursor.text(';'), "1600000");
    EXPECT_EQ(cursor.text(';'), "5");
    EXPECT_EQ(cursor.u16(), 2);
    // All bars in one ';'-ended text, four comma fields each: signal text, level, tendency and
    // trend in two decimals; the forecast gives an empty text and zeros.
    EXPECT_EQ(cursor.text(';'), "short text 12.41,4.50,3.25,-0.75,,0.00,0.00,0.00");
    EXPECT_EQ(cursor.remaining(), 0);
}

} // namespace
} // namespace qdx
