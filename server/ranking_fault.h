#pragma once
// How the demo ranking service misbehaves, for tests and demonstrations.
#include <QString>
#include <optional>

namespace qdx {

enum class RankingFault {
    None,
    BadCrc,       // the first day's frame fails its CRC (the terminal drops that day)
    Garbage,      // stray bytes before every frame
    Oversize,     // a frame header announcing more than 4096 bytes before the real frames
    Split,        // every frame written one byte at a time
    Silence,      // the request is never answered
    Disconnect,   // the connection closes after the first day
    Refuse,       // nothing listens on the announced port
    Error,        // an error text instead of results
};

// "none", "bad-crc", "garbage", "oversize", "split", "silence", "disconnect",
// "refuse", "error"; nothing for any other name.
std::optional<RankingFault> rankingFaultNamed(const QString& name);

} // namespace qdx
