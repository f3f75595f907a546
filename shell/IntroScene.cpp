/*
 * Shows a white screen with a logo and leaves it from a repeating timer started in the
 * constructor. The first tick, one second in, opens the more-games screen if MoreManager reports
 * it ready, and the main menu otherwise.
 */
#include "shell/IntroScene.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/hNetworkMessage.h"
#include "promo/MoreManager.h"
#include "widgets/Navigator.h"

using engine::RefPtr;

namespace {
constexpr const char* kTimerKey = "IntroScene::timer";
} // namespace

RefPtr<engine::Scene> IntroScene::scene()
{
    RefPtr<engine::Scene> screen = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (RefPtr<IntroScene> layer = create())
        screen->addChild(layer);
    return screen;
}

RefPtr<IntroScene> IntroScene::create() { return engine::createNode<IntroScene>(); }

IntroScene::IntroScene()
{
    m_bAgreedTime = 0;
    schedule(kTimerKey, [this](float dt) { timer(dt); }, 1.0f);
}

IntroScene::~IntroScene() { unschedule(kTimerKey); }

bool IntroScene::init()
{
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), W, H));
    RefPtr<engine::LayerColor> centre = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), W, H);
    // Moves the layer's origin to the middle of the screen, so the logo can sit at (0, 0) inside
    // it.
    centre->setPosition(W / 2, H / 2);
    addChild(centre);
    RefPtr<engine::Sprite> logo = engine::Sprite::create("intro/intro_img_ci.png");
    logo->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    logo->setPosition(0, 0);
    centre->addChild(logo);

    hNetworkMessage::SharedInstance()->JniMessage(kHostIntroShown, 0);
    return true;
}

void IntroScene::timer(float)
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    // These messages and the counter come before the m_bLeft test, so a late tick repeats them but
    // does not navigate again.
    bridge->JniMessage(kHostScreenShown, 0);
    bridge->JniMessage(kHostPopupClosed, 0);
    ++m_bAgreedTime;
    engine::logf("m_bAgreedTime %d", m_bAgreedTime);
    // The replacement lands next frame; a second tick before then must not queue another screen.
    if (m_bLeft)
        return;
    m_bLeft = true;
    if (MoreManager::getInstance()->isMoreViewOk())
        Navigator::open(ScreenName::MoreGames);
    else
        Navigator::open(ScreenName::MainMenu);
}
