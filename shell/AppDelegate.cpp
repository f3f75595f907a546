#include "shell/AppDelegate.h"

#include "consent/AgreeLayer.h"
#include "consent/AgreeManager.h"
#include "consent/GdprManager.h"
#include "consent/GdprScene.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "host/hNetworkMessage.h"
#include "records/SaveWriter.h"
#include "records/hGameControl.h"
#include "promo/MoreManager.h"
#include "records/hSound.h"
#include "screens/GameUI.h"
#include "shell/IntroScene.h"
#include "shell/MainMenuScene.h"
#include "table/SpiderGameScene.h"

namespace {
// Kept outside the object, so the static endApplication can be called without an AppDelegate at
// hand.
std::function<void()> s_endHandler;
} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    hNetworkMessage::destroyInstance();
    hGameControl::destroyInstance();
    hSound::destroyInstance();
    engine::AudioPlayer::getInstance().stopBackgroundMusic();
    GdprManager::purgeGdprManager();
}

void AppDelegate::setFrameSize(int width, int height)
{
    m_nFrameWidth = width;
    m_nFrameHeight = height;
}

void AppDelegate::createProcessObjects()
{
    // The returned pointers are dropped; the calls are made so that the objects exist from here
    // on.
    hGameControl::shareInstance();
    hNetworkMessage::SharedInstance();
    hSound::sharedInstand();
    AgreeManager::getInstance();
    GdprManager::getInstance();
    MoreManager::getInstance();
}

bool AppDelegate::applicationDidFinishLaunching()
{
    engine::Director& director = engine::Director::getInstance();
    director.setAnimationInterval(1.0f / 60.0f);
    createProcessObjects();
    // Beside the screens that keep to the design, the wide table's cloth, laid as the table lays it: from one
    // screen to the next the sides stay as they are.
    director.setBarPicture(GameUI::kClothPicture, engine::Size(GameUI::kClothTile, GameUI::kClothTile));
    MainMenuScene::installInvitePopup();

    // A due agreement comes first; its screen asks the GDPR question afterwards when that is due.
    if (AgreeManager::getInstance()->is_AgreeSceneView())
        director.runWithScene(AgreeLayer::scene());
    else if (GdprManager::getInstance()->checkGdprOn())
        director.runWithScene(GdprScene::scene());
    else
        director.runWithScene(IntroScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director::getInstance().stopAnimation();
    engine::AudioPlayer::getInstance().pauseBackgroundMusic();
    // With false a paused game is left out; applicationWillTerminate includes it. The save has to
    // come before the flush, or the flush could miss it.
    saveClassicGame(false);
    // The system may end a program in the background without a word: every queued save lands first.
    SaveWriter::shared().flush();
}

void AppDelegate::applicationWillTerminate()
{
    engine::logf("application ends");
    saveClassicGame(true);
    SaveWriter::shared().flush();
}

void AppDelegate::saveClassicGame(bool alsoPaused)
{
    // existingInstance may give null, and then there is nothing to save; a save on the way out has
    // no need to create a game control or a table.
    hGameControl* control = hGameControl::existingInstance();
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (!control || control->m_tNowPlayGameKind != eGameKind_Classic || !table)
        return;
    const GameState& game = table->gameState();
    const _gameOrder order = game.order;
    // A game in play is saved in both cases, a paused one only with alsoPaused, and one in any
    // other order not at all.
    if (order != eGameOrder_Play && !(alsoPaused && order == eGameOrder_Pause))
        return;
    // Cards in flight do not matter: the model is already where they are going.
    control->saveNowClassicGame(game);
}

void AppDelegate::applicationWillEnterForeground()
{
    hGameControl* control = hGameControl::shareInstance();
    engine::logf("m_tNowPlayGameKind %d", static_cast<int>(control->m_tNowPlayGameKind));
    engine::Director::getInstance().startAnimation();
    engine::AudioPlayer::getInstance().resumeBackgroundMusic();

    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (!table)
        return;
    // A Classic or Stage game is stopped only if it was in play, so one already paused stays as it
    // is. A Multi game gets its call whatever its order, and kinds such as StageSelect need
    // nothing.
    switch (control->m_tNowPlayGameKind) {
    case eGameKind_Classic:
    case eGameKind_Stage:
        if (table->m_tGameOrder == eGameOrder_Play)
            table->setGameOnStop();
        break;
    case eGameKind_Multi:
        table->sceneChangeDelay1();
        break;
    default:
        break;
    }
}

void AppDelegate::applicationScreenSizeChanged(int width, int height)
{
    // Until setFrameSize has given a real size the stored one is 0, and changes that arrive before
    // then are ignored, not stored.
    if (width <= 0 || height <= 0 || m_nFrameWidth <= 0 || m_nFrameHeight <= 0)
        return;
    if (width == m_nFrameWidth && height == m_nFrameHeight)
        return;
    m_nFrameWidth = width;
    m_nFrameHeight = height;
    // The design space is always 480 x 800 stretched to the whole frame.
    engine::logf("screen size %d x %d", width, height);
}

void AppDelegate::setEndHandler(std::function<void()> handler) { s_endHandler = std::move(handler); }

void AppDelegate::endApplication()
{
    engine::logf("application end requested");
    // Calling an empty std::function would throw, hence the test.
    if (s_endHandler)
        s_endHandler();
}
