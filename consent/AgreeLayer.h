#pragma once
// The terms and privacy agreement screen: two check boxes, two page links and OK, enabled exactly when both
// boxes are ticked. The back key ends the program.
#include "engine/EventListenerKeyboard.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

class AgreeLayer : public engine::Layer {
public:
    enum ButtonTag { eTag_Service = 0, eTag_Privacy = 1, eTag_ServiceLink = 2, eTag_PrivacyLink = 3, eTag_Ok = 4 };

    static engine::RefPtr<engine::Scene> scene();
    ~AgreeLayer() override;
    const char* typeName() const override { return "AgreeLayer"; }

    void cb_button_touched(engine::MenuItem* item);

    bool m_bServiceCheck = false;
    bool m_bPrivacyCheck = false;
    engine::MenuItem* okItem() const { return m_pOk.get(); }

protected:
    AgreeLayer() = default;
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    void removeKeyListener();

    engine::RefPtr<engine::MenuItem> m_pOk;
    engine::RefPtr<engine::Sprite> m_pServiceMark;
    engine::RefPtr<engine::Sprite> m_pPrivacyMark;
    engine::RefPtr<engine::EventListenerKeyboard> m_pKeyListener;
};
