#pragma once
// The hub screen between games: Classic, stages, options, more games, the host's social and game-service
// buttons, and the sidebar.
#include "engine/EventListenerKeyboard.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}
class GoogleSidebarLayer;
class NoticeLayer;

class MainMenuScene : public engine::Layer {
public:
    // Child tags of the popups the main menu holds.
    static constexpr int kTagOption = 15;
    static constexpr int kTagExit = 18;
    static constexpr int kTagGdpr = 29;
    static constexpr int kTagReview = 103;
    static constexpr int kTagSidebarButton = 101;

    enum ButtonId {
        eButton_Achieve = 3,
        eButton_Leader = 4,
        eButton_Classic = 5,
        eButton_Stage = 6,
        eButton_Sidebar = 8,
        eButton_More = 11,
        eButton_Share = 12,
        eButton_Facebook = 13,
        eButton_Option = 15,
        eButton_Back = 16,
        eButton_Youtube = 28,
    };

    static engine::RefPtr<engine::Scene> scene();
    ~MainMenuScene() override;
    const char* typeName() const override { return "MainMenuScene"; }

    void MainMenu_UISet();
    void MenuCallback(engine::MenuItem* sender);
    void marketButtonCallback(engine::MenuItem* sender);
    void JniMegCheckFun(float dt);
    void onKeyReleased(int keyCode);
    void viewPopupGDPR();

    GoogleSidebarLayer* sidebar() const { return m_pSidebar.get(); }

    // The bridge's invitation popup: a notice on the running screen.
    static void installInvitePopup();
    // OK: the main menu, then the host accepts; close: the host declines.
    static engine::RefPtr<NoticeLayer> createInviteNotice();

protected:
    MainMenuScene() = default;
    bool init() override;
    void onExit() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    void backKeyAction();
    void openMoreGames();
    void addButton(const char* picture, int id, engine::Vec2 centre, int z = 0, int tag = -1);
    void releaseKeyListener();

    engine::RefPtr<engine::EventListenerKeyboard> m_pKeyListener;
    engine::RefPtr<GoogleSidebarLayer> m_pSidebar;
};
