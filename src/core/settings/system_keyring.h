#pragma once
// The desktop keyring (Secret Service or KWallet through QtKeychain). Each
// call waits for its job in a local event loop, at most timeoutMs; a keyring
// that does not answer in time, or has no backend, is unavailable for the
// rest of the object's life so later calls do not wait again.
#include "core/settings/keyring.h"

#include <QString>
#include <optional>

namespace QKeychain {
class Job;
}

namespace qdx {

class SystemKeyring final : public PasswordKeyring {
public:
    static constexpr int kDefaultTimeoutMs = 5000;

    // The keyring service name of an application key, e.g. "qdx:Software/QDX/Velmar".
    static QString serviceFor(const QString& appKey);

    explicit SystemKeyring(QString service, int timeoutMs = kDefaultTimeoutMs);

    bool available() override;
    std::optional<QString> read(const QString& account) override;
    bool write(const QString& account, const QString& password) override;
    bool remove(const QString& account) override;

private:
    struct Outcome;
    Outcome run(QKeychain::Job* job);
    void noteOutcome(const Outcome& outcome);

    QString service_;
    int timeoutMs_;
    std::optional<bool> available_;
};

} // namespace qdx
