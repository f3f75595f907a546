#pragma once
// A menu item drawn with images: normal, selected while pressed, disabled. Without a disabled image a disabled
// item shows its normal one as it is: screens tint their disabled buttons themselves (setColor on the item).
#include "engine/MenuItem.h"

#include <type_traits>

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // selected and disabled may be null (the normal image stands in); the same node may serve twice.
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                         Callback callback = {});
    template <typename F>
        requires std::is_invocable_v<F, MenuItem*>
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected, F callback)
    {
        return create(std::move(normal), std::move(selected), nullptr, Callback(std::move(callback)));
    }
    const char* typeName() const override { return "MenuItemSprite"; }

    void setNormalImage(RefPtr<Node> image);
    void setSelectedImage(RefPtr<Node> image);
    void setDisabledImage(RefPtr<Node> image);
    Node* getNormalImage() const { return m_normal.get(); }
    Node* getSelectedImage() const { return m_selectedImage.get(); }
    Node* getDisabledImage() const { return m_disabled.get(); }
    // The image on show now.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    template <typename T>
    friend RefPtr<T> createNode();

private:
    void replaceImage(RefPtr<Node>& slot, RefPtr<Node> image);
    void updateImages();

    RefPtr<Node> m_normal, m_selectedImage, m_disabled;
};

} // namespace engine
