/*
 * Builds the menu screen and turns taps, the back key and a bridge flag into navigation, host
 * messages or popups. Buttons made by addButton() report to MenuCallback(), which switches on
 * their id. The shared state is m_tNowPlayGameKind in hGameControl: init() sets it to the menu
 * kind, and the Classic and stage buttons work only while it holds that value. Popups are children
 * with fixed tags, by which the code finds an open one. The poll and the key listener capture
 * this, so both are released on exit and in the destructor.
 */
#include "shell/MainMenuScene.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "consent/PopupGDPRLayer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/hNetworkMessage.h"
#include "promo/MoreManager.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "shell/GameExitLayer.h"
#include "shell/GoogleSidebarLayer.h"
#include "shell/OptionLayer.h"
#include "widgets/ButtonMaker.h"
#include "widgets/Navigator.h"
#include "widgets/NoticeLayer.h"
#include "widgets/TableControl.h"
#include "widgets/ReviewLayer.h"

using engine::RefPtr;

namespace {
constexpr const char* kCheckKey = "MainMenuScene::JniMegCheckFun";
constexpr const char* kClick = "sound/03.ogg";

hNetworkMessage* bridge() { return hNetworkMessage::SharedInstance(); }
void host(int code) { bridge()->JniMessage(code, 0); }
void event(const char* label) { bridge()->analytics_Event("MAINMENU", "SELECT", label); }

// Stores the kind before asking for the table, so it is in place whenever the table is built, and
// so that further taps on Classic or stages are ignored.
void openTable(_gameKind kind)
{
    hGameControl::shareInstance()->m_tNowPlayGameKind = kind;
    Navigator::open(ScreenName::GameTable);
}
} // namespace

RefPtr<engine::Scene> MainMenuScene::scene()
{
    RefPtr<engine::Scene> screen = engine::Scene::create();
    if (RefPtr<MainMenuScene> layer = engine::createNode<MainMenuScene>())
        screen->addChild(layer);
    return screen;
}

// Covers a layer that is destroyed without having been on screen: init() has already started the
// poll and the listener, and onExit() may not have run.
MainMenuScene::~MainMenuScene()
{
    unschedule(kCheckKey);
    releaseKeyListener();
}

bool MainMenuScene::init()
{
    bridge()->analytics_ScreenName("MAINMENU");
    // Replaces the kind left by the last game. With the old value still there, the Classic and
    // stage buttons would ignore taps.
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_MainMenu;
    hSound::sharedInstand()->Sound_StartBg("sound/01.ogg");
    installInvitePopup();

    m_pKeyListener = engine::EventListenerKeyboard::create();
    m_pKeyListener->onKeyReleased = [this](int keyCode, engine::Event*) { onKeyReleased(keyCode); };
    // The listener is registered by priority and not against this layer, so releaseKeyListener()
    // has to take it out again.
    engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_pKeyListener, 1);

    RefPtr<engine::Sprite> background = engine::Sprite::create("global/global_img_mainbg.png");
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background->setPosition(W / 2, H / 2);
    addChild(background);

    MainMenu_UISet();

    // Shown only when the value is exactly 3. Z order 1001 puts it above the other children, which
    // use at most 4.
    if (hGameControl::shareInstance()->m_nReview == 3)
        addChild(ReviewLayer::create(), 1001, kTagReview);
    return true;
}

void MainMenuScene::onExit()
{
    // A screen that has been left must not answer the back key or open a table, even if something
    // still holds a reference to it.
    unschedule(kCheckKey);
    releaseKeyListener();
    engine::Layer::onExit();
}

void MainMenuScene::releaseKeyListener()
{
    // Called from onExit() and again from the destructor; the cleared member makes the second call
    // do nothing.
    if (!m_pKeyListener)
        return;
    // Switched off first, so it is silent from here on. The member is cleared last because the
    // removal needs its pointer.
    m_pKeyListener->setEnabled(false);
    engine::Director::getInstance().getEventDispatcher().removeEventListener(m_pKeyListener.get());
    m_pKeyListener = nullptr;
}

// Gives the button a menu of its own: position, z order and tag belong to that menu, while the id
// sits on the item that MenuCallback() receives.
void MainMenuScene::addButton(const char* picture, int id, engine::Vec2 centre, int z, int tag)
{
    RefPtr<engine::Menu> menu =
        engine::Menu::create({ButtonMaker::button(picture, id, [this](engine::MenuItem* item) { MenuCallback(item); })});
    menu->setPosition(centre);
    addChild(menu, z, tag);
}

void MainMenuScene::MainMenu_UISet()
{
    host(kHostScreenShown);

    RefPtr<engine::Sprite> title = engine::Sprite::create("menu/mainmenu_img_title.png");
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(W / 2, 0.81f * H);
    addChild(title);

    addButton("menu/mainmenu_btn_classic.png", eButton_Classic, engine::Vec2(W / 2 - 113, 0.49f * H));
    addButton("menu/mainmenu_btn_stage.png", eButton_Stage, engine::Vec2(W / 2 + 113, 0.49f * H));
    addButton("menu/mainmenu_btn_achieve.webp", eButton_Achieve, engine::Vec2(W / 2 - 113, 0.3f * H));
    addButton("menu/mainmenu_btn_leader.webp", eButton_Leader, engine::Vec2(W / 2 + 113, 0.3f * H));

    // This button has its own callback, which ignores the sender, so id 0 needs no entry in
    // ButtonId.
    RefPtr<engine::Menu> market = engine::Menu::create({ButtonMaker::button(
        "menu/mainmenu_btn_moregame.png", 0, [this](engine::MenuItem* item) { marketButtonCallback(item); })});
    market->setPosition(W / 2, 0.16f * H);
    addChild(market);

    RefPtr<engine::Sprite> bottom = engine::Sprite::create("menu/mainmenu_img_bottom.png");
    bottom->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Centred at 0.4 of its height, so the lowest tenth hangs off the screen: a picture 100 units
    // high spans -10 to 90.
    bottom->setPosition(W / 2, 0.4f * bottom->getContentSize().height);
    addChild(bottom, 1);

    addButton("global/global_btn_back.png", eButton_Back, engine::Vec2(0.07f * W, H - 104));
    addButton("menu/mainmenu_btn_option.png", eButton_Option, engine::Vec2(0.93f * W, H - 104));
    // Z order 2 lifts this row above the bottom strip, which is at 1.
    addButton("more/more_480x800.webp", eButton_More, engine::Vec2(0.1f * W, 25), 2);
    addButton("menu/mainmenu_sidebar_share.png", eButton_Share, engine::Vec2(0.36f * W, 25), 2);

    hGameControl* control = hGameControl::shareInstance();
    // One slot, two buttons in turn. Building the screen with the flag true shows YouTube and
    // leaves it false, so the next build shows Facebook and sets it back to true.
    if (control->m_bYoutubeTurn) {
        addButton("menu/mainmeu_btn_youtube_480x800.webp", eButton_Youtube, engine::Vec2(0.64f * W, 25), 2);
        control->m_bYoutubeTurn = false;
    } else {
        addButton("menu/mainmenu_btn_facebook.png", eButton_Facebook, engine::Vec2(0.64f * W, 25), 2);
        control->m_bYoutubeTurn = true;
    }
    addButton("menu/mainmenu_sidebar_control.png", eButton_Sidebar, engine::Vec2(0.9f * W, 25), 2, kTagSidebarButton);

    m_pSidebar = GoogleSidebarLayer::create();
    // Z order 3 lets the sidebar cover the buttons, which go up to 2, yet stay below the popups at
    // 4.
    addChild(m_pSidebar, 3);

    schedulePoll(kCheckKey, [this](float dt) { JniMegCheckFun(dt); });
}

void MainMenuScene::MenuCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect(kClick);
    if (!sender)
        return;
    hGameControl* control = hGameControl::shareInstance();
    switch (sender->getId()) {
    case eButton_Classic:
        // The first accepted tap changes the kind, so a second tap on this button or on stages
        // returns here before another screen is queued.
        if (control->m_tNowPlayGameKind != eGameKind_MainMenu)
            return;
        bridge()->analytics_ScreenName("CLASSIC");
        openTable(eGameKind_Classic);
        break;
    case eButton_Stage:
        if (control->m_tNowPlayGameKind != eGameKind_MainMenu)
            return;
        // Set by hand because this path does not go through openTable(); it closes the door on
        // further taps in the same way.
        control->m_tNowPlayGameKind = eGameKind_StageSelect;
        bridge()->analytics_ScreenName("STAGE");
        hSound::sharedInstand()->Sound_StopBg();
        Navigator::open(ScreenName::StageSelect);
        break;
    case eButton_Achieve:
        event("MAIN_ACHIEVEMENTS");
        host(kHostAchievements);
        break;
    case eButton_Leader:
        event("MAIN_LEADERBOARDS");
        host(kHostLeaderboards);
        break;
    case eButton_Sidebar:
        event("GOOGLEGAME");
        if (m_pSidebar)
            m_pSidebar->sidebar_SlideIn();
        break;
    case eButton_More:
        openMoreGames();
        break;
    case eButton_Share:
        host(kHostShare);
        event("SHARED");
        break;
    case eButton_Facebook:
        host(kHostFacebook);
        event("FACEBOOK");
        break;
    case eButton_Youtube:
        host(kHostYouTube);
        event("YOUTUBE");
        break;
    case eButton_Option:
        // An options popup that is already open is left alone, so repeated taps do not stack
        // copies.
        if (!getChildByTag(kTagOption))
            addChild(OptionLayer::create(), 4, kTagOption);
        break;
    case eButton_Back:
        backKeyAction();
        break;
    default:
        break;
    }
}

void MainMenuScene::marketButtonCallback(engine::MenuItem*)
{
    hSound::sharedInstand()->Sound_Effect(kClick);
    openMoreGames();
}

void MainMenuScene::openMoreGames()
{
    // The screen inside the game comes first. The event and the host message are sent only when it
    // is not ready.
    if (MoreManager::getInstance()->isMoreViewOk()) {
        Navigator::open(ScreenName::MoreGames);
        return;
    }
    event("MAIN_MOREGAME");
    host(kHostMoreGames);
}

void MainMenuScene::JniMegCheckFun(float)
{
    hNetworkMessage* network = bridge();
    if (!network->m_bMultiReady)
        return;
    // Cleared before the table is opened, so one signal from the bridge leads to one table.
    network->m_bMultiReady = false;
    // The table replaces this screen: no second poll may open another.
    unschedule(kCheckKey);
    openTable(eGameKind_Multi);
    network->analytics_ScreenName("MULTI");
}

void MainMenuScene::onKeyReleased(int keyCode)
{
    // The click sounds for whichever key is released, though only the back key does more.
    hSound::sharedInstand()->Sound_Effect(kClick);
    if (keyCode == engine::KEY_BACK)
        backKeyAction();
}

// Undoes one thing per press: consent first, then exit, review or options, then the sidebar; with
// none of them open it asks whether to quit. With consent over options, the first press removes
// consent, the second removes options and the third brings up the quit question. A press while
// that question is open takes it away again.
void MainMenuScene::backKeyAction()
{
    host(kHostMenuBack);
    // Kept out of the loop below because this popup is removed without sending kHostPopupClosed.
    if (getChildByTag(kTagGdpr)) {
        removeChildByTag(kTagGdpr);
        return;
    }
    for (int tag : {kTagExit, kTagReview, kTagOption}) {
        if (getChildByTag(tag)) {
            removeChildByTag(tag);
            host(kHostPopupClosed);
            return;
        }
    }
    if (m_pSidebar && m_pSidebar->isOpen()) {
        m_pSidebar->sidebar_SlideOut();
        return;
    }
    addChild(GameExitLayer::create(), 4, kTagExit);
}

// The callback given to the popup switches this screen's key listener off, after which the back
// key no longer reaches backKeyAction(). Its null test covers a listener that has already been
// released.
void MainMenuScene::viewPopupGDPR()
{
    if (getChildByTag(kTagGdpr))
        return;
    addChild(PopupGDPRLayer::create([this] {
        if (m_pKeyListener)
            m_pKeyListener->setEnabled(false);
    }), 4, kTagGdpr);
}

void MainMenuScene::installInvitePopup()
{
    // Captures nothing of this layer, so the hook stays usable after the menu is gone. It looks up
    // the running scene at the time of the call.
    bridge()->setInvitePopupHook([] {
        engine::Scene* screen = engine::Director::getInstance().getRunningScene();
        // A scene already holding an invitation under this tag does not get a second one.
        if (!screen || screen->getChildByTag(hNetworkMessage::kInvitePopupTag))
            return;
        if (RefPtr<NoticeLayer> notice = createInviteNotice())
            screen->addChild(notice, hNetworkMessage::kInvitePopupZOrder, hNetworkMessage::kInvitePopupTag);
    });
}

RefPtr<NoticeLayer> MainMenuScene::createInviteNotice()
{
    return NoticeLayer::createWithNotice(NoticeLayer::eNotice_OkClose, eNationWord_multiInvited,
                                         [](NoticeLayer& notice, int button) {
        hGameControl* control = hGameControl::shareInstance();
        host(kHostPopupClosed);
        if (button == NoticeLayer::eButton_Ok) {
            // Leaving a Classic game for the match keeps it, as leaving for the menu does.
            TableControl* table = TableControl::current();
            // The save has to come before leaveToMainMenu(), while the Classic table is still the
            // current one.
            if (table && control->m_tNowPlayGameKind == eGameKind_Classic)
                table->saveNowClassicGame();
            // When the menu is already the current kind there is nothing to leave, and only the
            // acceptance is sent.
            if (control->m_tNowPlayGameKind != eGameKind_MainMenu)
                TableControl::leaveToMainMenu();
            host(kHostInviteAccepted);
        } else if (button == NoticeLayer::eButton_Close) {
            host(kHostMultiLeave);
        }
        notice.close();
    });
}
