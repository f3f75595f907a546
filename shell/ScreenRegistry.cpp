/*
 * Ties each screen name to a lambda that builds that screen's scene and passes it to the director
 * through replaceWith. A scene is built when its lambda runs, not at registration. The end action
 * is defined separately because it closes the application instead of showing a scene.
 */
#include "shell/ScreenRegistry.h"

#include "consent/AgreeLayer.h"
#include "consent/GdprScene.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "promo/MoreScene.h"
#include "shell/AppDelegate.h"
#include "screens/StageSelectScene.h"
#include "shell/IntroScene.h"
#include "shell/MainMenuScene.h"
#include "table/SpiderGameScene.h"
#include "widgets/Navigator.h"

namespace {
void replaceWith(engine::RefPtr<engine::Scene> scene) { engine::Director::getInstance().replaceScene(std::move(scene)); }
} // namespace

void ScreenRegistry::registerScreens()
{
    Navigator::define(ScreenName::Intro, [] { replaceWith(IntroScene::scene()); });
    Navigator::define(ScreenName::MainMenu, [] { replaceWith(MainMenuScene::scene()); });
    Navigator::define(ScreenName::StageSelect, [] { replaceWith(StageSelectScene::scene()); });
    // The game kind is set by the caller; the table deals for it.
    Navigator::define(ScreenName::GameTable, [] {
        // The table is looked up only after its scene has been built and handed over. A null
        // lookup skips initGameInfo, so the switch itself still happens.
        replaceWith(SpiderGameScene::scene());
        if (SpiderGameScene* table = SpiderGameScene::sharedInstand())
            table->initGameInfo();
    });
    Navigator::define(ScreenName::MoreGames, [] { replaceWith(MoreScene::scene()); });
    Navigator::define(ScreenName::Agree, [] { replaceWith(AgreeLayer::scene()); });
    Navigator::define(ScreenName::Gdpr, [] { replaceWith(GdprScene::scene()); });
    Navigator::defineEnd([] { AppDelegate::endApplication(); });
}
