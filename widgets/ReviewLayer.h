/*
 * Declares a popup that is built through create() and removes itself on either button.
 */
#pragma once
// The one-time request to rate the game.
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"

class ReviewLayer : public engine::Layer {
public:
    enum ButtonId { eButton_Close = 0, eButton_Ok = 1 };

    static engine::RefPtr<ReviewLayer> create();
    ~ReviewLayer() override;
    const char* typeName() const override { return "ReviewLayer"; }

    void ButtonCallback(engine::MenuItem* sender);

protected:
    // Protected, so outside code goes through create(); engine::createNode needs the friend
    // declaration below to reach it.
    ReviewLayer() = default;
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();
};
