// What the login dialog remembers: account and proxy settings in the store,
// passwords only in the keyring, and nothing touched when "remember" is off.
#include "core/settings/memory_keyring.h"
#include "core/settings/remembered_login.h"
#include "settings_test_fixture.h"

using namespace qdx;

namespace {

// Each test starts with an empty in-memory keyring and the fixture's store.
class RememberedLoginTest : public test::SettingsStoreTest {
protected:
    // The configuration for one brand variant in GB text mode; its commonKey() names the key that
    // the login values are stored under.
    AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RBFuturesSpot), TextMode::Gb);
    MemoryKeyring keyring;

    // Every field is set and "remember" is on, so each stored value can be checked after a round
    // trip.
    LoginForm filled() const
    {
        LoginForm login;
        login.remember = true;
        login.saveForOffline = true;
        login.account = "demo";
        login.password = "secret-1";
        login.useProxy = true;
        login.proxyKind = ProxyKind::Socks5;
        login.proxyAddress = "127.0.0.1";
        login.proxyPort = "1081";
        login.proxyUser = "puser";
        login.proxyPassword = "psecret";
        return login;
    }
};

} // namespace

TEST_F(RememberedLoginTest, RoundTripKeepsPasswordsOutOfTheFile)
{
    // Stored means both passwords went to the keyring.
    EXPECT_EQ(saveRememberedLogin(config, &keyring, filled()), PasswordStoreStatus::Stored);
    const QByteArray file = fileContents();
    // Neither password appears as plain text in the file, while the account does under its
    // ChinaUserID name.
    EXPECT_FALSE(file.contains("secret-1"));
    EXPECT_FALSE(file.contains("psecret"));
    EXPECT_TRUE(file.contains("ChinaUserID=demo"));

    // The scramble keys are needed only when a password still sits in the file in an older
    // scrambled form.
    const LoginForm loaded = loadRememberedLogin(config, &keyring, kDemoScrambleKeys);
    EXPECT_TRUE(loaded.remember);
    EXPECT_TRUE(loaded.saveForOffline);
    EXPECT_EQ(loaded.account, "demo");
    EXPECT_EQ(loaded.password, "secret-1");
    EXPECT_EQ(loaded.proxyKind, ProxyKind::Socks5);
    EXPECT_EQ(loaded.proxyPort, "1081");
    EXPECT_EQ(loaded.proxyUser, "puser");
    EXPECT_EQ(loaded.proxyPassword, "psecret");
}

TEST_F(RememberedLoginTest, RememberOffLeavesTheAccountValuesAlone)
{
    saveRememberedLogin(config, &keyring, filled());
    LoginForm other = filled();
    other.remember = false;
    other.account = "someone";
    other.proxyAddress.clear();   // empty: default for this run, nothing stored
    other.proxyPort.clear();
    // With "remember" off, only SaveInfo changes, to "0"; the account and the proxy port keep what
    // the first save stored.
    saveRememberedLogin(config, &keyring, other);
    EXPECT_EQ(C_REGISTER::readOneText(config.commonKey(), "SaveInfo"), std::optional<QString>("0"));
    EXPECT_EQ(C_REGISTER::readOneText(config.commonKey(), "ChinaUserID"), std::optional<QString>("demo"));
    EXPECT_EQ(C_REGISTER::readOneText(config.commonKey(), "ProxyServerPort"), std::optional<QString>("1081"));
    // Loading honours the saved "0": the account and the password come back empty even though the
    // store still holds the account.
    const LoginForm loaded = loadRememberedLogin(config, &keyring, kDemoScrambleKeys);
    EXPECT_FALSE(loaded.remember);
    EXPECT_TRUE(loaded.account.isEmpty());
    EXPECT_TRUE(loaded.password.isEmpty());
}

TEST_F(RememberedLoginTest, WithoutAKeyringThePasswordIsNotRemembered)
{
    // An unavailable keyring and a null keyring pointer both give NoKeyring.
    keyring.setAvailable(false);
    EXPECT_EQ(saveRememberedLogin(config, &keyring, filled()), PasswordStoreStatus::NoKeyring);
    EXPECT_EQ(saveRememberedLogin(config, nullptr, filled()), PasswordStoreStatus::NoKeyring);
    // The password never falls back into the file.
    EXPECT_FALSE(fileContents().contains("secret-1"));
    EXPECT_TRUE(loadRememberedLogin(config, &keyring, kDemoScrambleKeys).password.isEmpty());
}
