#pragma once
// A nine-slice picture: corners keep their pixel size, edges stretch along one axis, the centre along both.
#include "engine/Node.h"
#include "engine/Texture.h"

#include <string>

namespace engine {

class Scale9Sprite : public Node {
public:
    // sourcePixels: the part of the picture used; capInsets: its stretchable centre, relative to sourcePixels
    // (origin top left). A missing picture gives a node that draws nothing (logged by the cache).
    static RefPtr<Scale9Sprite> create(const std::string& imageName, const Rect& sourcePixels, const Rect& capInsets);
    // The whole picture as the source.
    static RefPtr<Scale9Sprite> create(const std::string& imageName, const Rect& capInsets);
    const char* typeName() const override { return "Scale9Sprite"; }

    const std::string& getImageName() const { return m_imageName; }
    Rect getCapInsets() const { return m_capInsets; }
    // Pieces in node space, bottom row first, left to right (what draw() fills); for layout checks.
    struct Piece {
        Rect source;      // texture pixels
        Rect destination; // node space
    };
    std::vector<Piece> pieces() const;

    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;
    void dumpFields(std::vector<DumpField>& out) const override;

protected:
    Scale9Sprite();

    RefPtr<Texture> m_texture;
    std::string m_imageName;
    Rect m_source;
    Rect m_capInsets;
};

} // namespace engine
