// The user block and its decision alarms.
#include "core/conditions/user_block_requests.h"
#include "core/usersetup/alarm_list.h"
#include "core/usersetup/user_block.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(UserBlock, RoundTripsSlotsAndAlarmsAndRefusesAShortBlock)
{
    UserBlock block;
    block.slots[0] = "(C0>d1)";
    block.slots[9] = "(B0)";
    block.alarms[0] = {"2330", "25.5", "", AlarmAtOrAbove | AlarmBuy};
    block.alarms[49] = {"600000", "", "9.1", AlarmAtOrBelow};
    const QByteArray bytes = serializeUserBlock(block);
    // The alarm records start at 2,560 and sit 40 bytes apart (record 1 is at 2,600), so fifty
    // records end at 2,560 + 50 × 40 = 4,560, just after alarms[49].
    ASSERT_EQ(bytes.size(), 4560);
    // The alarm records start at 2,560: code, then the upper price at +16.
    EXPECT_EQ(bytes.mid(2560, 5), QByteArray("2330\0", 5));
    EXPECT_EQ(bytes.mid(2576, 4), "25.5");
    // Byte 2,596 is offset +36 in record 0, its kinds field, where AlarmAtOrAbove | AlarmBuy is
    // expected to be 5.
    EXPECT_EQ(uint8_t(bytes[2596]), 5);

    const auto back = parseUserBlock(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->slots, block.slots);
    EXPECT_EQ(back->alarms, block.alarms);

    // A block one byte short of the full size gives no value at all.
    EXPECT_FALSE(parseUserBlock(bytes.left(4559)));
}

TEST(UserBlock, FieldsWithoutTheirNulAreEmpty)
{
    QByteArray bytes(kUserBlockBytes, '\0');
    // Slot 1 spans bytes 256 to 511, so filling all 256 leaves it with no NUL, and the parser
    // reads it as empty instead of taking the whole width.
    bytes.replace(256, 256, QByteArray(256, '('));             // slot 1 fills its width
    bytes.replace(2560, 16, QByteArray(16, '7'));              // a code with no NUL
    bytes.replace(2600, 4, "2330");                            // record 1
    bytes.replace(2616, 10, QByteArray(10, '1'));              // its upper price, no NUL
    // The kinds word at +36 of record 1 holds 0x7FFFFFFF in little-endian order, and only its low
    // eight bits survive, giving 0xFF.
    bytes.replace(2636, 4, QByteArray("\xff\xff\xff\x7f", 4)); // kinds beyond the eight bits
    const auto block = parseUserBlock(bytes);
    ASSERT_TRUE(block.has_value());
    EXPECT_TRUE(block->slots[1].isEmpty());
    EXPECT_TRUE(block->alarms[0].isFree());
    EXPECT_EQ(block->alarms[1].code, "2330");
    EXPECT_TRUE(block->alarms[1].upper.isEmpty());
    EXPECT_EQ(block->alarms[1].kinds, 0xFF);
}

TEST(AlarmList, PriceTextsAreNumbers)
{
    struct Case {
        const char* text;
        PriceText result;
    };
    // Nine digits pass and ten fail. An empty text, a lone sign or a lone point is Incomplete,
    // since each is the start of a valid text such as "-3". A second sign, a second point or a
    // letter makes the text Invalid.
    const Case cases[] = {
        {"25.5", PriceText::Valid},     {"12", PriceText::Valid},        {"-3", PriceText::Valid},
        {"123456789", PriceText::Valid}, {"1234567890", PriceText::Invalid}, {"12a", PriceText::Invalid},
        {"1-2.3.4", PriceText::Invalid}, {"1.2.", PriceText::Invalid},     {"--1", PriceText::Invalid},
        {"", PriceText::Incomplete},    {"-", PriceText::Incomplete},    {".", PriceText::Incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(checkAlarmPriceText(c.text), c.result);
    }
}

TEST(AlarmList, CompactsAndUploadsUsedRecords)
{
    AlarmSlots alarms;
    alarms[0] = {"2330", "25.5", "", AlarmAtOrAbove | AlarmBuy};
    alarms[2] = {"2317", "", "100", AlarmAtOrBelow};
    // Before compaction the free slot 2 ends the upload.
    EXPECT_EQ(alarmUploadText(alarms), "2330,5,25.5,0;");
    compactAlarms(alarms);
    EXPECT_EQ(alarms[1].code, "2317");
    EXPECT_TRUE(alarms[2].isFree());
    const QByteArray text = alarmUploadText(alarms);
    // Each record goes out as code, kinds, upper, lower. An empty price is sent as 0, and
    // AlarmAtOrBelow alone shows as 2.
    EXPECT_EQ(text, "2330,5,25.5,0;2317,2,0,100;");

    // Three records are added: one with a code too long, one with a non-numeric price and one with
    // non-numeric kinds. All three are dropped, so only the two good records come back, equal to
    // the compacted slots.
    const std::vector<AlarmRecord> read = parseAlarmUpload(text + "bad code is long,1,0,0;x,1,1a,0;y,z,0,0;");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], alarms[0]);
    EXPECT_EQ(read[1], alarms[1]);
}

TEST(AlarmList, UploadGoesOutAsBinaryCommandOne)
{
    const auto frame = alarmUploadRequest("2330,5,25.5,0;");
    ASSERT_TRUE(frame.has_value());
    // The frame begins with the byte 0x06 and then the command number 1.
    EXPECT_EQ(uint8_t((*frame)[0]), 0x06);
    EXPECT_EQ(uint8_t((*frame)[1]), 1);
    // A 60,000-byte text is refused and yields no frame.
    EXPECT_FALSE(alarmUploadRequest(QByteArray(60'000, 'x')));
}
