// What start-up reads from and writes to the settings store.
#include "core/settings/startup_settings.h"
#include "core/settings/stored_value_scrambler.h"
#include "settings_test_fixture.h"

#include <QDir>

using namespace qdx;

namespace {

// Gives each test a config for the RBFuturesSpot row in Gb text mode on top of
// test::SettingsStoreTest, which supplies dir_. dataRoot() is the folder under dir_ that start-up
// may use for its default work directory, and appKey() names where this row's values are kept in
// the store.
class StartupSettingsTest : public test::SettingsStoreTest {
protected:
    AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode::Gb);
    QString appKey() const { return config.appKey(); }
    QString dataRoot() const { return dir_.filePath("data"); }
};

} // namespace

TEST_F(StartupSettingsTest, FreshProfileWritesVersionAndCreatesTheWorkDirectory)
{
    // With nothing stored, the work directory becomes dataRoot() plus the row's folder name and is
    // created on disk. Both that path and the row's version are written back, and the preference
    // and domain fields keep their defaults.
    const StartupReport report = loadStartupSettings(config, dataRoot(), kDemoScrambleKeys);
    EXPECT_TRUE(report.workDirUsable);
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(config.workDir, dataRoot() + "/QDXDC_SF_CN");
    EXPECT_TRUE(QDir(config.workDir).exists());
    EXPECT_EQ(C_REGISTER::readOneText(appKey(), "Version"), std::optional<QString>("3.0292"));
    EXPECT_EQ(C_REGISTER::readOneText(appKey(), "NewWorkDir"), std::optional<QString>(config.workDir));
    EXPECT_TRUE(config.stockListShowQuote);
    EXPECT_FALSE(config.singleClick);
    EXPECT_EQ(config.domains, config.variant.defaultDomains);
}

TEST_F(StartupSettingsTest, EmptyWorkDirIsReplacedAndAnExistingVersionKept)
{
    // An empty stored NewWorkDir counts as missing and is overwritten with the chosen default. A
    // Version already in the store is left as it is rather than replaced by the built one.
    C_REGISTER::writeOneText(appKey(), "NewWorkDir", "");
    C_REGISTER::writeOneText(appKey(), "Version", "2.0001");
    loadStartupSettings(config, dataRoot(), kDemoScrambleKeys);
    EXPECT_EQ(C_REGISTER::readOneText(appKey(), "NewWorkDir"), std::optional<QString>(config.workDir));
    EXPECT_EQ(C_REGISTER::readOneText(appKey(), "Version"), std::optional<QString>("2.0001"));
}

TEST_F(StartupSettingsTest, UnusableWorkDirIsReportedAndStartContinues)
{
    // A plain file at the stored work directory path cannot become a directory, so the report
    // marks it unusable with exactly one problem instead of failing the whole load.
    QFile blocker(dir_.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    C_REGISTER::writeOneText(appKey(), "NewWorkDir", dir_.filePath("blocker"));
    const StartupReport report = loadStartupSettings(config, dataRoot(), kDemoScrambleKeys);
    EXPECT_FALSE(report.workDirUsable);
    EXPECT_EQ(report.problems.size(), 1);
}

TEST_F(StartupSettingsTest, PreferencesAndScrambledDomains)
{
    // Preferences are read as text: "0" turns the quote column off and "1" turns single click on,
    // while "2" still leaves stockNameRight false. Connect_1 holds a valid scrambled domain and
    // replaces slot 0. Connect_2 decodes to only five characters, too short for a stored domain,
    // so slot 1 keeps the row's default.
    C_REGISTER reg(appKey(), false);
    reg.writeText("CommonStockListShowQuote", "0");
    reg.writeText("SingleClick", "1");
    reg.writeText("StockNameRight", "2");
    reg.writeText("Connect_1", scrambleTextAddXor("rbdata9.example.org", kDemoScrambleKeys.domain));
    reg.writeText("Connect_2", scrambleTextAddXor("rbdat", kDemoScrambleKeys.domain));
    loadStartupSettings(config, dataRoot(), kDemoScrambleKeys);
    EXPECT_FALSE(config.stockListShowQuote);
    EXPECT_TRUE(config.singleClick);
    EXPECT_FALSE(config.stockNameRight);
    EXPECT_EQ(config.domains.value(0), "rbdata9.example.org");
    EXPECT_EQ(config.domains.value(1), config.variant.defaultDomains.value(1));
}
