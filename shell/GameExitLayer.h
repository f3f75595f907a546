/*
 * Declares a popup layer whose three buttons are told apart by id. Instances come from create(),
 * because the constructor is protected and engine::createNode is the befriended function that may
 * call it.
 */
#pragma once
// The quit confirmation of the main menu: Yes, more games, No.
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"

class GameExitLayer : public engine::Layer {
public:
    enum ButtonId { eButton_Yes = 10, eButton_No = 11, eButton_More = 12 };

    static engine::RefPtr<GameExitLayer> create();
    ~GameExitLayer() override;
    const char* typeName() const override { return "GameExitLayer"; }

    void ButtonCallback(engine::MenuItem* sender);

    bool m_bMoreGame = false;

protected:
    GameExitLayer() = default;
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();
};
