#pragma once
// How the demo chat server misbehaves, for tests and demonstrations.
#include <QString>
#include <optional>

namespace qdx {

enum class ChatFault {
    None,
    RefuseHandshake,   // the handshake is answered with a text that is not the acknowledgement
    RefuseLogin,       // the login is answered with another name
    RetryLogin,        // the login is answered with "try later" (a leading byte 1)
    Drop,              // the connection is closed right after the login answer
    Silent,            // nothing is ever answered
    Garbage,           // stray bytes before every packet
};

// "none", "refuse-handshake", "refuse-login", "retry-login", "drop",
// "silent", "garbage"; nothing for any other name.
std::optional<ChatFault> chatFaultNamed(const QString& name);

} // namespace qdx
