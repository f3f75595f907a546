#pragma once
// A menu for buttons inside a scrolling list: a touch that ends more than 5 units away from where it began,
// along either axis, was a scroll and activates nothing. It never swallows, so the list under it still scrolls.
#include "engine/Menu.h"

#include <vector>

class ScrollMenu : public engine::Menu {
public:
    // Farthest a release may land from the press, on each axis, and still be a tap.
    static constexpr float kTapSlop = 5.0f;

    static engine::RefPtr<ScrollMenu> create(std::vector<engine::RefPtr<engine::MenuItem>> items);
    static engine::RefPtr<ScrollMenu> createWithItems(engine::RefPtr<engine::MenuItem> item,
                                                      std::vector<engine::RefPtr<engine::MenuItem>> more);
    static engine::RefPtr<ScrollMenu> createWithArray(std::vector<engine::RefPtr<engine::MenuItem>> items);
    const char* typeName() const override { return "ScrollMenu"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Whether a release at dx, dy from the press point is a scroll rather than a tap.
    static bool isScroll(float dx, float dy)
    {
        return dx > kTapSlop || dy > kTapSlop || dx < -kTapSlop || dy < -kTapSlop;
    }

protected:
    ScrollMenu() = default;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();
    bool init() override;

    float m_fTouchDownX = 0;
    float m_fTouchDownY = 0;
};
