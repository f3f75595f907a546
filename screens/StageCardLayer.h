#pragma once
// One card of the stage list: locked, the next stage to play, or a played stage with its stars. Touching an
// open card starts its stage; its button sits in a ScrollMenu, so dragging the list over it starts nothing.
#include "engine/Layer.h"
#include "engine/MenuItem.h"

class StageCardLayer : public engine::Layer {
public:
    enum Look { eLook_Locked, eLook_Next, eLook_Played };

    static constexpr const char* kCardPicture = "stageselect/stageselect_img_stagecardbg.png";
    static constexpr const char* kLockPicture = "stageselect/stageselect_img_lock.png";
    static constexpr const char* kStarPicture = "stageselect/stageselect_img_starenable.png";
    static constexpr const char* kNumberPicture = "stageselect/stageselect_text_rednum.png";

    // stage is 1-based.
    static engine::RefPtr<StageCardLayer> createWithStageInfo(int stage);
    const char* typeName() const override { return "StageCardLayer"; }

    bool initWihtStarNumber(int stage);
    void MenuCallback(engine::MenuItem* sender);
    void setDrowStar(int stars);

    // The look of stage n when played stages have results (stages unlock in order).
    static Look lookFor(int stage, int played);
    Look getLook() const { return m_tLook; }
    int getStarCount() const { return m_nStarCount; }

    int m_nStageNum = 0;
    engine::RefPtr<engine::MenuItem> m_pCardItem;

protected:
    StageCardLayer() = default;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    Look m_tLook = eLook_Locked;
    int m_nStarCount = 0;
};
