/*
 * Checks AppSettings over the base fixture's settings store under one fixed application key.
 * Values go in raw through C_REGISTER, as text or binary, and are read through AppSettings
 * accessors. Others go in through AppSettings setters and are inspected raw through C_REGISTER. A
 * table-driven case covers absent, valid and malformed text for each accessor. Further cases cover
 * the size minimum, the byte order and scrambling of server address and port, scrambled domains,
 * and text and date round trips.
 */
#include "core/settings/app_settings.h"
#include "core/settings/c_register.h"
#include "core/settings/stored_value_scrambler.h"
#include "settings_test_fixture.h"

#include <functional>

namespace qdx::test {
namespace {

const QString kAppKey = QStringLiteral("Software\\QDX\\Kelv_RBFS");

class AppSettingsTest : public SettingsStoreTest {
protected:
    // Writes one raw text value, bypassing AppSettings, so an accessor's reading of stored text
    // can be checked directly.
    void store(const QString& name, const QString& text)
    {
        ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey, name, text));
    }
    void storeBinary(const QString& name, const QByteArray& bytes)
    {
        // Writes raw binary bytes, which the server address and port checks use to place malformed
        // values.
        ASSERT_TRUE(C_REGISTER(kAppKey, false).writeBinary(name, bytes));
    }

    // Built without keys: its address and port bytes are unscrambled below with
    // kDemoScrambleKeys.file, and its domains can't be read with the custom domain constants.
    AppSettings settings{kAppKey};
};

// One stored value (or none) and what the accessor makes of it.
struct DefaultCase {
    const char* name;
    std::optional<const char*> stored;
    std::function<int(const AppSettings&)> read;
    int expected;
};

TEST_F(AppSettingsTest, AbsentAndStoredValuesGiveTheirMeaning)
{
    using S = const AppSettings&;
    // Absent and "wsMaximized" both read as maximized, but "maximized" does not. ServerCount maps
    // "7" to 3, "4" to 0, and junk to the absent value 1. ActiveWindows below 1 gives 1. An empty
    // CommonStockListShowQuote reads 0 although an absent one reads 1. SingleClick is set only by
    // "1", while any nonzero UnShowMultiMonitorQuestion sets it.
    const DefaultCase cases[] = {
        {"WindowState", std::nullopt, [](S s) { return int(s.mainWindowMaximized()); }, 1},
        {"WindowState", "wsMaximized", [](S s) { return int(s.mainWindowMaximized()); }, 1},
        {"WindowState", "wsNormal", [](S s) { return int(s.mainWindowMaximized()); }, 0},
        {"WindowState", "maximized", [](S s) { return int(s.mainWindowMaximized()); }, 0},
        {"WeightIndexClose", std::nullopt, [](S s) { return int(s.weightIndexClosed()); }, 1},
        {"WeightIndexClose", "0", [](S s) { return int(s.weightIndexClosed()); }, 0},
        {"WeightIndexClose", "1", [](S s) { return int(s.weightIndexClosed()); }, 1},
        {"ServerCount", std::nullopt, [](S s) { return s.serverCount(); }, 1},
        {"ServerCount", "7", [](S s) { return s.serverCount(); }, 3},
        {"ServerCount", "4", [](S s) { return s.serverCount(); }, 0},
        {"ServerCount", "junk", [](S s) { return s.serverCount(); }, 1},
        {"ActiveWindows", std::nullopt, [](S s) { return s.activeWindows(); }, 1},
        {"ActiveWindows", "0", [](S s) { return s.activeWindows(); }, 1},
        {"ActiveWindows", "-3", [](S s) { return s.activeWindows(); }, 1},
        {"ActiveWindows", "3", [](S s) { return s.activeWindows(); }, 3},
        {"CommonStockListShowQuote", std::nullopt, [](S s) { return int(s.commonStockListShowQuote()); }, 1},
        {"CommonStockListShowQuote", "1", [](S s) { return int(s.commonStockListShowQuote()); }, 1},
        {"CommonStockListShowQuote", "0", [](S s) { return int(s.commonStockListShowQuote()); }, 0},
        {"CommonStockListShowQuote", "", [](S s) { return int(s.commonStockListShowQuote()); }, 0},
        {"SingleClick", std::nullopt, [](S s) { return int(s.singleClick()); }, 0},
        {"SingleClick", "1", [](S s) { return int(s.singleClick()); }, 1},
        {"SingleClick", "2", [](S s) { return int(s.singleClick()); }, 0},
        {"StockNameRight", "1", [](S s) { return int(s.stockNameRight()); }, 1},
        {"SaveInfo", std::nullopt, [](S s) { return int(s.saveInfo()); }, 0},
        {"UseMultiMonitor", "1", [](S s) { return int(s.useMultiMonitor()); }, 1},
        {"Contract", std::nullopt, [](S s) { return int(s.contractAccepted()); }, 0},
        {"Contract", "1", [](S s) { return int(s.contractAccepted()); }, 1},
        {"UnShowMultiMonitorQuestion", std::nullopt, [](S s) { return int(s.unShowMultiMonitorQuestion()); }, 0},
        {"UnShowMultiMonitorQuestion", "0", [](S s) { return int(s.unShowMultiMonitorQuestion()); }, 0},
        {"UnShowMultiMonitorQuestion", "2", [](S s) { return int(s.unShowMultiMonitorQuestion()); }, 1},
        {"GainCalcMode", std::nullopt, [](S s) { return s.gainCalcMode().value_or(-1); }, -1},
        {"GainCalcMode", "2", [](S s) { return s.gainCalcMode().value_or(-1); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + (c.stored ? *c.stored : "(absent)"));
        // Removing the value first keeps a name's earlier case from leaking into the next one.
        C_REGISTER(kAppKey, false).removeValue(QString::fromLatin1(c.name));
        if (c.stored)
            store(QString::fromLatin1(c.name), QString::fromUtf8(*c.stored));
        EXPECT_EQ(c.read(settings), c.expected);
    }
}

TEST_F(AppSettingsTest, MainWindowSizeIsUsedOnlyAboveTheMinimum)
{
    const QSize form(800, 600);
    // With nothing stored, the form's own size is used.
    EXPECT_EQ(settings.mainWindowSize(form), form);
    store(QStringLiteral("Width"), QStringLiteral("600"));
    store(QStringLiteral("Height"), QStringLiteral("391"));
    // Width 600 is below the minimum and falls back to 800, while height 391 is taken.
    EXPECT_EQ(settings.mainWindowSize(form), QSize(800, 391));
    ASSERT_TRUE(settings.setMainWindowSize(QSize(1024, 390)));
    // Width 1024 is taken and height 390 falls back to 600, so the minimum height lies between 390
    // and 391.
    EXPECT_EQ(settings.mainWindowSize(form), QSize(1024, 600));
}

TEST_F(AppSettingsTest, ServerAddressAndPortKeepTheirByteOrder)
{
    EXPECT_FALSE(settings.serverAddress().has_value());
    // When nothing is stored, there is no address and the port defaults to 80.
    EXPECT_EQ(settings.serverPort(), 80);

    ASSERT_TRUE(settings.setServerAddress(0x7F000102));   // 127.0.1.2
    ASSERT_TRUE(settings.setServerPort(18543));           // 0x486F
    EXPECT_EQ(settings.serverAddress(), 0x7F000102u);
    EXPECT_EQ(settings.serverPort(), 18543);

    const C_REGISTER key(kAppKey, true);
    const ScrambleKeys keys = kDemoScrambleKeys;
    // The address is stored as 4 bytes, high byte first; the port as 2 bytes, low byte first, so
    // 0x486F is stored as 6F 48. Both are scrambled with the file key.
    EXPECT_EQ(unAddXor(*key.readBinary(QStringLiteral("SIP"), 4), keys.file),
              QByteArray("\x7F\x00\x01\x02", 4));
    EXPECT_EQ(unAddXor(*key.readBinary(QStringLiteral("SPORT"), 2), keys.file),
              QByteArray("\x6F\x48", 2));
}

TEST_F(AppSettingsTest, MalformedServerAddressOrPortFallsBack)
{
    const AddXorKey file = kDemoScrambleKeys.file;
    // A 5-byte address and a 1-byte port have the wrong lengths and are refused.
    storeBinary(QStringLiteral("SIP"), addXor(QByteArray("\x7F\x00\x00\x01\x09", 5), file));
    storeBinary(QStringLiteral("SPORT"), addXor(QByteArray("\x50", 1), file));
    EXPECT_FALSE(settings.serverAddress().has_value());
    EXPECT_EQ(settings.serverPort(), 80);

    storeBinary(QStringLiteral("SIP"), addXor(QByteArray("\x7F\x00", 2), file));
    // A 2-byte address is refused, and a port of zero also falls back to 80.
    storeBinary(QStringLiteral("SPORT"), addXor(QByteArray("\x00\x00", 2), file));
    EXPECT_FALSE(settings.serverAddress().has_value());
    EXPECT_EQ(settings.serverPort(), 80);

    // The port is read only in its binary form, so a text value under the same name gives the
    // default.
    store(QStringLiteral("SPORT"), QStringLiteral("8080"));   // text, not the binary form
    EXPECT_EQ(settings.serverPort(), 80);
}

TEST_F(AppSettingsTest, DomainsAreStoredScrambledWithTheGivenKeys)
{
    ScrambleKeys keys = kDemoScrambleKeys;
    // Custom domain constants, so that only an AppSettings built with the same keys can read the
    // domains back.
    keys.domain = {.addend = 0x01, .mask = 0xFF};
    AppSettings custom(kAppKey, keys);
    ASSERT_TRUE(custom.setConnectDomain(1, QStringLiteral("spot.example.test")));
    ASSERT_TRUE(custom.setConnectDomain(2, QStringLiteral("futures.example.test")));

    EXPECT_EQ(custom.connectDomain(1), QStringLiteral("spot.example.test"));
    EXPECT_EQ(custom.connectDomain(2), QStringLiteral("futures.example.test"));
    const auto stored = C_REGISTER::readOneText(kAppKey, QStringLiteral("Connect_1"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->contains(QStringLiteral("spot")));
    // The stored text is exactly scrambleTextAddXor of the plain name with the domain constants.
    EXPECT_EQ(*stored, scrambleTextAddXor(QStringLiteral("spot.example.test"), keys.domain));
    // Read with the other constants the bytes are no valid text: treated as absent.
    EXPECT_FALSE(settings.connectDomain(1).has_value());
}

TEST_F(AppSettingsTest, TextValuesAndDatesRoundTrip)
{
    // No version is stored at the start.
    EXPECT_FALSE(settings.version().has_value());
    ASSERT_TRUE(settings.setVersion(QStringLiteral("3.0292")));
    // A non-ASCII path round-trips unchanged.
    ASSERT_TRUE(settings.setNewWorkDir(QStringLiteral("/home/u/資料")));
    EXPECT_EQ(settings.version(), QStringLiteral("3.0292"));
    EXPECT_EQ(settings.newWorkDir(), QStringLiteral("/home/u/資料"));

    ASSERT_TRUE(settings.setPopupMsgDate(QDate(2024, 3, 7)));
    // The date is stored as zero-padded year/month/day joined by slashes.
    EXPECT_EQ(C_REGISTER::readOneText(kAppKey, QStringLiteral("PopupMsgDate")),
              QStringLiteral("2024/03/07"));
    EXPECT_EQ(settings.popupMsgDate(), QDate(2024, 3, 7));
    store(QStringLiteral("PopupMsgDate"), QStringLiteral("2024/3/7x"));
    // Text that doesn't match that form in full, here with unpadded fields and a trailing
    // character, reads as no date.
    EXPECT_FALSE(settings.popupMsgDate().has_value());

    ASSERT_TRUE(settings.setMainWindowMaximized(false));
    // false is stored as "wsNormal", the one text that reads back as not maximized.
    EXPECT_EQ(C_REGISTER::readOneText(kAppKey, QStringLiteral("WindowState")),
              QStringLiteral("wsNormal"));
    EXPECT_FALSE(settings.mainWindowMaximized());
}

} // namespace
} // namespace qdx::test
