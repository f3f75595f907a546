/*
 * Opens a font file at one pixel size, turns UTF-8 lines into placed glyphs and writes their
 * coverage into an RGBA image. open joins a FreeType face with a HarfBuzz font built on it, and
 * the constructor derives the line metrics from the face. shape and drawLine both fetch bitmaps
 * through glyph, which rasterises on a miss, so a Line carries only glyph indices and positions
 * and must be drawn by the Font that shaped it. Const methods change the face and the glyph cache
 * with no lock, so calls on one Font must not overlap.
 */
#include "engine/Font.h"

#include "engine/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>

namespace engine {

namespace {
// Hinted outlines, as a desktop draws small text.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
// Enough for every glyph a screen shows at a size; a hostile text cannot grow it without end.
constexpr size_t kMaxCachedGlyphs = 2048;

// Both take 26.6 fixed point, 64 units to the pixel: ceil26(65) is 128 >> 6 = 2, round26(95) is 1
// and round26(96) is 2.
int ceil26(FT_Pos value) { return int((value + 63) >> 6); }
int round26(hb_position_t value) { return int((value + 32) >> 6); }
} // namespace

void* Font::freeType()
{
    // Never freed: faces opened by statics may outlive any owner of it.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        // Runs once, in the static's initialiser. A failure is kept as null, so later calls do not
        // try again and open refuses each font.
        if (FT_Init_FreeType(&made) != 0) {
            logf("font engine: FreeType does not start");
            made = nullptr;
        }
        return made;
    }();
    return library;
}

Font::Font(void* face, hb_font_t* shaper, std::string path, int size)
    : m_face(face), m_shaper(shaper), m_path(std::move(path)), m_size(size)
{
    auto* ft = static_cast<FT_Face>(m_face);
    // Design units times y_scale give 26.6 pixels: an ascender of 900 in a 1000-unit em at 16
    // pixels is 14.4, so 15. A bitmap font has no such units and its chosen size's own metrics
    // serve instead.
    if (FT_IS_SCALABLE(ft)) {
        const FT_Fixed scale = ft->size->metrics.y_scale;
        m_ascent = ceil26(FT_MulFix(ft->ascender, scale));
        // The descender is negative below the baseline, so subtracting it adds its depth. The sum
        // is rounded once: 14.4 + 3.4 gives 18, not 15 + 4.
        m_height = ceil26(FT_MulFix(ft->ascender - ft->descender, scale));
        m_lineSkip = ceil26(FT_MulFix(ft->height, scale));
    } else {
        m_ascent = ceil26(ft->size->metrics.ascender);
        m_height = ceil26(ft->size->metrics.ascender - ft->size->metrics.descender);
        m_lineSkip = ceil26(ft->size->metrics.height);
    }
}

Font::~Font()
{
    // The shaper holds a reference of its own on the face; the call after it gives back the one
    // open took.
    hb_font_destroy(m_shaper);
    FT_Done_Face(static_cast<FT_Face>(m_face));
}

RefPtr<Font> Font::open(const std::string& path, int pixelSize, int index)
{
    auto library = static_cast<FT_Library>(freeType());
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), index, &face) != 0) {
        logf("font %s does not open", path.c_str());
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1, pixelSize))) != 0) {
        logf("font %s has no size %d", path.c_str(), pixelSize);
        FT_Done_Face(face);
        return nullptr;
    }
    // Comes after the size is set, because HarfBuzz reads its scale from the face here. The load
    // flags match those in glyph, so advances fit the hinted bitmaps.
    hb_font_t* shaper = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(shaper, kLoadFlags);
    return RefPtr<Font>(new Font(face, shaper, path, pixelSize));
}

Font::Line Font::shape(const std::string& text) const
{
    Line line;
    // Ink only ever pushes this further down, so an empty or blank line reports exactly the font's
    // height.
    line.inkBottom = m_height;
    if (text.empty())
        return line;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), int(text.size()), 0, int(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(m_shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    line.glyphs.reserve(count);
    hb_position_t pen = 0;
    int maxX = 0;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index. The pen stays in 26.6 and is rounded per
        // glyph, so errors do not add up: advances of 672 (10.5 pixels) place glyphs at 0, 11, 21
        // and 32, where rounded advances would reach 33.
        const Placed p{infos[i].codepoint, round26(pen + positions[i].x_offset), round26(positions[i].y_offset)};
        const Glyph& g = glyph(p.glyph);
        if (g.width > 0) {
            line.minX = std::min(line.minX, p.x + g.left);
            maxX = std::max(maxX, p.x + g.left + g.width);
            // Rows count downwards from the line's top: with an ascent of 15, a glyph whose top is
            // 17 above the baseline starts at -2.
            const int top = m_ascent - p.yShift - g.top;
            line.inkTop = std::min(line.inkTop, top);
            line.inkBottom = std::max(line.inkBottom, top + g.rows);
        }
        line.glyphs.push_back(p);
        pen += positions[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    // The pen's end counts too, so trailing spaces keep their width. With minX at -1 and maxX at
    // 40 the line is 41 wide.
    maxX = std::max(maxX, round26(pen));
    line.width = maxX - line.minX;
    return line;
}

// The reference holds until a later miss finds the cache full and empties it, so callers use it
// within one loop pass and never keep it.
const Font::Glyph& Font::glyph(uint32_t index) const
{
    auto found = m_glyphs.find(index);
    if (found != m_glyphs.end())
        return found->second;
    if (m_glyphs.size() >= kMaxCachedGlyphs)
        m_glyphs.clear();
    Glyph glyph;
    auto* ft = static_cast<FT_Face>(m_face);
    // A glyph that fails to load, or has no ink, is cached as an empty one, so it is not tried
    // again on each use.
    if (FT_Load_Glyph(ft, index, kLoadFlags) == 0 && FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bitmap = ft->glyph->bitmap;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0) {
            glyph.left = ft->glyph->bitmap_left;
            glyph.top = ft->glyph->bitmap_top;
            glyph.width = int(bitmap.width);
            glyph.rows = int(bitmap.rows);
            glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.rows));
            for (int y = 0; y < glyph.rows; ++y) {
                // pitch is the distance between rows in FreeType's buffer and may exceed the
                // width; coverage is packed with no padding.
                const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
                std::copy(row, row + glyph.width, glyph.coverage.begin() + ptrdiff_t(y) * glyph.width);
            }
        }
    }
    return m_glyphs.emplace(index, std::move(glyph)).first->second;
}

void Font::drawLine(Image& image, int x, int top, const Line& line) const
{
    const int minX = line.minX;
    const int baseline = top + m_ascent;
    for (const Placed& p : line.glyphs) {
        const Glyph& g = glyph(p.glyph);
        // Taking minX away puts the leftmost ink at x, even when the first glyph reaches left of
        // its pen position.
        const int left = x - minX + p.x + g.left, gy = baseline - p.yShift - g.top;
        for (int row = 0; row < g.rows; ++row) {
            const int y = gy + row;
            if (y < 0 || y >= image.height())
                continue;
            uint8_t* out = image.row(y);
            const uint8_t* in = g.coverage.data() + size_t(row) * size_t(g.width);
            for (int col = 0; col < g.width; ++col) {
                const int px = left + col;
                if (px < 0 || px >= image.width() || in[col] == 0)
                    continue;
                uint8_t* pixel = out + size_t(px) * 4;
                pixel[0] = pixel[1] = pixel[2] = 255;
                // Where glyphs overlap (a mark on its consonant) the darker ink stands.
                pixel[3] = std::max(pixel[3], in[col]);
            }
        }
    }
}

} // namespace engine
