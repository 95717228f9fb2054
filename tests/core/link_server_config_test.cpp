// The server configuration reply: login notice, help menu, key table and
// industry class lists.
#include "core/link/server_config.h"

#include <gtest/gtest.h>

using namespace qdx;

namespace {

// The region is set after defaultAppConfig, so a test can pair any region with any text mode, as
// the Taiwan and Gb case below does.
AppConfig configFor(Region region, TextMode mode, VariantRow row = VariantRow::RBFuturesSpot)
{
    AppConfig config = defaultAppConfig(brandVariantFor(row), mode);
    config.region = region;
    return config;
}

// A failed parse or a different variant records a non-fatal failure and yields a default T. Later
// checks then fail instead of reading a variant that isn't there.
template <typename T>
T parsedAs(const QByteArray& payload, const AppConfig& config)
{
    const auto parsed = parseServerConfig(payload, config);
    EXPECT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed && std::holds_alternative<T>(*parsed));
    return parsed && std::holds_alternative<T>(*parsed) ? std::get<T>(*parsed) : T{};
}

// Absence maps to "<absent>", so an EXPECT_EQ against a string can require that a value was
// refused.
std::string str(const std::optional<QString>& value)
{
    return value ? value->toStdString() : "<absent>";
}

} // namespace

TEST(ServerConfig, SubTypeMustLeadThePayload)
{
    const AppConfig config = configFor(Region::China, TextMode::Gb);
    // All of these are rejected: an empty payload, a subtype with no separator, the unknown
    // subtypes 2 and 99, a non-numeric or empty subtype, and a zero-padded or negative one.
    for (const QByteArray payload : {QByteArray(""), QByteArray("1"), QByteArray("2;x"),
                                     QByteArray("x;y"), QByteArray(";y"), QByteArray("0003;y"),
                                     QByteArray("-1;y"), QByteArray("99;y")}) {
        SCOPED_TRACE(payload.toStdString());
        EXPECT_FALSE(parseServerConfig(payload, config).has_value());
    }
    const QByteArray notice = "0;" + QByteArray::fromHex("d6d0cec4") + ";second";
    // Subtype 0 keeps everything after "0;" as the notice text, including later semicolons.
    EXPECT_EQ(parsedAs<LoginNotice>(notice, config).text, notice.mid(2));
}

TEST(ServerConfig, WebAddressesAreHttpOrHttpsWithAHost)
{
    // The scheme is matched without case, and a host with a port is accepted.
    for (const char* ok : {"http://a.example/x?ID=", "https://10.0.0.1:8443/p", "HTTP://A.EXAMPLE"})
        EXPECT_TRUE(isWebAddress(QString::fromLatin1(ok))) << ok;
    // Refused: other schemes, a scheme with no host, a single slash, no scheme at all, and a host
    // containing a space.
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://a.example/",
                            "http://", "http:/x", "a.example/page", "http://a b.example/"})
        EXPECT_FALSE(isWebAddress(QString::fromLatin1(bad))) << bad;
}

TEST(ServerConfig, HelpMenuSkipsScrollMessageRefusesNonWebAndStopsAtNineteen)
{
    // The SHOWSCROLLMSG entry is skipped, the non-web addresses are refused, and the empty field
    // and the field with no address make no item. None of them uses up the cap.
    QByteArray payload = "1;SHOWSCROLLMSG http://scroll.example/;Bad javascript:alert(1);"
                         "Local file:///etc/passwd;;NoAddress;";
    for (int i = 0; i < 25; ++i)
        payload += "Item" + QByteArray::number(i) + " http://help.example/" + QByteArray::number(i) + ';';
    const HelpMenu menu = parsedAs<HelpMenu>(payload, configFor(Region::China, TextMode::Gb));
    // Of the 25 numbered items only kMaxHelpItems stay: Item0 through Item18, nineteen in all.
    ASSERT_EQ(menu.items.size(), kMaxHelpItems);
    EXPECT_EQ(menu.items.first().caption.toStdString(), "Item0");
    EXPECT_EQ(menu.items.first().address.toStdString(), "http://help.example/0");
    EXPECT_EQ(menu.items.last().caption.toStdString(), "Item18");
}

TEST(ServerConfig, HelpCaptionsFollowTheTextMode)
{
    struct Case {
        Region region;
        TextMode mode;
        QByteArray caption;
        const char* shown;
    };
    // Each region's caption bytes are tried under both modes. The shown text takes the script of
    // the mode, not of the region.
    const Case cases[] = {
        {Region::Taiwan, TextMode::Gb, QByteArray::fromHex("bd75a457bba1a9fa"), "线上说明"},
        {Region::Taiwan, TextMode::Big5, QByteArray::fromHex("bd75a457bba1a9fa"), "線上說明"},
        {Region::China, TextMode::Big5, QByteArray::fromHex("b0efd6fa"), "幫助"},
        {Region::China, TextMode::Gb, QByteArray::fromHex("b0efd6fa"), "帮助"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const HelpMenu menu = parsedAs<HelpMenu>("1;" + c.caption + " http://h.example/",
                                                 configFor(c.region, c.mode));
        ASSERT_EQ(menu.items.size(), 1);
        EXPECT_EQ(menu.items.first().caption.toStdString(), c.shown);
    }
}

TEST(ServerConfig, KeyTableMatchesBrandedPrefixesWithoutCase)
{
    // Keys are matched without case against the brand's prefix, RBS_ for the default row, and a
    // key that begins with a known key matches it too. Values are trimmed. Another brand's key and
    // an unknown key are ignored.
    const QByteArray payload =
        "3;rbs_about http://a.example/about;"
        "RBS_ABOUTPAGE http://a.example/second;"       // begins with the key: matches it too
        "RB_UPDATE http://wrong-brand.example/;"         // another brand's key
        "RBS_OPERATION_MANUAL  http://m.example/  ;"    // spaces around the value
        "newprobasic http://f10.example/?a=1;"
        "ConnectUrl_1 rbdata2.example.com;"
        "CONNECTURL_2 http://not-a-host.example/;"
        "RBS_NOTICE_1_URL 5000,http://n.example/p?a=1,b=2,320;"
        "SOUNDDATA http://s.example/snd;"
        "TTSSOUNDDATA http://t.co/;"                     // 11 characters
        "Background_Job_Host 10.0.0.5;"
        "RBS_CHAT_URL https://chat.example/room;"
        "UNKNOWN_KEY http://x.example/;";
    const ServerKeyTable table =
        parsedAs<ServerKeyTable>(payload, configFor(Region::China, TextMode::Gb));
    EXPECT_EQ(str(table.about), "http://a.example/second");   // the later field overwrites
    EXPECT_EQ(str(table.update), "<absent>");
    EXPECT_EQ(str(table.operationManual), "http://m.example/");
    EXPECT_EQ(str(table.newProBasic), "http://f10.example/?a=1");
    // baseBasic was never sent, so it stays absent.
    EXPECT_EQ(str(table.baseBasic), "<absent>");
    EXPECT_EQ(str(table.connectUrl1), "rbdata2.example.com");
    // A connect domain must be a plain host name, so a URL is refused.
    EXPECT_EQ(str(table.connectUrl2), "<absent>");
    ASSERT_TRUE(table.notice.has_value());
    EXPECT_EQ(table.notice->intervalMs, 5000);
    // The notice value splits at its first and last commas: interval 5000, width 320, and the page
    // in between keeps its own commas.
    EXPECT_EQ(table.notice->page.toStdString(), "http://n.example/p?a=1,b=2");
    EXPECT_EQ(table.notice->width, 320);
    EXPECT_EQ(str(table.soundData), "http://s.example/snd");
    // At 11 characters this address is long enough to keep.
    EXPECT_EQ(str(table.ttsSoundData), "http://t.co/");
    EXPECT_EQ(str(table.backgroundJobHost), "10.0.0.5");
    EXPECT_EQ(str(table.chatUrl), "https://chat.example/room");
}

// The connect domains replace the ones chosen at start-up, so they pass the
// same test: a plain host name on one of the operator's domain stems.
TEST(ServerConfig, ConnectDomainsMustBeOnTheOperatorsDomains)
{
    // Each value is sent under both connect keys, and both keys must keep or refuse it alike.
    struct Case { const char* value; const char* kept; };
    const Case cases[] = {
        {"rbdata2.example.com", "rbdata2.example.com"},
        {"QDXDATA.example.net", "QDXDATA.example.net"},
        {"attacker.example.com", "<absent>"},
        {"10.0.0.5", "<absent>"},          // a host, but not an operator domain
        {"127.0.0.1", "<absent>"},
        {"rbdat", "<absent>"},             // shorter than a stem
        {"rbdata.example/x", "<absent>"},  // not a plain host name
        {"xrbdata.example.com", "<absent>"},
        {"rbdata2.", "<absent>"},           // on a stem, but an empty label: not a host
        {"rbdata2..example.com", "<absent>"},
        {"rbdata2.-x.com", "<absent>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ServerKeyTable table = parsedAs<ServerKeyTable>(
            "3;CONNECTURL_1 " + QByteArray(c.value) + ";CONNECTURL_2 " + QByteArray(c.value) + ";",
            configFor(Region::China, TextMode::Gb));
        // An uppercase value is kept as sent: case is ignored in the check, but the value is not
        // changed.
        EXPECT_EQ(str(table.connectUrl1), c.kept);
        EXPECT_EQ(str(table.connectUrl2), c.kept);
    }
}

TEST(ServerConfig, KeyTableLengthRulesAndRefusedAddresses)
{
    const QByteArray payload =
        "3;RBS_ANNOUNCEMENT http:;"                     // 5 characters: absent
        "RBS_SERVICE https;"
        "RBS_COMPSERVICE http://c.example/;"
        "RBS_ROLLNEWS http://n.e;"                      // under 11: the news bar hides
        "SOUNDDATA http://s.e;"
        "RBS_UPDATE javascript:alert(1);"
        "RBS_HELPCOMMON file:///etc/passwd;"
        "RBS_BROWSERPOPUP data:text/html,<b>x</b>;"
        "RBS_NOTICE_1_URL x,javascript:alert(1),300;"
        "Background_Job_Host jobs.example.com;rm -rf;"
        "RBS_BILLINLOGIN https://bill.example/login;";
    const ServerKeyTable table =
        parsedAs<ServerKeyTable>(payload, configFor(Region::China, TextMode::Gb));
    EXPECT_EQ(str(table.announcement), "<absent>");
    EXPECT_EQ(str(table.service), "<absent>");
    EXPECT_EQ(str(table.compService), "http://c.example/");
    EXPECT_EQ(str(table.rollNews), "<absent>");
    EXPECT_EQ(str(table.soundData), "<absent>");
    EXPECT_EQ(str(table.update), "<absent>");
    EXPECT_EQ(str(table.helpCommon), "<absent>");
    EXPECT_EQ(str(table.browserPopup), "<absent>");
    // A notice with a non-numeric interval and a non-web page yields no notice at all.
    EXPECT_FALSE(table.notice.has_value());
    EXPECT_EQ(str(table.backgroundJobHost), "jobs.example.com");
    // The ranking service's address may name its port; nothing else may follow the host.
    for (const auto& [value, kept] : {std::pair{"127.0.0.1:40001", "127.0.0.1:40001"},
                                      {"jobs.example.com:0", "<absent>"},
                                      {"jobs.example.com:80/x", "<absent>"},
                                      {"http://jobs.example.com", "<absent>"}}) {
        // A host with a port is kept. Port 0, a path after the port, or a scheme in front is
        // refused.
        const ServerKeyTable one = parsedAs<ServerKeyTable>("3;Background_Job_Host " + QByteArray(value) + ';',
                                                            configFor(Region::China, TextMode::Gb));
        EXPECT_EQ(str(one.backgroundJobHost), kept) << value;
    }
    // The chat server's address follows the same rule.
    for (const auto& [value, kept] : {std::pair{"127.0.0.1:40002", "127.0.0.1:40002"},
                                      {"chat.example.com:0", "<absent>"},
                                      {"http://chat.example.com", "<absent>"}}) {
        const ServerKeyTable one = parsedAs<ServerKeyTable>("3;CHAT_SERVER " + QByteArray(value) + ';',
                                                            configFor(Region::China, TextMode::Gb));
        EXPECT_EQ(str(one.chatServer), kept) << value;
    }
    EXPECT_EQ(str(table.billingLogin), "https://bill.example/login");
}

TEST(ServerConfig, NoticeDefaultsAndProtectorLinkCap)
{
    // An empty interval falls back to kDefaultNoticeIntervalMs, and a missing width gives 0.
    QByteArray payload = "3;PNS_NOTICE_1_URL ,https://n.example/;";
    // This link's address is not a web address, so it is refused and does not count toward the
    // cap.
    payload += "PNS_PROTECTOR_X Bad,javascript:alert(1);";
    for (int i = 0; i < 60; ++i)
        payload += "PNS_PROTECTOR_" + QByteArray::number(i) + " Link " + QByteArray::number(i)
                   + ",http://p.example/" + QByteArray::number(i) + ';';
    // The PN row's keys carry the PNS_ prefix, and this config pairs Taiwan with Big5.
    const ServerKeyTable table = parsedAs<ServerKeyTable>(
        payload, configFor(Region::Taiwan, TextMode::Big5, VariantRow::PNFuturesSpot));
    ASSERT_TRUE(table.notice.has_value());
    EXPECT_EQ(table.notice->intervalMs, kDefaultNoticeIntervalMs);
    EXPECT_EQ(table.notice->page.toStdString(), "https://n.example/");
    EXPECT_EQ(table.notice->width, 0);
    // Sixty valid links are offered and the last one kept is link 49, so the first fifty are kept
    // in order.
    ASSERT_EQ(table.protectorLinks.size(), kMaxProtectorLinks);
    EXPECT_EQ(table.protectorLinks.first().name.toStdString(), "Link 0");
    EXPECT_EQ(table.protectorLinks.last().address.toStdString(), "http://p.example/49");
}

TEST(ServerConfig, ClassListsSplitAtColonAndAreCapped)
{
    // General records come first, and the lone ":" field switches to the detailed list.
    QByteArray payload = "4;";
    for (int i = 0; i < 120; ++i)
        payload += "G" + QByteArray::number(i) + " General " + QByteArray::number(i) + ';';
    payload += ":;";
    // "nospace", the empty field and ":again" yield no record, so only D1 and the long record
    // reach the detailed list.
    payload += "D1 Detailed one;nospace;;:again;";
    // 15 code bytes; 63 name bytes would split the GB character 中.
    payload += QByteArray(20, 'C') + ' ' + QByteArray(62, 'N') + QByteArray::fromHex("d6d0cec4") + ';';
    const ClassLists lists = parsedAs<ClassLists>(payload, configFor(Region::China, TextMode::Gb));
    // The 120 general records are cut to kMaxClassRecords. The last kept is G99, so the first
    // hundred stay.
    ASSERT_EQ(lists.general.size(), kMaxClassRecords);
    EXPECT_EQ(lists.general.first().code, "G0");
    EXPECT_EQ(lists.general.first().name, "General 0");
    EXPECT_EQ(lists.general.last().code, "G99");
    ASSERT_EQ(lists.detailed.size(), 2);
    EXPECT_EQ(lists.detailed[0].code, "D1");
    EXPECT_EQ(lists.detailed[0].name, "Detailed one");
    // The 20-byte code is cut to 15 bytes, and the name stops at 62 bytes rather than split the
    // two-byte character after them.
    EXPECT_EQ(lists.detailed[1].code, QByteArray(15, 'C'));
    EXPECT_EQ(lists.detailed[1].name, QByteArray(62, 'N'));
}
