/*
 * Stateless helpers that put together menu buttons and popup backdrops from engine nodes; what
 * they build is either returned or handed to the given parent. For a popup, call addVeil first,
 * then addPopupFrame, then add the buttons, because siblings added later draw over earlier ones.
 */
#include "widgets/ButtonMaker.h"

#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "widgets/SurfaceVeil.h"

using engine::RefPtr;

RefPtr<engine::MenuItemSprite> ButtonMaker::button(const char* picture, int id, engine::MenuItem::Callback callback)
{
    RefPtr<engine::Sprite> normal = engine::Sprite::create(picture);
    // A second sprite is needed because the tint belongs to the sprite, so greying a shared one
    // would grey the normal state too.
    RefPtr<engine::Sprite> pressed = engine::Sprite::create(picture); // the same cached texture
    pressed->setColor(engine::Color3B::GRAY);
    RefPtr<engine::MenuItemSprite> item = engine::MenuItemSprite::create(normal, pressed, nullptr, std::move(callback));
    item->setId(id);
    return item;
}

void ButtonMaker::setButtonPicture(engine::MenuItemSprite* item, const char* picture, bool tintPressed)
{
    RefPtr<engine::Sprite> pressed = engine::Sprite::create(picture);
    if (tintPressed)
        pressed->setColor(engine::Color3B::GRAY);
    item->setNormalImage(engine::Sprite::create(picture));
    item->setSelectedImage(pressed);
}

void ButtonMaker::setButtonUsable(engine::MenuItem* item, bool usable)
{
    item->setColor(usable ? engine::Color3B::WHITE : engine::Color3B::GRAY);
    item->setEnabled(usable);
}

void ButtonMaker::addVeil(engine::Node* parent)
{
    // The veils multiply: each lets 135/255 (about 53%) of the light through, so both together
    // leave about 28%.
    for (int i = 0; i < 2; ++i)
        parent->addChild(SurfaceVeil::create(120));
}

void ButtonMaker::addPopupFrame(engine::Node* parent, engine::Size size, engine::Vec2 centre)
{
    // The 48-unit picture splits into 18 + 12 + 18 on each axis: corners keep their size and the
    // middle stretches, so a 300-wide frame has a 264-wide middle.
    RefPtr<engine::Scale9Sprite> frame = engine::Scale9Sprite::create("global/global_popup_bg.png", engine::Rect(0, 0, 48, 48),
                                                                      engine::Rect(18, 18, 12, 12));
    frame->setContentSize(size);
    frame->setPosition(centre);
    parent->addChild(frame);
}
