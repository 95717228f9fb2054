// The server page addresses: the basic-data signature and scrambled query,
// the virtual-market query, percent-encoding of user values, and refusal of
// anything but http and https. Expected strings were worked out by hand from
// the demo keys and word.
#include "core/web/web_page_address.h"

#include "core/codec/query_scrambler.h"
#include "core/market/stock_kind.h"
#include "core/text/code_page.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Builds a stock with both codes and its name encoded in the given code page. The NA= fields in
// the expected addresses therefore carry those code-page bytes, percent-encoded.
STOCK_NAME stock(int kind, QByteArrayView code, QByteArrayView rawCode, const char* name, CodePage page)
{
    STOCK_NAME s;
    s.kind = static_cast<uint16_t>(kind);
    s.setCode(code);
    s.setRawCode(rawCode);
    s.setName(encodeCodePage(QString::fromUtf8(name), page));
    return s;
}

STOCK_NAME shanghaiStock()
{
    // This stock's raw code 600000 appears as S600000 in the signed address; the Shenzhen stock
    // below appears as Z000001.
    return stock(kKindShanghai, "0600000", "600000", "浦发银行", CodePage::Gb2312);
}

STOCK_NAME shenzhenStock()
{
    return stock(kKindShenzhen, "P000001", "000001", "平安银行", CodePage::Gb2312);
}

// Every China address here uses the user demo and day 5, which the signed address writes as T=05.
// The sid picks the query key and is sent as SID=.
WebAddressContext chinaContext(int sid = 0)
{
    WebAddressContext context;
    context.region = Region::China;
    context.userId = QStringLiteral("demo");
    context.dayOfMonth = 5;
    context.sid = sid;
    return context;
}

std::string text(const std::optional<QUrl>& url)
{
    return url ? url->toEncoded().toStdString() : "<none>";
}

} // namespace

TEST(WebPageAddress, BasicDataGoldenAddresses)
{
    // Each table fills a single address field, so each case exercises one way basicDataAddress
    // builds its result.
    ServerKeyTable signedTable;
    signedTable.newProBasic = QStringLiteral("http://h/f10?CODE=");
    ServerKeyTable scrambledTable;
    scrambledTable.baseBasic = QStringLiteral("http://h/basic?P=");
    ServerKeyTable taiwanTable;
    taiwanTable.baseBasic = QStringLiteral("http://h/tw?x=1");
    ServerKeyTable plainTable;
    // An address with no query comes back unchanged, with no stock fields added.
    plainTable.newBasic = QStringLiteral("http://h/plain");

    WebAddressContext taiwan = chinaContext();
    taiwan.region = Region::Taiwan;
    WebAddressContext bare = taiwan;
    // The Taiwan base address already has a query, so the code is added as &code=. With
    // bareCodeHost set, the code is instead appended directly to the address text, giving x=12330.
    bare.bareCodeHost = QStringLiteral("H");
    const STOCK_NAME tsmc = stock(kKindListed, "2330", "2330", "台積電", CodePage::Big5);

    struct Case {
        const char* label;
        const ServerKeyTable& table;
        STOCK_NAME stock;
        WebAddressContext context;
        const char* expected;
    };
    const Case cases[] = {
        // M = md5("IDS600000" + "QDXDEMO" + "T05" + "C" + "demo")
        {"signed", signedTable, shanghaiStock(), chinaContext(),
         "http://h/f10?CODE=S600000&NA=%C6%D6%B7%A2%D2%F8%D0%D0&ID=demo&T=05"
         "&M=53c63a06d172f8e07b163934bd81174b"},
        // "P=Z000001&NA=...&ID=demo" scrambled with key 3.
        {"scrambled", scrambledTable, shenzhenStock(), chinaContext(3),
         "http://h/basic?SID=3&%BE%A9%B4%5E%5E%5E%5E%5E%5D%40%B8%AD%A9A%A3PA%AC%A2A%AC%5EA%AC%5CA%A2%5CA"
         "%A0VA%A2%5EA%A2%5E%40%A5%A2%A9%82%81%99%9F"},
        {"no query", plainTable, shanghaiStock(), chinaContext(), "http://h/plain"},
        {"taiwan", taiwanTable, tsmc, taiwan, "http://h/tw?x=1&code=2330"},
        {"taiwan bare host", taiwanTable, tsmc, bare, "http://h/tw?x=12330"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(text(basicDataAddress(c.table, c.stock, c.context)), c.expected);
    }
}

TEST(WebPageAddress, ChinaBasicDataTakesTheFirstPresentAddress)
{
    const QString pro = QStringLiteral("http://pro/a");
    const QString fresh = QStringLiteral("http://new/a");
    const QString base = QStringLiteral("http://base/a");
    struct Case {
        bool pro, fresh, base;
        const char* host;
    };
    // The cases fix the precedence: newProBasic, then newBasic, then baseBasic. With none present,
    // no address is built and hasWebPage reports no page.
    const Case cases[] = {
        {true, true, true, "pro"}, {false, true, true, "new"}, {false, false, true, "base"},
        {true, false, true, "pro"}, {false, false, false, ""},
    };
    for (const Case& c : cases) {
        ServerKeyTable table;
        if (c.pro)
            table.newProBasic = pro;
        if (c.fresh)
            table.newBasic = fresh;
        if (c.base)
            table.baseBasic = base;
        const auto url = basicDataAddress(table, shanghaiStock(), chinaContext());
        EXPECT_EQ(url ? url->host().toStdString() : "", c.host);
        // The page exists exactly when the expected host is non-empty.
        EXPECT_EQ(hasWebPage(table, WebPageKind::BasicData, Region::China, false), *c.host != '\0');
    }
}

TEST(WebPageAddress, ScrambledQueriesUseTheKeyTheirSidNames)
{
    ServerKeyTable table;
    table.virtualTrade = QStringLiteral("http://h/vt");
    table.baseBasic = QStringLiteral("http://h/basic?P=");
    // SID=7 is followed directly by the scrambled text; the leading & of the plain query lies
    // inside the scrambled part.
    EXPECT_EQ(text(virtualMarketAddress(table, chinaContext(7))), "http://h/vt?SID=7%1C%60udg%60eqz%1CyruR%5DEG");

    // Every key is round-tripped: unscrambling with kDemoQueryKeys[sid] must give back the plain
    // query. The virtual-market query has no separator after the sid, and the basic-data query has
    // one.
    for (int sid = 0; sid < kQueryKeyCount; ++sid) {
        SCOPED_TRACE(sid);
        const auto virtualUrl = virtualMarketAddress(table, chinaContext(sid));
        ASSERT_TRUE(virtualUrl);
        const QByteArray query = virtualUrl->query(QUrl::FullyEncoded).toLatin1();
        const QByteArray prefix = "SID=" + QByteArray::number(sid);
        ASSERT_TRUE(query.startsWith(prefix));
        EXPECT_EQ(unscrambleQuery(query.mid(prefix.size()), kDemoQueryKeys[std::size_t(sid)]),
                  "&R=NORMAL&ID=demo");

        const auto basicUrl = basicDataAddress(table, shenzhenStock(), chinaContext(sid));
        ASSERT_TRUE(basicUrl);
        const QByteArray basicQuery = basicUrl->query(QUrl::FullyEncoded).toLatin1();
        // Here the sid is followed by a plain & before the scrambled part, unlike the
        // virtual-market query.
        ASSERT_TRUE(basicQuery.startsWith(prefix + '&'));
        EXPECT_EQ(unscrambleQuery(basicQuery.mid(prefix.size() + 1), kDemoQueryKeys[std::size_t(sid)]),
                  "P=Z000001&NA=%C6%BD%B0%B2%D2%F8%D0%D0&ID=demo");
    }
}

TEST(WebPageAddress, UserValuesCannotAddFields)
{
    WebAddressContext context = chinaContext();
    // The user id holds &, =, # and a space. Unencoded, these would start a new field, start a
    // fragment or break the query.
    context.userId = QStringLiteral("a&M=x#y z");
    ServerKeyTable table;
    table.newProBasic = QStringLiteral("http://h/f10?CODE=");
    table.announcement = QStringLiteral("http://h/ann?ID=");
    table.virtualTrade = QStringLiteral("http://h/vt");

    const auto basic = basicDataAddress(table, shanghaiStock(), context);
    ASSERT_TRUE(basic);
    // Each of those characters is percent-encoded, so ID stays one field, followed by T and M, and
    // no fragment appears.
    EXPECT_TRUE(basic->toEncoded().contains("&ID=a%26M%3Dx%23y%20z&T=05&M="));
    EXPECT_TRUE(basic->fragment().isEmpty());
    EXPECT_EQ(text(announcementAddress(table, context)), "http://h/ann?ID=a%26M%3Dx%23y%20z");
    const auto virtualUrl = virtualMarketAddress(table, context);
    ASSERT_TRUE(virtualUrl);
    // mid(5) skips SID=0 before unscrambling with key 0.
    EXPECT_EQ(unscrambleQuery(virtualUrl->query(QUrl::FullyEncoded).toLatin1().mid(5), kDemoQueryKeys[0]),
              "&R=NORMAL&ID=a%26M%3Dx%23y%20z");
}

TEST(WebPageAddress, OnlyWebAddressesComeOut)
{
    // The key table parser refuses these already; the builders refuse them too.
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "ftp://h/x", "data:text/html,x",
                                "http:///nohost", ""}) {
        SCOPED_TRACE(address);
        ServerKeyTable table;
        table.announcement = QString::fromUtf8(address);
        table.virtualTrade = QString::fromUtf8(address);
        table.newProBasic = QString::fromUtf8(address);
        EXPECT_FALSE(announcementAddress(table, chinaContext()));
        EXPECT_FALSE(virtualMarketAddress(table, chinaContext()));
        // Non-web schemes, an http address without a host and an empty string all yield no address
        // from every builder.
        EXPECT_FALSE(basicDataAddress(table, shanghaiStock(), chinaContext()));
        EXPECT_FALSE(addressWithName(QString::fromUtf8(address), QStringLiteral("demo")));
    }
}

TEST(WebPageAddress, AnnouncementAndChatAddresses)
{
    ServerKeyTable table;
    table.announcement = QStringLiteral("http://h/ann");
    // Without a trailing ID=, the announcement address is used unchanged; with one, the user id
    // becomes its value.
    EXPECT_EQ(text(announcementAddress(table, chinaContext())), "http://h/ann");
    table.announcement = QStringLiteral("http://h/ann?x=1&ID=");
    EXPECT_EQ(text(announcementAddress(table, chinaContext())), "http://h/ann?x=1&ID=demo");

    EXPECT_EQ(text(addressWithName(QStringLiteral("http://h/chat"), QStringLiteral("demo"))),
              "http://h/chat?Name=demo");
    // An address with a query gets the name as one more field.
    EXPECT_EQ(text(addressWithName(QStringLiteral("https://h/chat?room=2"), QStringLiteral("a b"))),
              "https://h/chat?room=2&Name=a%20b");
}

TEST(WebPageAddress, PagesShownByTheKeyTable)
{
    ServerKeyTable none;
    ServerKeyTable all;
    all.announcement = QStringLiteral("http://h/a");
    all.newBasic = QStringLiteral("http://h/b");
    all.virtualTrade = QStringLiteral("http://h/v");
    for (WebPageKind kind : {WebPageKind::Announcement, WebPageKind::BasicData, WebPageKind::VirtualMarket}) {
        EXPECT_FALSE(hasWebPage(none, kind, Region::China, false));
        EXPECT_TRUE(hasWebPage(all, kind, Region::China, false));
    }
    // Taiwan takes only BASEBASIC; the futures-spot edition has no basic-data page.
    EXPECT_FALSE(hasWebPage(all, WebPageKind::BasicData, Region::Taiwan, false));
    EXPECT_FALSE(hasWebPage(all, WebPageKind::BasicData, Region::China, true));
    EXPECT_TRUE(hasWebPage(all, WebPageKind::VirtualMarket, Region::China, true));

    // The message page: the futures-spot edition only, from 10 characters on.
    struct Case {
        const char* member;
        bool futuresSpot;
        bool shown;
    };
    // The third case has nine characters and is hidden even in the futures-spot edition. A long
    // enough address is still hidden outside that edition.
    const Case cases[] = {{"http://h/m", true, true}, {"http://h/m", false, false}, {"http://h/", true, false}};
    for (const Case& c : cases) {
        ServerKeyTable table;
        table.member = QString::fromUtf8(c.member);
        EXPECT_EQ(hasWebPage(table, WebPageKind::Messages, Region::China, c.futuresSpot), c.shown) << c.member;
    }
    // An empty member address hides the message page.
    EXPECT_FALSE(hasWebPage(none, WebPageKind::Messages, Region::China, true));
}
