#pragma once
// A picture on screen. Content size is the picture's (or its source rectangle's) pixel size; anchor centre.
#include "engine/Node.h"
#include "engine/Texture.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    // A missing picture still gives a sprite (zero size, drawn as nothing) so the game goes on; the cache
    // logs "missing picture NAME" once.
    static RefPtr<Sprite> create(const std::string& imageName);
    static RefPtr<Sprite> create(const std::string& imageName, const Rect& sourcePixels);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture, const Rect& sourcePixels);
    static RefPtr<Sprite> create(); // no picture yet

    const char* typeName() const override { return "Sprite"; }

    // Swaps the picture; position, anchor, scale and tint stay. The source rectangle becomes the whole picture.
    void setTexture(const std::string& imageName);
    void setTexture(RefPtr<Texture> texture);
    Texture* getTexture() const { return m_texture.get(); }
    // Part of the picture in pixels (origin top left); the content size follows it.
    void setTextureRect(const Rect& sourcePixels);
    Rect getTextureRect() const { return m_sourceRect; }
    // The asset name the picture came from (empty for a texture given directly).
    const std::string& getImageName() const { return m_imageName; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;
    void dumpFields(std::vector<DumpField>& out) const override;

protected:
    Sprite();
    void assignTexture(RefPtr<Texture> texture, const std::string& imageName);

    RefPtr<Texture> m_texture;
    Rect m_sourceRect;
    std::string m_imageName;
    bool m_flippedX = false, m_flippedY = false;
};

} // namespace engine
