#pragma once
// F1 on the desktop: a card over the running screen with two pages, the keys and how to play, both in the
// game's language. The arrows at its foot, Left and Right, Page Up and Page Down turn the page; a click
// anywhere else, F1, Esc or Backspace closes it; while it is up no key or click reaches the screen below.
#include "app/desktop/DesktopCardLayer.h"

#include <string>
#include <vector>

namespace app {

class DesktopHelpLayer : public DesktopCardLayer {
public:
    static constexpr int kTag = 4300;

    // Opens the card on the running screen, or closes it when it is up. False with no screen.
    static bool toggle();
    static bool isOpen();
    // Turns the open card's page by delta (wrapping); false when no card is up.
    static bool turnPage(int delta);
    // The page showing: 0 the keys, 1 how to play; -1 when no card is up.
    static int currentPage();
    static constexpr int kPageCount = 2;
    // The lines the card shows: key, then what it does.
    static const char* const kLines[][2];
    // The keys of those lines, in order.
    static std::vector<std::string> listedKeys();

    const char* typeName() const override { return "DesktopHelpLayer"; }

private:
    DesktopHelpLayer() = default;
    bool init() override;
    static DesktopHelpLayer* open();
    engine::RefPtr<engine::Node> makeKeysPage(float top);
    engine::RefPtr<engine::Node> makeRulesPage(float top);
    void showPage(int page);

    engine::RefPtr<engine::Node> m_pages[kPageCount];
    engine::RefPtr<engine::Label> m_pageNumber;
    int m_page = 0;
};

} // namespace app
