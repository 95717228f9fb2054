// Compact numbers: the unit thresholds and their decimals in both regions,
// alignment, and the caller's buffer that must never overflow.
#include "core/format/compact_number.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace qdx::test {
namespace {

struct CompactCase {
    double value;
    Region region;
    const char* text;   // UTF-8
};

TEST(CompactNumberTest, UnitsAndDecimalsFollowTheThresholds)
{
    const CompactCase cases[] = {
        {0, Region::China, "0"},
        {1234.5, Region::China, "1234.5"},
        {0.1 + 0.2, Region::China, "0.3"},
        {999999, Region::Taiwan, "999999"},
        {1000000, Region::Taiwan, "100.00萬"},
        {1000000, Region::China, "100.00万"},
        {9876543, Region::China, "987.65万"},
        {12345678, Region::Taiwan, "1234.6萬"},
        {99990000, Region::Taiwan, "9999.0萬"},
        {123456789, Region::Taiwan, "1.2346億"},
        {123456789, Region::China, "1.2346亿"},
        {1e9, Region::Taiwan, "10.000億"},
        {5e10, Region::Taiwan, "500.00億"},
        {5e11, Region::China, "5000.0亿"},
        {2e12, Region::Taiwan, "20000億"},
        {std::numeric_limits<double>::quiet_NaN(), Region::China, ""},
        {std::numeric_limits<double>::infinity(), Region::China, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CompactNumber(c.value, c.region), QString::fromUtf8(c.text));
    }
}

TEST(CompactNumberTest, WidthCountsCodePageBytesAndTheBufferGetsThoseBytes)
{
    std::array<char, 24> buffer{};
    // "100.00萬" is 8 bytes in Big5, so width 10 adds two blanks.
    EXPECT_EQ(CompactNumber(1e6, Region::Taiwan, 10, buffer), QString::fromUtf8("  100.00萬"));
    EXPECT_STREQ(buffer.data(), "  100.00\xB8\x55");

    EXPECT_EQ(CompactNumber(123456789, Region::China, 0, buffer), QString::fromUtf8("1.2346亿"));
    EXPECT_STREQ(buffer.data(), "1.2346\xD2\xDA");

    // A width below the text length aligns nothing.
    EXPECT_EQ(CompactNumber(999999, Region::China, 3, buffer), QStringLiteral("999999"));
    EXPECT_STREQ(buffer.data(), "999999");
}

struct CapacityCase {
    int width;
    std::size_t capacity;
    const char* expected;   // what the buffer holds
};

TEST(CompactNumberTest, ABufferTooSmallForTextPlusWidthIsLeftEmpty)
{
    // "999999" is 6 bytes; the copy needs length + width below the capacity.
    const CapacityCase cases[] = {
        {0, 7, "999999"},
        {0, 6, ""},
        {0, 1, ""},
        {8, 15, "  999999"},
        {8, 14, ""},
        {4, 11, "999999"},
        {4, 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " capacity " << c.capacity);
        std::array<char, 20> storage;
        storage.fill('x');
        CompactNumber(999999, Region::China, c.width, std::span<char>(storage.data(), c.capacity));
        EXPECT_STREQ(storage.data(), c.expected);
        for (std::size_t i = c.capacity; i < storage.size(); ++i)
            ASSERT_EQ(storage[i], 'x') << "written past the buffer at " << i;
    }
}

} // namespace
} // namespace qdx::test
