#include "app/MenuItemFinder.h"

#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace app {

namespace {

// Draw order: children below zero, the node, then the rest.
void collectInDrawOrder(engine::Node* node, std::vector<engine::Node*>& out)
{
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawOrder(children[i].get(), out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        collectInDrawOrder(children[i].get(), out);
}

bool showsImage(engine::MenuItemSprite* item, const std::string& image)
{
    auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage());
    return sprite && sprite->getImageName() == image;
}

} // namespace

std::vector<engine::MenuItemSprite*> MenuItemFinder::itemsShowing(const std::string& image)
{
    std::vector<engine::MenuItemSprite*> found;
    auto* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return found;
    std::vector<engine::Node*> order;
    collectInDrawOrder(scene, order);
    for (auto* node : order) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(node);
        if (!item || !item->isEnabled() || !item->isVisibleInTree())
            continue;
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        if (!menu || !menu->isEnabled())
            continue;
        if (showsImage(item, image))
            found.push_back(item);
    }
    std::reverse(found.begin(), found.end());
    return found;
}

std::optional<engine::Vec2> MenuItemFinder::centreOfItemShowing(const std::string& image, int nth)
{
    auto items = itemsShowing(image);
    if (nth < 1 || static_cast<size_t>(nth) > items.size())
        return std::nullopt;
    engine::Rect box = items[static_cast<size_t>(nth) - 1]->getWorldBoundingBox();
    return engine::Vec2(box.midX(), box.midY());
}

} // namespace app
