// The 76-byte STOCK_NAME record: its serialised layout, and what reading a
// record from a file or storing peer text may and may not do.
#include "core/market/stock_name.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qdx;
using namespace qdx::market_test;

namespace {

// Copies up to 76 bytes of the input into a zeroed record image. Shorter input leaves the rest
// zero and longer input is cut.
std::array<std::byte, STOCK_NAME::kSize> bytesOf(const QByteArray& hexOrText)
{
    std::array<std::byte, STOCK_NAME::kSize> out{};
    std::memcpy(out.data(), hexOrText.constData(), std::min<std::size_t>(out.size(), hexOrText.size()));
    return out;
}

} // namespace

TEST(StockName, SerialisesEveryFieldLittleEndianAtItsOffset)
{
    STOCK_NAME r;
    ASSERT_TRUE(r.setCode("Q000001"));
    ASSERT_TRUE(r.setRawCode("000001"));
    r.setName(gb("平安银行"));
    r.priceScale = 0x01020304;
    r.kind = 0xB0A0;
    r.decimals = 3;
    r.signalState = 13;
    r.market = 1;
    r.classNo = 7;
    r.classGroupNo = 2;

    // Layout: the code at 0, the raw code at 16 and the name at 32, each NUL-padded. Twelve bytes
    // follow: priceScale as four little-endian bytes, kind as two, then one byte each for
    // decimals, signalState, market, classNo and classGroupNo, and a final zero byte.
    const auto bytes = r.toBytes();
    const QByteArray image(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    ASSERT_EQ(image.size(), 76);
    EXPECT_EQ(image.mid(0, 16), QByteArray("Q000001").leftJustified(16, '\0'));
    EXPECT_EQ(image.mid(16, 16), QByteArray("000001").leftJustified(16, '\0'));
    EXPECT_EQ(image.mid(32, 32), gb("平安银行").leftJustified(32, '\0'));
    EXPECT_EQ(image.mid(64, 12).toHex(), QByteArray("04030201a0b0030d01070200"));

    // For this record, reading the bytes back gives an equal record.
    EXPECT_EQ(STOCK_NAME::fromBytes(bytes), r);
}

TEST(StockName, ReadingARecordTerminatesEveryTextAndClearsTheSpare)
{
    // A file record with no NUL anywhere and junk after a NUL.
    QByteArray image(76, 'A');
    // The NUL at offset 19 ends the raw code; the bytes after it must not survive the read.
    std::memcpy(image.data() + 16, "RAW\0junkjunkjunk", 16);
    const STOCK_NAME r = STOCK_NAME::fromBytes(bytesOf(image));
    // With no NUL present, the last byte of each text is forced to NUL. The code keeps 15 of its
    // 16 bytes and the name 31 of its 32.
    EXPECT_EQ(str(r.codeBytes()), std::string(15, 'A'));
    EXPECT_EQ(str(r.rawCodeBytes()), "RAW");
    EXPECT_EQ(str(r.nameBytes()), std::string(31, 'A'));
    // spare reads as 0 even though its byte in the image is 'A'.
    EXPECT_EQ(r.spare, 0);
    // Zero after the NUL, so the written record carries no stale bytes.
    const auto written = r.toBytes();
    EXPECT_EQ(std::to_integer<char>(written[15]), '\0');
    // Offset 20 lies after the raw code's NUL, where "junk" stood in the image.
    EXPECT_EQ(std::to_integer<char>(written[20]), '\0');
}

TEST(StockName, TextsKeepTheirBounds)
{
    STOCK_NAME r;
    EXPECT_TRUE(r.setCode(QByteArray(15, '1')));
    // A code holds at most 15 bytes plus a NUL. A 16-byte code is refused and clears the field.
    EXPECT_FALSE(r.setCode(QByteArray(16, '1')));
    EXPECT_TRUE(r.codeBytes().isEmpty());   // refused codes leave nothing behind
    // A raw code with an embedded NUL is refused.
    EXPECT_FALSE(r.setRawCode(QByteArray("12\0" "3", 4)));

    struct Case { QByteArray name; QByteArray stored; };
    const QByteArray sixteen = gb("一二三四五六七八九十一二三四五六");   // 32 bytes
    // Names are cut to 31 bytes, and GB text is cut back further to a whole two-byte character.
    // Sixteen characters cut at 31 bytes would end halfway through a character, so 30 bytes are
    // kept. With a leading "x", 31 bytes end on a boundary. An embedded NUL ends the name.
    const Case cases[] = {
        {QByteArray(40, 'x'), QByteArray(31, 'x')},
        {sixteen, sixteen.left(30)},                      // no half character
        {"x" + sixteen, "x" + sixteen.left(30)},          // 31 bytes end on a boundary
        {QByteArray("ab\0cd", 5), "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toHex().toStdString());
        r.setName(c.name);
        EXPECT_EQ(r.nameBytes(), c.stored);
        // Byte 31 is NUL whatever name was stored.
        EXPECT_EQ(r.name[31], '\0');
    }
}

TEST(StockName, DisplayNameDecodesTheRegionsCodePage)
{
    STOCK_NAME r;
    r.setName(gb("平安银行"));
    // The China region decodes the name as GB, and the Taiwan region decodes it as Big5.
    EXPECT_EQ(r.displayName(Region::China), QString::fromUtf8("平安银行"));
    r.setName(big5("台積電"));
    EXPECT_EQ(r.displayName(Region::Taiwan), QString::fromUtf8("台積電"));
}

TEST(StockName, EmptySlotIsRecognisedByItsDash)
{
    // An empty slot is named "------". A default-constructed record also counts as one, while a
    // record with a real code does not.
    EXPECT_TRUE(STOCK_NAME::emptySlot().isEmptySlot());
    EXPECT_EQ(str(STOCK_NAME::emptySlot().nameBytes()), "------");
    EXPECT_TRUE(STOCK_NAME{}.isEmptySlot());
    EXPECT_FALSE(record("2330").isEmptySlot());
}
