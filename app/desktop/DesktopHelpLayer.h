#pragma once
// F1 on the desktop: a card over the running screen listing the keys. A click anywhere, F1, Esc or Backspace
// closes it; while it is up no key or click reaches the screen below.
#include "engine/EventListenerKeyboard.h"
#include "engine/Layer.h"

namespace app {

class DesktopHelpLayer : public engine::Layer {
public:
    static constexpr int kTag = 4300;
    static constexpr int kZOrder = 4900; // under the toasts, over every popup

    // Opens the card on the running screen, or closes it when it is up. False with no screen.
    static bool toggle();
    static bool isOpen();
    // The lines the card shows: key, then what it does.
    static const char* const kLines[][2];

    ~DesktopHelpLayer() override;
    const char* typeName() const override { return "DesktopHelpLayer"; }

private:
    DesktopHelpLayer() = default;
    bool init() override;
    void close();

    engine::RefPtr<engine::EventListenerKeyboard> m_keys;
};

} // namespace app
