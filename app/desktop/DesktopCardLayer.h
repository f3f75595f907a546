#pragma once
// What the desktop's cards share (help, statistics, the deal number): a veil over the running screen that
// closes the card at a click and lets nothing through, a framed card in the middle, and a key listener ahead
// of every screen's own that closes it at the back key (Esc, Backspace) and lets no key reach the screen.
// While one is up the game table under it stands still, its clock too (a race's shared clock runs on).
#include "engine/DesignSize.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Layer.h"

#include <string>

namespace app {

class DesktopCardLayer : public engine::Layer {
public:
    static constexpr int kZOrder = 4900; // under the toasts, over every popup
    ~DesktopCardLayer() override;

    // The card with this tag on the running scene, or null.
    static engine::Node* cardWithTag(int tag);
    // True when any of the desktop's cards is up.
    static bool anyOpen();
    void close();
    void onEnter() override;
    void onExit() override;

protected:
    DesktopCardLayer() = default;
    // Veil, frame and key listener.
    bool initCard(engine::Size size);
    // Puts the new card on the running scene; false with no scene.
    static bool show(engine::RefPtr<DesktopCardLayer> card, int tag);
    static engine::RefPtr<engine::Label> makeLabel(const std::string& text, float size, engine::Color3B colour,
                                                   engine::Vec2 anchor);

    static const engine::Color3B kTitleColour;
    static const engine::Color3B kKeyColour;
    static const engine::Color3B kTextColour;

private:
    static bool anyOpenBut(const DesktopCardLayer* card);

    engine::RefPtr<engine::EventListenerKeyboard> m_keys;
};

} // namespace app
