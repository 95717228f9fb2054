/*
 * Builds the minute captions, padding each number to two places and taking the traditional or
 * simplified text through textFor.
 */
#include "core/workspace/minute_captions.h"

#include "core/text/text_mode.h"

namespace qdx {

namespace {

// "%2d": right-aligned in two places.
QString twoPlaces(int n)
{
    return QStringLiteral("%1").arg(n, 2);
}

} // namespace

QString minuteTabCaption(int minutes, bool second)
{
    return twoPlaces(minutes) + textFor("分線", "分线") + (second ? QStringLiteral("-F4") : QStringLiteral("-F3"));
}

QString minuteMenuGroupCaption(int group)
{
    // Group 2 gives first 21 and last 30, so its caption starts "21～30" before the minute text.
    const int first = group * kMinuteMenuGroupSize + 1;
    return twoPlaces(first) + QStringLiteral("～") + twoPlaces(first + kMinuteMenuGroupSize - 1) +
           textFor(" 分線", " 分线");
}

QString minuteMenuItemCaption(int minutes)
{
    return twoPlaces(minutes);
}

} // namespace qdx
