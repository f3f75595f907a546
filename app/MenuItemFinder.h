#pragma once
// Finds buttons by the picture they show, in touch order (top-most first), for the runner's press command.
#include "engine/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class MenuItemSprite;
}

namespace app {

class MenuItemFinder {
public:
    // Visible, enabled items of enabled menus whose normal picture is image, top-most first.
    static std::vector<engine::MenuItemSprite*> itemsShowing(const std::string& image);
    // The item a touch at a world point would reach first (visible, enabled, of an enabled menu), or null.
    static engine::MenuItemSprite* topItemAt(engine::Vec2 world);
    // The top-most item showing image, when a touch at its centre would reach it (no popup over it); else null.
    static engine::MenuItemSprite* pressableItemShowing(const std::string& image);
    // World centre of the nth (1-based) such item.
    static std::optional<engine::Vec2> centreOfItemShowing(const std::string& image, int nth);
};

} // namespace app
