#pragma once
// Checks the account name and password typed at login before anything is sent.
#include <QString>

namespace qdx {

enum class AccountCheck { Ok, TooLong, BadCharacter };

inline constexpr int kMaxAccountLength = 20;

AccountCheck checkAccount(const QString& account, const QString& password);

// The error box text for a failed check, in the current script.
QString accountCheckMessage(AccountCheck check);

} // namespace qdx
