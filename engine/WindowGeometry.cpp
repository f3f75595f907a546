/*
 * Fits a fixed design area into a window, converts points between the two, and sizes or checks
 * windows against screens. The scale feeds viewport, and its rounded rectangle is the basis of
 * both point conversions and of shownRect, so they agree on where the picture lies. An empty
 * window or design gives scale 0 and an empty viewport, which callers test before dividing by its
 * size.
 */
#include "engine/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Room for the window manager's title bar, which the client area does not include.
constexpr int kTitleBar = 32;

long long overlapArea(const WindowRect& a, const WindowRect& b)
{
    const long long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides are tested because two negative ones would multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}
} // namespace

float WindowGeometry::scale(int width, int height) const
{
    if (width <= 0 || height <= 0 || m_design.width <= 0 || m_design.height <= 0)
        return 0;
    // The smaller ratio wins so that both sides fit: a 480x800 design in a 960x1000 window gives
    // min(2, 1.25) = 1.25.
    return std::min(float(width) / m_design.width, float(height) / m_design.height);
}

WindowRect WindowGeometry::viewport(int width, int height) const
{
    const float s = scale(width, height);
    if (s <= 0)
        return {};
    // The fitted side takes the whole window exactly; the other is rounded and centred.
    const int w = std::min(width, int(std::lround(m_design.width * s)));
    const int h = std::min(height, int(std::lround(m_design.height * s)));
    // In that 960x1000 window this is (180, 0, 600, 1000). An odd leftover pixel goes to the right
    // or bottom bar.
    return {(width - w) / 2, (height - h) / 2, w, h};
}

Vec2 WindowGeometry::windowToDesign(float x, float y, int width, int height) const
{
    const WindowRect v = viewport(width, height);
    if (v.empty())
        return Vec2(0, 0);
    // The y axis is flipped here. Points on the bars are not clamped: x = 0 in the 960x1000 window
    // maps to -144, which insideDesign rejects.
    return Vec2((x - float(v.x)) * m_design.width / float(v.width),
                m_design.height - (y - float(v.y)) * m_design.height / float(v.height));
}

Vec2 WindowGeometry::designToWindow(Vec2 design, int width, int height) const
{
    const WindowRect v = viewport(width, height);
    if (v.empty())
        return Vec2(0, 0);
    return Vec2(float(v.x) + design.x * float(v.width) / m_design.width,
                float(v.y) + (m_design.height - design.y) * float(v.height) / m_design.height);
}

bool WindowGeometry::insideDesign(Vec2 p) const
{
    return p.x >= 0 && p.y >= 0 && p.x <= m_design.width && p.y <= m_design.height;
}

Rect WindowGeometry::shownRect(int width, int height) const
{
    const WindowRect v = viewport(width, height);
    // A viewport as wide as the window has no side bars, so the plain design is returned, for
    // taller windows too.
    if (v.empty() || v.width >= width)
        return Rect(0, 0, m_design.width, m_design.height);
    const float unitsPerPixel = m_design.width / float(v.width);
    const float shown = float(width) * unitsPerPixel;
    // For 960x1000 a pixel is 0.8 units, so the result starts at x = -144 and is 768 wide.
    return Rect(-float(v.x) * unitsPerPixel, 0, shown, m_design.height);
}

// A usable area of 1600x904 has margin 36 and leaves 800 pixels of height, so the 480x800 design
// gets scale 1 and lands at (560, 68).
WindowRect WindowGeometry::fittedWindow(const WindowRect& usable) const
{
    const int margin = std::max(16, std::min(usable.width, usable.height) / 25);
    const int roomWidth = usable.width - 2 * margin;
    const int roomHeight = usable.height - 2 * margin - kTitleBar;
    float s = scale(std::max(roomWidth, 1), std::max(roomHeight, 1));
    int width = std::max(kMinimumWidth, int(std::floor(m_design.width * s)));
    int height = std::max(kMinimumHeight, int(std::floor(m_design.height * s)));
    // Keep the shape exact where whole pixels allow it.
    width = std::max(kMinimumWidth, int(std::lround(float(height) * m_design.width / m_design.height)));
    const int x = usable.x + (usable.width - width) / 2;
    // Half the title bar is added so the space above the window is margin plus bar (36 + 32 = 68)
    // and below it just the margin.
    const int y = usable.y + kTitleBar / 2 + (usable.height - height) / 2;
    return {x, y, width, height};
}

bool WindowGeometry::fitsOnScreens(const WindowRect& window, const std::vector<WindowRect>& screens)
{
    if (window.width < kMinimumWidth || window.height < kMinimumHeight)
        return false;
    for (const WindowRect& screen : screens) {
        if (window.width > screen.width || window.height > screen.height)
            continue;
        // More than half the area must lie on this one screen; exactly half fails. The cast keeps
        // the product from overflowing int.
        if (overlapArea(window, screen) * 2 > (long long)window.width * window.height)
            return true;
    }
    return false;
}

} // namespace engine
