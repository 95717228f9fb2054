#pragma once
// What the login dialog remembers between runs: the account name, the proxy
// settings and, through the keyring only, the two passwords.
#include "core/codec/scramble_keys.h"
#include "core/config/app_config.h"
#include "core/settings/proxy_settings.h"
#include "core/settings/keyring.h"
#include "core/settings/remembered_password.h"

#include <QString>

namespace qdx {

struct RememberedLogin {
    bool remember = false;         // "保存輸入"
    bool saveForOffline = false;   // "開啟離線查看功能"
    QString account;
    QString password;
    bool useProxy = false;
    ProxyKind proxyKind = ProxyKind::Http;
    QString proxyAddress;
    QString proxyPort;             // as typed; empty means 1080 for the run
    QString proxyUser;
    QString proxyPassword;
};

// keyring may be null when nothing needs it (remember is off).
RememberedLogin loadRememberedLogin(const AppConfig& config, PasswordKeyring* keyring,
                                    const ScrambleKeys& keys);

// Writes what the dialog's OK writes. Returns how the passwords were kept
// (Stored, NoKeyring or Failed) when remember is on, Stored otherwise.
PasswordStoreStatus saveRememberedLogin(const AppConfig& config, PasswordKeyring* keyring,
                                        const RememberedLogin& login);

} // namespace qdx
