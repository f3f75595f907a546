/*
 * Shows a string by cutting one cell per byte out of a grid picture and placing the cells side by
 * side. Creation fixes the picture, cell size and first character. Setting the text only resizes
 * the node; the lookup from byte to cell is made anew at each draw, so no glyph layout is stored.
 */
#include "engine/LabelAtlas.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

RefPtr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                      int itemHeight, char startChar)
{
    if (itemWidth <= 0 || itemHeight <= 0) {
        logf("digit label %s: bad cell size %d x %d", charMapFile.c_str(), itemWidth, itemHeight);
        return nullptr;
    }
    // A missing picture is logged by the cache; the label keeps its size and draws nothing.
    RefPtr<Texture> texture = TextureCache::getInstance().addImage(charMapFile);
    RefPtr<LabelAtlas> label(new LabelAtlas());
    label->m_texture = texture;
    label->m_charMapFile = charMapFile;
    label->m_itemWidth = itemWidth;
    label->m_itemHeight = itemHeight;
    // Kept unsigned, like the text bytes in draw, so that codes above 127 do not turn negative.
    label->m_startChar = static_cast<unsigned char>(startChar);
    label->setString(text);
    return label;
}

void LabelAtlas::setString(const std::string& text)
{
    m_text = text;
    // Counts bytes: 5 bytes in cells of 20 x 30 give 100 x 30.
    setContentSize(Size(float(text.size() * m_itemWidth), float(m_itemHeight)));
    markDirty();
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& world, Color4B color)
{
    if (!m_texture)
        return;
    // Whole cells only: a 130 pixel wide picture with 32 pixel cells has 4 columns.
    int columns = m_texture->getPixelsWide() / m_itemWidth;
    int rows = m_texture->getPixelsHigh() / m_itemHeight;
    if (columns <= 0 || rows <= 0)
        return;
    float w = float(m_itemWidth), h = float(m_itemHeight);
    for (size_t i = 0; i < m_text.size(); ++i) {
        // With startChar '0' (48), '7' (55) gives index 7; in 4 columns that is column 3, row 1.
        int index = static_cast<unsigned char>(m_text[i]) - m_startChar;
        // A character outside the picture keeps its cell but shows nothing.
        if (index < 0 || index >= columns * rows)
            continue;
        Rect source(float(index % columns * m_itemWidth), float(index / columns * m_itemHeight), w, h);
        float x = float(i) * w;
        const Vec2 corners[4] = {world.apply({x, 0}), world.apply({x + w, 0}), world.apply({x + w, h}),
                                 world.apply({x, h})};
        renderer.drawTexture(*m_texture, source, corners, color);
    }
}

void LabelAtlas::dumpFields(std::vector<DumpField>& out) const
{
    Node::dumpFields(out);
    out.push_back({"text", m_text});
    out.push_back({"image", m_charMapFile});
}

} // namespace engine
