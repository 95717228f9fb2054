#pragma once
// The pace at which a held stepping button repeats its key. A press sends
// the key at once and waits kFirstRepeatInterval; after each repeat the wait
// becomes 200 ms when it was 200..499 ms and is then lowered by 50 ms while
// it is above 50 ms. Both rules apply in turn, so the waits run 500, 450,
// 150, 100, 50, 50, ... ms: repeats at 500, 950, 1100, 1200, 1250 ms and
// every 50 ms after that.
namespace qdx {

inline constexpr int kFirstRepeatInterval = 500;   // milliseconds

int nextRepeatInterval(int interval);

} // namespace qdx
