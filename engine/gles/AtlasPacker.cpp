/*
 * Puts a piece on an existing shelf or opens a new one below the last; clear empties the page for
 * reuse.
 */
#include "engine/gles/AtlasPacker.h"

namespace engine {

bool AtlasPacker::place(int width, int height, Spot& spot)
{
    const int w = width + 2 * m_gutter, h = height + 2 * m_gutter;
    if (width <= 0 || height <= 0 || w > m_side || h > m_side)
        return false;
    // The lowest shelf it fits without wasting more than half the shelf's height.
    Shelf* best = nullptr;
    for (Shelf& shelf : m_shelves) {
        // With h = 20 a shelf of height 30 will do (40 > 30), one of 40 won't (40 > 40 is false).
        if (h <= shelf.height && h * 2 > shelf.height && shelf.nextX + w <= m_side &&
            (!best || shelf.height < best->height))
            best = &shelf;
    }
    if (!best) {
        if (m_nextShelfY + h > m_side)
            return false;
        m_shelves.push_back(Shelf{m_nextShelfY, h, 0});
        m_nextShelfY += h;
        best = &m_shelves.back();
    }
    spot.x = best->nextX + m_gutter;
    spot.y = best->y + m_gutter;
    best->nextX += w;
    return true;
}

void AtlasPacker::clear()
{
    m_shelves.clear();
    m_nextShelfY = 0;
}

// Shelves 512 high in total on a side of 1024 give 0.5, however full they are.
float AtlasPacker::used() const { return m_side > 0 ? float(m_nextShelfY) / float(m_side) : 0; }

} // namespace engine
