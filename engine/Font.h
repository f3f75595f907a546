#pragma once
// One font file at one pixel size: lines of text shaped with HarfBuzz (script and direction taken from the
// text) and rasterised with FreeType into the engine's own image. Rasterised glyphs are kept.
#include "engine/Image.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct hb_font_t;

namespace engine {

class Font : public Ref {
public:
    // Null when the file cannot be opened. index picks a face in a collection file.
    static RefPtr<Font> open(const std::string& path, int pixelSize, int index = 0);
    ~Font() override;

    const std::string& getPath() const { return m_path; }
    int getPixelSize() const { return m_size; }
    // Pixels from one line's baseline to the next.
    int lineHeight() const { return m_lineSkip; }
    // Pixels from a line's top to its baseline, and the whole height one line's picture takes.
    int ascent() const { return m_ascent; }
    int height() const { return m_height; }
    struct Placed {
        uint32_t glyph;
        int x;      // pen position in pixels, from the line's start
        int yShift; // pixels up from the baseline
    };
    // One line shaped: its glyphs, its width as drawn, and where its ink reaches.
    struct Line {
        std::vector<Placed> glyphs;
        int minX = 0; // leftmost ink, <= 0
        int width = 0;
        // Ink from the line's top: above it (negative: an accent higher than the font's ascent) and below
        // (past height(): a descender deeper than the font's descent); 0 and height() when it stays inside.
        int inkTop = 0, inkBottom = 0;
    };
    Line shape(const std::string& line) const;
    // Width of one line of text in pixels, as it would be drawn (0 for an empty line).
    int lineWidth(const std::string& line) const { return shape(line).width; }
    // Draws a shaped line in white (alpha = coverage), its top left corner at (x, top) of the image; what falls
    // outside the image is cut off.
    void drawLine(Image& image, int x, int top, const Line& line) const;

    // The process's FreeType library (an FT_Library).
    static void* freeType();

private:
    Font(void* face, hb_font_t* shaper, std::string path, int size);
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> coverage;
    };
    const Glyph& glyph(uint32_t index) const;

    void* m_face; // FT_Face
    hb_font_t* m_shaper;
    std::string m_path;
    int m_size;
    int m_ascent = 0, m_height = 0, m_lineSkip = 0;
    mutable std::unordered_map<uint32_t, Glyph> m_glyphs;
};

} // namespace engine
