/*
 * Builds consent panels out of pictures: the panel sprite goes into the caller's node, and texts
 * and buttons are then added to that sprite, so they are placed from its corner and scale with it.
 * A single button is a row of one, so both kinds go through the same menu code.
 */
#include "consent/GdprPanel.h"

#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "widgets/ButtonMaker.h"

using engine::RefPtr;

RefPtr<engine::Sprite> GdprPanel::panel(engine::Node* parent, engine::Vec2 centre)
{
    RefPtr<engine::Sprite> panel = engine::Sprite::create("gdpr/gdpr_img_bg.webp");
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(centre);
    parent->addChild(panel);
    return panel;
}

void GdprPanel::text(engine::Node* panel, const char* picture, engine::Vec2 centre)
{
    RefPtr<engine::Sprite> text = engine::Sprite::create(picture);
    text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    text->setPosition(centre);
    panel->addChild(text);
}

void GdprPanel::button(engine::Node* panel, const char* picture, int id, engine::Vec2 centre,
                       engine::MenuItem::Callback callback)
{
    buttonRow(panel, {{picture, id}}, centre, std::move(callback));
}

void GdprPanel::buttonRow(engine::Node* panel, const std::vector<std::pair<const char*, int>>& buttons,
                          engine::Vec2 centre, engine::MenuItem::Callback callback)
{
    std::vector<RefPtr<engine::MenuItem>> items;
    // The same callback goes to every item, so the handler can tell the buttons apart by id alone.
    for (const auto& [picture, id] : buttons)
        items.push_back(ButtonMaker::button(picture, id, callback));
    RefPtr<engine::Menu> menu = engine::Menu::create(items);
    menu->alignItemsHorizontallyWithPadding(30);
    menu->setPosition(centre);
    panel->addChild(menu);
}
