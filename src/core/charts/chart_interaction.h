#pragma once
// What a chart view forwards to the chart it shows, and what it asks of it to
// draw over the cached base picture. A chart model implements this; the view
// only translates events and paints what the model describes, so tests drive
// a chart by calling these operations without a screen.
#include "core/format/bgr_colour.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace qdx {

// Keys a chart understands. Plus and Minus come from the main keyboard
// ('=' / '+', '-') and the keypad alike; MagnifyUp and MagnifyDown are ','
// and '.'.
enum class ChartKey : uint8_t { Left, Right, Up, Down, Home, End, Plus, Minus, Space, MagnifyUp, MagnifyDown };

enum class MarkShape : uint8_t {
    TriangleUp,     // tip at `at`, pointing up (long marks below the low)
    TriangleDown,   // tip at `at`, pointing down (short marks above the high)
    Disc,           // filled circle centred on `at`
    Ring,           // hollow circle centred on `at`
};

// A mark that blinks with the pulse: shown on every other pulse.
struct PulseMark {
    QPoint at;
    MarkShape shape = MarkShape::Disc;
    int size = 7;               // pixels: width of a triangle's base, diameter of a circle
    Bgr colour = bgr::black;
    int height = 0;             // a triangle's height; 0: the same as size
    // Drawn on every pulse: the model animates it by moving it instead.
    bool steady = false;
};

struct OverlayText {
    QPoint at;                  // top left of the text
    QString text;
    Bgr colour = bgr::white;
    std::optional<Bgr> background;
};

// Everything drawn over the base picture. Coordinates are pixels of the view.
struct ChartOverlay {
    std::optional<int> cursorX;          // vertical cursor line at this column
    std::optional<int> cursorY;          // horizontal price line at this row
    QRect cursorArea;                    // the lines stay inside it; empty: the whole view
    Bgr cursorColour = bgr::silver;
    std::optional<QRect> panel;          // the hover panel's box, filled first
    Bgr panelBackground = bgr::black;
    QList<OverlayText> texts;            // panel lines, the price label, readouts
    QList<PulseMark> marks;
    // Point size of the texts (the chart's font); 0 keeps the view's font.
    int fontPointSize = 0;
};

class ChartInteraction {
public:
    virtual ~ChartInteraction() = default;

    // The view's size; layout and hit tests follow it.
    virtual void resize(QSize size) = 0;
    virtual void key(ChartKey key) = 0;
    // Wheel turn in eighths of a degree, positive away from the user.
    virtual void wheel(int delta) = 0;
    // The pointer is over the chart at this point (view pixels).
    virtual void hoverAt(QPoint at) = 0;
    // A click: the cursor starts or stops following the mouse.
    virtual void toggleFollow() = 0;
    // Called on every pulse, before the overlay is drawn again.
    virtual void pulse() {}

    // Changes whenever the base picture must be painted again (new data, a
    // zoom, a switch); cursor moves and pulses leave it alone.
    virtual uint64_t baseRevision() const = 0;
    virtual ChartOverlay overlay() const = 0;
};

} // namespace qdx
