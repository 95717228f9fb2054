// The watch-list section of the login answer and the newer-version check.
#include "core/market/watch_list_section.h"

#include <gtest/gtest.h>

using namespace qdx;

TEST(WatchListSection, ReadsGroupsByIndexAndClearsTheRest)
{
    const WatchListSection lists =
        parseWatchListSection("3.0300;0,Mine,2330,2317;4,Tech,,2454;");
    EXPECT_EQ(lists.version, "3.0300");
    EXPECT_EQ(lists.groups[0].name, "Mine");
    EXPECT_EQ(lists.groups[0].codes, (QList<QByteArray>{"2330", "2317"}));
    // An empty code field is an empty slot, so later codes keep their slots.
    EXPECT_EQ(lists.groups[4].codes, (QList<QByteArray>{"", "2454"}));
    for (int i : {1, 2, 3, 5, 9}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lists.groups[static_cast<size_t>(i)].name.isEmpty());
        EXPECT_TRUE(lists.groups[static_cast<size_t>(i)].codes.isEmpty());
    }
}

TEST(WatchListSection, EnforcesIndexGroupNameAndSlotLimits)
{
    QByteArray section = "1.0;";
    section += "10,Out,1111;";          // index out of range: skipped, still counted
    section += "-1,Neg,1111;";
    section += "x,Bad,1111;";
    section += "2;";                    // no name: skipped
    section += "1," + QByteArray(300, 'N') + ",";
    for (int i = 0; i < 25; ++i)
        section += QByteArray::number(1000 + i) + ",";
    section += QByteArray(16, '9') + ";";   // over-long code: not read anyway (past 20)
    for (int i = 0; i < 6; ++i)          // the 11th record onwards is not read
        section += "9,Late" + QByteArray::number(i) + ",2330;";

    const WatchListSection lists = parseWatchListSection(section);
    EXPECT_EQ(lists.groups[1].name.size(), 255);
    ASSERT_EQ(lists.groups[1].codes.size(), 20);
    EXPECT_EQ(lists.groups[1].codes.first(), "1000");
    EXPECT_EQ(lists.groups[1].codes.last(), "1019");
    // Records 6-10 are "9,Late0".."9,Late4"; the later one wins; Late5 is the 11th.
    EXPECT_EQ(lists.groups[9].name, "Late4");
    EXPECT_TRUE(lists.groups[2].name.isEmpty());
}

TEST(WatchListSection, InvalidCodesLeaveTheirSlotEmpty)
{
    const WatchListSection lists =
        parseWatchListSection("v;0,G," + QByteArray(16, '1') + "," + QByteArray("2\0" "3", 3) + ",2330;");
    EXPECT_EQ(lists.groups[0].codes, (QList<QByteArray>{"", "", "2330"}));
}

// What the terminal writes back after an edit reads the same again.
TEST(WatchListSection, WrittenSectionReadsBackTheSame)
{
    const WatchListSection lists = parseWatchListSection("3.0300;0,Mine,2330,2317;4,Tech,,2454,,;7,,1101;9,Empty;");
    const QByteArray written = writeWatchListSection(lists);
    EXPECT_EQ(written, "3.0300;0,Mine,2330,2317;4,Tech,,2454;7,,1101;9,Empty;");
    const WatchListSection again = parseWatchListSection(written);
    for (int i = 0; i < kWatchGroupCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again.groups[size_t(i)].name, lists.groups[size_t(i)].name);
        EXPECT_EQ(again.groups[size_t(i)].codes, QList<QByteArray>(lists.groups[size_t(i)].codes).mid(0, i == 4 ? 2 : -1));
    }
    // A name with a separator would split the record: it is left out.
    WatchListSection odd;
    odd.version = "1";
    odd.groups[2] = {"A;B", {"2330"}};
    EXPECT_EQ(writeWatchListSection(odd), "1;2,,2330;");
}

TEST(WatchListSection, VersionOnlyOrEmptySection)
{
    EXPECT_EQ(parseWatchListSection("3.1").version, "3.1");
    const WatchListSection empty = parseWatchListSection("");
    EXPECT_TRUE(empty.version.isEmpty());
    EXPECT_TRUE(empty.groups[0].codes.isEmpty());
}

TEST(WatchListSection, NewerVersionComparesNumerically)
{
    struct Case {
        const char* server;
        const char* running;
        bool newer;
    };
    const Case cases[] = {
        {"10.0", "3.0292", true},       // text order would say older
        {"3.0293", "3.0292", true},
        {"3.03", "3.0292", true},       // 3.0300 > 3.0292
        {"3.0292", "3.0292", false},
        {"3.02920", "3.0292", false},   // trailing zeros are the same number
        {"03.0292", "3.0292", false},
        {"3.0291", "3.0292", false},
        {"2.9999", "3.0292", false},
        {"4", "3.0292", true},
        {"123456789", "3.0292", true},  // 9 characters
        {"1234567890", "3.0292", false},// 10 characters: never announced
        {"3.1.2", "3.0292", false},     // not a decimal number
        {"beta", "3.0292", false},
        {"", "3.0292", false},
        {".", "3.0292", false},
        {"-5", "3.0292", false},
        {"4.0", "garbage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " vs " + c.running);
        EXPECT_EQ(isNewerVersion(QByteArrayView(c.server), QString::fromLatin1(c.running)), c.newer);
    }
}
