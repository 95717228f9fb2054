/*
 * A map from account to password whose two flags let tests act out a missing keyring or one that
 * refuses writes.
 */
#include "core/settings/memory_keyring.h"

namespace qdx {

std::optional<QString> MemoryKeyring::read(const QString& account)
{
    if (!available_)
        return std::nullopt;
    const auto it = entries_.constFind(account);
    if (it == entries_.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryKeyring::write(const QString& account, const QString& password)
{
    if (!available_ || writesFail_)
        return false;
    entries_.insert(account, password);
    return true;
}

bool MemoryKeyring::remove(const QString& account)
{
    if (!available_)
        return false;
    // Removing an absent account still returns true, since true means no entry remains.
    entries_.remove(account);
    return true;
}

} // namespace qdx
