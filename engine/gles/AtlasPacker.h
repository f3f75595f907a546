#pragma once
// Places rectangles on one square page in shelves (rows as tall as their tallest piece), each with a gutter round
// it so that filtering at a piece's edge never reads its neighbour. Pieces are never moved; a page is emptied
// whole once nothing on it is used any more.
#include <vector>

namespace engine {

class AtlasPacker {
public:
    struct Spot {
        int x = 0, y = 0; // top-left of the piece itself, inside its gutter
    };

    AtlasPacker(int side, int gutter) : m_side(side), m_gutter(gutter) {}
    int side() const { return m_side; }
    int gutter() const { return m_gutter; }
    // Where a piece of that size goes; false when the page has no room left for it.
    bool place(int width, int height, Spot& spot);
    void clear();
    // Share of the page's area taken by shelves so far (0..1).
    float used() const;

private:
    struct Shelf {
        int y, height, nextX;
    };
    int m_side, m_gutter;
    int m_nextShelfY = 0;
    std::vector<Shelf> m_shelves;
};

} // namespace engine
