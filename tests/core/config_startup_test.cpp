// Start-up configuration: command line, text mode, variant rows, file names,
// work directory, domains and the account check.
#include "core/config/account_check.h"
#include "core/config/app_config.h"
#include "core/config/command_line.h"
#include "core/config/domain_choice.h"
#include "core/config/work_directory.h"
#include "core/text/text_mode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qdx;

namespace {

// Builds a new config for the same row and text mode on each call, so one case's changes cannot
// carry into the next.
AppConfig freshConfig()
{
    return defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode::Gb);
}

} // namespace

TEST(CommandLine, RegionArgumentsApplyInOrderWithoutCase)
{
    struct Case {
        QStringList args;
        Region region;
    };
    // Region words match without regard to case and are applied left to right, so the last one
    // wins: "TAIWAN china" ends as China. With no arguments the region stays China.
    const Case cases[] = {
        {{}, Region::China},
        {{"TAIWAN"}, Region::Taiwan},
        {{"taiwan"}, Region::Taiwan},
        {{"TAIWAN", "china"}, Region::China},
        {{"China", "Taiwan"}, Region::Taiwan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        AppConfig config = freshConfig();
        applyCommandLine(config, c.args);
        EXPECT_EQ(config.region, c.region);
    }
}

TEST(CommandLine, FixedServerRotationAndExtensions)
{
    AppConfig config = freshConfig();
    // "ip:" sets the fixed server address and port, and "qd=7" sets the page rotation in seconds.
    // Each option takes its value with it, so "600000" and "TWII" become chart codes, and the
    // stray "bogus" is the only word left in unknown.
    const StartOptions options = applyCommandLine(
        config, {"ip:127.0.0.1:18543", "qd=7", "--account", "demo", "--offline", "--day-chart", "600000", "bogus",
                 "--tick-chart", "TWII", "--display-board"});
    ASSERT_TRUE(config.fixedServer.has_value());
    EXPECT_EQ(config.fixedServer->address, "127.0.0.1");
    EXPECT_EQ(config.fixedServer->port, std::optional<quint16>(18543));
    EXPECT_EQ(config.pageRotationSeconds, 7);
    EXPECT_TRUE(config.displayBoard);
    EXPECT_EQ(options.account, std::optional<QString>("demo"));
    EXPECT_TRUE(options.offline);
    EXPECT_EQ(options.dayChartCode, "600000");
    EXPECT_EQ(options.tickChartCode, "TWII");
    EXPECT_EQ(options.unknown, QStringList{"bogus"});
}

TEST(CommandLine, MinuteChartAndPeriod)
{
    struct Case {
        QStringList args;
        const char* code;
        int period;
        QStringList unknown;
    };
    // Periods 5 and 60 are accepted, while 0, 61 and a non-number are refused. Each refusal leaves
    // minutePeriod at 0 and is reported in unknown as the option and its value joined by a space,
    // with an empty value when none followed.
    const Case cases[] = {
        {{"--minute-chart", "600000"}, "600000", 0, {}},
        {{"--minute-chart", "TXF", "--minute-period", "5"}, "TXF", 5, {}},
        {{"--minute-period", "60"}, "", 60, {}},
        // Periods a minute chart cannot show are reported, not used.
        {{"--minute-period", "0"}, "", 0, {"--minute-period 0"}},
        {{"--minute-period", "61"}, "", 0, {"--minute-period 61"}},
        {{"--minute-period", "5m"}, "", 0, {"--minute-period 5m"}},
        {{"--minute-period"}, "", 0, {"--minute-period "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        AppConfig config = freshConfig();
        const StartOptions options = applyCommandLine(config, c.args);
        EXPECT_EQ(options.minuteChartCode, QString::fromLatin1(c.code));
        EXPECT_EQ(options.minutePeriod, c.period);
        EXPECT_EQ(options.unknown, c.unknown);
    }
}

TEST(CommandLine, FlashChartAndStockMessages)
{
    AppConfig config = freshConfig();
    const StartOptions options
        = applyCommandLine(config, {"--flash-chart", "TXF", "--stock-messages", "2330", "--flash-chart"});
    // The last one wins, and an option without its value leaves it empty.
    EXPECT_TRUE(options.flashChartCode.isEmpty());
    EXPECT_EQ(options.stockMessagesCode, "2330");
    // Options come from each call's own arguments, so a second call on the same config reads this
    // code normally.
    EXPECT_EQ(applyCommandLine(config, {"--flash-chart", "600000"}).flashChartCode, "600000");
    // A code is never read as an option: "--flash-chart -h" does not ask for help.
    EXPECT_FALSE(informationText({"--flash-chart", "-h"}, "1").has_value());
    // informationText gives no text here because "--version" is taken as the code for
    // --stock-messages, in the same way as the "-h" case above.
    EXPECT_FALSE(informationText({"--stock-messages", "--version"}, "1").has_value());
}

TEST(CommandLine, FixedServerRejectsBadAddresses)
{
    struct Case {
        const char* value;
        bool accepted;
    };
    // A bare address and a host with port 80 are accepted. An empty value, port 0, port 65536, a
    // non-numeric port, an embedded CR/LF or a slash are all refused.
    const Case cases[] = {
        {"10.1.2.3", true},      {"host.example:80", true}, {"", false},
        {"1.2.3.4:0", false},    {"1.2.3.4:65536", false},  {"1.2.3.4:x", false},
        {"a\r\nHost: b", false}, {"a/b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parseFixedServer(QString::fromUtf8(c.value)).has_value(), c.accepted);
    }
    AppConfig config = freshConfig();
    // "QD=abc" carries a rotation that is not a number, so the word goes to unknown and
    // pageRotationSeconds keeps its default of 5.
    EXPECT_EQ(applyCommandLine(config, {"QD=abc"}).unknown.size(), 1);
    EXPECT_EQ(config.pageRotationSeconds, 5);
}

TEST(TextMode, TraditionalOnlyForTaiwanHongKongMacau)
{
    struct Case {
        const char* locale;
        TextMode mode;
    };
    // Only zh with TW, HK or MO picks Big5, whether joined by '_' or '-' and with or without an
    // encoding suffix. zh_CN, zh_SG, other languages, "C" and an empty name all give Gb.
    const Case cases[] = {
        {"zh_TW.UTF-8", TextMode::Big5}, {"zh_HK", TextMode::Big5}, {"zh_MO.Big5", TextMode::Big5},
        {"zh-TW", TextMode::Big5},       {"zh_CN.UTF-8", TextMode::Gb}, {"zh_SG", TextMode::Gb},
        {"en_US.UTF-8", TextMode::Gb},   {"C", TextMode::Gb},           {"", TextMode::Gb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(textModeForLocaleName(QString::fromUtf8(c.locale)), c.mode);
    }
}

TEST(TextMode, TextForFollowsTheProcessMode)
{
    // The text mode is process-wide state, so it is saved and put back around the test. textFor
    // returns its first argument under Big5 and its second under Gb.
    const TextMode saved = currentTextMode();
    setCurrentTextMode(TextMode::Big5);
    EXPECT_EQ(textFor("錯誤", "错误"), QString::fromUtf8("錯誤"));
    setCurrentTextMode(TextMode::Gb);
    EXPECT_EQ(textFor("錯誤", "错误"), QString::fromUtf8("错误"));
    setCurrentTextMode(saved);
}

TEST(BrandVariant, RowsFollowTheirSwitches)
{
    struct Case {
        VariantRow row;
        const char* code;
        const char* update;
        const char* version;
        bool hasMutex;
    };
    // FuturesSpot rows report version 3.0292 and the rest 2.2196, and only RB and RBFuturesSpot
    // carry a mutex name. Default, PN and PNFuturesSpot share VQSL.exe as update file.
    // VQFuturesSpot has an empty brand code, so its decision tag is just "Decision".
    const Case cases[] = {
        {VariantRow::Default, "VQ", "VQSL.exe", "2.2196", false},
        {VariantRow::RB, "RB", "RBSL.exe", "2.2196", true},
        {VariantRow::RBFuturesSpot, "RBS", "RBSP.exe", "3.0292", true},
        {VariantRow::PN, "PN", "VQSL.exe", "2.2196", false},
        {VariantRow::PNFuturesSpot, "PNS", "VQSL.exe", "3.0292", false},
        {VariantRow::LM, "LM", "WOLT.exe", "2.2196", false},
        {VariantRow::VQFuturesSpot, "", "VQSP.exe", "3.0292", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.row));
        const BrandVariant v = brandVariantFor(c.row);
        EXPECT_EQ(v.brandCode, QString::fromLatin1(c.code));
        EXPECT_EQ(v.updateFile, QString::fromLatin1(c.update));
        EXPECT_EQ(versionFor(v), QString::fromLatin1(c.version));
        EXPECT_EQ(!v.mutexName.isEmpty(), c.hasMutex);
        EXPECT_EQ(v.decisionTag(), v.brandCode + "Decision");
    }
    // The key uses backslash separators; each "\\" in the literal is a single backslash.
    EXPECT_EQ(brandVariantFor(VariantRow::RBFuturesSpot).registryKey, "Software\\QDX\\Kelv_RBFS");
    // This build is the RBFuturesSpot row, the same row that freshConfig and the settings tests
    // use.
    EXPECT_EQ(builtVariantRow(), VariantRow::RBFuturesSpot);
}

TEST(DataFileNames, ChinaPrefixesEveryFileAndStem)
{
    // The loop takes DataFile values as running without gaps from 0 to StockState. Every China
    // name is "C_" before the Taiwan name, except StockState, whose China name is
    // "ChinaC_StockState.dat".
    for (int i = 0; i <= static_cast<int>(DataFile::StockState); ++i) {
        const auto file = static_cast<DataFile>(i);
        const QString taiwan = dataFileName(file, Region::Taiwan);
        const QString china = dataFileName(file, Region::China);
        if (file == DataFile::StockState)
            EXPECT_EQ(china, "ChinaC_StockState.dat");
        else
            EXPECT_EQ(china, "C_" + taiwan);
    }
    // Stems take the same China prefix. A stem may end in a dot, like FuturesEach, or not, like
    // LoginMsgURL.
    EXPECT_EQ(dataFileStem(DataFileStem::FuturesEach, Region::China), "C_FuturesEach.");
    EXPECT_EQ(dataFileStem(DataFileStem::LoginMsgUrl, Region::Taiwan), "LoginMsgURL");
}

TEST(WorkDirectory, DefaultsPerRegionAndRowAndStoredValues)
{
    QTemporaryDir root;
    const BrandVariant fs = brandVariantFor(VariantRow::RBFuturesSpot);
    const BrandVariant lm = brandVariantFor(VariantRow::LM);
    const BrandVariant rb = brandVariantFor(VariantRow::RB);
    const QString r = root.path();
    // With nothing stored, the directory is the root plus a folder chosen by row and region.
    // FuturesSpot China gives QDXDC_SF_CN, LM China gives WOLT_CN, RB China gives QDXDC_CN and RB
    // Taiwan gives QDXDC_TW.
    EXPECT_EQ(chooseWorkDir(std::nullopt, fs, Region::China, r), r + "/QDXDC_SF_CN");
    EXPECT_EQ(chooseWorkDir(std::nullopt, lm, Region::China, r), r + "/WOLT_CN");
    EXPECT_EQ(chooseWorkDir(std::nullopt, rb, Region::China, r), r + "/QDXDC_CN");
    EXPECT_EQ(chooseWorkDir(std::nullopt, rb, Region::Taiwan, r), r + "/QDXDC_TW");
    // Empty, relative and Windows-style stored values fall back to the default.
    for (const char* bad : {"", "  ", "data", "C:\\QDXDC_CN"})
        EXPECT_EQ(chooseWorkDir(QString::fromLatin1(bad), rb, Region::China, r), r + "/QDXDC_CN");
    // A trailing slash is dropped from an absolute stored path. When the stored path ends in the
    // RB China folder, as in the next check, its last part is replaced by this row's folder under
    // the same parent.
    EXPECT_EQ(chooseWorkDir(QString("/srv/x/"), rb, Region::China, r), "/srv/x");
    EXPECT_EQ(chooseWorkDir(QString("/srv/QDXDC_CN"), lm, Region::China, r), "/srv/WOLT_CN");
}

TEST(WorkDirectory, CreatedWhenMissingAndRefusedWhenAFileIsInTheWay)
{
    QTemporaryDir root;
    // Neither a nor b exists yet, so creation must make the whole chain. A second call on the now
    // existing directory still succeeds.
    const QString dir = root.filePath("a/b/QDXDC_CN");
    EXPECT_TRUE(ensureWorkDir(dir));
    EXPECT_TRUE(QDir(dir).exists());
    EXPECT_TRUE(ensureWorkDir(dir));
    QFile blocker(root.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file at the path, or as one of its parents, makes ensureWorkDir return false
    // instead of replacing it or nesting under it.
    EXPECT_FALSE(ensureWorkDir(root.filePath("file")));
    EXPECT_FALSE(ensureWorkDir(root.filePath("file/sub")));
}

TEST(DomainChoice, StoredDomainNeedsLengthStemAndHostCharacters)
{
    const QStringList stems{"qdxdat", "rbdata"};
    const QString fallback = "rbdata.example.com";
    struct Case {
        std::optional<QString> stored;
        const char* expected;
    };
    // A stored domain is used only if it is longer than the refused five-character value and
    // starts with one of the stems, matched without case. It must also hold only host characters
    // such as letters, digits, dots and hyphens. "QDXDATA2.example.net" passes on stem "qdxdat",
    // while a missing value, an unknown stem or a CR/LF gives the fallback.
    const Case cases[] = {
        {std::nullopt, "rbdata.example.com"},
        {QString("qdxda"), "rbdata.example.com"},            // five characters
        {QString("other.example.com"), "rbdata.example.com"},  // unknown stem
        {QString("QDXDATA2.example.net"), "QDXDATA2.example.net"},
        {QString("rbdata-b.example.org"), "rbdata-b.example.org"},
        {QString("rbdata\r\nx"), "rbdata.example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(chooseDomain(c.stored, fallback, stems), QString::fromLatin1(c.expected));
    }
}

TEST(AccountCheck, LengthAndCharacterRules)
{
    struct Case {
        QString account;
        QString password;
        AccountCheck result;
    };
    // Account and password may each have up to 20 characters, and 21 gives TooLong. The account
    // accepts ASCII letters, digits, '_' and '-', but a dot, a space or Chinese characters give
    // BadCharacter. An empty password is accepted.
    const Case cases[] = {
        {QString(20, 'a'), "pw", AccountCheck::Ok},
        {QString(21, 'a'), "pw", AccountCheck::TooLong},
        {"demo", QString(21, 'x'), AccountCheck::TooLong},
        {"a.b", "pw", AccountCheck::BadCharacter},
        {"user_name-9", "", AccountCheck::Ok},
        {QString::fromUtf8("用戶"), "pw", AccountCheck::BadCharacter},
        {"a b", "pw", AccountCheck::BadCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString());
        EXPECT_EQ(checkAccount(c.account, c.password), c.result);
    }
    // The messages follow the process text mode, so the mode is switched for each script and put
    // back at the end.
    const TextMode saved = currentTextMode();
    setCurrentTextMode(TextMode::Big5);
    EXPECT_EQ(accountCheckMessage(AccountCheck::TooLong),
              QString::fromUtf8("*** 帳號名稱或密碼必須少於20個字 ***"));
    setCurrentTextMode(TextMode::Gb);
    EXPECT_TRUE(accountCheckMessage(AccountCheck::BadCharacter).startsWith(QString::fromUtf8("*** 帐号名称必须")));
    setCurrentTextMode(saved);
}
