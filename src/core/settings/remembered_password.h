#pragma once
// Remembered passwords (the account password of each region and the proxy
// password) live only in the keyring. Values that older versions kept in the
// settings file, scrambled but readable by anyone who knows the constants,
// are read once, moved to the keyring and removed from the file: also when no
// keyring takes them, since a readable password must not stay on disk. Then
// the password serves for this run only and the caller tells the user it was
// not remembered. Nothing here logs a password.
#include "core/codec/scramble_keys.h"
#include "core/config/app_config.h"
#include "core/settings/keyring.h"

#include <QString>

namespace qdx {

enum class PasswordStoreStatus {
    Stored,     // in the keyring
    NoKeyring,  // no keyring answers: the password is not remembered
    Failed,     // the keyring refused it
};

enum class PasswordOrigin {
    None,             // nothing remembered
    Keyring,
    MovedToKeyring,   // an old file value, now in the keyring
    NotRemembered,    // an old file value the keyring could not take: this run only
};

struct RememberedPassword {
    QString password;
    PasswordOrigin origin = PasswordOrigin::None;
};

// Keyring entry names (under SystemKeyring::serviceFor(appKey)).
QString accountPasswordEntry(Region region);
QString proxyPasswordEntry();

// The account password of a region. Old file values under commonKey:
// NewPassword / ChinaNewPassword (add-then-XOR with keys.password), else the
// older Password (XOR with keys.legacyPasswordMask).
RememberedPassword loadRememberedPassword(const QString& commonKey, Region region,
                                          PasswordKeyring& keyring, const ScrambleKeys& keys);
PasswordStoreStatus storeRememberedPassword(Region region, PasswordKeyring& keyring,
                                            const QString& password);

// The proxy password. Old file value: ProxyUserPass (XOR with keys.proxyPasswordMask).
RememberedPassword loadRememberedProxyPassword(const QString& commonKey, PasswordKeyring& keyring,
                                               const ScrambleKeys& keys);
PasswordStoreStatus storeRememberedProxyPassword(PasswordKeyring& keyring, const QString& password);

} // namespace qdx
