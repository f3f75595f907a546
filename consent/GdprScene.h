#pragma once
// The consent question at start: learn more, or agree. Any key leaves the program, so the question stays
// pending.
#include "engine/EventListenerKeyboard.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class GdprScene : public engine::Layer {
public:
    enum ButtonId { eButton_Quit = 0, eButton_LearnMore = 1, eButton_Agree = 2 };

    static engine::RefPtr<engine::Scene> scene();
    ~GdprScene() override;
    const char* typeName() const override { return "GdprScene"; }

    void ButtonCallback(int id);

protected:
    GdprScene() = default;
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    void buildQuestion();

    engine::RefPtr<engine::EventListenerKeyboard> m_pKeyListener;
};
