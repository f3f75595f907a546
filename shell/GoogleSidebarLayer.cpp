/*
 * Builds a panel parked one screen width to the right and a full-screen dimming menu below it,
 * then slides the panel in and out on request. The dim menu's visibility is the open state: the
 * slide methods set it and isOpen() reads it. Tapping sign in or sign out only sends a message to
 * the host. The button itself changes later, when the polled check finds that the bridge's sign-in
 * flag no longer matches the button on the panel.
 */
#include "shell/GoogleSidebarLayer.h"

#include "engine/DesignSize.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "engine/actions/EaseExponentialIn.h"
#include "engine/actions/MoveTo.h"
#include "host/hNetworkMessage.h"
#include "records/hSound.h"
#include "widgets/ButtonMaker.h"

using engine::RefPtr;

namespace {
constexpr const char* kCheckKey = "GoogleSidebarLayer::signChecker";
constexpr float kSlideSeconds = 0.1f;
// Both directions share this tag, so either slide can stop the other before starting its own.
constexpr int kSlideActionTag = 77;

hNetworkMessage* bridge() { return hNetworkMessage::SharedInstance(); }
} // namespace

RefPtr<GoogleSidebarLayer> GoogleSidebarLayer::create() { return engine::createNode<GoogleSidebarLayer>(); }

// The polled lambda holds a plain this pointer, so the poll must not outlive the layer.
GoogleSidebarLayer::~GoogleSidebarLayer() { unschedule(kCheckKey); }

bool GoogleSidebarLayer::init()
{
    auto callback = [this](engine::MenuItem* item) { ButtonCallback(item); };

    std::vector<RefPtr<engine::MenuItem>> areas;
    // Stacked layers add up: with ordinary blending an alpha of 120 lets about 53% through, so two
    // of them leave about 28% of the brightness. The third, at alpha 0, darkens nothing.
    for (uint8_t alpha : {uint8_t(120), uint8_t(120), uint8_t(0)}) {
        RefPtr<engine::MenuItemSprite> area = engine::MenuItemSprite::create(
            engine::LayerColor::create(engine::Color4B(0, 0, 0, alpha), W, H), nullptr, nullptr, callback);
        // One id for the three areas, so whichever of them takes the tap closes the sidebar.
        area->setId(eButton_Dim);
        areas.push_back(area);
    }
    m_pDim = engine::Menu::create(areas);
    for (const auto& area : areas)
        area->setPosition(0, 0);
    m_pDim->setPosition(W / 2, H / 2);
    m_pDim->setVisible(false);
    addChild(m_pDim);

    m_pPanel = engine::Layer::create();
    // The closed position, the same one sidebar_SlideOut() returns to. Children are laid out for
    // the open position (0, 0), so their coordinates read as screen coordinates.
    m_pPanel->setPosition(W, 0);
    addChild(m_pPanel, 1);

    // A button without an action, so taps on the panel stop here.
    RefPtr<engine::MenuItemSprite> background =
        engine::MenuItemSprite::create(engine::Sprite::create("menu/mainmenu_img_sidebarbg.png"), nullptr, nullptr, {});
    RefPtr<engine::Menu> backgroundMenu = engine::Menu::create({background});
    // Half a picture width in from the right edge, so the picture ends flush with the screen: one
    // 300 units wide is centred at W - 150.
    backgroundMenu->setPosition(W - background->getContentSize().width / 2, H / 2 + 37);
    m_pPanel->addChild(backgroundMenu);

    RefPtr<engine::MenuItemSprite> achieve = ButtonMaker::button("menu/mainmenu_slidebar_achieve_0.png", eButton_Achieve, callback);
    RefPtr<engine::MenuItemSprite> leader = ButtonMaker::button("menu/mainmenu_slidebar_leader_0.png", eButton_Leader, callback);
    m_pAchieve = achieve;
    m_pLeader = leader;
    RefPtr<engine::Menu> services = engine::Menu::create({achieve, leader});
    services->alignItemsVerticallyWithPadding(0.15f * W);
    services->setPosition(0.65f * W, 0.6f * H);
    m_pPanel->addChild(services);

    const bool signedIn = bridge()->m_bSignIn;
    if (!signedIn)
        setServiceButtonsUsable(false);
    addSignButton(signedIn);

    schedulePoll(kCheckKey, [this](float dt) { signChecker(dt); });
    return true;
}

// Picture, id and tag must follow the same flag: the id decides what a tap sends, and the tag is
// how signChecker() knows which button is showing.
void GoogleSidebarLayer::addSignButton(bool signedIn)
{
    RefPtr<engine::Menu> menu = engine::Menu::create({ButtonMaker::button(
        signedIn ? "menu/mainmenu_sidebar_signout.png" : "menu/mainmenu_sidebar_signin.png",
        signedIn ? eButton_SignOut : eButton_SignIn, [this](engine::MenuItem* item) { ButtonCallback(item); })});
    menu->setPosition(0.65f * W, 0.2f * H);
    m_pPanel->addChild(menu, 0, signedIn ? kTagSignOut : kTagSignIn);
}

void GoogleSidebarLayer::setServiceButtonsUsable(bool usable)
{
    ButtonMaker::setButtonUsable(m_pAchieve.get(), usable);
    ButtonMaker::setButtonUsable(m_pLeader.get(), usable);
}

// Acts only when flag and button disagree. If the flag is true and the sign-in tag is found, the
// service buttons become usable and the sign-out button takes its place; at the next call the two
// agree and nothing happens.
void GoogleSidebarLayer::signChecker(float)
{
    const bool signedIn = bridge()->m_bSignIn;
    const bool hasSignIn = m_pPanel->getChildByTag(kTagSignIn) != nullptr;
    const bool hasSignOut = m_pPanel->getChildByTag(kTagSignOut) != nullptr;
    if (signedIn && hasSignIn && !hasSignOut) {
        setServiceButtonsUsable(true);
        m_pPanel->removeChildByTag(kTagSignIn);
        addSignButton(true);
    } else if (!signedIn && hasSignOut && !hasSignIn) {
        setServiceButtonsUsable(false);
        m_pPanel->removeChildByTag(kTagSignOut);
        addSignButton(false);
    }
}

bool GoogleSidebarLayer::isOpen() const { return m_pDim && m_pDim->isVisible(); }

void GoogleSidebarLayer::sidebar_SlideIn()
{
    m_pDim->setVisible(true);
    // A slide still under way would keep pulling the panel towards its old target, so it is
    // stopped first.
    m_pPanel->stopActionByTag(kSlideActionTag);
    RefPtr<engine::EaseExponentialIn> slide =
        engine::EaseExponentialIn::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0)));
    slide->setTag(kSlideActionTag);
    m_pPanel->runAction(slide);
}

void GoogleSidebarLayer::sidebar_SlideOut()
{
    m_pDim->setVisible(false);
    m_pPanel->stopActionByTag(kSlideActionTag);
    RefPtr<engine::EaseExponentialIn> slide =
        engine::EaseExponentialIn::create(engine::MoveTo::create(kSlideSeconds, engine::Vec2(W, 0)));
    slide->setTag(kSlideActionTag);
    m_pPanel->runAction(slide);
}

void GoogleSidebarLayer::ButtonCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    if (!sender)
        return;
    switch (sender->getId()) {
    case eButton_Achieve:
        bridge()->analytics_Event("SIDEBAR", "SELECT", "SIDE_ACHIEVEMENTS");
        bridge()->JniMessage(kHostAchievements, 0);
        break;
    case eButton_Leader:
        bridge()->analytics_Event("SIDEBAR", "SELECT", "SIDE_LEADERBOARDS");
        bridge()->JniMessage(kHostLeaderboards, 0);
        break;
    case eButton_SignIn:
        bridge()->JniMessage(kHostSignIn, 0);
        break;
    case eButton_SignOut:
        bridge()->JniMessage(kHostSignOut, 0);
        break;
    case eButton_Dim:
        sidebar_SlideOut();
        break;
    default:
        break;
    }
}
