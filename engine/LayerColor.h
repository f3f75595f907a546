#pragma once
// A rectangle filled with one colour. Its own colour and opacity tint only the fill, not its children.
#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B color, float width = 480, float height = 800);
    const char* typeName() const override { return "LayerColor"; }

    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
               Color3B parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;

protected:
    LayerColor() = default;
};

} // namespace engine
