#include "engine/Label.h"

#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

Label::Label() { m_anchor = Vec2(0.5f, 0.5f); }

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                          Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    RefPtr<Label> label(new Label());
    label->m_text = text;
    label->m_fontName = fontName;
    label->m_fontSize = fontSize;
    label->m_dimensions = dimensions;
    label->m_hAlignment = hAlignment;
    label->m_vAlignment = vAlignment;
    label->relayout();
    return label;
}

void Label::setString(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    relayout();
}

void Label::setSystemFontName(const std::string& fontName)
{
    m_fontName = fontName;
    relayout();
}

void Label::setSystemFontSize(float size)
{
    m_fontSize = size;
    relayout();
}

void Label::setDimensions(Size dimensions)
{
    m_dimensions = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment)
{
    m_hAlignment = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment)
{
    m_vAlignment = alignment;
    markDirty();
}

namespace {
// A label's picture is bounded like a decoded one: a hostile text lays out, but draws no more than this.
constexpr int kMaxTextSide = 8192;
constexpr uint64_t kMaxTextBytes = uint64_t(64) << 20;

size_t nextCharacter(const std::string& text, size_t i)
{
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

// One paragraph broken into lines no wider than width: at spaces where it can, inside a word too long for a
// line on its own. Estimated lines add up their words' widths (each word shaped once); exact ones shape every
// candidate line whole.
void wrapParagraph(const Font& font, const std::string& paragraph, float width, bool exact,
                   std::vector<std::string>& lines)
{
    const size_t before = lines.size();
    const int space = font.lineWidth(" ");
    std::string line;
    int lineWidth = 0;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = paragraph.find(' ', i);
        if (end == std::string::npos)
            end = paragraph.size();
        std::string word = paragraph.substr(i, end - i);
        i = end < paragraph.size() ? end + 1 : end;
        const int wordWidth = font.lineWidth(word);
        std::string candidate = line.empty() ? word : line + " " + word;
        const int candidateWidth = line.empty() ? wordWidth
                                   : exact      ? font.lineWidth(candidate)
                                                : lineWidth + space + wordWidth;
        if (float(candidateWidth) <= width) {
            line = std::move(candidate);
            lineWidth = candidateWidth;
            continue;
        }
        if (!line.empty())
            lines.push_back(std::move(line));
        // A word wider than the line: as many characters as fit, at least one, a line each.
        while (!word.empty() && float(font.lineWidth(word)) > width) {
            // The longest run of whole characters that fits, found by halving (a long word stays cheap).
            std::vector<size_t> ends;
            for (size_t next = nextCharacter(word, 0); next < word.size(); next = nextCharacter(word, next))
                ends.push_back(next);
            size_t low = 0, high = ends.size(); // ends[low - 1] fits (or low is 0); ends[high] does not
            while (low < high) {
                const size_t middle = (low + high + 1) / 2;
                if (float(font.lineWidth(word.substr(0, ends[middle - 1]))) <= width)
                    low = middle;
                else
                    high = middle - 1;
            }
            const size_t cut = low == 0 ? nextCharacter(word, 0) : ends[low - 1];
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line = std::move(word);
        lineWidth = font.lineWidth(line);
    }
    if (!line.empty() || lines.size() == before)
        lines.push_back(std::move(line));
    if (exact)
        return;
    // Kerning across a space can make a line a pixel or two wider than its words: then break it exactly.
    for (size_t k = before; k < lines.size(); ++k) {
        if (float(font.lineWidth(lines[k])) > width && lines[k].find(' ') != std::string::npos) {
            lines.resize(before);
            wrapParagraph(font, paragraph, width, true, lines);
            return;
        }
    }
}
} // namespace

RefPtr<Texture> Label::render(float fontSize, float wrapWidth) const
{
    RefPtr<Font> font = FontCache::getInstance().fontFor(m_fontName, int(std::lround(fontSize)), m_text);
    if (!font || m_text.empty())
        return nullptr;
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = m_text.find('\n', start);
        const std::string paragraph = m_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrapWidth >= 1)
            wrapParagraph(*font, paragraph, wrapWidth, false, lines);
        else
            lines.push_back(paragraph);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<Font::Line> shaped;
    int width = 0;
    // Lines a line height apart, each at least a line height tall; the picture reaches as far as any ink does,
    // above the first line's top or below the last one's descent.
    int inkTop = 0, inkBottom = font->lineHeight();
    for (size_t i = 0; i < lines.size(); ++i) {
        shaped.push_back(font->shape(lines[i]));
        const Font::Line& line = shaped.back();
        width = std::max(width, line.width);
        const int lineTop = int(i) * font->lineHeight();
        inkTop = std::min(inkTop, lineTop + line.inkTop);
        inkBottom = std::max(inkBottom, lineTop + std::max(line.inkBottom, font->lineHeight()));
    }
    int height = inkBottom - inkTop;
    if (width <= 0 || height <= 0) {
        logf("label \"%s\" has nothing to draw", m_text.c_str());
        return nullptr;
    }
    width = std::min(width, kMaxTextSide);
    height = int(std::min<uint64_t>({uint64_t(height), uint64_t(kMaxTextSide), kMaxTextBytes / 4 / uint64_t(width)}));
    // White everywhere, the text in the alpha: scaled, the edges blend towards white, not black.
    Image image(width, height);
    uint8_t* pixels = image.pixels();
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
        pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
    for (size_t i = 0; i < shaped.size(); ++i) {
        const int top = int(i) * font->lineHeight() - inkTop;
        if (top >= height)
            break;
        const int x = m_hAlignment == TextHAlignment::Center  ? (width - shaped[i].width) / 2
                      : m_hAlignment == TextHAlignment::Right ? width - shaped[i].width
                                                              : 0;
        font->drawLine(image, x, top, shaped[i]);
    }
    return Texture::createWithImage(std::move(image));
}

Texture* Label::sharpTextureFor(float pixelScale)
{
    // Steps of 5 %: a window being resized does not re-render every label at every pixel.
    const float scale = std::round(pixelScale * 20) / 20;
    if (scale != m_sharpScale) {
        m_sharpScale = scale;
        m_sharpTexture = m_fontSize * scale >= 4 ? render(m_fontSize * scale, m_dimensions.width * scale) : nullptr;
    }
    return m_sharpTexture.get();
}

void Label::relayout()
{
    m_texture.reset();
    m_sharpTexture.reset();
    m_sharpScale = 0;
    m_font = FontCache::getInstance().fontFor(m_fontName, int(std::lround(m_fontSize)), m_text);
    Size textSize;
    if (m_font && !m_text.empty()) {
        m_texture = render(m_fontSize, m_dimensions.width);
        if (m_texture)
            textSize = m_texture->getContentSize();
    } else if (m_font) {
        textSize = Size(0, float(m_font->lineHeight()));
    }
    Size size(m_dimensions.width > 0 ? m_dimensions.width : textSize.width,
              m_dimensions.height > 0 ? m_dimensions.height : textSize.height);
    setContentSize(size);
    markDirty();
}

namespace {
// Text is rasterised at the window's own size once that is this far from one pixel a unit, either way: larger
// it stays sharp, smaller it keeps its strokes rather than losing them to the reduction.
constexpr float kSharpTextBeyond = 0.1f;
} // namespace

void Label::draw(Renderer& renderer, const AffineTransform& world, Color4B color)
{
    if (!m_texture)
        return;
    Size box = m_contentSize;
    float textW = float(m_texture->getPixelsWide()), textH = float(m_texture->getPixelsHigh());
    // Text larger than its box is cut off at the box.
    float shownW = std::min(textW, box.width), shownH = std::min(textH, box.height);
    if (shownW <= 0 || shownH <= 0)
        return;
    float x = m_hAlignment == TextHAlignment::Left     ? 0
              : m_hAlignment == TextHAlignment::Center ? (box.width - shownW) / 2
                                                       : box.width - shownW;
    float y = m_vAlignment == TextVAlignment::Top      ? box.height - shownH
              : m_vAlignment == TextVAlignment::Center ? (box.height - shownH) / 2
                                                       : 0;
    float sourceX = m_hAlignment == TextHAlignment::Left     ? 0
                    : m_hAlignment == TextHAlignment::Center ? (textW - shownW) / 2
                                                             : textW - shownW;
    const Vec2 corners[4] = {world.apply({x, y}), world.apply({x + shownW, y}), world.apply({x + shownW, y + shownH}),
                             world.apply({x, y + shownH})};
    // The layout stays that of the plain rendering; a sharper one fills the same box with more pixels.
    const float scale = renderer.pixelScale();
    Texture* sharp = std::fabs(scale - 1) >= kSharpTextBeyond ? sharpTextureFor(scale) : nullptr;
    if (sharp) {
        const float sx = float(sharp->getPixelsWide()) / textW, sy = float(sharp->getPixelsHigh()) / textH;
        renderer.drawTexture(*sharp, Rect(sourceX * sx, 0, shownW * sx, shownH * sy), corners, color);
        return;
    }
    renderer.drawTexture(*m_texture, Rect(sourceX, 0, shownW, shownH), corners, color);
}

void Label::dumpFields(std::vector<DumpField>& out) const
{
    Node::dumpFields(out);
    out.push_back({"text", m_text});
}

} // namespace engine
