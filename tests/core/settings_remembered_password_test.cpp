/*
 * Tests how passwords move from scrambled values in the settings file to a keyring. On loading, a
 * keyring entry wins; otherwise the legacy file value is decoded, moved to the keyring, and the
 * legacy values are removed from the file in every tested outcome, including when the keyring is
 * unavailable or refuses writes. The store functions write only the keyring and report Stored,
 * Failed or NoKeyring. A Qt message handler installed around each test collects log output, so
 * tests can check that no password was logged.
 */
#include "core/settings/c_register.h"
#include "core/settings/memory_keyring.h"
#include "core/settings/remembered_password.h"
#include "core/settings/stored_value_scrambler.h"
#include "core/settings/system_keyring.h"
#include "settings_test_fixture.h"

#include <QtGlobal>

namespace qdx::test {
namespace {

const QString kAppKey = QStringLiteral("Software\\QDX\\Kelv_RBFS");
const QString kCommonKey = kAppKey + QStringLiteral("\\Common");
const ScrambleKeys kKeys = kDemoScrambleKeys;

// A global pointer, because a QtMessageHandler is a plain function with no context of its own.
// SetUp points it at log_ and TearDown clears it.
QStringList* capturedLog = nullptr;

// Messages are dropped when no test is running, because the pointer is null then.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedLog != nullptr)
        capturedLog->append(message);
}

class RememberedPasswordTest : public SettingsStoreTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the store is ready before capture starts.
        SettingsStoreTest::SetUp();
        capturedLog = &log_;
        // The previous handler is kept so that TearDown can put it back.
        previousHandler_ = qInstallMessageHandler(captureMessage);
    }
    void TearDown() override
    {
        // The old handler is restored before the fixture and its log_ go away.
        qInstallMessageHandler(previousHandler_);
        capturedLog = nullptr;
        SettingsStoreTest::TearDown();
    }

    void storeLegacy(const QString& name, const QString& scrambled)
    {
        ASSERT_TRUE(C_REGISTER::writeOneText(kCommonKey, name, scrambled));
    }
    // Checked through a read-only object, so the check itself adds nothing to the file.
    bool inFile(const QString& name) const { return C_REGISTER(kCommonKey, true).hasValue(name); }
    void expectNotLogged(const QString& secret) const
    {
        for (const auto& line : log_)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }

    MemoryKeyring keyring_;
    QStringList log_;
    QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(RememberedPasswordTest, LegacyValuesMoveToTheKeyringAndLeaveTheFile)
{
    struct Case {
        const char* label;
        Region region;
        std::optional<QString> newPassword;   // region's add-then-XOR value
        std::optional<QString> oldPassword;   // the older XOR value
        QString expected;
    };
    const Case cases[] = {
        {"Taiwan NewPassword", Region::Taiwan, QStringLiteral("tw-secret"), std::nullopt, "tw-secret"},
        {"China NewPassword", Region::China, QStringLiteral("cn-秘密"), std::nullopt, "cn-秘密"},
        {"only the oldest value", Region::China, std::nullopt, QStringLiteral("old-secret"), "old-secret"},
        {"NewPassword beats Password", Region::Taiwan, QStringLiteral("newer"),
         QStringLiteral("older"), "newer"},
    };
    // Each case gets a fresh keyring but shares the store file, which is left clean because every
    // case checks that both legacy names are gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryKeyring keyring;
        // The same name serves for the legacy file value and the keyring entry: "NewPassword" for
        // Taiwan, "ChinaNewPassword" for China.
        const QString newName = accountPasswordEntry(c.region);
        if (c.newPassword)
            storeLegacy(newName, scrambleTextAddXor(*c.newPassword, kKeys.password));
        if (c.oldPassword)
            storeLegacy(QStringLiteral("Password"), scrambleTextXor(*c.oldPassword, kKeys.legacyPasswordMask));

        const RememberedPassword loaded = loadRememberedPassword(kCommonKey, c.region, keyring, kKeys);
        EXPECT_EQ(loaded.password, c.expected);
        EXPECT_EQ(loaded.origin, PasswordOrigin::MovedToKeyring);
        EXPECT_EQ(keyring.read(newName), c.expected);
        // Both legacy names are removed, including the older "Password" when the newer value won.
        EXPECT_FALSE(inFile(newName));
        EXPECT_FALSE(inFile(QStringLiteral("Password")));

        // Next start: from the keyring, nothing left to migrate.
        const RememberedPassword again = loadRememberedPassword(kCommonKey, c.region, keyring, kKeys);
        EXPECT_EQ(again.password, c.expected);
        EXPECT_EQ(again.origin, PasswordOrigin::Keyring);
        expectNotLogged(c.expected);
    }
}

TEST_F(RememberedPasswordTest, OtherRegionsValueIsLeftForItsOwnMigration)
{
    storeLegacy(QStringLiteral("NewPassword"), scrambleTextAddXor(QStringLiteral("tw"), kKeys.password));
    storeLegacy(QStringLiteral("ChinaNewPassword"), scrambleTextAddXor(QStringLiteral("cn"), kKeys.password));
    // China's migration leaves Taiwan's NewPassword in the file until Taiwan loads.
    EXPECT_EQ(loadRememberedPassword(kCommonKey, Region::China, keyring_, kKeys).password, QStringLiteral("cn"));
    EXPECT_TRUE(inFile(QStringLiteral("NewPassword")));
    EXPECT_EQ(loadRememberedPassword(kCommonKey, Region::Taiwan, keyring_, kKeys).password, QStringLiteral("tw"));
    EXPECT_FALSE(inFile(QStringLiteral("NewPassword")));
}

TEST_F(RememberedPasswordTest, KeyringEntryWinsAndStaleFileValueIsRemoved)
{
    ASSERT_TRUE(keyring_.write(accountPasswordEntry(Region::Taiwan), QStringLiteral("current")));
    storeLegacy(QStringLiteral("NewPassword"), scrambleTextAddXor(QStringLiteral("stale"), kKeys.password));
    const auto loaded = loadRememberedPassword(kCommonKey, Region::Taiwan, keyring_, kKeys);
    EXPECT_EQ(loaded.password, QStringLiteral("current"));
    EXPECT_EQ(loaded.origin, PasswordOrigin::Keyring);
    // The stale file value does not overwrite the keyring entry, yet it is still removed from the
    // file.
    EXPECT_EQ(keyring_.read(accountPasswordEntry(Region::Taiwan)), QStringLiteral("current"));
    EXPECT_FALSE(inFile(QStringLiteral("NewPassword")));
}

TEST_F(RememberedPasswordTest, WithoutAKeyringTheLegacyPasswordServesOnceAndLeavesTheFile)
{
    storeLegacy(QStringLiteral("ChinaNewPassword"), scrambleTextAddXor(QStringLiteral("pw1"), kKeys.password));
    // With no keyring, the legacy password is returned once as NotRemembered and deleted, so the
    // next start finds nothing.
    keyring_.setAvailable(false);
    const auto loaded = loadRememberedPassword(kCommonKey, Region::China, keyring_, kKeys);
    EXPECT_EQ(loaded.password, QStringLiteral("pw1"));
    EXPECT_EQ(loaded.origin, PasswordOrigin::NotRemembered);
    EXPECT_FALSE(inFile(QStringLiteral("ChinaNewPassword")));
    // The name is also gone from the raw file text, not just hidden from reads.
    EXPECT_FALSE(fileContents().contains("ChinaNewPassword"));

    keyring_.setAvailable(true);
    // A keyring that refuses writes gives the same outcome and stays empty.
    keyring_.setWritesFail(true);
    storeLegacy(QStringLiteral("ChinaNewPassword"), scrambleTextAddXor(QStringLiteral("pw2"), kKeys.password));
    const auto refused = loadRememberedPassword(kCommonKey, Region::China, keyring_, kKeys);
    EXPECT_EQ(refused.password, QStringLiteral("pw2"));
    EXPECT_EQ(refused.origin, PasswordOrigin::NotRemembered);
    EXPECT_FALSE(inFile(QStringLiteral("ChinaNewPassword")));
    EXPECT_TRUE(keyring_.entries().isEmpty());
}

TEST_F(RememberedPasswordTest, UnreadableOrEmptyLegacyValueGivesNothingAndIsRemoved)
{
    // Not valid scrambled bytes, so decoding fails: the result is None, the "Password" fallback is
    // not used, and both values are removed.
    storeLegacy(QStringLiteral("NewPassword"), QStringLiteral("不是"));   // not scrambled bytes
    storeLegacy(QStringLiteral("Password"), QStringLiteral("fallback-not-read"));
    auto loaded = loadRememberedPassword(kCommonKey, Region::Taiwan, keyring_, kKeys);
    EXPECT_EQ(loaded.origin, PasswordOrigin::None);
    EXPECT_TRUE(loaded.password.isEmpty());
    EXPECT_FALSE(inFile(QStringLiteral("NewPassword")));
    EXPECT_FALSE(inFile(QStringLiteral("Password")));

    // An empty legacy value is likewise treated as nothing and removed.
    storeLegacy(QStringLiteral("NewPassword"), QString());
    loaded = loadRememberedPassword(kCommonKey, Region::Taiwan, keyring_, kKeys);
    EXPECT_EQ(loaded.origin, PasswordOrigin::None);
    EXPECT_FALSE(inFile(QStringLiteral("NewPassword")));
    EXPECT_TRUE(keyring_.entries().isEmpty());
}

TEST_F(RememberedPasswordTest, ProxyPasswordMigratesUnderItsOwnEntry)
{
    // The proxy password is plain XOR with its own mask and moves to proxyPasswordEntry, never to
    // an account entry; the proxy user name stays in the file.
    storeLegacy(QStringLiteral("ProxyUserPass"), scrambleTextXor(QStringLiteral("proxy-pw"), kKeys.proxyPasswordMask));
    storeLegacy(QStringLiteral("ProxyUserID"), QStringLiteral("proxy-user"));
    const auto loaded = loadRememberedProxyPassword(kCommonKey, keyring_, kKeys);
    EXPECT_EQ(loaded.password, QStringLiteral("proxy-pw"));
    EXPECT_EQ(loaded.origin, PasswordOrigin::MovedToKeyring);
    EXPECT_EQ(keyring_.read(proxyPasswordEntry()), QStringLiteral("proxy-pw"));
    EXPECT_FALSE(keyring_.read(accountPasswordEntry(Region::China)).has_value());
    EXPECT_FALSE(inFile(QStringLiteral("ProxyUserPass")));
    EXPECT_TRUE(inFile(QStringLiteral("ProxyUserID")));
}

TEST_F(RememberedPasswordTest, StoringWritesTheKeyringOnly)
{
    EXPECT_EQ(storeRememberedPassword(Region::Taiwan, keyring_, QStringLiteral("s1")),
              PasswordStoreStatus::Stored);
    EXPECT_EQ(storeRememberedProxyPassword(keyring_, QStringLiteral("p1")), PasswordStoreStatus::Stored);
    EXPECT_EQ(keyring_.read(accountPasswordEntry(Region::Taiwan)), QStringLiteral("s1"));
    EXPECT_EQ(keyring_.read(proxyPasswordEntry()), QStringLiteral("p1"));

    // Writes that fail give Failed, while an unavailable keyring gives NoKeyring for both store
    // functions.
    keyring_.setWritesFail(true);
    EXPECT_EQ(storeRememberedPassword(Region::Taiwan, keyring_, QStringLiteral("s2")),
              PasswordStoreStatus::Failed);
    keyring_.setAvailable(false);
    EXPECT_EQ(storeRememberedPassword(Region::China, keyring_, QStringLiteral("s3")),
              PasswordStoreStatus::NoKeyring);
    EXPECT_EQ(storeRememberedProxyPassword(keyring_, QStringLiteral("p3")), PasswordStoreStatus::NoKeyring);
    // Storing never creates the settings file.
    EXPECT_FALSE(QFile::exists(storePath()));
}

// The build machine runs no Secret Service: a bus address that leads nowhere
// makes that certain. The keyring then reports itself unavailable quickly and
// nothing falls back to a file.
TEST_F(RememberedPasswordTest, SystemKeyringWithoutASecretServiceIsUnavailable)
{
    // qgetenv returns a null array when the variable is unset, which lets the restore below tell
    // "unset" from "set but empty".
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qdx-test-bus");
    {
        SystemKeyring keyring(SystemKeyring::serviceFor(kAppKey), 2000);
        // The key path's backslashes become slashes, and the result is prefixed "qdx:".
        EXPECT_EQ(SystemKeyring::serviceFor(kAppKey), QStringLiteral("qdx:Software/QDX/Kelv_RBFS"));
        EXPECT_FALSE(keyring.available());
        EXPECT_EQ(storeRememberedPassword(Region::China, keyring, QStringLiteral("never-stored")),
                  PasswordStoreStatus::NoKeyring);
        EXPECT_FALSE(keyring.read(accountPasswordEntry(Region::China)).has_value());
        // Direct writes are refused as well, not only the store functions.
        EXPECT_FALSE(keyring.write(QStringLiteral("x"), QStringLiteral("never-stored")));
    }
    // The bus address is restored, or unset again, so that later tests see the original
    // environment.
    if (savedBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    // The refused password went neither to a file nor to the log.
    EXPECT_FALSE(QFile::exists(storePath()));
    expectNotLogged(QStringLiteral("never-stored"));
}

} // namespace
} // namespace qdx::test
