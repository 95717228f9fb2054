/*
 * Drives MarketSession with raw server replies and checks what it keeps, what it emits through
 * signals and what it writes to or reads from cache files in a temporary work directory. Each test
 * builds a Taiwan-region config in SetUp. Replies go in through applyReply, or through the
 * watch-list and login entry points. Offline cases run in two phases. A first session with
 * saveForOffline fills the cache inside a scope, so it is destroyed before the second starts. Then
 * a version is stored in AppSettings, and a second session with offline set calls loadOffline.
 * Helpers spin the Qt event loop for timer-driven signals, list the files of one name stem and
 * build synthetic contract tables.
 */
#include "core/codec/scramble_keys.h"
#include "core/config/brand_variant.h"
#include "core/config/data_file_names.h"
#include "core/files/cache_file.h"
#include "core/files/cache_names.h"
#include "core/files/futures_cache_quota.h"
#include "core/market/stock_table_file.h"
#include "core/session/market_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/provider_list.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"
#include "settings_test_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qdx {
namespace {

// A Taiwan two-stock table in the long form: kind,market,classNo,decimals,code,name.
// 2330 is in detailed class 2, 2317 in class 3.
const QByteArray kLongTable = "2,1,0,96,0,2,2,2330,TSMC.96,0,3,2,2317,HonHai";
// General classes (groups) "01" and "02"; detailed classes "0101", "0201", "0301".
const QByteArray kClassLists = "4;01 Food;02 Tech;:;0101 Snacks;0201 Chips;0301 Steel;";

// Collects the code of each record of a resolved list, in list order, so a whole list can be
// compared with one QList literal.
QList<QByteArray> codesOfList(const STOCK_INFO_LIST& list)
{
    QList<QByteArray> codes;
    for (const STOCK_NAME& stock : list.stocks)
        codes << stock.codeBytes().toByteArray();
    return codes;
}

// Spins the event loop in slices of at most 20 ms until done holds or ms elapse, then asks done
// once more so a condition met during the last slice still counts. Given a predicate that never
// holds, it is a plain timed wait that still delivers timer events.
bool waitFor(const std::function<bool()>& done, int ms = 2000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The base fixture supplies dir_, which becomes the work directory, so every cache path built from
// config_.workDir lands in that directory.
class MarketSessionTest : public test::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        // The default config comes from brand row RB in Gb text mode; region and work directory
        // are then overridden, and Region::Taiwan is what the file names built from config_.region
        // use.
        config_ = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Gb);
        config_.region = Region::Taiwan;
        config_.workDir = dir_.path();
    }

    // Returns the classGroupNo of the record with this code, or 0xFF when the table has no such
    // code, so a missing record can't pass for group 0, the value a record gets when its class has
    // no group.
    uint8_t groupOf(const MarketSession& session, const char* code) const
    {
        const STOCK_NAME* stock = session.stockTable().FindStockByCode(code);
        return stock ? stock->classGroupNo : 0xFF;
    }

    // Writes the payload scrambled with the demo file key, the key set every session here is built
    // with, so a session can read it back. As a GoogleTest rule, a failing ASSERT in this void
    // helper returns from the helper only, and the calling test goes on.
    void writeCache(const QString& name, const QByteArray& payload) const
    {
        ASSERT_TRUE(writeCacheFile(cachePath(config_.workDir, name), payload, kDemoScrambleKeys.file));
    }

    AppConfig config_;
};

// Selected-stocks replies carry two lists told apart by their END or REAL prefix. Each reply
// replaces only the list of its own prefix, and selectedStocksPayload(true) gives the REAL one.
TEST_F(MarketSessionTest, BothSelectedStockListsAreKeptApart)
{
    MarketSession session(config_, kDemoScrambleKeys);
    session.applyReply(ReplyType::SelectedStocks, "END;2330,1;");
    session.applyReply(ReplyType::SelectedStocks, "REAL;2317,2;");
    EXPECT_EQ(session.selectedStocksPayload(false), QByteArray("END;2330,1;"));
    EXPECT_EQ(session.selectedStocksPayload(true), QByteArray("REAL;2317,2;"));
    session.applyReply(ReplyType::SelectedStocks, "END;1101,4;");
    EXPECT_EQ(session.selectedStocksPayload(false), QByteArray("END;1101,4;"));
    EXPECT_EQ(session.selectedStocksPayload(true), QByteArray("REAL;2317,2;"));
}

// The industry groups reach the records whichever of the class lists and the
// table arrives first.
TEST_F(MarketSessionTest, IndustryGroupsReachTheTableInEitherOrder)
{
    // Each arrival order gets a fresh session, so neither order depends on state left by the
    // other.
    for (const bool classesFirst : {true, false}) {
        SCOPED_TRACE(classesFirst ? "classes first" : "table first");
        MarketSession session(config_, kDemoScrambleKeys);
        if (classesFirst)
            session.applyReply(ReplyType::ServerConfig, kClassLists);
        session.applyReply(ReplyType::StockTableLong, kLongTable);
        if (!classesFirst)
            session.applyReply(ReplyType::ServerConfig, kClassLists);
        EXPECT_EQ(groupOf(session, "2330"), 2);   // class "0201" begins with group "02"
        EXPECT_EQ(groupOf(session, "2317"), 0);   // "0301": no group "03"
        // The three detailed classes are those after the ':' of kClassLists.
        EXPECT_EQ(session.serverConfig().classLists().detailed.size(), 3);
    }
}

// Offline, the cached class lists give the table read from its file its groups.
TEST_F(MarketSessionTest, OfflineTableGetsTheCachedIndustryGroups)
{
    // With saveForOffline the online session writes what it receives to the cache.
    config_.saveForOffline = true;
    {
        // The scope destroys this session before the offline one is built.
        MarketSession online(config_, kDemoScrambleKeys);
        online.applyReply(ReplyType::StockTableLong, kLongTable);   // saved before any classes
        online.applyReply(ReplyType::ServerConfig, kClassLists);
    }
    // loadOffline consults the stored version, and 2.2196 is one of the versions that selects the
    // binary table the online session wrote.
    AppSettings(config_.appKey()).setVersion(QStringLiteral("2.2196"));
    config_.saveForOffline = false;
    config_.offline = true;
    MarketSession offline(config_, kDemoScrambleKeys);
    offline.loadOffline();
    // Two records is the count of kLongTable, not of any other table file.
    ASSERT_EQ(offline.stockTable().count(), 2);
    // The table was cached before any classes arrived, so group 2 can only come from the class
    // lists cached separately and applied to the table during loadOffline.
    EXPECT_EQ(groupOf(offline, "2330"), 2);
}

// A watch-list edit reaches the cache in save-data mode, so the next
// offline start shows it.
TEST_F(MarketSessionTest, EditedWatchGroupIsWhatAnOfflineStartReads)
{
    config_.saveForOffline = true;
    {
        MarketSession online(config_, kDemoScrambleKeys);
        online.applyReply(ReplyType::StockTableLong, kLongTable);
        // The section is a version followed by index,name,codes groups: group 0 "Mine" holds 2330,
        // and group 1 "Other" holds 2317.
        online.applyWatchListSection("3.0;0,Mine,2330;1,Other,2317;");
        const STOCK_NAME* hon = online.stockTable().FindStockByCode("2317");
        ASSERT_TRUE(hon);
        // The new slots are a copy of the 2317 record followed by an empty slot.
        const STOCK_NAME slots[] = {*hon, STOCK_NAME::emptySlot()};
        // The group takes the new name and slots; in save-data mode the edit reaches the cache
        // while this session still exists.
        online.takeOverWatchGroup(0, "Edited", slots);
    }
    AppSettings(config_.appKey()).setVersion(QStringLiteral("2.2196"));
    config_.saveForOffline = false;
    config_.offline = true;
    MarketSession offline(config_, kDemoScrambleKeys);
    offline.loadOffline();
    EXPECT_EQ(offline.watchLists().group(0).name, "Edited");
    EXPECT_EQ(offline.watchLists().group(0).slots[0].codeBytes(), QByteArrayView("2317"));
    EXPECT_TRUE(offline.watchLists().group(0).slots[1].isEmptySlot());
    // Group 1 was not edited and keeps the name from the section.
    EXPECT_EQ(offline.watchLists().group(1).name, "Other");
}

// The stored version chooses between the binary table and the legacy text
// table when both files are present.
TEST_F(MarketSessionTest, OfflineStockTableFileFollowsTheStoredVersion)
{
    // A legacy text table of three dot-separated records; only its record count is checked.
    writeCache(QStringLiteral("StockName.dat"), "1101,Cement,96,0,2.1102,Asia,96,0,2.1103,Chia,96,0,2.");
    {
        config_.saveForOffline = true;
        MarketSession online(config_, kDemoScrambleKeys);
        online.applyReply(ReplyType::StockTableLong, kLongTable);
        config_.saveForOffline = false;
    }
    // Both the text file and the binary table file now exist, so only the version can decide which
    // one is read.
    ASSERT_TRUE(QFile::exists(cachePath(config_.workDir, stockTableFileName(config_.region))));
    config_.offline = true;
    const struct {
        const char* version;
        int records;
    } cases[] = {{"1.20", 3}, {"1.21", 2}, {"2.2196", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Only the stored version changes between cases, and each case builds a fresh offline
        // session after storing it.
        AppSettings(config_.appKey()).setVersion(QString::fromLatin1(c.version));
        MarketSession offline(config_, kDemoScrambleKeys);
        offline.loadOffline();
        EXPECT_EQ(offline.stockTable().count(), c.records);
    }
}

// SubTypedList replies start with a sub-type. Sub-type 3 carries spot markets as number,name
// records and 6 carries exchanges as code,name. Sub-type 10 is minute-profit data, which is not
// kept: it is passed on through minuteProfitData.
TEST_F(MarketSessionTest, SpotMarketsAndExchangesAreKeptAndMinuteProfitHandedOn)
{
    MarketSession session(config_, kDemoScrambleKeys);
    QSignalSpy spots(&session, &MarketSession::spotMarketNamesChanged);
    QSignalSpy exchanges(&session, &MarketSession::exchangesChanged);
    QSignalSpy profit(&session, &MarketSession::minuteProfitData);

    session.applyReply(ReplyType::SubTypedList, "3;1,Gold;2,Silver;");
    session.applyReply(ReplyType::SubTypedList, "6;CF,Chicago;LM,London;");
    session.applyReply(ReplyType::SubTypedList, "10;2330,1,2,3;");

    EXPECT_EQ(spots.count(), 1);
    EXPECT_EQ(session.spotMarketNames().size(), 2);
    // Lookup goes by the number inside the record, not by position: 2 finds Silver, and 3, which
    // no record carries, gives nullopt.
    EXPECT_EQ(session.spotMarketName(2), std::optional<QByteArray>("Silver"));
    EXPECT_EQ(session.spotMarketName(3), std::nullopt);
    EXPECT_EQ(exchanges.count(), 1);
    ASSERT_EQ(session.exchanges().size(), 2);
    EXPECT_EQ(session.exchanges().at(1).name, QByteArray("London"));
    ASSERT_EQ(profit.count(), 1);
    // The signal carries the reply with its "10;" sub-type prefix removed.
    EXPECT_EQ(profit.at(0).at(0).toByteArray(), QByteArray("2330,1,2,3;"));

    // A list without a record leaves what was kept.
    session.applyReply(ReplyType::SubTypedList, "6;;");
    EXPECT_EQ(session.exchanges().size(), 2);
}

// The twenty user pick lists share one reply type and the two rolling panels
// another; each list and each panel keeps its own last payload, as each has
// its own cache file.
TEST_F(MarketSessionTest, EveryUserPickListAndBothRollingPanelsAreKept)
{
    // A UserPickList payload starts with its list number. A second reply for list 3 replaces its
    // payload wholly, even though it has fewer fields, and list 20 is not kept.
    MarketSession session(config_, kDemoScrambleKeys);
    session.applyReply(ReplyType::UserPickList, "3,Three,Score;2330,9;");
    session.applyReply(ReplyType::UserPickList, "5,Five,Score;2317,8;");
    session.applyReply(ReplyType::UserPickList, "3,Three again;");
    session.applyReply(ReplyType::UserPickList, "20,Not one of the twenty;");
    // Only numbers that received a kept payload are listed.
    EXPECT_EQ(session.userPickListNumbers(), (QList<int>{3, 5}));
    EXPECT_EQ(session.userPickListPayload(3), QByteArray("3,Three again;"));
    EXPECT_EQ(session.userPickListPayload(5), QByteArray("5,Five,Score;2317,8;"));

    // A rolling reply starts with its panel number: 0 is Weight, 1 is Other, and 2 names no panel
    // and is not kept.
    session.applyReply(ReplyType::RollingMessage, "0;weight text");
    session.applyReply(ReplyType::RollingMessage, "1;other text");
    session.applyReply(ReplyType::RollingMessage, "2;no such panel");
    EXPECT_EQ(session.rollingPayload(RollingSlot::Weight), QByteArray("0;weight text"));
    EXPECT_EQ(session.rollingPayload(RollingSlot::Other), QByteArray("1;other text"));
}

// Both futures reply types keep one payload per contract code, take the code from before the first
// ';', match codes regardless of case and hold at most kMaxFuturesContracts contracts.
TEST_F(MarketSessionTest, FuturesTablesAreKeptPerContractAndBounded)
{
    for (const ReplyType type : {ReplyType::FuturesContract, ReplyType::FuturesHistory}) {
        SCOPED_TRACE(int(type));
        MarketSession session(config_, kDemoScrambleKeys);
        session.applyReply(type, "A001;1;first;");
        session.applyReply(type, "B001;1;second;");
        session.applyReply(type, "a001;1;again;");   // the same contract, another case
        // Looking up "A001" finds the payload of the lower-case reply, which replaced the first
        // one.
        EXPECT_EQ(session.futuresPayload(type, "A001"), QByteArray("a001;1;again;"));
        EXPECT_EQ(session.futuresPayload(type, "b001"), QByteArray("B001;1;second;"));
        // Forty more new codes are more than the bound holds; the count stops at
        // kMaxFuturesContracts.
        for (int i = 0; i < 40; ++i)
            session.applyReply(type, "C" + QByteArray::number(i) + ";0;");
        EXPECT_EQ(session.futuresContracts(type).size(), MarketSession::kMaxFuturesContracts);
        // A contract already kept is still refreshed.
        session.applyReply(type, "B001;1;third;");
        EXPECT_EQ(session.futuresPayload(type, "B001"), QByteArray("B001;1;third;"));
        // A code that could not name its file is refused.
        session.applyReply(type, "../x;0;");
        EXPECT_TRUE(session.futuresPayload(type, "../x").isEmpty());
    }
}

// A Taiwan table of contracts K0..K<n-1>, long form.
QByteArray contractTable(int n)
{
    QList<QByteArray> records;
    for (int i = 0; i < n; ++i)
        records << "96,0,0,2,K" + QByteArray::number(i) + ",N";
    // For n = 2 this gives "2,1,0,96,0,0,2,K0,N.96,0,0,2,K1,N": count, market fields, then the
    // records joined with '.'.
    return QByteArray::number(n) + ",1,0," + records.join('.');
}

// Names of the files of one stem in the work directory.
QStringList stemFiles(const QString& workDir, const QString& stem)
{
    // The filter is stem plus '*', so names that only start with the stem, such as the "lower"
    // file, are listed too; names come back sorted.
    return QDir(workDir).entryList({stem + "*"}, QDir::Files, QDir::Name);
}

// In save-data mode each contract names a file that outlives the session:
// only contracts of the stock table get one, and the files of each stem stay
// within the quota over many sessions, the oldest going first.
TEST_F(MarketSessionTest, FuturesCacheFilesAreForKnownContractsAndWithinTheQuota)
{
    config_.saveForOffline = true;
    // FuturesContract replies write under the first stem and FuturesHistory replies under the
    // second, as the checks below expect.
    const QString stems[] = {dataFileStem(DataFileStem::FuturesEach, config_.region),
                             dataFileStem(DataFileStem::FuturesEachHis, config_.region)};
    // Files of an earlier run, and a file of another name the quota leaves alone.
    for (const QString& stem : stems)
        for (int i = 0; i < 20; ++i)
            writeCache(stem + "OLD" + QString::number(i), "OLD;0;");
    // This name matches the first stem's filter in stemFiles, hence the extra file allowed for
    // that stem below.
    writeCache(stems[0] + "lower", "x");
    constexpr int kSessions = 4;
    const int perSession = MarketSession::kMaxFuturesContracts;
    // Each round opens a new session with a table of all kSessions * perSession contracts, so
    // every contract written is known. Round r writes K(r*perSession) to K(r*perSession +
    // perSession - 1), which makes the files of earlier rounds the oldest.
    for (int round = 0; round < kSessions; ++round) {
        SCOPED_TRACE(round);
        MarketSession session(config_, kDemoScrambleKeys);
        session.applyReply(ReplyType::StockTableLong, contractTable(kSessions * perSession));
        QStringList written;
        for (int i = 0; i < perSession; ++i) {
            const QByteArray contract = "K" + QByteArray::number(round * perSession + i);
            session.applyReply(ReplyType::FuturesContract, contract + ";0;");
            session.applyReply(ReplyType::FuturesHistory, contract + ";1;1;x;");
            written << QString::fromLatin1(contract);
        }
        for (int s = 0; s < 2; ++s) {
            const QStringList files = stemFiles(config_.workDir, stems[s]);
            // The quota counts only files it manages; the +1 on the first stem is the "lower"
            // file.
            EXPECT_LE(files.size(), FuturesCacheQuota::kMaxFiles + (s == 0 ? 1 : 0));
            for (const QString& contract : written)
                EXPECT_TRUE(files.contains(stems[s] + contract)) << qPrintable(contract);
            // OLD0 was written before any session, so it is among the oldest files and is expected
            // gone from the first round on.
            EXPECT_FALSE(files.contains(stems[s] + "OLD0"));
        }
        // The quota never removes the file of another name, in any round.
        EXPECT_TRUE(QFileInfo::exists(config_.workDir + "/" + stems[0] + "lower"));
    }

    // A code the table does not know is kept for the window but gets no file.
    MarketSession session(config_, kDemoScrambleKeys);
    session.applyReply(ReplyType::StockTableLong, kLongTable);
    // kLongTable has no ZZ9 record, so the payload is kept in memory but gets no file.
    session.applyReply(ReplyType::FuturesContract, "ZZ9;0;");
    EXPECT_EQ(session.futuresPayload(ReplyType::FuturesContract, "ZZ9"), QByteArray("ZZ9;0;"));
    EXPECT_FALSE(QFileInfo::exists(cachePath(config_.workDir, stems[0] + "ZZ9")));
}

// Large tables: the bytes of a stem stay within the quota as well, and the
// newest file is kept.
TEST_F(MarketSessionTest, FuturesCacheFilesStayWithinTheByteQuota)
{
    // Sixteen known contracts each get a payload of over 140,000 bytes, written in order K0 to
    // K15. What remains on disk must fit kMaxBytes with fewer than 16 files, and the newest, K15,
    // must stay while the oldest, K0, is gone.
    config_.saveForOffline = true;
    const QString stem = dataFileStem(DataFileStem::FuturesEach, config_.region);
    MarketSession session(config_, kDemoScrambleKeys);
    session.applyReply(ReplyType::StockTableLong, contractTable(16));
    const qsizetype size = 140'000;
    for (int i = 0; i < 16; ++i) {
        const QByteArray contract = "K" + QByteArray::number(i);
        // The fill letter changes per contract, 'a' + i % 26, so no two payloads are equal.
        session.applyReply(ReplyType::FuturesContract, contract + ";0;" + QByteArray(size, char('a' + i % 26)));
    }
    qint64 bytes = 0;
    const QStringList files = stemFiles(config_.workDir, stem);
    for (const QString& name : files)
        bytes += QFileInfo(config_.workDir + "/" + name).size();
    EXPECT_LE(bytes, FuturesCacheQuota::kMaxBytes);
    EXPECT_LT(files.size(), 16);
    EXPECT_TRUE(files.contains(stem + "K15"));
    EXPECT_FALSE(files.contains(stem + "K0"));
}

// Common lists hold positions in the table they were resolved against; a
// new table drops them until the server sends them again.
TEST_F(MarketSessionTest, CommonListsAreDroppedWhenTheTableIsLoadedAgain)
{
    MarketSession session(config_, kDemoScrambleKeys);
    QSignalSpy changed(&session, &MarketSession::commonListsChanged);
    session.applyReply(ReplyType::StockTableLong, kLongTable);
    // Sub-type 2 carries one common list: a header, then records that name each member by kind and
    // code.
    session.applyReply(ReplyType::SubTypedList, "2;9,K,T;96,2330;96,2317;");
    ASSERT_EQ(session.commonLists().used(), 1);
    ASSERT_EQ(changed.count(), 1);
    // member(0, 1, table) resolves the second member of list 0 through the table passed in.
    const STOCK_NAME* second = session.commonLists().member(0, 1, session.stockTable());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->codeBytes(), QByteArrayView("2317"));

    // The two records swap places, so a position held from the old table would now point at the
    // other record; loading the table empties the common lists and emits commonListsChanged a
    // second time.
    session.applyReply(ReplyType::StockTableLong, "2,1,0,96,0,3,2,2317,HonHai.96,0,2,2,2330,TSMC");
    EXPECT_EQ(session.commonLists().used(), 0);
    EXPECT_EQ(changed.count(), 2);
    // The same list sent again resolves against the new table and keeps its own member order, 2330
    // before 2317.
    session.applyReply(ReplyType::SubTypedList, "2;9,K,T;96,2330;96,2317;");
    EXPECT_EQ(codesOfList(session.commonLists().memberRecords(0, session.stockTable())),
              (QList<QByteArray>{"2330", "2317"}));
}

TEST_F(MarketSessionTest, OfflineFuturesKeepEveryContract)
{
    // Two contract files are cached before any session exists; futuresEachFileName gives an
    // optional name, dereferenced here.
    writeCache(*futuresEachFileName("A001", config_.region), "A001;0;");
    writeCache(*futuresEachFileName("B001", config_.region), "B001;0;");
    config_.offline = true;
    MarketSession session(config_, kDemoScrambleKeys);
    session.loadOffline();
    // Offline, every cached contract file is loaded; the count bound shown above is not what
    // limits them here.
    EXPECT_EQ(session.futuresContracts(ReplyType::FuturesContract), (QList<QByteArray>{"A001", "B001"}));
}

TEST_F(MarketSessionTest, KeyTableIsKeptWhole)
{
    MarketSession session(config_, kDemoScrambleKeys);
    // No key table is present until a server-config reply of sub-type 3 arrives.
    EXPECT_FALSE(session.serverConfig().hasKeyTable());
    // Each record is "KEY value;". The notice value is interval,page,width, and each protector
    // value is name,url.
    session.applyReply(ReplyType::ServerConfig,
                       "3;RB_ABOUT http://h/about;RB_OPERATION_MANUAL http://h/manual;"
                       "RB_ANNOUNCEMENT http://h/ann?ID=;RB_NOTICE_1_URL 5000,http://h/notice,320;"
                       "RB_PROTECTOR_1 Bank,http://h/bank;RB_PROTECTOR_2 Post,http://h/post;"
                       "RB_CHAT_URL http://h/chat;Background_Job_Host jobs.example.com;"
                       "RB_COMPSERVICE http://h/comp;VIRTUALTRADE http://h/vt;");
    const ServerKeyTable& keys = session.keyTable();
    EXPECT_TRUE(session.serverConfig().hasKeyTable());
    EXPECT_EQ(keys.about, std::optional<QString>("http://h/about"));
    EXPECT_EQ(keys.operationManual, std::optional<QString>("http://h/manual"));
    EXPECT_EQ(keys.announcement, std::optional<QString>("http://h/ann?ID="));
    ASSERT_TRUE(keys.notice);
    // 5000 becomes the interval in milliseconds and 320 the width.
    EXPECT_EQ(keys.notice->intervalMs, 5000);
    EXPECT_EQ(keys.notice->width, 320);
    ASSERT_EQ(keys.protectorLinks.size(), 2);
    // Protector links are kept in key order, so index 1 is the second one.
    EXPECT_EQ(keys.protectorLinks.at(1).name, QString("Post"));
    EXPECT_EQ(keys.chatUrl, std::optional<QString>("http://h/chat"));
    EXPECT_EQ(keys.backgroundJobHost, std::optional<QString>("jobs.example.com"));
    EXPECT_EQ(keys.compService, std::optional<QString>("http://h/comp"));
    EXPECT_EQ(keys.virtualTrade, std::optional<QString>("http://h/vt"));
}

// The notice schedule starts after the stock table and lets a notice through
// only while logged in and connected.
TEST_F(MarketSessionTest, NoticeComesAfterTheStockTableWhileConnected)
{
    MarketSession session(config_, kDemoScrambleKeys);
    // A 10 ms start delay makes the first notice due soon after the schedule starts; the 30 in the
    // config below is the interval between notices.
    session.noticeSchedule().setStartDelay(10);
    QSignalSpy due(&session.noticeSchedule(), &NoticeSchedule::noticeDue);
    session.applyReply(ReplyType::ServerConfig, "3;RB_NOTICE_1_URL 30,http://h/notice,320;");
    LoginAnswer answer;
    answer.accepted = true;
    session.applyLoginAnswer(answer);
    // An accepted login alone does not start the schedule; the stock table arriving is what starts
    // it.
    EXPECT_FALSE(session.noticeSchedule().isRunning());   // no table yet

    session.applyReply(ReplyType::StockTableLong, kLongTable);
    EXPECT_TRUE(session.noticeSchedule().isRunning());
    // Two emissions show that the notice repeats and does not fire just once.
    ASSERT_TRUE(waitFor([&] { return due.count() >= 2; }));
    EXPECT_EQ(due.at(0).at(0).value<NoticeSetting>().page, QString("http://h/notice"));
    EXPECT_EQ(session.noticeSchedule().currentWaitMs(), 30);

    session.onConnectionGone();
    // Events already queued are delivered first, so the count read next includes any notice sent
    // before the connection was gone.
    QCoreApplication::processEvents();
    const qsizetype before = due.count();
    // A 150 ms wait covers five 30 ms intervals, and no notice may come during it.
    waitFor([] { return false; }, 150);
    EXPECT_EQ(due.count(), before);
}

TEST_F(MarketSessionTest, LoginTimeAndAfterHoursAreKept)
{
    MarketSession session(config_, kDemoScrambleKeys);
    const QDateTime when(QDate(2026, 3, 2), QTime(15, 5));
    // An injected clock makes loginTime equal a known value exactly.
    session.setWallClock([when] { return when; });
    // Before any login answer, loginTime is empty.
    EXPECT_FALSE(session.loginTime());
    for (const bool afterHours : {true, false}) {
        // The longer status text, encoded in Big5 as a Taiwan server sends it, is the one that
        // sets afterHours; each new answer replaces the flag, while loginTime keeps the clock
        // value.
        const QByteArray status = encodeCodePage(afterHours ? QStringLiteral("使用中 盤後") : QStringLiteral("使用中"),
                                                 CodePage::Big5);
        session.applyLoginAnswer(parseLoginAnswer(status + ";3.0;", Region::Taiwan));
        EXPECT_EQ(session.afterHours(), afterHours);
        EXPECT_EQ(session.loginTime(), std::optional<QDateTime>(when));
        EXPECT_TRUE(session.loggedIn());
    }
    session.onConnectionGone();
    // Losing the connection clears loggedIn.
    EXPECT_FALSE(session.loggedIn());
}

// Each main-window reply is parsed once and handed on as decoded values.
TEST_F(MarketSessionTest, RollingMessagesAndPopupTextsAreHandedOnDecoded)
{
    // Save-data mode makes the rolling message reach its cache file, checked below.
    config_.saveForOffline = true;
    MarketSession session(config_, kDemoScrambleKeys);
    QSignalSpy rolling(&session, &MarketSession::rollingMessage);
    QSignalSpy popups(&session, &MarketSession::popupTexts);
    const QByteArray big5 = encodeCodePage(QStringLiteral("大盤"), CodePage::Big5);

    session.applyReply(ReplyType::RollingMessage, "1;" + big5);
    // Panel 7 names no panel, so it emits nothing and is the reason only one rollingMessage
    // arrives.
    session.applyReply(ReplyType::RollingMessage, "7;ignored");
    session.applyReply(ReplyType::PopupLine, big5);
    session.applyReply(ReplyType::AlarmTexts, "a;b;");
    // A stock popup without its tag emits nothing, so PopupLine and AlarmTexts give the only two
    // popupTexts.
    session.applyReply(ReplyType::PopupStockMessage, "no tag");

    ASSERT_EQ(rolling.count(), 1);
    EXPECT_EQ(rolling.at(0).at(0).value<RollingSlot>(), RollingSlot::Other);
    // The Big5 bytes arrive decoded as the same text that was encoded.
    EXPECT_EQ(rolling.at(0).at(1).toString(), QStringLiteral("大盤"));
    EXPECT_TRUE(QFile::exists(cachePath(config_.workDir, QStringLiteral("RollMessage.dat"))));
    ASSERT_EQ(popups.count(), 2);
    EXPECT_EQ(popups.at(0).at(0).value<PopupTexts>().texts, QStringList{QStringLiteral("大盤")});
    EXPECT_EQ(popups.at(1).at(0).value<PopupTexts>().kind, PopupKind::Alarm);
}

} // namespace
} // namespace qdx
