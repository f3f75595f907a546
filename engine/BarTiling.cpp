/*
 * Covers the part of an output outside the design with pieces of a picture grid, giving each piece
 * its place and the part of the picture it shows.
 */
#include "engine/BarTiling.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<BarTiling::Tile> BarTiling::tiles(Size design, Rect output, Size tile, Size picturePixels, bool sidesOnly)
{
    std::vector<Tile> out;
    if (tile.width <= 0 || tile.height <= 0)
        return out;
    const float w = design.width, h = design.height;
    const float left = output.minX(), right = output.maxX(), bottom = output.minY(), top = output.maxY();
    // Left and right come first, for sidesOnly. An output that stops at a design edge gives that
    // bar no size, and the loop skips it.
    const Rect bars[4] = {Rect(left, bottom, -left, top - bottom), Rect(w, bottom, right - w, top - bottom),
                          Rect(0, h, w, top - h), Rect(0, bottom, w, -bottom)};
    for (int b = 0; b < (sidesOnly ? 2 : 4); ++b) {
        const Rect& bar = bars[b];
        if (bar.size.width <= 0 || bar.size.height <= 0)
            continue;
        // floor finds the grid line at or before the bar, also below zero: with 64-unit tiles and
        // a bar from -100 to 0, columns start at -128 and the first is cut to -100..-64.
        for (float ty = std::floor(bar.minY() / tile.height) * tile.height; ty < bar.maxY(); ty += tile.height) {
            for (float tx = std::floor(bar.minX() / tile.width) * tile.width; tx < bar.maxX(); tx += tile.width) {
                const float x0 = std::max(tx, bar.minX()), x1 = std::min(tx + tile.width, bar.maxX());
                const float y0 = std::max(ty, bar.minY()), y1 = std::min(ty + tile.height, bar.maxY());
                if (x1 <= x0 || y1 <= y0)
                    continue;
                Tile t;
                // Design y grows upward while picture rows run down, so the source's first row is
                // measured from the tile's top edge.
                t.source = Rect((x0 - tx) / tile.width * picturePixels.width,
                                (ty + tile.height - y1) / tile.height * picturePixels.height,
                                (x1 - x0) / tile.width * picturePixels.width,
                                (y1 - y0) / tile.height * picturePixels.height);
                t.corners[0] = {x0, y0};
                t.corners[1] = {x1, y0};
                t.corners[2] = {x1, y1};
                t.corners[3] = {x0, y1};
                out.push_back(t);
            }
        }
    }
    return out;
}

} // namespace engine
