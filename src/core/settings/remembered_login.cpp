/*
 * Maps the login form onto the common settings key, and maps the offline-copy choice onto the
 * application key. The account, the proxy user and both passwords are loaded only when the common
 * SaveInfo is "1", but the proxy choices are always loaded. Saving does the same in reverse and
 * closes, and so flushes, the common key before it writes the application key.
 */
#include "core/settings/remembered_login.h"

#include "core/settings/c_register.h"

namespace qdx {

namespace {
QString accountValueName(Region region)
{
    return region == Region::China ? QStringLiteral("ChinaUserID") : QStringLiteral("UserID");
}
} // namespace

LoginForm loadRememberedLogin(const AppConfig& config, PasswordKeyring* keyring,
                              const ScrambleKeys& keys)
{
    LoginForm login;
    const C_REGISTER common(config.commonKey(), true);
    auto text = [&common](const char* name) {
        return common.readText(QString::fromLatin1(name)).value_or(QString());
    };
    login.remember = text("SaveInfo") == QLatin1String("1");
    if (login.remember) {
        login.account = common.readText(accountValueName(config.region)).value_or(QString());
        login.proxyUser = text("ProxyUserID");
        if (keyring) {
            // The loaders also move old file values into the keyring and remove them from the
            // file, so loading can write the store. Only the password text is kept here, not its
            // origin.
            login.password = loadRememberedPassword(config.commonKey(), config.region, *keyring, keys).password;
            login.proxyPassword = loadRememberedProxyPassword(config.commonKey(), *keyring, keys).password;
        }
    }
    // A missing value reads as empty text, which gives toInt 0, so the proxy is off unless a
    // positive number is stored.
    login.useProxy = text("UseProxyServer").toInt() > 0;
    const QString mode = text("ProxyMode");
    // Stored "1" gives Socks5. Any other value, including a missing one, gives Http.
    login.proxyKind = mode == QLatin1String("0")   ? ProxyKind::Socks4
                      : mode == QLatin1String("1") ? ProxyKind::Socks5
                                                   : ProxyKind::Http;
    login.proxyAddress = text("ProxyServerIP");
    login.proxyPort = text("ProxyServerPort");
    // This is the application key's own SaveInfo, which is separate from the common key's SaveInfo
    // that controls remember.
    login.saveForOffline =
        C_REGISTER::readOneText(config.appKey(), QStringLiteral("SaveInfo")) == QStringLiteral("1");
    return login;
}

PasswordStoreStatus saveRememberedLogin(const AppConfig& config, PasswordKeyring* keyring,
                                        const LoginForm& login)
{
    PasswordStoreStatus status = PasswordStoreStatus::Stored;
    {
        C_REGISTER common(config.commonKey(), false);
        if (login.remember) {
            common.writeText(QStringLiteral("SaveInfo"), QStringLiteral("1"));
            common.writeText(accountValueName(config.region), login.account);
            common.writeText(QStringLiteral("ProxyUserID"), login.proxyUser);
            if (!keyring) {
                status = PasswordStoreStatus::NoKeyring;
            } else {
                status = storeRememberedPassword(config.region, *keyring, login.password);
                // The proxy password is tried only after the account password was stored. An empty
                // proxy password leaves any earlier keyring entry as it is.
                if (status == PasswordStoreStatus::Stored && !login.proxyPassword.isEmpty())
                    status = storeRememberedProxyPassword(*keyring, login.proxyPassword);
            }
        } else {
            // Turning remember off only writes "0". The stored account and the keyring entries
            // stay, and loading ignores them while remember is off.
            common.writeText(QStringLiteral("SaveInfo"), QStringLiteral("0"));
        }
        common.writeText(QStringLiteral("UseProxyServer"), login.useProxy ? QStringLiteral("1")
                                                                          : QStringLiteral("0"));
        common.writeText(QStringLiteral("ProxyMode"), QString::number(static_cast<int>(login.proxyKind)));
        // Empty fields take their defaults for this run only and are not stored.
        if (!login.proxyAddress.isEmpty())
            common.writeText(QStringLiteral("ProxyServerIP"), login.proxyAddress);
        if (!login.proxyPort.isEmpty())
            common.writeText(QStringLiteral("ProxyServerPort"), login.proxyPort);
    }
    C_REGISTER::writeOneText(config.appKey(), QStringLiteral("SaveInfo"),
                             login.saveForOffline ? QStringLiteral("1") : QStringLiteral("0"));
    return status;
}

} // namespace qdx
