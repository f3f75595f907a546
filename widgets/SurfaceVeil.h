#pragma once
// A dark area over all the surface shows (a wide window's too), centred on the design like the popup over it:
// a button that darkens what lies below and takes every touch that misses what is drawn over it. It follows
// the surface while it is up, so a window resized under an open popup stays covered.
#include "engine/Menu.h"
#include "engine/MenuItem.h"

namespace engine {
class LayerColor;
class MenuItemSprite;
} // namespace engine

class SurfaceVeil : public engine::Menu {
public:
    // onTouch runs at a touch on the veil itself (none: the touch is only swallowed).
    static engine::RefPtr<SurfaceVeil> create(uint8_t alpha, engine::MenuItem::Callback onTouch = {});
    void onEnter() override;
    void onExit() override;
    // Over the bars beside a screen that keeps to the design too: the whole window darkens under a popup.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentWorld, uint8_t parentOpacity,
               engine::Color3B parentColor) override;

private:
    SurfaceVeil() = default;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();
    void fit();

    engine::RefPtr<engine::LayerColor> m_shade;
    engine::RefPtr<engine::MenuItemSprite> m_item;
    int m_service = 0;
};
