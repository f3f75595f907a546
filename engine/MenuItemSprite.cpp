/*
 * Shows one of up to three child images according to the item's state. The images are ordinary
 * children, so the node tree draws them; this code only switches their visibility. Image and state
 * changes both end in updateImages, which asks getShownImage for the one to show.
 */
#include "engine/MenuItemSprite.h"

#include "engine/Log.h"

namespace engine {

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                              Callback callback)
{
    if (!normal) {
        logf("MenuItemSprite: no normal image");
        return nullptr;
    }
    auto item = createNode<MenuItemSprite>();
    if (!item)
        return nullptr;
    item->m_callback = std::move(callback);
    // The normal image goes first, as it also sets the item's size.
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    return item;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, RefPtr<Node> image)
{
    if (slot == image)
        return;
    // Holds the old image while the slot is overwritten, so that it can still be compared and
    // detached below.
    RefPtr<Node> old = slot;
    slot = std::move(image);
    // One node may fill several slots: only detach it when no slot holds it any more.
    if (old && old != m_normal && old != m_selectedImage && old != m_disabled && old->getParent() == this)
        removeChild(old.get(), true);
    // A node already placed through another slot has this item as parent and must not be added
    // twice.
    if (slot && slot->getParent() != this) {
        if (slot->getParent()) {
            logf("MenuItemSprite: image already has a parent");
            slot.reset();
        } else {
            // Puts the image's lower left corner on the item's origin, so it covers the touch
            // area, which has the normal image's size.
            slot->setAnchorPoint(Vec2(0, 0));
            slot->setPosition(Vec2(0, 0));
            addChild(slot);
        }
    }
}

void MenuItemSprite::setNormalImage(RefPtr<Node> image)
{
    replaceImage(m_normal, std::move(image));
    if (m_normal)
        setContentSize(m_normal->getContentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(RefPtr<Node> image)
{
    replaceImage(m_selectedImage, std::move(image));
    updateImages();
}

void MenuItemSprite::setDisabledImage(RefPtr<Node> image)
{
    replaceImage(m_disabled, std::move(image));
    updateImages();
}

Node* MenuItemSprite::getShownImage() const
{
    if (!m_enabled && m_disabled)
        return m_disabled.get();
    // A disabled item never shows its pressed image, even while selected.
    if (m_enabled && m_selected && m_selectedImage)
        return m_selectedImage.get();
    return m_normal.get();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::updateImages()
{
    Node* shown = getShownImage();
    // Compares nodes, not slots: a node used in two slots gets the same answer both times.
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()})
        if (image)
            image->setVisible(image == shown);
}

} // namespace engine
