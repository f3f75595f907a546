/*
 * Builds the agreement screen in one pass and then reacts to taps and the back key. Everything
 * visible hangs on one board picture scaled to the screen, so positions are in the board's own
 * units. All menu items report to one handler, which tells them apart by id, flips the two flags
 * and keeps OK in step with them. OK has the manager save the agreement before the next screen is
 * opened. The key listener refers to the layer by plain pointer, so it is taken out on every way
 * off the screen.
 */
#include "consent/AgreeLayer.h"

#include "consent/AgreeManager.h"
#include "consent/GdprManager.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "widgets/ButtonMaker.h"
#include "widgets/Navigator.h"

#include <algorithm>

using engine::RefPtr;
using engine::Vec2;

// If the layer cannot be created the scene still comes back, only empty.
RefPtr<engine::Scene> AgreeLayer::scene()
{
    RefPtr<engine::Scene> screen = engine::Scene::create();
    if (RefPtr<AgreeLayer> layer = engine::createNode<AgreeLayer>())
        screen->addChild(layer);
    return screen;
}

// The listener's callback holds a bare pointer to this layer, so it must not stay registered after
// the layer is gone.
AgreeLayer::~AgreeLayer() { removeKeyListener(); }

bool AgreeLayer::init()
{
    auto& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();

    RefPtr<engine::Sprite> board = engine::Sprite::create("agree/Board.png");
    const engine::Size b = board->getContentSize();
    // A picture without a size would make the scale below divide by zero.
    if (b.width <= 0 || b.height <= 0)
        return false;
    board->setAnchorPoint(Vec2(0.5f, 0.5f));
    board->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    // The smaller ratio makes the whole board fit. A 600x900 board on a 480x800 screen gets
    // min(0.8, 0.89) = 0.8 and covers 480x720.
    board->setScale(std::min(visible.width / b.width, visible.height / b.height));
    addChild(board);

    RefPtr<engine::Sprite> inBoard = engine::Sprite::create("agree/InBoard.png");
    inBoard->setAnchorPoint(Vec2(0.5f, 1.0f));
    inBoard->setPosition(b.width / 2, b.height - 15);
    board->addChild(inBoard);

    // The two rows lie 90 units apart, 75 above the middle of the board and 15 below it.
    const float serviceY = b.height / 2 + 75;
    const float privacyY = b.height / 2 - 15;
    RefPtr<engine::Sprite> service = engine::Sprite::create("agree/CheckButton_Service.png");
    service->setAnchorPoint(Vec2(0.5f, 0.5f));
    service->setPosition(b.width / 2, serviceY);
    board->addChild(service, 1);
    RefPtr<engine::Sprite> privacy = engine::Sprite::create("agree/CheckButton_Privacy.png");
    privacy->setAnchorPoint(Vec2(0.5f, 0.5f));
    privacy->setPosition(b.width / 2, privacyY);
    board->addChild(privacy, 1);
    // Left edge of the service row, used for both rows, which takes the two pictures to be equally
    // wide. A 600 wide board with a 500 wide row gives 50.
    const float left = (b.width - service->getContentSize().width) / 2;

    auto callback = [this](engine::MenuItem* item) { cb_button_touched(item); };
    // A tap area is an item without a picture, laid over the left part of its row. At 70 high it
    // stays clear of the other row's area, 90 away. The id is what cb_button_touched goes by.
    auto tapArea = [&](int tag, float y) {
        RefPtr<engine::MenuItem> area = engine::MenuItem::create(callback);
        area->setContentSize(engine::Size(200, 70));
        area->setAnchorPoint(Vec2(0.0f, 0.5f));
        area->setPosition(left, y);
        area->setId(tag);
        area->setTag(tag);
        return area;
    };
    auto link = [&](int tag, float y) {
        RefPtr<engine::MenuItemSprite> item = ButtonMaker::button("agree/LinkButton.png", tag, callback);
        item->setAnchorPoint(Vec2(1.0f, 0.5f));
        item->setPosition((b.width + service->getContentSize().width) / 2 - 20, y);
        item->setTag(tag);
        return item;
    };
    RefPtr<engine::Sprite> okDisabled = engine::Sprite::create("agree/OkButton.png");
    okDisabled->setColor(engine::Color3B(120, 120, 120));
    RefPtr<engine::MenuItemSprite> ok = ButtonMaker::button("agree/OkButton.png", eTag_Ok, callback);
    ok->setDisabledImage(okDisabled);
    ok->setAnchorPoint(Vec2(0.5f, 0.0f));
    ok->setPosition(b.width / 2, 10);
    ok->setTag(eTag_Ok);
    // Matches the two flags, which start out false.
    ok->setEnabled(false);
    m_pOk = ok;

    RefPtr<engine::Menu> menu = engine::Menu::create(
        {tapArea(eTag_Service, serviceY), tapArea(eTag_Privacy, privacyY), link(eTag_ServiceLink, serviceY),
         link(eTag_PrivacyLink, privacyY), ok});
    // With the menu at the board's origin, the item positions above count in board units.
    menu->setPosition(0, 0);
    board->addChild(menu, 2);

    auto mark = [&](float y) {
        RefPtr<engine::Sprite> check = engine::Sprite::create("agree/Check.png");
        check->setAnchorPoint(Vec2(0.5f, 0.5f));
        check->setPosition(left + 30, y);
        check->setVisible(false);
        board->addChild(check, 3);
        return check;
    };
    m_pServiceMark = mark(serviceY);
    m_pPrivacyMark = mark(privacyY);

    m_pKeyListener = engine::EventListenerKeyboard::create();
    // The listener goes first, so that a second release of the back key does not end the
    // application twice.
    m_pKeyListener->onKeyReleased = [this](int keyCode, engine::Event*) {
        if (keyCode != engine::KEY_BACK)
            return;
        removeKeyListener();
        Navigator::endApplication();
    };
    director.getEventDispatcher().addListenerWithFixedPriority(m_pKeyListener, 1);
    return true;
}

// Called from the back key, from OK and from the destructor; the pointer is cleared at the end, so
// later calls do nothing.
void AgreeLayer::removeKeyListener()
{
    if (!m_pKeyListener)
        return;
    m_pKeyListener->setEnabled(false);
    engine::Director::getInstance().getEventDispatcher().removeEventListener(m_pKeyListener.get());
    m_pKeyListener = nullptr;
}

void AgreeLayer::cb_button_touched(engine::MenuItem* item)
{
    if (!item)
        return;
    // Opening another screen may release the scene that owns this layer while the handler is still
    // running; this reference keeps it alive until the return.
    RefPtr<AgreeLayer> keep(this);
    switch (item->getId()) {
    case eTag_Service:
    case eTag_Privacy: {
        const bool service = item->getId() == eTag_Service;
        bool& flag = service ? m_bServiceCheck : m_bPrivacyCheck;
        flag = !flag;
        (service ? m_pServiceMark : m_pPrivacyMark)->setVisible(flag);
        // Worked out from both flags on each tap, so unticking either box disables OK again.
        m_pOk->setEnabled(m_bServiceCheck && m_bPrivacyCheck);
        break;
    }
    case eTag_ServiceLink:
        AgreeManager::getInstance()->click_service_policy();
        break;
    case eTag_PrivacyLink:
        AgreeManager::getInstance()->click_personal_policy();
        break;
    case eTag_Ok:
        // Listener and button are switched off before anything is saved, so neither the back key
        // nor a second tap can cut in during the change of screen.
        removeKeyListener();
        m_pOk->setEnabled(false);
        AgreeManager::getInstance()->cdn_data_save();
        // checkGdprOn does more than answer: where that screen does not apply, it stores that the
        // question is closed.
        Navigator::open(GdprManager::getInstance()->checkGdprOn() ? ScreenName::Gdpr : ScreenName::Intro);
        break;
    default:
        break;
    }
}
