#pragma once
// Captions that carry a minute page's bar length: its tab ("%2d分線-F3",
// "%2d分線-F4") and the minute menu's group and item texts. The menu has
// six groups of ten, 1-10 to 51-60.
#include <QString>

namespace qdx {

inline constexpr int kMinuteMenuGroups = 6;
inline constexpr int kMinuteMenuGroupSize = 10;

// second: the second minute page (F4), else the first (F3).
QString minuteTabCaption(int minutes, bool second);
// group: 0..5.
QString minuteMenuGroupCaption(int group);
QString minuteMenuItemCaption(int minutes);

} // namespace qdx
