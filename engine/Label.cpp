#include "engine/Label.h"

#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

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

RefPtr<Texture> Label::render(float fontSize, float wrapWidth) const
{
    RefPtr<Font> font = FontCache::getInstance().fontFor(m_fontName, int(std::lround(fontSize)), m_text);
    if (!font || m_text.empty())
        return nullptr;
    TTF_Font* ttf = font->ttf();
    TTF_SetFontWrappedAlign(ttf, m_hAlignment == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                 : m_hAlignment == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                         : TTF_WRAPPED_ALIGN_LEFT);
    // Wrap length 0 breaks at newlines only.
    auto wrap = static_cast<Uint32>(std::max(0.0f, wrapWidth));
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(ttf, m_text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (!surface) {
        logf("label \"%s\" not rendered: %s", m_text.c_str(), TTF_GetError());
        return nullptr;
    }
    return Texture::createWithSurface(surface);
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
