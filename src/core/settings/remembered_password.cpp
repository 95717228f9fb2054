/*
 * Loads each remembered password from the keyring. On every load it also drains that password's
 * old settings-file values: the first one present is decoded, every one present is removed, and a
 * decoded value is moved into the keyring when the keyring has no entry yet. Storing writes
 * straight to the keyring. The account password and the proxy password differ only in their entry
 * name and their old values.
 */
#include "core/settings/remembered_password.h"

#include "core/settings/c_register.h"
#include "core/settings/stored_value_scrambler.h"

#include <functional>
#include <optional>
#include <vector>

namespace qdx {

namespace {

// The decode function yields nothing when the stored text cannot be unscrambled.
struct LegacyValue {
    QString name;
    std::function<std::optional<QString>(const QString& stored)> decode;
};

// Reads the first present legacy value (they are listed newest first) and
// removes every one of them from the file.
std::optional<QString> takeLegacyValue(const QString& commonKey,
                                       const std::vector<LegacyValue>& legacy)
{
    std::optional<QString> password;
    QStringList present;
    {
        // A read-only key is used so that looking does not create the file; a write-mode key is
        // opened only when something must be removed.
        const C_REGISTER store(commonKey, true);
        for (const auto& value : legacy) {
            if (!store.hasValue(value.name))
                continue;
            // Only the first present value, the newest, is decoded. If it cannot be decoded, the
            // older values are removed without being tried.
            if (present.isEmpty()) {
                if (const auto stored = store.readText(value.name))
                    password = value.decode(*stored);
            }
            present.append(value.name);
        }
    }
    if (!present.isEmpty()) {
        C_REGISTER store(commonKey, false);
        for (const auto& name : present)
            store.removeValue(name);
    }
    // An empty decoded password counts as none, so it is neither returned nor moved into the
    // keyring.
    if (password && password->isEmpty())
        return std::nullopt;
    return password;
}

RememberedPassword loadSecret(const QString& commonKey, const QString& entry,
                              const std::vector<LegacyValue>& legacy, PasswordKeyring& keyring)
{
    const bool haveKeyring = keyring.available();
    const std::optional<QString> stored = haveKeyring ? keyring.read(entry) : std::nullopt;
    // The old values are taken even when the keyring already holds the password, so file copies
    // are removed the first time any load finds them.
    const std::optional<QString> old = takeLegacyValue(commonKey, legacy);
    if (stored)
        return {*stored, PasswordOrigin::Keyring};
    if (!old)
        return {};
    // If the keyring is missing or refuses the write, the password is still returned for this run,
    // marked NotRemembered, and it is already gone from the file.
    if (haveKeyring && keyring.write(entry, *old))
        return {*old, PasswordOrigin::MovedToKeyring};
    return {*old, PasswordOrigin::NotRemembered};
}

PasswordStoreStatus storeSecret(PasswordKeyring& keyring, const QString& entry,
                                const QString& password)
{
    if (!keyring.available())
        return PasswordStoreStatus::NoKeyring;
    return keyring.write(entry, password) ? PasswordStoreStatus::Stored
                                          : PasswordStoreStatus::Failed;
}

} // namespace

QString accountPasswordEntry(Region region)
{
    return region == Region::China ? QStringLiteral("ChinaNewPassword")
                                   : QStringLiteral("NewPassword");
}

QString proxyPasswordEntry()
{
    return QStringLiteral("ProxyUserPass");
}

RememberedPassword loadRememberedPassword(const QString& commonKey, Region region,
                                          PasswordKeyring& keyring, const ScrambleKeys& keys)
{
    const AddXorKey passwordKey = keys.password;
    const uint8_t legacyMask = keys.legacyPasswordMask;
    // The newer name comes first so that it wins when both values exist. It has the same name as
    // the keyring entry, but the two live in different stores.
    const std::vector<LegacyValue> legacy{
        {accountPasswordEntry(region),
         [passwordKey](const QString& s) { return unscrambleTextAddXor(s, passwordKey); }},
        {QStringLiteral("Password"),
         [legacyMask](const QString& s) { return unscrambleTextXor(s, legacyMask); }},
    };
    return loadSecret(commonKey, accountPasswordEntry(region), legacy, keyring);
}

PasswordStoreStatus storeRememberedPassword(Region region, PasswordKeyring& keyring,
                                            const QString& password)
{
    return storeSecret(keyring, accountPasswordEntry(region), password);
}

RememberedPassword loadRememberedProxyPassword(const QString& commonKey, PasswordKeyring& keyring,
                                               const ScrambleKeys& keys)
{
    const uint8_t mask = keys.proxyPasswordMask;
    const std::vector<LegacyValue> legacy{
        {QStringLiteral("ProxyUserPass"),
         [mask](const QString& s) { return unscrambleTextXor(s, mask); }},
    };
    return loadSecret(commonKey, proxyPasswordEntry(), legacy, keyring);
}

PasswordStoreStatus storeRememberedProxyPassword(PasswordKeyring& keyring, const QString& password)
{
    return storeSecret(keyring, proxyPasswordEntry(), password);
}

} // namespace qdx
