/*
 * Works out the window's title from the screen that is running and sets it when it differs.
 * update() asks current(), which reads the table and the game kind and hands plain values to
 * text(). text() depends on its arguments alone.
 */
#include "app/desktop/DesktopTitle.h"

#include "app/desktop/DesktopDealNumbers.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "records/hGameControl.h"
#include "table/SpiderGameScene.h"

#include <SDL.h>

namespace app {

namespace {
constexpr const char* kName = "Spider";
// Plain ASCII: an X server in the C locale refuses a title it cannot convert, and keeps the old one.
constexpr const char* kDash = " - ";
} // namespace

std::string DesktopTitle::text(Mode mode, int level, std::optional<uint32_t> deal, int stage)
{
    std::string title = kName;
    switch (mode) {
    case Mode::Classic:
        title += kDash + std::string("Classic");
        // A level outside 1 to 3 leaves out both the suits and the deal number. Level 2 with deal
        // 41 gives "Spider - Classic, 2 suits - deal 41".
        if (level >= 1 && level <= 3) {
            title += level == 1 ? ", 1 suit" : level == 2 ? ", 2 suits" : ", 4 suits";
            if (deal)
                title += kDash + std::string("deal ") + std::to_string(*deal);
        }
        break;
    case Mode::Stage:
        title += kDash + std::string("Stage ") + std::to_string(stage);
        break;
    case Mode::Race:
        title += kDash + std::string("Race");
        break;
    case Mode::None:
        break;
    }
    return title;
}

std::string DesktopTitle::current()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    // The table is the screen when it is its scene's main layer.
    if (!scene || !table || scene->getChildrenCount() == 0 || scene->getChildren().front().get() != table)
        return text(Mode::None, 0, std::nullopt, 0);
    hGameControl* control = hGameControl::shareInstance();
    switch (control->m_tNowPlayGameKind) {
    case eGameKind_Classic: {
        const _gameOrder order = table->getGameOrder();
        const bool dealt = order == eGameOrder_Deal || order == eGameOrder_Play || order == eGameOrder_Pause ||
                           order == eGameOrder_End;
        // Outside these four orders level 0 is passed, so the title stays "Spider - Classic" even
        // if a deal number is known.
        return text(Mode::Classic, dealt ? table->m_tGameLv : 0, DesktopDealNumbers::shared().current(), 0);
    }
    case eGameKind_Stage:
        // The stage is kept counting from zero and shown counting from one.
        return text(Mode::Stage, 0, std::nullopt, control->m_nNowStage + 1);
    case eGameKind_Multi:
        return text(Mode::Race, 0, std::nullopt, 0);
    default:
        return text(Mode::None, 0, std::nullopt, 0);
    }
}

void DesktopTitle::update(SDL_Window* window)
{
    if (!window)
        return;
    const std::string title = current();
    // Compares the text with the title the window holds, so no copy is kept here and an unchanged
    // title is not set again.
    if (title != SDL_GetWindowTitle(window))
        SDL_SetWindowTitle(window, title.c_str());
}

} // namespace app
