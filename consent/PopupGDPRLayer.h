#pragma once
// Withdrawing GDPR consent from the options: keep it, or disagree and confirm in a notice, which ends the
// program so that the question is asked at the next start.
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"

#include <functional>

class PopupGDPRLayer : public engine::Layer {
public:
    enum ButtonId { eButton_Keep = 0, eButton_Disagree = 1, eButton_Yes = 2, eButton_No = 3, eButton_LearnMore = 4 };
    // Child tags of the two panels.
    static constexpr int kTagFirst = 0;
    static constexpr int kTagNotice = 1;
    static constexpr float kEndDelay = 0.3f;

    // beforeEnd runs when the withdrawal is confirmed (the opener's key listener goes off then).
    static engine::RefPtr<PopupGDPRLayer> create(std::function<void()> beforeEnd = {});
    const char* typeName() const override { return "PopupGDPRLayer"; }

    void ButtonCallback(engine::MenuItem* sender);

protected:
    PopupGDPRLayer() = default;
    bool init() override;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();

private:
    void buildPanel(int tag);
    void removePanel(int tag);

    std::function<void()> m_beforeEnd;
};
