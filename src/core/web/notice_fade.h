#pragma once
// The notice pop-up's life on screen, in ticks of 10 ms: it fades in 3
// opacity steps (of 255) a tick, stays until 10 s after it was shown, then
// each tick moves 5 pixels down, loses 5 pixels of height and 15 opacity
// steps, and closes once its height is 30 pixels or less or its opacity 15
// or less. The window animates these as three timed phases.
namespace qdx::notice_fade {

inline constexpr int kTickMs = 10;
inline constexpr int kDisplayMs = 10'000;
inline constexpr int kFadeInStep = 3;
inline constexpr int kSlideStepPixels = 5;
inline constexpr int kFadeOutStep = 15;
inline constexpr int kClosingHeight = 30;
inline constexpr int kClosingOpacity = 15;

// The opacity (0-255) after ticks of fading in; from 253 on it is 255.
constexpr int fadeInOpacity(int ticks)
{
    const int value = ticks * kFadeInStep;
    return value >= 253 ? 255 : (value < 0 ? 0 : value);
}

// Ticks until fully opaque: 85.
constexpr int fadeInTicks()
{
    int ticks = 0;
    while (fadeInOpacity(ticks) < 255)
        ++ticks;
    return ticks;
}

// Ticks of sliding away, from full opacity, for a window of this height.
constexpr int slideOutTicks(int height)
{
    int opacity = 255;
    int ticks = 0;
    while (height > kClosingHeight && opacity > kClosingOpacity) {
        height -= kSlideStepPixels;
        if (opacity > 14)
            opacity -= kFadeOutStep;
        ++ticks;
    }
    return ticks;
}

} // namespace qdx::notice_fade
