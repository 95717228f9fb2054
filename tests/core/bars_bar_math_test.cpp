// Tick floors, rounding to decimals and the 15-digit round trip.
#include "core/bars/bar_math.h"
#include "core/config/app_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qdx {
namespace {

TEST(BarMath, FloorToTickByRegionAndPriceBand)
{
    struct Case {
        Region region;
        double price;
        bool warrant;
        double floored;
        double tick;
    };
    const Case cases[] = {
        {Region::China, 12.37, false, 12.37, 0},
        {Region::Taiwan, 12.37, false, 12.35, 0.05},
        {Region::Taiwan, 12.37, true, 12.3, 0.1},
        {Region::Taiwan, 4.999, false, 4.99, 0.01},
        {Region::Taiwan, 5.07, true, 5.05, 0.05},
        {Region::Taiwan, 57.33, false, 57.3, 0.1},
        {Region::Taiwan, 57.33, true, 57.0, 0.5},
        {Region::Taiwan, 123.4, false, 123.0, 0.5},
        {Region::Taiwan, 512.0, true, 510.0, 5},
        {Region::Taiwan, 999.0, false, 999.0, 1},
        {Region::Taiwan, 1003.0, false, 1000.0, 5},
        // On the grid already: the text round trip keeps 0.3 x 20 from
        // landing just below 6 and flooring to the tick below.
        {Region::Taiwan, 10.3, false, 10.3, 0.05},
        {Region::Taiwan, 100.5, false, 100.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        const TickFloor result = FloorToTick(c.price, c.warrant, c.region);
        EXPECT_NEAR(result.price, c.floored, 1e-12);
        EXPECT_DOUBLE_EQ(result.tick, c.tick);
    }
}

TEST(BarMath, RoundToDecimalsIsHalfAwayFromZeroAndSafeOutOfRange)
{
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.345, 100), 2.35);
    EXPECT_DOUBLE_EQ(RoundToDecimals(-2.345, 100), -2.35);
    EXPECT_DOUBLE_EQ(RoundToDecimals(0.125, 100), 0.13);
    EXPECT_DOUBLE_EQ(RoundToDecimals(7.7, 0.5), 7.7);   // scale below 1: unchanged
    EXPECT_DOUBLE_EQ(RoundToDecimals(0, 100), 0);
    // Beyond a 64-bit integer, or not finite: returned as it is, never cast.
    EXPECT_DOUBLE_EQ(RoundToDecimals(1e300, 100), 1e300);
    EXPECT_TRUE(std::isnan(RoundToDecimals(std::numeric_limits<double>::quiet_NaN(), 100)));
}

TEST(BarMath, RoundTripAndDecimals)
{
    EXPECT_EQ(roundTrip15(0.1 + 0.2), 0.3);
    EXPECT_EQ(roundTrip15(1.0 / 3.0), 0.333333333333333);
    EXPECT_EQ(clampDecimals(-3), 0);
    EXPECT_EQ(clampDecimals(12), 8);
    EXPECT_DOUBLE_EQ(priceScale(2), 100);
    EXPECT_DOUBLE_EQ(priceScale(99), 1e8);
}

} // namespace
} // namespace qdx
