#pragma once
// The pieces every screen and popup of the game builds its buttons and modal frames from.
#include "engine/Geometry.h"
#include "engine/MenuItemSprite.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class ButtonMaker {
public:
    // A button: the picture, and the same picture tinted grey while pressed; id as user data.
    static engine::RefPtr<engine::MenuItemSprite> button(const char* picture, int id, engine::MenuItem::Callback callback);
    // Replaces a button's pictures (pressed picture untinted when tintPressed is false).
    static void setButtonPicture(engine::MenuItemSprite* item, const char* picture, bool tintPressed);
    // Shows a button as usable (white, enabled) or not (grey, disabled).
    static void setButtonUsable(engine::MenuItem* item, bool usable);
    // Two surface-sized black areas at alpha 120 (SurfaceVeil): they darken what lies below and swallow every
    // touch that misses the popup's own buttons.
    static void addVeil(engine::Node* parent);
    // The popup frame picture stretched to size, centred at centre.
    static void addPopupFrame(engine::Node* parent, engine::Size size, engine::Vec2 centre);
};
