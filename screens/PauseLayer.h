#pragma once
// The popup that stops a Classic or Stage game: sound switch, main menu, stage selection or new game,
// restart and continue. Choices that throw the game away ask first with a question notice.
#include "engine/Layer.h"
#include "engine/MenuItemSprite.h"

class PauseLayer : public engine::Layer {
public:
    enum ButtonId {
        eButton_Continue = 1,
        eButton_SoundOn = 2,
        eButton_SoundOff = 3,
        eButton_StageSelect = 4,
        eButton_NewGame = 5,
        eButton_MainMenu = 6,
        eButton_Retry = 7,
    };
    enum DelayKind { eDelay_MainMenu = 6 };
    static constexpr int kTagHintSprite = 100;
    static constexpr float kLeaveDelay = 0.5f;

    static engine::RefPtr<PauseLayer> create();
    const char* typeName() const override { return "PauseLayer"; }

    void ButtonCallback(engine::MenuItem* sender);
    void delayEventAction(engine::Node* sender, int kind);

    bool m_bTouchLock = false;
    int m_tGameKind = 0;
    engine::RefPtr<engine::MenuItemSprite> m_pSoundItem;

protected:
    PauseLayer() = default;
    bool init() override;

private:
    // Puts the question notice on the table (tag 213, z 500) and takes this popup away.
    void askQuestion(int message);
};
