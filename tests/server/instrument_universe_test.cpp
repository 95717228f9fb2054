// The instrument universe: the seed's universe never changes (tests and
// cache files depend on its exact bytes), and --instruments scales it.
#include "instrument_universe.h"
#include "stock_table_replies.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <algorithm>

namespace qdx {
namespace {

QByteArray tableDigest(const InstrumentUniverse& universe)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const StockTableReply& part : stockTableReplies(universe, StockTableForm::Long))
        hash.addData(part.payload);
    return hash.result().toHex();
}

TEST(InstrumentUniverseTest, TheSeedsUniverseIsUnchanged)
{
    // The long-form stock table as the server sent it before the universe
    // could be scaled.
    EXPECT_EQ(tableDigest(InstrumentUniverse(false, 1)), "e50b110b1adbbc6987664fdee83fd549");
    EXPECT_EQ(tableDigest(InstrumentUniverse(true, 1)), "93f5dfc70ffda47f494905d1745517e1");
    EXPECT_EQ(tableDigest(InstrumentUniverse(false, 1, 0)), tableDigest(InstrumentUniverse(false, 1)));
}

void expectWellFormed(const InstrumentUniverse& universe)
{
    std::vector<QByteArray> keys;
    for (const Instrument& instrument : universe.instruments())
        keys.push_back(instrument.code);
    std::sort(keys.begin(), keys.end());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Sorted, a key that is a prefix of another sits right before one of them.
        ASSERT_FALSE(keys[i].startsWith(keys[i - 1])) << keys[i - 1].toHex().constData() << ' '
                                                      << keys[i].toHex().constData();
    }
    for (const StockTableReply& part : stockTableReplies(universe, StockTableForm::Long))
        ASSERT_LE(part.payload.size(), kMaxStockTablePartBytes);
}

TEST(InstrumentUniverseTest, TheServersTaiwanUniverseAddsWarrantsAndBondFuturesToTheSeeds)
{
    // The showcase comes on top of the seed's universe, which stays as it
    // is; it counts in a chosen size and is never dropped from a smaller one.
    const InstrumentUniverse seeds(true, 1);
    const InstrumentUniverse server(true, 1, 0, true);
    const QList<QByteArray> showcase = {"030011", "030012", "030513", "031114", "A010", "A011", "A012",
                                        "A000", "A013", "A014", "A100", "A101", "B000"};
    EXPECT_EQ(server.instruments().size(), seeds.instruments().size() + showcase.size());
    for (const Instrument& instrument : seeds.instruments())
        EXPECT_NE(server.find(instrument.code), nullptr) << instrument.code.constData();
    for (const QByteArray& code : showcase) {
        EXPECT_EQ(seeds.find(code), nullptr) << code.constData();
        EXPECT_NE(server.find(code), nullptr) << code.constData();
        EXPECT_NE(InstrumentUniverse(true, 1, 500, true).find(code), nullptr) << code.constData();
    }
    expectWellFormed(server);
    EXPECT_EQ(InstrumentUniverse(true, 1, 500, true).instruments().size(), 500u);
    // China has no such instruments to add: its server universe differs from
    // the seeds only in the showcase class given to ten of its shares.
    const InstrumentUniverse chinaSeeds(false, 1);
    const InstrumentUniverse chinaServer(false, 1, 0, true);
    ASSERT_EQ(chinaServer.instruments().size(), chinaSeeds.instruments().size());
    int reclassed = 0;
    for (size_t i = 0; i < chinaSeeds.instruments().size(); ++i) {
        const Instrument& seed = chinaSeeds.instruments()[i];
        const Instrument& served = chinaServer.instruments()[i];
        EXPECT_EQ(served.code, seed.code);
        EXPECT_EQ(served.name, seed.name);
        if (served.classNo != seed.classNo) {
            EXPECT_EQ(served.classNo, showcaseClassNo());
            ++reclassed;
        }
    }
    EXPECT_EQ(reclassed, kShowcaseClassSize);
}

TEST(InstrumentUniverseTest, TheShowcaseClassHoldsExactlyTenShares)
{
    for (const bool taiwan : {false, true}) {
        SCOPED_TRACE(taiwan);
        const InstrumentUniverse server(taiwan, 1, 0, true);
        const auto members = std::count_if(server.instruments().begin(), server.instruments().end(),
                                           [](const Instrument& i) { return i.classNo == showcaseClassNo(); });
        EXPECT_EQ(members, kShowcaseClassSize);
        // The seed's universe has no share in it.
        const InstrumentUniverse seeds(taiwan, 1);
        EXPECT_TRUE(std::none_of(seeds.instruments().begin(), seeds.instruments().end(),
                                 [](const Instrument& i) { return i.classNo == showcaseClassNo(); }));
    }
}

TEST(InstrumentUniverseTest, ScalesUpWithUnusedCodesAndKeepsEveryInstrument)
{
    for (const bool taiwan : {false, true}) {
        SCOPED_TRACE(taiwan);
        const InstrumentUniverse base(taiwan, 1);
        const InstrumentUniverse large(taiwan, 1, 20000);
        ASSERT_EQ(large.instruments().size(), 20000u);
        expectWellFormed(large);
        for (const Instrument& instrument : base.instruments()) {
            const Instrument* same = large.find(instrument.code);
            ASSERT_NE(same, nullptr) << instrument.code.toHex().constData();
            EXPECT_EQ(same->name, instrument.name);
            EXPECT_EQ(same->classNo, instrument.classNo);
        }
        // The same size from the same seed is the same universe.
        EXPECT_EQ(tableDigest(InstrumentUniverse(taiwan, 1, 20000)), tableDigest(large));
    }
    // Taiwan runs out of four-digit stock codes and goes on with warrants.
    const InstrumentUniverse taiwan(true, 1, 20000);
    EXPECT_NE(taiwan.find("030000"), nullptr);
}

TEST(InstrumentUniverseTest, ScalesDownByDrawnSharesOnly)
{
    struct Case {
        bool taiwan;
        int size;
        const char* anchor;
    };
    const Case cases[] = {{false, 2000, "1601318"}, {true, 500, "8069"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const InstrumentUniverse base(c.taiwan, 1);
        const InstrumentUniverse small(c.taiwan, 1, c.size);
        ASSERT_EQ(small.instruments().size(), static_cast<size_t>(c.size));
        expectWellFormed(small);
        EXPECT_NE(small.find(c.anchor), nullptr);
        // Everything that is not a drawn share stays.
        for (const Instrument& instrument : base.instruments()) {
            const bool share = c.taiwan ? instrument.kind == kKindListed || instrument.kind == kKindOverTheCounter
                                        : instrument.market == kBoardA
                                              && (instrument.kind == kKindShanghai || instrument.kind == kKindShenzhen);
            if (!share) {
                EXPECT_NE(small.find(instrument.code), nullptr);
            }
        }
    }
    // Below what always stays, the universe keeps what it must.
    const InstrumentUniverse tiny(true, 1, 1);
    EXPECT_GT(tiny.instruments().size(), 1u);
    EXPECT_NE(tiny.find("2330"), nullptr);
}

} // namespace
} // namespace qdx
