#pragma once
// The connection's status texts, in the current script. They go to the status
// bar, never into dialogs.
#include <QString>

#include <optional>

namespace qdx {

enum class LinkStatus {
    Resolving, ResolveFailed, UsingStoredAddress, Connecting, ProxyConnecting, ProxyChecking,
    Connected, ErrorRetrying, Offline, ServerClosed, CheckingAccount, AccountChecked,
    AccountRefused,
};

QString linkStatusText(LinkStatus status);
// The status's name in plain ASCII, for the log.
const char* linkStatusName(LinkStatus status);

// Which text the end of a connection shows: "error, retrying" when a socket
// error ended it, "offline" when the user stays offline, else "the server
// closed the connection". The socket reports a refused or failed connect as
// unconnected first and the error after it, but the failure of an open
// connection as the error first; both orders give the same text. An error
// belongs to the one closing it ended and never colours a later one.
class ClosingStatus {
public:
    // A new attempt opens the socket: nothing of the last closing is pending.
    void attemptOpened()
    {
        errorPending_ = false;
        closed_ = false;
    }

    // A socket error. Returns the text to show in place of the one the
    // closing already showed, when the error came after it.
    std::optional<LinkStatus> onError()
    {
        if (closed_)
            return LinkStatus::ErrorRetrying;
        errorPending_ = true;
        return std::nullopt;
    }

    // The socket is unconnected: the text to show.
    LinkStatus onClosed(bool stayOffline)
    {
        const bool error = errorPending_;
        errorPending_ = false;
        closed_ = true;
        if (error)
            return LinkStatus::ErrorRetrying;
        return stayOffline ? LinkStatus::Offline : LinkStatus::ServerClosed;
    }

private:
    bool errorPending_ = false;   // an error of the open connection, its closing to follow
    bool closed_ = false;         // this attempt's closing has been shown
};

} // namespace qdx
