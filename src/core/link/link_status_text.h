#pragma once
// The connection's status texts, in the current script. They go to the status
// bar, never into dialogs.
#include <QString>

namespace qdx {

enum class LinkStatus {
    Resolving, ResolveFailed, UsingStoredAddress, Connecting, ProxyConnecting, ProxyChecking,
    Connected, ErrorRetrying, Offline, ServerClosed, CheckingAccount, AccountChecked,
    AccountRefused,
};

QString linkStatusText(LinkStatus status);

} // namespace qdx
