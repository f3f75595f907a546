/*
 * Asks for a deal number on a small card and starts that deal on the Classic table. The static
 * functions find the open card by its tag, so key input needs no pointer to it. typeKey() turns
 * key codes into digits for addDigit(), which keeps m_digits a valid 32-bit number and the label
 * in step with it, or into a call of deal(). deal() closes the card and hands the number to
 * DesktopDealNumbers.
 */
#include "app/desktop/DesktopDealLayer.h"

#include "app/desktop/DesktopDealNumbers.h"
#include "app/desktop/DesktopTexts.h"
#include "records/hGameControl.h"
#include "widgets/TextFit.h"

#include <SDL.h>

#include <charconv>

using engine::RefPtr;

namespace app {

namespace {
constexpr float kCardWidth = 320.0f;
constexpr float kCardHeight = 200.0f;
} // namespace

DesktopDealLayer* DesktopDealLayer::card() { return dynamic_cast<DesktopDealLayer*>(cardWithTag(kTag)); }

bool DesktopDealLayer::isOpen() { return card() != nullptr; }

std::string DesktopDealLayer::typed()
{
    DesktopDealLayer* layer = card();
    return layer ? layer->m_digits : std::string();
}

bool DesktopDealLayer::openCard()
{
    if (isOpen() || !DesktopDealNumbers::tableTakesNewDeal())
        return false;
    RefPtr<DesktopDealLayer> layer(new DesktopDealLayer());
    return layer->init() && show(layer, kTag);
}

bool DesktopDealLayer::init()
{
    if (!initCard(engine::Size(kCardWidth, kCardHeight)))
        return false;
    const int language = hGameControl::languageIndex();
    const engine::Size line(kCardWidth - 40, 30);
    RefPtr<engine::Label> title =
        makeLabel(DesktopTexts::text(DesktopTexts::DealNumber, language), 22, kTitleColour, engine::Vec2(0.5f, 0.5f));
    TextFit::fit(title.get(), line, false);
    title->setPosition(W / 2, H / 2 + 55);
    addChild(title);
    // The underscore stands in the number's place until addDigit() takes the first digit; m_digits
    // is still empty then.
    m_number = makeLabel("_", 30, kKeyColour, engine::Vec2(0.5f, 0.5f));
    m_number->setPosition(W / 2, H / 2 + 5);
    addChild(m_number);
    RefPtr<engine::Label> help =
        makeLabel(DesktopTexts::text(DesktopTexts::DealHelp, language), 16, kTextColour, engine::Vec2(0.5f, 0.5f));
    TextFit::fit(help.get(), line, false);
    help->setPosition(W / 2, H / 2 - 50);
    addChild(help);
    return true;
}

bool DesktopDealLayer::typeKey(int key)
{
    DesktopDealLayer* layer = card();
    if (!layer)
        return false;
    if (key >= SDLK_0 && key <= SDLK_9)
        return layer->addDigit(char('0' + (key - SDLK_0)));
    // The keypad codes run from 1 to 9 with 0 after 9, unlike the top row, so 0 has its own test
    // below. SDLK_KP_3 gives '1' + 2, which is '3'.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return layer->addDigit(char('1' + (key - SDLK_KP_1)));
    if (key == SDLK_KP_0)
        return layer->addDigit('0');
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2)
        return layer->deal();
    return false;
}

bool DesktopDealLayer::addDigit(char digit)
{
    // A lone zero is replaced, so no leading zeros build up: "0" then 7 gives "7".
    std::string next = m_digits == "0" ? std::string(1, digit) : m_digits + digit;
    uint32_t value = 0;
    // Parsing finds the overflow: after 429496729 a 5 is taken, giving 4294967295, but a 6 is out
    // of range and leaves m_digits and the label as they were.
    auto [end, ec] = std::from_chars(next.data(), next.data() + next.size(), value);
    // A number past the largest deal is not taken.
    if (next.size() > kMaxDigits || ec != std::errc() || end != next.data() + next.size())
        return false;
    m_digits = next;
    m_number->setString(m_digits);
    return true;
}

bool DesktopDealLayer::deal()
{
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(m_digits.data(), m_digits.data() + m_digits.size(), value);
    // With nothing typed, Enter returns false and the card stays open.
    if (m_digits.empty() || ec != std::errc())
        return false;
    // close() can release the card, so the value is read before it and this reference holds the
    // object until the return. Closing comes before dealNow() because a new deal needs a table
    // with nothing over it.
    RefPtr<DesktopDealLayer> keep(this);
    close();
    return DesktopDealNumbers::shared().dealNow(value);
}

} // namespace app
