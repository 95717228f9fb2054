// $00BBGGRR colours: channel order and the lighten/darken shift.
#include "core/format/bgr_colour.h"

#include <gtest/gtest.h>

namespace qdx::test {
namespace {

TEST(BgrColourTest, RedIsTheLowByteAndBlueTheHigh)
{
    EXPECT_EQ(bgr::red.red(), 255);
    EXPECT_EQ(bgr::red.blue(), 0);
    EXPECT_EQ(bgr::teal.red(), 0);
    EXPECT_EQ(bgr::teal.green(), 0x80);
    EXPECT_EQ(bgr::teal.blue(), 0x80);
    EXPECT_EQ(Bgr::fromRgb(0x12, 0x34, 0x56).value, 0x00563412u);
}

struct ShiftCase {
    Bgr colour;
    int step;
    bool lighten;
    int floor;
    int cap;
    double factor;
    Bgr expected;
};

TEST(BgrColourTest, ShiftMovesEveryChannelAndStopsAtTheBounds)
{
    const ShiftCase cases[] = {
        {bgr::white, 100, true, 0, 255, 1.0, bgr::white},
        {bgr::black, 100, false, 0, 255, 1.0, bgr::black},
        // Total row of the trading table: gray darkened by 30.
        {bgr::gray, 30, false, 0, 255, 1.0, Bgr{0x00626262}},
        // Direction-only bars: red raised by 96, lime by 160, capped at 255.
        {bgr::red, 96, true, 0, 255, 1.0, Bgr{0x006060FF}},
        {bgr::lime, 160, true, 0, 255, 1.0, Bgr{0x00A0FFA0}},
        // The default factor is a tenth, truncated: 16 × 0.1 → 1, 19 × 0.1 → 1.
        {Bgr{0x00102030}, 16, true, 0, 255, 0.1, Bgr{0x00112131}},
        {Bgr{0x00102030}, 19, false, 0, 255, 0.1, Bgr{0x000F1F2F}},
        // Bounds inside the range.
        {Bgr{0x00F01008}, 20, true, 0, 250, 1.0, Bgr{0x00FA241C}},
        {Bgr{0x00F01008}, 20, false, 5, 255, 1.0, Bgr{0x00DC0505}},
        // Bounds beyond a byte never spill into the next channel.
        {Bgr{0x00F0F0F0}, 100, true, 0, 1000, 1.0, bgr::white},
        {Bgr{0x00101010}, 100, false, -50, 255, 1.0, bgr::black},
        {bgr::gray, 1 << 30, true, 0, 255, 1e9, bgr::white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour.value << " step " << std::dec << c.step);
        EXPECT_EQ(ShiftColour(c.colour, c.step, c.lighten, c.floor, c.cap, c.factor).value,
                  c.expected.value);
    }
    EXPECT_EQ(ShiftColour(Bgr{0x00102030}, 16, true).value, 0x00112131u);
}

} // namespace
} // namespace qdx::test
