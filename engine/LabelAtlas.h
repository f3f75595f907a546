#pragma once
// Text drawn from a fixed-grid character picture: cells of itemWidth x itemHeight, row by row, starting at
// startChar. Used for the game's digit displays.
#include "engine/Node.h"
#include "engine/Texture.h"

#include <string>

namespace engine {

class LabelAtlas : public Node {
public:
    // Null when the cell size is not positive. A missing picture gives a label that draws nothing.
    static RefPtr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startChar);
    const char* typeName() const override { return "LabelAtlas"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getCharMapFile() const { return m_charMapFile; }

    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;
    void dumpFields(std::vector<DumpField>& out) const override;

protected:
    LabelAtlas() = default;

    std::string m_text;
    std::string m_charMapFile;
    RefPtr<Texture> m_texture;
    int m_itemWidth = 0, m_itemHeight = 0;
    unsigned char m_startChar = 0;
};

} // namespace engine
