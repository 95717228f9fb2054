/*
 * Tests writeProviderList and readProviderList, which keep a semicolon-separated provider reply as
 * numbered values P0, P1 and so on under one key. A new write replaces the whole old list and
 * skips empty fields. Replies too short in the server's code page are refused and leave the old
 * list alone. The list is capped at kMaxProviders. Reading walks the numbers upward from P0 and
 * stops at the first one that is missing.
 */
#include "core/settings/c_register.h"
#include "core/settings/provider_list.h"
#include "settings_test_fixture.h"

namespace qdx::test {
namespace {

const QString kProviderKey = QStringLiteral("Software\\QDX\\Kelv_RBFS\\ChinaProvider");

class ProviderListTest : public SettingsStoreTest {};

TEST_F(ProviderListTest, ShorterListReplacesTheWholeOldOne)
{
    ASSERT_TRUE(writeProviderList(kProviderKey, QStringLiteral("Alpha;Beta;Gamma;Delta")));
    EXPECT_EQ(readProviderList(kProviderKey),
              (QStringList{"Alpha", "Beta", "Gamma", "Delta"}));

    // A shorter list written after a longer one must not leave the old P3 behind, and the sorted
    // valueNames check below proves that.
    ASSERT_TRUE(writeProviderList(kProviderKey, QStringLiteral("一組;二組;三組")));
    EXPECT_EQ(readProviderList(kProviderKey), (QStringList{"一組", "二組", "三組"}));
    // A read-only object, so this check cannot create the key or any value.
    const C_REGISTER key(kProviderKey, true);
    QStringList names = key.valueNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"P0", "P1", "P2"}));
}

TEST_F(ProviderListTest, EmptyFieldsLeaveNoGaps)
{
    // If the empty fields kept their positions, GroupB would land after a gap, and reading, which
    // stops at the first missing number, would never reach it.
    ASSERT_TRUE(writeProviderList(kProviderKey, QStringLiteral(";GroupA;;GroupB;")));
    EXPECT_EQ(readProviderList(kProviderKey), (QStringList{"GroupA", "GroupB"}));
}

TEST_F(ProviderListTest, ShortReplyLeavesTheListAlone)
{
    ASSERT_TRUE(writeProviderList(kProviderKey, QStringLiteral("Alpha;Beta")));
    // Counted in the server's code page: "ab;c" is 4 bytes, "甲乙" 4 bytes
    // (although 6 in UTF-8), "甲乙;" 5 bytes, "甲乙;丙" 7 bytes.
    EXPECT_FALSE(writeProviderList(kProviderKey, QStringLiteral("ab;c")));
    // Six bytes in UTF-8 but four in the server's code page, so a length counted in UTF-8 would
    // wrongly pass here.
    EXPECT_FALSE(writeProviderList(kProviderKey, QStringLiteral("甲乙")));
    EXPECT_FALSE(writeProviderList(kProviderKey, QStringLiteral("甲乙;")));
    // The three refused writes left the earlier list whole.
    EXPECT_EQ(readProviderList(kProviderKey), (QStringList{"Alpha", "Beta"}));
    EXPECT_TRUE(writeProviderList(kProviderKey, QStringLiteral("甲乙;丙")));
    EXPECT_EQ(readProviderList(kProviderKey), (QStringList{"甲乙", "丙"}));
}

TEST_F(ProviderListTest, ReadingStopsAtTheFirstMissingNumber)
{
    C_REGISTER key(kProviderKey, false);
    ASSERT_TRUE(key.writeText(QStringLiteral("P0"), QStringLiteral("first")));
    ASSERT_TRUE(key.writeText(QStringLiteral("P1"), QStringLiteral("second")));
    // P2 is skipped, so P3 sits after a gap.
    ASSERT_TRUE(key.writeText(QStringLiteral("P3"), QStringLiteral("after a gap")));
    EXPECT_EQ(readProviderList(kProviderKey), (QStringList{"first", "second"}));
    // A key that was never written reads as an empty list, not as a failure.
    EXPECT_TRUE(readProviderList(kProviderKey + QStringLiteral("X")).isEmpty());
}

TEST_F(ProviderListTest, OversizedListIsCapped)
{
    QStringList fields;
    // Five fields more than the cap, named G0 upward.
    for (int i = 0; i < kMaxProviders + 5; ++i)
        fields.append(QStringLiteral("G%1").arg(i));
    ASSERT_TRUE(writeProviderList(kProviderKey, fields.join(u';')));
    const QStringList read = readProviderList(kProviderKey);
    ASSERT_EQ(read.size(), kMaxProviders);
    // The first kMaxProviders fields are kept in order and the extra ones are dropped.
    EXPECT_EQ(read.last(), QStringLiteral("G%1").arg(kMaxProviders - 1));
}

} // namespace
} // namespace qdx::test
