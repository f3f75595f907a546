#pragma once
// Text in a system font. Sizes come from the real font metrics, on screen and headless alike; the rendered
// picture is kept until the text, font or box changes.
#include "engine/Font.h"
#include "engine/Node.h"
#include "engine/Texture.h"

#include <string>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // dimensions {0,0}: the label is as large as its text. A width wraps lines at it; a height fixes the box.
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                              Size dimensions = Size(),
                                              TextHAlignment hAlignment = TextHAlignment::Left,
                                              TextVAlignment vAlignment = TextVAlignment::Top);
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return m_fontName; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    // The font file the text is drawn with (covers the whole text).
    std::string getFontFile() const { return m_font ? m_font->getPath() : std::string(); }

    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;
    void dumpFields(std::vector<DumpField>& out) const override;

protected:
    Label();
    void relayout();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    RefPtr<Font> m_font;
    RefPtr<Texture> m_texture; // white text, tinted when drawn; its size is the label's layout
    // The same text rasterised at the size a window shows it (far from one pixel a unit).
    RefPtr<Texture> m_sharpTexture;
    float m_sharpScale = 0;
    Texture* sharpTextureFor(float pixelScale);
    RefPtr<Texture> render(float fontSize, float wrapWidth) const;
};

} // namespace engine
