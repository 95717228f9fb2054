#pragma once
// Where remembered passwords live: the user's keyring, never a file. An
// interface so tests can use a fake; the terminal uses SystemKeyring.
#include <QString>
#include <optional>

namespace qdx {

class PasswordKeyring {
public:
    virtual ~PasswordKeyring() = default;

    // Whether a keyring answers at all; without one nothing can be remembered.
    virtual bool available() = 0;
    // Nothing when there is no entry or the keyring cannot be read.
    virtual std::optional<QString> read(const QString& account) = 0;
    virtual bool write(const QString& account, const QString& password) = 0;
    // True when no entry remains.
    virtual bool remove(const QString& account) = 0;
};

} // namespace qdx
