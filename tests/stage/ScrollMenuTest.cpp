// The scroll-aware menu: a release farther than 5 units from the press on either axis is a scroll.
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "tests/stage/StageFixture.h"
#include "widgets/ScrollMenu.h"

using engine::Vec2;

namespace {

class ScrollMenuTest : public stagetest::StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        auto scene = engine::Scene::create();
        // 90 x 100 picture centred at (240, 400).
        auto picture = engine::Sprite::create("stageselect/stageselect_img_stagecardbg.png");
        item = engine::MenuItemSprite::create(picture, nullptr, [this](engine::MenuItem*) { ++activations; });
        menu = ScrollMenu::create({item});
        menu->setPosition(240, 400);
        scene->addChild(menu);
        // A swallowing listener below the menu shows that the menu lets touches through.
        below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) { ++belowBegan; return true; };
        director().getEventDispatcher().addListenerWithFixedPriority(below, 10);
        run(scene);
    }

    engine::RefPtr<engine::MenuItemSprite> item;
    engine::RefPtr<ScrollMenu> menu;
    engine::RefPtr<engine::EventListenerTouchOneByOne> below;
    int activations = 0;
    int belowBegan = 0;
};

TEST_F(ScrollMenuTest, ReleaseWithinFiveUnitsOnEachAxisIsATap)
{
    struct Case {
        Vec2 offset;
        bool activates;
    };
    const Case cases[] = {
        {{0, 0}, true},     {{5, 0}, true},       {{5.1f, 0}, false}, {{-5, 0}, true},  {{-5.1f, 0}, false},
        {{0, 5}, true},     {{0, 5.1f}, false},   {{0, -5}, true},    {{0, -5.1f}, false},
        {{5, -5}, true},    {{6, 6}, false},      {{4, -30}, false},
    };
    const Vec2 press(240, 400);
    for (const Case& c : cases) {
        activations = 0;
        touch(engine::TouchPhase::Began, press);
        EXPECT_TRUE(item->isSelected());
        touch(engine::TouchPhase::Moved, press + c.offset);
        touch(engine::TouchPhase::Ended, press + c.offset);
        EXPECT_EQ(activations, c.activates ? 1 : 0) << c.offset.x << ", " << c.offset.y;
        EXPECT_FALSE(item->isSelected());
    }
    // Every press also reached the listener below: the menu never swallows.
    EXPECT_EQ(belowBegan, int(std::size(cases)));
}

TEST_F(ScrollMenuTest, OnlyTheEndPointCountsAndAMissIsNotClaimed)
{
    // Off the item and back within the square: still a tap.
    drag(Vec2(240, 400), Vec2(240, 300), 5);
    EXPECT_EQ(activations, 0);
    touch(engine::TouchPhase::Began, Vec2(240, 400));
    touch(engine::TouchPhase::Moved, Vec2(240, 300));
    touch(engine::TouchPhase::Moved, Vec2(243, 402));
    touch(engine::TouchPhase::Ended, Vec2(243, 402));
    EXPECT_EQ(activations, 1);

    // A press beside the item selects nothing, and its release activates nothing.
    tapAt(Vec2(100, 400));
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

} // namespace
