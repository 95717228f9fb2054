// How a stock name list row looks: its text, state letter, ramp and candle.
#include "core/namelist/name_list_row.h"
#include "core/text/text_mode.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

TEST(NameListRow, StateLettersAndRampColours)
{
    // stateLetter turns a signal state into a letter, and rampColour turns that letter into a
    // colour. States 0, 11, 14 and 255 give a blank with the button-face colour.
    struct Case { uint8_t state; char letter; Bgr colour; };
    const Bgr fuchsia = Bgr::fromRgb(255, 0, 255), lime = Bgr::fromRgb(0, 255, 0), aqua = Bgr::fromRgb(0, 255, 255);
    const Case cases[] = {
        {0, ' ', kButtonFace}, {1, 'b', fuchsia}, {2, 's', lime}, {3, 'H', bgr::black}, {4, 'F', fuchsia},
        {5, 'U', bgr::black}, {6, 'D', fuchsia}, {7, 'B', bgr::yellow}, {8, 'S', aqua}, {9, 'c', fuchsia},
        {10, 'p', lime}, {11, ' ', kButtonFace}, {12, 'C', bgr::yellow}, {13, 'P', aqua}, {14, ' ', kButtonFace},
        {255, ' ', kButtonFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        EXPECT_EQ(stateLetter(c.state), c.letter);
        EXPECT_EQ(rampColour(c.letter), c.colour);
    }
}

TEST(NameListRow, TextFollowsTheRegionsForm)
{
    // The text mode is process-wide, so it is saved and restored around the checks. Kind 96 shows
    // 市 and kind 128 shows 櫃. The shown code is the raw code right-aligned in four columns for
    // Taiwan and six for China, followed by the name.
    const TextMode before = currentTextMode();
    setCurrentTextMode(TextMode::Big5);
    STOCK_NAME taiwan = market_test::record("2330", 96, "2330");
    taiwan.setName(market_test::big5("台積電"));
    taiwan.signalState = 7;
    EXPECT_EQ(nameListRowText(taiwan, Region::Taiwan), QStringLiteral("市2330 台積電"));
    STOCK_NAME otc = market_test::record("61", 128, "61");
    otc.setName(market_test::big5("元大"));
    EXPECT_EQ(nameListRowText(otc, Region::Taiwan), QStringLiteral("櫃  61 元大"));

    STOCK_NAME china = market_test::record("1600000", 1, "600000");
    china.setName(market_test::gb("浦发银行"));
    EXPECT_EQ(nameListRowText(china, Region::China), QStringLiteral("滬600000 浦发银行"));
    STOCK_NAME fund = market_test::record("3510", 1, "510");
    fund.setName(market_test::gb("基金"));
    EXPECT_EQ(nameListRowText(fund, Region::China), QStringLiteral("滬   510 基金"));
    setCurrentTextMode(before);
}

TEST(NameListRow, RampLengthsAndSteps)
{
    using F = RampShape::Form;
    struct Case { char letter; bool quote; F form; int length; int step; bool lighten; };
    // Cell 120 wide, "8" 8 wide (w8 = 10), "123456789" 72 wide.
    const Case cases[] = {
        {'B', false, F::Band, 55, 3, true},         // (120 - 10) / 2, 200 / 55
        {'b', false, F::Band, 36, 5, true},         // (120 - 10) / 3
        {'S', false, F::Band, 55, 2, false},        // 140 / 55
        {'c', false, F::WedgeLeft, 36, 5, false},
        {'P', false, F::WedgeRight, 55, 2, false},
        {'B', true, F::Band, 62, 3, true},          // 72 - 10
        {'s', true, F::Band, 50, 2, false},         // trunc(0.7 * 72)
        {'H', false, F::None, 0, 1, true},
        {' ', true, F::None, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + (c.quote ? " quote" : ""));
        // Quote mode passes a cell 72 wide and otherwise 120, with a digit width of 10 in both.
        // The letter decides the form (band, left or right wedge, or none), and quote mode changes
        // only the length.
        const RampShape shape = rampShape(c.letter, c.quote ? 72 : 120, 10, c.quote);
        EXPECT_EQ(shape.form, c.form);
        EXPECT_EQ(shape.length, c.length);
        EXPECT_EQ(shape.step, c.step);
        if (c.form != F::None)
            EXPECT_EQ(shape.lighten, c.lighten);
    }
    // A cell narrower than the digit: no lines, and no division by zero.
    EXPECT_EQ(rampShape('B', 5, 10, false).length, 0);
    EXPECT_EQ(rampShape('B', 5, 10, false).step, 1);
    // The band fades from the state colour at the anchor.
    const RampShape band = rampShape('B', 120, 10, false);
    EXPECT_EQ(rampLineColour(bgr::yellow, band, 0), bgr::yellow);
    // Thirty lines into the yellow band the colour is (255, 255, 90), which is 30 lines × a step
    // of 3 added to the blue channel.
    EXPECT_EQ(rampLineColour(bgr::yellow, band, 30), Bgr::fromRgb(255, 255, 90));
}

TEST(NameListRow, MiniCandleOnlyForConsistentPrices)
{
    const QRect row(0, 0, 100, 20);
    // Prices span high 12 to low 9, that is 3, over the 16 pixels below top 2. Latest 11 sits one
    // third down, 2 + 5, and open 10 two thirds down, 2 + 10. Latest above open makes the candle
    // Up.
    ROW_QUOTE q{.open = 10, .high = 12, .low = 9, .latest = 11};
    const auto candle = miniCandle(q, row, 5);
    ASSERT_TRUE(candle);
    EXPECT_EQ(candle->direction, MiniCandle::Direction::Up);
    EXPECT_EQ(candle->box.left(), 5);
    EXPECT_EQ(candle->box.right(), 10);
    EXPECT_EQ(candle->box.top(), 2);       // 10 % of the height
    EXPECT_EQ(candle->box.bottom(), 18);   // + 80 %
    EXPECT_TRUE(candle->wick);
    EXPECT_EQ(candle->bodyTop, 2 + int(1.0 / 3 * 16));
    EXPECT_EQ(candle->bodyBottom, 2 + int(2.0 / 3 * 16));

    // With all four prices equal the candle is Flat: it has no wick and its body shrinks to one
    // line.
    ROW_QUOTE flat{.open = 10, .high = 10, .low = 10, .latest = 10};
    const auto line = miniCandle(flat, row, 5);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->wick);
    EXPECT_EQ(line->direction, MiniCandle::Direction::Flat);
    EXPECT_EQ(line->bodyTop, line->bodyBottom);

    // A candle is refused when the prices are out of order, when a price is zero, or when a price
    // is not finite.
    const ROW_QUOTE refused[] = {
        {.open = 8, .high = 12, .low = 9, .latest = 11},    // low above open
        {.open = 10, .high = 12, .low = 9, .latest = 13},   // latest above high
        {.open = 0, .high = 12, .low = 9, .latest = 11},    // incomplete
        {.open = 10, .high = std::numeric_limits<double>::infinity(), .low = 9, .latest = 11},
    };
    for (const ROW_QUOTE& bad : refused)
        EXPECT_FALSE(miniCandle(bad, row, 5));
}

} // namespace
} // namespace qdx
