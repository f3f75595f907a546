#pragma once
// Where the design space sits in a window of any shape: the largest uniform scale that fits, centred, with bars
// on the two other sides. Plain arithmetic, so the mapping of clicks and the drawing agree to the pixel.
#include "engine/Geometry.h"

#include <vector>

namespace engine {

// Whole pixels, origin top left (window or screen coordinates).
struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const WindowRect&) const = default;
    bool empty() const { return width <= 0 || height <= 0; }
};

class WindowGeometry {
public:
    // Small enough for any screen, large enough that a card can still be told from another.
    static constexpr int kMinimumWidth = 240;
    static constexpr int kMinimumHeight = 400;

    explicit WindowGeometry(Size design = Size(480, 800)) : m_design(design) {}
    Size design() const { return m_design; }

    // Window pixels per design unit in a window of that size (0 for an empty window).
    float scale(int width, int height) const;
    // The design space's rectangle in the window; what lies outside it is the bars.
    WindowRect viewport(int width, int height) const;
    // Window pixels (origin top left) to design units (origin bottom left), and back.
    Vec2 windowToDesign(float x, float y, int width, int height) const;
    Vec2 designToWindow(Vec2 design, int width, int height) const;
    bool insideDesign(Vec2 design) const;
    // The rectangle of design space a window of that size shows (origin bottom left): the design when the
    // window is of its shape or empty, wider or taller by the bars otherwise. Only wider is kept: a taller window
    // shows the design with bars above and below, which nothing lays out in.
    Rect shownRect(int width, int height) const;

    // The largest window of the design's shape that fits a screen's usable area with a margin all round and
    // room for a title bar, centred on it; never below the minimum size.
    WindowRect fittedWindow(const WindowRect& usable) const;
    // Whether a remembered window (its client area) can be shown again: not below the minimum, no larger than
    // the screen it is on, and that screen holds most of it.
    static bool fitsOnScreens(const WindowRect& window, const std::vector<WindowRect>& screens);

private:
    Size m_design;
};

} // namespace engine
