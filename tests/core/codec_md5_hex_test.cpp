/*
 * Checks that Md5Hex gives lowercase hex digests of known inputs, hashing the bytes as they are.
 * Empty input, from an empty literal or a default string_view, gives no value.
 */
#include "core/codec/md5_hex.h"

#include <gtest/gtest.h>

namespace qdx {
namespace {

TEST(Md5Hex, PublishedDigestsInLowercaseHex)
{
    struct Case { std::string_view text; const char* hex; };
    const Case cases[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // Bytes beyond ASCII are hashed as they are (a GB2312 word here).
        {"\xC4\xE3\xBA\xC3", "b94ae3c6d892b29cf48d9bea819b27b9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each non-empty input here must give a value of 32 hex characters.
        const auto hex = Md5Hex(c.text);
        ASSERT_TRUE(hex.has_value());
        EXPECT_EQ(*hex, c.hex);
    }
}

TEST(Md5Hex, EmptyTextGivesNothing)
{
    EXPECT_FALSE(Md5Hex("").has_value());
    EXPECT_FALSE(Md5Hex(std::string_view()).has_value());
}

} // namespace
} // namespace qdx
