/*
 * Drives menus through queued touches and checks which item is selected, which image shows and
 * which callback runs. Items made by button() push their id into `activated`, so one vector gives
 * both what fired and in what order. touch() sends a single phase, which lets a test look at the
 * state between press, move and release. The last two tests need no touches: they check image
 * sharing and the sums behind alignment.
 */
#include "CoreFixture.h"

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"

using namespace engine;
using coretest::CoreFixture;

namespace {

class MenuTest : public CoreFixture {
protected:
    RefPtr<MenuItemSprite> button(int id, Vec2 centre, RefPtr<Node> disabled = nullptr)
    {
        // Two separate boxes, so that getShownImage() can tell the normal image from the selected
        // one.
        auto item = MenuItemSprite::create(box(100, 40), box(100, 40), disabled,
                                           [this](MenuItem* sender) { activated.push_back(sender->getId()); });
        item->setId(id);
        item->setPosition(centre);
        return item;
    }
    void touch(TouchPhase phase, Vec2 p)
    {
        director().queueTouch(phase, p);
        // The touch is only queued until a frame runs; without this the expectations that follow
        // would see the old state.
        frames(1);
    }
    std::vector<int> activated;
};

TEST_F(MenuTest, ItemIsSelectedWhilePressedAndActivatedOnRelease)
{
    auto a = button(1, Vec2(100, 100));
    auto b = button(2, Vec2(300, 100));
    auto menu = Menu::create({a, b});
    scene->addChild(menu);

    // Item a is 100 x 40 around (100, 100), so it covers x 50..150 and y 80..120.
    touch(TouchPhase::Began, Vec2(120, 110));
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->getShownImage(), a->getSelectedImage());
    touch(TouchPhase::Moved, Vec2(300, 100)); // the selection follows the finger
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    touch(TouchPhase::Moved, Vec2(200, 300)); // off every item
    EXPECT_FALSE(b->isSelected());
    touch(TouchPhase::Ended, Vec2(200, 300));
    EXPECT_TRUE(activated.empty());

    touch(TouchPhase::Began, Vec2(60, 90));
    touch(TouchPhase::Ended, Vec2(60, 90));
    EXPECT_EQ(activated, std::vector<int>{1});
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(a->getShownImage(), a->getNormalImage());
}

TEST_F(MenuTest, DisabledOrHiddenItemsAreNotHitAndLetTheTouchThrough)
{
    int below = 0;
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    // Runs after the menus, so `below` counts just the touches they let through.
    director().getEventDispatcher().addListenerWithFixedPriority(listener, 200);

    auto plain = button(1, Vec2(100, 100));
    auto withImage = button(2, Vec2(300, 100), box(100, 40));
    auto holder = Node::create();
    auto hiddenParent = Node::create();
    scene->addChild(Menu::create({plain, withImage}));
    scene->addChild(hiddenParent);
    // Item 3 itself stays enabled and visible; its hidden ancestor alone must keep it from being
    // hit.
    auto hiddenMenu = Menu::create({button(3, Vec2(240, 600))});
    hiddenParent->addChild(hiddenMenu);
    hiddenParent->setVisible(false);

    plain->setEnabled(false);
    withImage->setEnabled(false);
    EXPECT_EQ(plain->getShownImage(), plain->getNormalImage()); // no disabled image: the normal one stands in
    EXPECT_EQ(withImage->getShownImage(), withImage->getDisabledImage());
    EXPECT_FALSE(withImage->getNormalImage()->isVisible());
    for (Vec2 p : {Vec2(100, 100), Vec2(300, 100), Vec2(240, 600)})
        tap(p);
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(below, 3);

    plain->setEnabled(true);
    hiddenParent->setVisible(true);
    tap(Vec2(100, 100));
    tap(Vec2(240, 600));
    EXPECT_EQ(activated, (std::vector<int>{1, 3}));
    // Still 3: both live items swallowed their taps.
    EXPECT_EQ(below, 3);
}

TEST_F(MenuTest, CallbackThatClosesItsOwnPopupIsSafe)
{
    auto popup = Node::create();
    scene->addChild(popup);
    Node* raw = popup.get();
    // The callback holds a raw pointer because a RefPtr would close a cycle from popup through
    // menu and item back to popup.
    auto item = MenuItemSprite::create(box(100, 40), nullptr, nullptr, [raw](MenuItem*) { raw->removeFromParent(); });
    item->setPosition(240, 400);
    popup->addChild(Menu::create({item}));
    // With the test's own references gone, nothing here keeps the item alive while its callback
    // detaches the popup.
    item.reset();
    popup.reset();
    tap(Vec2(240, 400));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, SameNodeAsNormalAndSelectedImage)
{
    auto lock = box(60, 80);
    auto item = MenuItemSprite::create(lock, lock, nullptr);
    ASSERT_TRUE(item);
    // The shared node is added as a child once, not twice.
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(item->getContentSize(), Size(60, 80));
    item->selected();
    // Hiding the normal image after showing the selected one would blank the item here, as both
    // are one node.
    EXPECT_TRUE(lock->isVisible());
}

TEST_F(MenuTest, AlignItemsCentresThemOnTheMenuOrigin)
{
    auto a = button(1, Vec2());
    auto b = button(2, Vec2());
    auto c = MenuItemSprite::create(box(50, 20), nullptr, nullptr);
    auto menu = Menu::create({a, b, c});
    // Widths 100 + 100 + 50 and two gaps of 10 make 270, so the row starts at -135: a is centred
    // at -135 + 50 = -85, b at -25 + 50 = 25, c at 85 + 25 = 110.
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(-85, 0));
    EXPECT_EQ(b->getPosition(), Vec2(25, 0));
    EXPECT_EQ(c->getPosition(), Vec2(110, 0));
    // Heights 40 + 40 + 20 and two gaps of 5 make 110, filled downwards from 55: 55 - 20 = 35, 10
    // - 20 = -10, -35 - 10 = -45.
    menu->alignItemsVerticallyWithPadding(5);
    EXPECT_EQ(a->getPosition(), Vec2(0, 35));
    EXPECT_EQ(b->getPosition(), Vec2(0, -10));
    EXPECT_EQ(c->getPosition(), Vec2(0, -45));
}

} // namespace
