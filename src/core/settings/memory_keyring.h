#pragma once
// A keyring held in memory, for tests: it can be made unavailable or made to
// refuse writes.
#include "core/settings/keyring.h"

#include <QHash>

namespace qdx {

class MemoryKeyring final : public PasswordKeyring {
public:
    bool available() override { return available_; }
    std::optional<QString> read(const QString& account) override;
    bool write(const QString& account, const QString& password) override;
    bool remove(const QString& account) override;

    void setAvailable(bool available) { available_ = available; }
    void setWritesFail(bool fail) { writesFail_ = fail; }
    const QHash<QString, QString>& entries() const { return entries_; }

private:
    QHash<QString, QString> entries_;
    bool available_ = true;
    bool writesFail_ = false;
};

} // namespace qdx
