// Dataset fingerprints: a changed member changes them, an unordered dataset
// keeps them over any order, and a session loaded offline from what an online
// session cached gives the same ones.
#include "core/codec/scramble_keys.h"
#include "core/config/brand_variant.h"
#include "core/market/stock_table.h"
#include "core/market/watch_lists.h"
#include "core/session/market_session.h"
#include "core/session/session_digest.h"
#include "core/settings/app_settings.h"
#include "core/text/text_mode.h"
#include "settings_test_fixture.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace qdx {
namespace {

// A Taiwan table in the long form: kind,market,classNo,decimals,code,name.
const QByteArray kTable = "3,1,0,96,0,2,2,2330,TSMC.96,0,3,2,2317,HonHai.96,0,0,2,1101,Cement";
// General classes "01" and "02", and the detailed classes after ':'; 2317's class "0301" has no
// group, as in the market-session cases.
const QByteArray kClasses = "4;01 Food;02 Tech;:;0101 Snacks;0201 Chips;0301 Steel;";
// Each record is a state digit followed by a code: state 3 for 2330 and 5 for 2317.
const QByteArray kStates = "32330;52317;";
// Only a state list of more than 1,000 bytes is cached: this one names
// unknown codes after the two real states to get there.
QByteArray cachedStates()
{
    QByteArray states = "32330;52317;";
    // Each added record "0X1000;" is 7 bytes, so 200 of them plus the first 12 bytes make 1,412
    // bytes, past the 1,000-byte limit.
    for (int i = 0; i < 200; ++i)
        states += "0X" + QByteArray::number(1000 + i) + ';';
    return states;
}
// Version 2.2196, then group 0 "Mine" holding 2330 and 1101, and group 1 "Other" holding 2317.
const QByteArray kWatch = "2.2196;0,Mine,2330,1101;1,Other,2317;";

// Feeds each member as one or two fields and returns only the hash; the key "k" labels the digest
// and plays no part in what is compared.
QByteArray hashOf(DigestBuilder::Order order, const QList<QList<QByteArray>>& members)
{
    DigestBuilder builder(order);
    for (const QList<QByteArray>& fields : members) {
        if (fields.size() == 1)
            builder.add({fields[0]});
        else
            builder.add({fields[0], fields[1]});
    }
    return builder.finish(QStringLiteral("k")).hash;
}

TEST(DigestBuilder, OrderCountsOnlyWhereItIsMeaningful)
{
    using O = DigestBuilder::Order;
    const QList<QList<QByteArray>> ab{{"2330", "3"}, {"2317", "5"}};
    const QList<QList<QByteArray>> ba{{"2317", "5"}, {"2330", "3"}};
    // With Meaningful order, swapping the two members changes the hash; with Ignored order it does
    // not.
    EXPECT_NE(hashOf(O::Meaningful, ab), hashOf(O::Meaningful, ba));
    EXPECT_EQ(hashOf(O::Ignored, ab), hashOf(O::Ignored, ba));
    // Field and member boundaries are part of the content.
    EXPECT_NE(hashOf(O::Ignored, {{"ab", "c"}}), hashOf(O::Ignored, {{"a", "bc"}}));
    EXPECT_NE(hashOf(O::Meaningful, {{"ab"}, {"c"}}), hashOf(O::Meaningful, {{"a"}, {"bc"}}));
    // A repeated member changes the hash, so members are not deduplicated.
    EXPECT_NE(hashOf(O::Meaningful, {{"a"}}), hashOf(O::Meaningful, {{"a"}, {"a"}}));

    DigestBuilder named(O::Meaningful);
    // The header goes into the hash but is not counted as a member.
    named.setHeader("Mine");
    named.add({"2330"});
    const DatasetDigest digest = named.finish(QStringLiteral("watch-list-0"));
    EXPECT_EQ(digest.count, 1);   // the name is not a member
    EXPECT_NE(digest.hash, hashOf(O::Meaningful, {{"2330"}}));
    // The log line format is "<key> count=<n> hash=<hash>".
    EXPECT_EQ(digest.line(), QStringLiteral("watch-list-0 count=1 hash=") + QString::fromLatin1(digest.hash));
}

class SessionDigestTest : public test::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        // The same Taiwan config as the market-session cases, with the base fixture's dir_ as work
        // directory.
        config_ = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
        config_.region = Region::Taiwan;
        config_.workDir = dir_.path();
    }

    // A session that received the table, its classes, states and watch lists.
    void feed(MarketSession& session, const QByteArray& table = kTable, const QByteArray& states = kStates,
              const QByteArray& watch = kWatch)
    {
        // Every session is fed in this same order, so two sessions' digests differ only by the
        // arguments passed.
        session.applyReply(ReplyType::ServerConfig, kClasses);
        session.applyWatchListSection(watch);
        session.applyReply(ReplyType::StockTableLong, table);
        session.applyReply(ReplyType::StockStates, states);
    }

    // Maps each digest key to its whole line, so comparing two maps compares counts and hashes
    // together.
    static QMap<QString, QString> byKey(const MarketSession& session)
    {
        QMap<QString, QString> lines;
        for (const DatasetDigest& digest : sessionDigests(session))
            lines.insert(digest.key, digest.line());
        return lines;
    }

    AppConfig config_;
};

// Each variation changes exactly the datasets it touches.
TEST_F(SessionDigestTest, AChangedMemberChangesItsDatasetOnly)
{
    MarketSession base(config_, kDemoScrambleKeys);
    feed(base);
    const QMap<QString, QString> before = byKey(base);
    // These keys must exist, or an unchanged comparison below would prove nothing.
    ASSERT_TRUE(before.contains("stock-table"));
    ASSERT_TRUE(before.contains("watch-list-1"));

    const struct {
        const char* name;
        QByteArray table;
        QByteArray states;
        QByteArray watch;
        QStringList changed;
    } cases[] = {
        {"a name", "3,1,0,96,0,2,2,2330,TSMC.96,0,3,2,2317,Foxconn.96,0,0,2,1101,Cement", kStates, kWatch,
         {"stock-table", "watch-list-1"}},   // the watch list holds the record's name
        {"a class", "3,1,0,96,0,2,2,2330,TSMC.96,0,1,2,2317,HonHai.96,0,0,2,1101,Cement", kStates, kWatch,
         {"industry-groups"}},
        {"a state", kTable, "32330;42317;", kWatch, {"stock-states"}},
        {"a state lost", kTable, "32330;", kWatch, {"stock-states"}},
        {"a slot", kTable, kStates, "2.2196;0,Mine,2330,2317;1,Other,2317;", {"watch-list-0"}},
        {"slot order", kTable, kStates, "2.2196;0,Mine,1101,2330;1,Other,2317;", {"watch-list-0"}},
        {"a list name", kTable, kStates, "2.2196;0,Mine,2330,1101;1,Others,2317;", {"watch-list-1"}},
    };
    // Cases in order: 2317's name changes; 2317 moves from class 3 to class 1, which changes only
    // industry-groups and not stock-table; a state changes; a state is lost; a slot is added; two
    // slots swap; a list is renamed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarketSession session(config_, kDemoScrambleKeys);
        feed(session, c.table, c.states, c.watch);
        const QMap<QString, QString> after = byKey(session);
        // Every variation yields the same set of dataset keys; only their lines may differ.
        ASSERT_EQ(after.keys(), before.keys());
        QStringList changed;
        for (const QString& key : before.keys())
            if (after.value(key) != before.value(key))
                changed << key;
        EXPECT_EQ(changed, c.changed);
    }
}

TEST_F(SessionDigestTest, StatesInAnotherOrderGiveTheSameDigest)
{
    MarketSession first(config_, kDemoScrambleKeys);
    feed(first, kTable, "32330;52317;");
    MarketSession second(config_, kDemoScrambleKeys);
    feed(second, kTable, "52317;32330;");
    EXPECT_EQ(stockStatesDigest(first.stockTable()), stockStatesDigest(second.stockTable()));
    // The count is two, one per state record.
    EXPECT_EQ(stockStatesDigest(first.stockTable()).count, 2);
}

// What a session in save-data mode held, an offline session loads again.
TEST_F(SessionDigestTest, OfflineLoadGivesTheOnlineDigests)
{
    config_.saveForOffline = true;
    QMap<QString, QString> online;
    {
        MarketSession session(config_, kDemoScrambleKeys);
        // The long state list is used because only a list of more than 1,000 bytes is cached, and
        // a smaller one would be missing offline.
        feed(session, kTable, cachedStates());
        session.applyReply(ReplyType::GainMoney, "2330,1,2;2317,3,4;");
        session.applyReply(ReplyType::UserPickList, "3,Three,Score;2330,9;");
        session.applyReply(ReplyType::UserPickList, "5,Five,Score;2317,8;");
        session.applyReply(ReplyType::RollingMessage, "0;weight text");
        session.applyReply(ReplyType::RollingMessage, "1;other text");
        online = byKey(session);
    }
    // These keys must exist online, so the equality at the end covers each of them.
    for (const char* key : {"list-gain-money", "user-pick-list-3", "user-pick-list-5", "rolling-weight",
                            "rolling-other", "stock-states", "industry-classes"})
        EXPECT_TRUE(online.contains(key)) << key;

    // The stored version chooses the binary table for the offline load, as in the market-session
    // cases.
    AppSettings(config_.appKey()).setVersion(QStringLiteral("2.2196"));
    config_.saveForOffline = false;
    config_.offline = true;
    MarketSession offline(config_, kDemoScrambleKeys);
    offline.loadOffline();
    EXPECT_EQ(byKey(offline), online);
}

// The log names only what changed since its last lines.
TEST_F(SessionDigestTest, LogShowsEachChangeOnce)
{
    // The list is static because the handler must be a capture-less lambda to convert to the
    // QtMessageHandler function pointer.
    static QStringList lines;
    lines.clear();
    // Info output of this category is switched on, and the handler keeps only its messages.
    QLoggingCategory::setFilterRules(QStringLiteral("qdx.session.loaded.info=true"));
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (QByteArrayView(context.category) == "qdx.session.loaded")
                lines << message;
        });
    {
        MarketSession session(config_, kDemoScrambleKeys);
        feed(session);
        ASSERT_FALSE(lines.isEmpty());
        // States arrive last in feed, so the last line describes them.
        EXPECT_TRUE(lines.last().startsWith("stock-states count=2 ")) << lines.last().toStdString();
        lines.clear();
        // Identical states give an unchanged digest, so nothing is logged.
        session.applyReply(ReplyType::StockStates, kStates);   // the same states again
        EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
        // All states 0 give one line with count 0, so state-0 records are not counted.
        session.applyReply(ReplyType::StockStates, "02330;02317;");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().startsWith("stock-states count=0 "));
    }
    // The previous handler and the default filter rules are restored so later tests log as before.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}

} // namespace
} // namespace qdx
