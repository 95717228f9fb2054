#pragma once
// The keep-alive watchdog, ticked once a second. Each tick sends a keep-alive
// and counts down; the server's heartbeat (reply type 5) winds the countdown
// back up. A server that never sends a heartbeat is dropped about 16 s after
// the connection opens, one that stops about 21 s after its last heartbeat.
#include <QString>

namespace qdx {

class KeepAliveWatchdog {
public:
    static constexpr int kAfterConnect = 15;
    static constexpr int kAfterHeartbeat = 20;
    static constexpr int kAfterDisconnect = 20;

    struct Tick {
        bool sendKeepAlive = false;
        QString statusSuffix;       // "(n)" after the status text; empty when closed
        bool dropConnection = false;
    };

    void onConnected() { countdown_ = kAfterConnect; }
    void onHeartbeat() { countdown_ = kAfterHeartbeat; }
    void onDisconnected() { countdown_ = kAfterDisconnect; }

    Tick tick(bool socketOpen);
    int countdown() const { return countdown_; }

private:
    int countdown_ = kAfterDisconnect;
};

} // namespace qdx
