// Cache file names built from server data, and paths in the work directory.
#include "core/config/app_config.h"
#include "core/files/cache_names.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {
// Turns the optional QString into an optional std::string, so it compares with string literals and
// prints readably when a check fails.
std::optional<std::string> str(const std::optional<QString>& s)
{
    return s ? std::optional<std::string>(s->toStdString()) : std::nullopt;
}
} // namespace

TEST(CacheNames, NamesByRegion)
{
    // Contract codes are upper-cased, so "b001" becomes "B001", and China names get the "C_"
    // prefix.
    EXPECT_EQ(str(futuresEachFileName("A001", Region::Taiwan)), "FuturesEach.A001");
    EXPECT_EQ(str(futuresEachFileName("b001", Region::China)), "C_FuturesEach.B001");
    EXPECT_EQ(str(futuresHistoryFileName("a004", Region::Taiwan)), "FuturesEachHis.A004");
    // Pick lists 0 and 19 both name files, and so do login message numbers 1 and 3.
    EXPECT_EQ(str(userPickListFileName(0, Region::Taiwan)), "PickStockFromUser0.dat");
    EXPECT_EQ(str(userPickListFileName(19, Region::China)), "C_PickStockFromUser19.dat");
    EXPECT_EQ(str(loginMsgUrlFileName(1, Region::China)), "C_LoginMsgURL1.dat");
    EXPECT_EQ(str(loginMsgUrlFileName(3, Region::Taiwan)), "LoginMsgURL3.dat");
    EXPECT_EQ(rollingMessageFileName(RollingSlot::Weight, Region::Taiwan).toStdString(), "RollWeightMessage.dat");
    EXPECT_EQ(rollingMessageFileName(RollingSlot::Other, Region::China).toStdString(), "C_RollMessage.dat");
    EXPECT_EQ(conditionSearchFileName(Region::China).toStdString(), "C_SerchStock.dat");
    EXPECT_EQ(conditionSearchFileName(Region::Taiwan).toStdString(), "SerchStock.dat");
}

TEST(CacheNames, HostileContractsNameNoFile)
{
    // Every contract here is refused: path parts, an empty code, nine characters, an embedded NUL,
    // a dot, a space, a backslash, a hyphen or non-ASCII bytes. Eight letters are accepted.
    const QByteArray hostile[] = {
        "../x", "A/B", "", "ABCDEFGHI" /* 9 characters */, QByteArray("A0\0" "1", 4), "..",
        "A001.", "A 01", "A\\01", QByteArray::fromHex("a4a4"), "A-01",
    };
    for (const QByteArray& contract : hostile) {
        SCOPED_TRACE(contract.toHex().toStdString());
        EXPECT_FALSE(futuresEachFileName(contract, Region::Taiwan).has_value());
        EXPECT_FALSE(futuresHistoryFileName(contract, Region::China).has_value());
    }
    EXPECT_TRUE(futuresEachFileName("ABCDEFGH", Region::Taiwan).has_value());
}

TEST(CacheNames, NumbersOutsideTheirRangeNameNoFile)
{
    // Pick list numbers outside 0 to 19 give no name. Login messages 2 and 5 are refused although
    // 1 and 3 are accepted, so the allowed numbers do not form one range.
    for (int n : {-1, 20, 100, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(userPickListFileName(n, Region::Taiwan).has_value());
    }
    for (int n : {-1, 2, 5, 253}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(loginMsgUrlFileName(n, Region::Taiwan).has_value());
    }
}

TEST(CacheNames, PathsStayInTheWorkDirectory)
{
    // The directory is normalised, so a trailing slash or a "." part goes away, and the root joins
    // the name with a single slash.
    EXPECT_EQ(cachePath("/home/u/qdx", "C_UserStock.dat").toStdString(), "/home/u/qdx/C_UserStock.dat");
    EXPECT_EQ(cachePath("/home/u/qdx/", "a.dat").toStdString(), "/home/u/qdx/a.dat");
    EXPECT_EQ(cachePath("/home/u/./qdx", "a.dat").toStdString(), "/home/u/qdx/a.dat");
    EXPECT_EQ(cachePath("/", "a.dat").toStdString(), "/a.dat");
    EXPECT_EQ(cachePath("/w", "..a.dat").toStdString(), "/w/..a.dat");   // a name, not a step up

    // A name must be one plain path part, with no slash, backslash or NUL, and not "." or "..". An
    // empty or relative directory also gives an empty path.
    const QString refusedNames[] = {
        "", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", QString::fromUtf8("a\0b", 3), "x/..",
    };
    for (const QString& name : refusedNames) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(cachePath("/home/u/qdx", name).isEmpty());
    }
    EXPECT_TRUE(cachePath("", "a.dat").isEmpty());
    EXPECT_TRUE(cachePath("relative/dir", "a.dat").isEmpty());
}
