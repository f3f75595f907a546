/*
 * Keeps the dim menu, the panel and the two service buttons as members, because the slides and the
 * sign-in poll change them after init() has built them. Owners open and close the sidebar through
 * the two slide methods.
 */
#pragma once
// The game-services sidebar of the main menu: achievements, leaderboards and sign-in, sliding in from the right.
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"

namespace engine {
class Menu;
}

class GoogleSidebarLayer : public engine::Layer {
public:
    // Tags of the sign menus inside the panel, not button ids. They are separate from ButtonId and
    // record which of the two is showing.
    static constexpr int kTagSignIn = 0;
    static constexpr int kTagSignOut = 1;
    enum ButtonId { eButton_Achieve = 2, eButton_Leader = 3, eButton_SignIn = 6, eButton_SignOut = 7, eButton_Dim = 8 };

    static engine::RefPtr<GoogleSidebarLayer> create();
    ~GoogleSidebarLayer() override;
    const char* typeName() const override { return "GoogleSidebarLayer"; }

    void sidebar_SlideIn();
    void sidebar_SlideOut();
    void signChecker(float dt);
    void ButtonCallback(engine::MenuItem* sender);

    bool isOpen() const;
    engine::Node* panel() const { return m_pPanel.get(); }

protected:
    GoogleSidebarLayer() = default;
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    void addSignButton(bool signedIn);
    void setServiceButtonsUsable(bool usable);

    engine::RefPtr<engine::Menu> m_pDim;
    engine::RefPtr<engine::Layer> m_pPanel;
    engine::RefPtr<engine::MenuItem> m_pAchieve;
    engine::RefPtr<engine::MenuItem> m_pLeader;
};
