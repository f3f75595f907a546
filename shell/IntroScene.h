/*
 * Declares the splash layer and scene(), which wraps a new layer in a scene of its own.
 */
#pragma once
// The one-second splash shown at launch, before the main menu.
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class IntroScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<IntroScene> create();
    ~IntroScene() override;
    const char* typeName() const override { return "IntroScene"; }

    void timer(float dt);

    // Counts timer ticks. It is an int in spite of its prefix, and the code here only logs it.
    int m_bAgreedTime = 0;

protected:
    IntroScene();
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    bool m_bLeft = false;
};
