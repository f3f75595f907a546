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

void Label::relayout()
{
    m_texture.reset();
    m_font = FontCache::getInstance().fontFor(m_fontName, int(std::lround(m_fontSize)), m_text);
    Size textSize;
    if (m_font && !m_text.empty()) {
        TTF_Font* ttf = m_font->ttf();
        TTF_SetFontWrappedAlign(ttf, m_hAlignment == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                     : m_hAlignment == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                             : TTF_WRAPPED_ALIGN_LEFT);
        // Wrap length 0 breaks at newlines only.
        auto wrap = static_cast<Uint32>(std::max(0.0f, m_dimensions.width));
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(ttf, m_text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        if (surface) {
            m_texture = Texture::createWithSurface(surface);
            if (m_texture)
                textSize = m_texture->getContentSize();
        } else {
            logf("label \"%s\" not rendered: %s", m_text.c_str(), TTF_GetError());
        }
    } else if (m_font) {
        textSize = Size(0, float(m_font->lineHeight()));
    }
    Size size(m_dimensions.width > 0 ? m_dimensions.width : textSize.width,
              m_dimensions.height > 0 ? m_dimensions.height : textSize.height);
    setContentSize(size);
    markDirty();
}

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
    Rect source(sourceX, 0, shownW, shownH);
    const Vec2 corners[4] = {world.apply({x, y}), world.apply({x + shownW, y}), world.apply({x + shownW, y + shownH}),
                             world.apply({x, y + shownH})};
    renderer.drawTexture(*m_texture, source, corners, color);
}

void Label::dumpFields(std::vector<DumpField>& out) const
{
    Node::dumpFields(out);
    out.push_back({"text", m_text});
}

} // namespace engine
