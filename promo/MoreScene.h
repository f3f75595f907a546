#pragma once
// The more-games screen: 12 app icons from the catalogue in a grid (installed apps marked), a close button,
// a more button and a pulsing start button back to the game.
#include "engine/EventListenerKeyboard.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "promo/MoreManager.h"

namespace engine {
class Scene;
}

class MoreScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    ~MoreScene() override;
    const char* typeName() const override { return "MoreScene"; }

    void menuItemsCallback(engine::MenuItem* sender);
    void menuStartCallback(engine::MenuItem* sender);
    void menuMoreCallback(engine::MenuItem* sender);

    const _IconInfo& icon(int index) const { return m_aIcons[index]; }

protected:
    MoreScene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    void addIconGrid(float s);
    void removeKeyListener();

    _IconInfo m_aIcons[MoreManager::kShownIcons];
    _MoreEtcImgInfo m_etcImages;
    engine::RefPtr<engine::EventListenerKeyboard> m_pKeyListener;
    bool m_bKeysOn = false;
};
