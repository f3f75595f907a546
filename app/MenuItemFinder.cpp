/*
 * Works out which menu items a touch would reach, walking the running scene's node tree afresh for
 * each question. The walk lists the nodes in draw order, keeps the touchable items and reverses
 * them, so the first one is the one drawn last. The public methods then filter that list by
 * picture or by point. The items are handed out as plain pointers into the live tree, without
 * ownership.
 */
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
    // Relies on the children being sorted by z order, as the first loop stops at the first child
    // that is not below zero. With children at -1, 0 and 2 the order is the first child, the node,
    // then the other two.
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

// Items a touch can reach, top-most first.
std::vector<engine::MenuItemSprite*> touchableItems()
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
        // The direct parent has to be an enabled Menu; an item placed under another kind of node
        // is left out.
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        if (menu && menu->isEnabled())
            found.push_back(item);
    }
    std::reverse(found.begin(), found.end());
    return found;
}

engine::Vec2 centreOf(engine::MenuItemSprite* item)
{
    engine::Rect box = item->getWorldBoundingBox();
    return engine::Vec2(box.midX(), box.midY());
}

} // namespace

std::vector<engine::MenuItemSprite*> MenuItemFinder::itemsShowing(const std::string& image)
{
    std::vector<engine::MenuItemSprite*> found = touchableItems();
    std::erase_if(found, [&image](engine::MenuItemSprite* item) { return !showsImage(item, image); });
    return found;
}

engine::MenuItemSprite* MenuItemFinder::topItemAt(engine::Vec2 world)
{
    for (auto* item : touchableItems())
        if (item->containsWorldPoint(world))
            return item;
    return nullptr;
}

engine::MenuItemSprite* MenuItemFinder::pressableItemShowing(const std::string& image)
{
    auto items = itemsShowing(image);
    if (items.empty())
        return nullptr;
    // The first match may still lie under an item with another picture, so topItemAt searches all
    // touchable items at its centre. Lower matches are not tried, even when they are uncovered.
    return topItemAt(centreOf(items.front())) == items.front() ? items.front() : nullptr;
}

std::optional<engine::Vec2> MenuItemFinder::centreOfItemShowing(const std::string& image, int nth)
{
    auto items = itemsShowing(image);
    // The test for nth below 1 comes first because a negative number cast to size_t would turn
    // into a huge one.
    if (nth < 1 || static_cast<size_t>(nth) > items.size())
        return std::nullopt;
    return centreOf(items[static_cast<size_t>(nth) - 1]);
}

} // namespace app
