#pragma once
// What the login dialog remembers between runs: the account name, the proxy
// settings and, through the keyring only, the two passwords.
#include "core/codec/scramble_keys.h"
#include "core/config/app_config.h"
#include "core/settings/keyring.h"
#include "core/settings/login_form.h"
#include "core/settings/remembered_password.h"

#include <QString>

namespace qdx {

// The form as the last OK left it (never the offline button's choice).
// keyring may be null when nothing needs it (remember is off).
LoginForm loadRememberedLogin(const AppConfig& config, PasswordKeyring* keyring,
                              const ScrambleKeys& keys);

// Writes what the dialog's OK writes. Returns how the passwords were kept
// (Stored, NoKeyring or Failed) when remember is on, Stored otherwise.
PasswordStoreStatus saveRememberedLogin(const AppConfig& config, PasswordKeyring* keyring,
                                        const LoginForm& login);

} // namespace qdx
