#pragma once
// Ctrl+G on the Classic table: a small card that asks for a deal number. Digits type it (at most ten, up to
// 4294967295), Enter deals it at the table's level as a new game, Esc or Backspace or a click closes the card.
#include "app/desktop/DesktopCardLayer.h"

#include <string>

namespace app {

class DesktopDealLayer : public DesktopCardLayer {
public:
    static constexpr int kTag = 4302;
    static constexpr size_t kMaxDigits = 10;

    // Opens the card when the table could take a new deal now; false otherwise.
    static bool openCard();
    static bool isOpen();
    // A key while the card is up (SDL key code); false when the card did nothing with it.
    static bool typeKey(int sdlKeycode);
    // The digits typed so far; empty with no card.
    static std::string typed();

    const char* typeName() const override { return "DesktopDealLayer"; }

private:
    DesktopDealLayer() = default;
    bool init() override;
    static DesktopDealLayer* card();
    bool addDigit(char digit);
    bool deal();

    std::string m_digits;
    engine::RefPtr<engine::Label> m_number;
};

} // namespace app
