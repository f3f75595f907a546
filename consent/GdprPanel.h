#pragma once
// The pieces the consent question and the withdrawal popup share: the panel, its texts drawn as pictures and
// its buttons, all placed in panel coordinates.
#include "engine/Geometry.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

class GdprPanel {
public:
    // The panel picture centred at centre, added to parent.
    static engine::RefPtr<engine::Sprite> panel(engine::Node* parent, engine::Vec2 centre);
    static void text(engine::Node* panel, const char* picture, engine::Vec2 centre);
    // One button in a menu of its own.
    static void button(engine::Node* panel, const char* picture, int id, engine::Vec2 centre,
                       engine::MenuItem::Callback callback);
    // Buttons side by side, 30 apart, centred at centre.
    static void buttonRow(engine::Node* panel, const std::vector<std::pair<const char*, int>>& buttons,
                          engine::Vec2 centre, engine::MenuItem::Callback callback);
};
