// Reply payload expansion as the link does it, into one buffer it keeps:
// the same answers as a fresh expansion, the cap held exactly, and payloads
// already handed on left untouched by the next one.
#include "core/link/reply_payload.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

QByteArray text(qsizetype size, int seed = 1)
{
    QByteArray out;
    while (out.size() < size)
        out += QByteArray::number(600000 + (out.size() * 7 + seed) % 900) + ',' + QByteArray::number(seed) + ';';
    out.truncate(size);
    return out;
}

QByteArray packed(const QByteArray& plain, PayloadCompression compression, uint8_t type = 2)
{
    const auto out = compressReplyPayload(type, plain, compression);
    return out ? *out : QByteArray();
}

const char* name(PayloadCompression compression)
{
    return compression == PayloadCompression::Zlib ? "zlib" : "LZO";
}

} // namespace

TEST(ReplyExpander, ExpandsLikeAFreshExpansionUpToTheCap)
{
    ReplyExpander expander;
    for (const PayloadCompression compression : {PayloadCompression::Zlib, PayloadCompression::Lzo}) {
        for (const qsizetype size : {qsizetype(1), qsizetype(300), qsizetype(60'000), kMaxExpandedPayload}) {
            SCOPED_TRACE(std::string(name(compression)) + " " + std::to_string(size));
            const QByteArray plain = text(size);
            const QByteArray wire = packed(plain, compression);
            ASSERT_FALSE(wire.isEmpty());
            const auto expanded = expander.expand(2, wire);
            ASSERT_TRUE(expanded.has_value());
            EXPECT_TRUE(*expanded == plain);
            EXPECT_EQ(expandReplyPayload(2, wire), expanded);
        }
        // One byte past the cap is refused, never cut short.
        SCOPED_TRACE(name(compression));
        const QByteArray over = packed(text(kMaxExpandedPayload + 1), compression);
        EXPECT_FALSE(expander.expand(2, over).has_value());
        EXPECT_FALSE(expandReplyPayload(2, over).has_value());
    }
}

TEST(ReplyExpander, SmallCapacityIsHeldExactly)
{
    for (const PayloadCompression compression : {PayloadCompression::Zlib, PayloadCompression::Lzo}) {
        SCOPED_TRACE(name(compression));
        ReplyExpander expander(1'000);
        EXPECT_EQ(expander.expand(2, packed(text(1'000), compression)), text(1'000));
        EXPECT_FALSE(expander.expand(2, packed(text(1'001), compression)).has_value());
        // A refusal leaves the expander usable.
        EXPECT_EQ(expander.expand(2, packed(text(999), compression)), text(999));
    }
}

TEST(ReplyExpander, RefusesWhatDoesNotExpand)
{
    const QByteArray lzo = packed(text(5'000), PayloadCompression::Lzo);
    const QByteArray zlib = packed(text(5'000), PayloadCompression::Zlib);
    struct Case {
        const char* name;
        uint8_t type;
        QByteArray payload;
    };
    const Case cases[] = {
        {"empty compressed payload", 2, QByteArray()},
        {"LZO block cut short", 2, lzo.chopped(3)},
        {"LZO block with its end marker damaged", 2, lzo.chopped(1) + char(0x7F)},
        {"zlib stream cut short", 2, zlib.chopped(5)},
        {"zlib stream with a byte behind it", 2, zlib + 'x'},
        {"zlib stream with a wrong checksum", 2, zlib.chopped(1) + char(zlib.back() ^ 0x01)},
        {"a lone 'x'", 2, "x"},
        {"uncompressed payload over the cap", 255, QByteArray(kMaxExpandedPayload + 1, 'a')},
    };
    ReplyExpander expander;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(expander.expand(c.type, c.payload).has_value());
        EXPECT_FALSE(expandReplyPayload(c.type, c.payload).has_value());
    }
    // Uncompressed types pass through as they are.
    EXPECT_EQ(expander.expand(5, "1"), QByteArray("1"));
    EXPECT_EQ(expander.expand(255, "127.0.0.1:18543"), QByteArray("127.0.0.1:18543"));
}

TEST(ReplyExpander, PayloadsHandedOnStayAsTheyWere)
{
    // A receiver may keep a payload; the next expansion reuses the buffer and
    // must neither change the kept payload nor leave old bytes in a short one.
    ReplyExpander expander;
    const QByteArray large = text(80'000, 1);
    const QByteArray small = text(100, 2);
    const auto first = expander.expand(2, packed(large, PayloadCompression::Lzo));
    const auto second = expander.expand(2, packed(small, PayloadCompression::Zlib));
    const auto third = expander.expand(2, packed(text(80'000, 3), PayloadCompression::Zlib));
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(*first == large);
    EXPECT_EQ(*second, small);
    EXPECT_EQ(second->size(), 100);
}
