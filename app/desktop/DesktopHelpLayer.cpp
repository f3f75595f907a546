/*
 * Shows a help card with two pages, the list of keys and the rules of the game, in the player's
 * language. toggle() opens the card or closes the one that is up, found by its tag on the running
 * scene. init() builds both pages at once and adds them to the card; showPage() then makes one
 * visible and rewrites the page number. The arrows and outside callers turn pages through the same
 * static turnPage(), which wraps at both ends.
 */
#include "app/desktop/DesktopHelpLayer.h"

#include "app/desktop/DesktopTexts.h"
#include "app/desktop/HowToPlayText.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "records/hGameControl.h"
#include "widgets/TextFit.h"

#include <iterator>

using engine::RefPtr;

namespace app {

namespace {
constexpr float kLineHeight = 30.0f;
// Positions are measured from the middle of the surface. Half the height is 250, so the titles
// stand at H/2 + 216 and the foot at H/2 - 222.
constexpr float kCardWidth = 440.0f;
constexpr float kCardHeight = 500.0f;
// Each rule gets a box of its own; a translation that runs long breaks or shrinks inside it.
constexpr float kRuleWidth = 390.0f;
constexpr float kRuleHeight = 58.0f;
// Each side of the keys' list: from the middle gap to the card's inner edge.
constexpr float kKeyColumnWidth = kCardWidth / 2 - 12 - 16;

// What each line of the keys' list says in the player's language: the key's own name where it has a word in it.
struct LineText {
    int key; // a DesktopTexts::Id, or -1 for the key's name as on the keyboard
    DesktopTexts::Id what;
};
// Entry i belongs to kLines[i], so both lists must keep the same order. The static_assert in
// makeKeysPage() compares their lengths only: two swapped entries would compile and put the wrong
// words beside a key.
const LineText kLineTexts[] = {
    {-1, DesktopTexts::PauseBack},     {-1, DesktopTexts::Undo},       {-1, DesktopTexts::Redo},
    {-1, DesktopTexts::Hint},          {-1, DesktopTexts::PlayLine},   {-1, DesktopTexts::DealFromStock},
    {-1, DesktopTexts::NewGame},
    {-1, DesktopTexts::NumberedDeal},  {-1, DesktopTexts::StatisticsKey}, {-1, DesktopTexts::FullScreen},
    {-1, DesktopTexts::ThisHelp},      {DesktopTexts::LeftRight, DesktopTexts::TurnPage},
    {DesktopTexts::MouseWheel, DesktopTexts::ScrollStages},
};
} // namespace

// The keys page draws the first text of a pair, unless kLineTexts gives a translated name, and
// takes the description from kLineTexts. Changing an English description here does not change the
// card.
const char* const DesktopHelpLayer::kLines[][2] = {
    {"Esc, Backspace", "pause / back"},
    {"Ctrl+Z", "undo"},
    {"Ctrl+Y, Ctrl+Shift+Z", "redo"},
    {"H", "hint"},
    {"P", "play the winning line (--solver-hint)"},
    {"D", "deal from the stock"},
    {"Ctrl+N", "new game"},
    {"Ctrl+G", "numbered deal"},
    {"S", "statistics"},
    {"F11", "full screen"},
    {"F1", "this help"},
    {"Left, Right", "turn this card's page"},
    {"Mouse wheel", "scroll the stage list"},
};

// Gives the key names as written in kLines, in the order of the list and untranslated.
std::vector<std::string> DesktopHelpLayer::listedKeys()
{
    std::vector<std::string> keys;
    for (const auto& line : kLines)
        keys.push_back(line[0]);
    return keys;
}

DesktopHelpLayer* DesktopHelpLayer::open()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? dynamic_cast<DesktopHelpLayer*>(scene->getChildByTag(kTag)) : nullptr;
}

bool DesktopHelpLayer::isOpen() { return open() != nullptr; }

// Pages count from 0, so -1 can stand for no open card.
int DesktopHelpLayer::currentPage()
{
    DesktopHelpLayer* layer = open();
    return layer ? layer->m_page : -1;
}

bool DesktopHelpLayer::turnPage(int delta)
{
    DesktopHelpLayer* layer = open();
    if (!layer)
        return false;
    // The remainder of a negative number is negative in C++, so the page count is added before the
    // second remainder. With two pages, going back from page 0 gives -1, then 1, the last page;
    // going on from page 1 gives 2 and then 0.
    layer->showPage(((layer->m_page + delta) % kPageCount + kPageCount) % kPageCount);
    return true;
}

bool DesktopHelpLayer::toggle()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return false;
    // An open card is closed and the call still returns true. False is left for a missing scene or
    // a card that could not be built.
    if (DesktopHelpLayer* layer = open()) {
        layer->close();
        return true;
    }
    RefPtr<DesktopHelpLayer> layer(new DesktopHelpLayer());
    if (!layer->init())
        return false;
    return show(layer, kTag);
}

bool DesktopHelpLayer::init()
{
    if (!initCard(engine::Size(kCardWidth, kCardHeight)))
        return false;
    const float top = H / 2 + kCardHeight / 2 - 34;
    // Both pages lie on the card at the same place from the start. Until showPage() runs at the
    // end of init(), neither has been hidden.
    m_pages[0] = makeKeysPage(top);
    m_pages[1] = makeRulesPage(top);
    for (const auto& page : m_pages)
        addChild(page);

    // The foot of the card: the page number between two arrows that turn the page.
    const float foot = H / 2 - kCardHeight / 2 + 28;
    m_pageNumber = makeLabel("", 17, kTextColour, engine::Vec2(0.5f, 0.5f));
    m_pageNumber->setPosition(W / 2, foot);
    addChild(m_pageNumber);
    std::vector<RefPtr<engine::MenuItem>> arrows;
    for (int delta : {-1, 1}) {
        RefPtr<engine::Label> arrow = makeLabel(delta < 0 ? "<" : ">", 26, kKeyColour, engine::Vec2(0.5f, 0.5f));
        // The callback captures only the step and finds the card again through open(), so it holds
        // no pointer to the card. The item positions are relative to the menu, which puts the
        // arrows 60 to the left and right of the page number.
        RefPtr<engine::MenuItemSprite> item =
            engine::MenuItemSprite::create(arrow, nullptr, nullptr, [delta](engine::MenuItem*) { turnPage(delta); });
        item->setPosition(delta * 60.0f, 0);
        arrows.push_back(item);
    }
    RefPtr<engine::Menu> pager = engine::Menu::create(arrows);
    pager->setPosition(W / 2, foot);
    addChild(pager);
    // Comes last because showPage() uses both pages and the page number label.
    showPage(0);
    return true;
}

RefPtr<engine::Node> DesktopHelpLayer::makeKeysPage(float top)
{
    static_assert(std::size(kLineTexts) == std::size(kLines));
    const int language = hGameControl::languageIndex();
    RefPtr<engine::Node> page = engine::Node::create();
    RefPtr<engine::Label> title =
        makeLabel(DesktopTexts::text(DesktopTexts::Keys, language), 24, kTitleColour, engine::Vec2(0.5f, 0.5f));
    TextFit::fit(title.get(), engine::Size(kRuleWidth, 32), false);
    title->setPosition(W / 2, top);
    page->addChild(title);
    // The first row lies at top - 40 and the 13th at top - 400, which is H/2 - 184 and 38 above
    // the foot. One more row would lie at H/2 - 214, almost on the page number, so a longer list
    // needs a smaller kLineHeight or a taller card.
    float y = top - 10;
    for (size_t i = 0; i < std::size(kLines); ++i) {
        y -= kLineHeight;
        const LineText& words = kLineTexts[i];
        const char* name =
            words.key < 0 ? kLines[i][0] : DesktopTexts::text(DesktopTexts::Id(words.key), language);
        // Anchored at its right edge, so key names of any length end at the same line, 12 left of
        // the middle. The description below is anchored at its left edge, 12 right of it.
        RefPtr<engine::Label> key = makeLabel(name, 19, kKeyColour, engine::Vec2(1, 0.5f));
        TextFit::fit(key.get(), engine::Size(kKeyColumnWidth, kLineHeight), false);
        key->setPosition(W / 2 - 12, y);
        page->addChild(key);
        RefPtr<engine::Label> what =
            makeLabel(DesktopTexts::text(words.what, language), 19, kTextColour, engine::Vec2(0, 0.5f));
        TextFit::fit(what.get(), engine::Size(kKeyColumnWidth, kLineHeight), false);
        what->setPosition(W / 2 + 12, y);
        page->addChild(what);
    }
    return page;
}

RefPtr<engine::Node> DesktopHelpLayer::makeRulesPage(float top)
{
    const HowToPlayText::Page& text = HowToPlayText::forLanguage(hGameControl::languageIndex());
    RefPtr<engine::Node> page = engine::Node::create();
    RefPtr<engine::Label> title = makeLabel(text.title, 24, kTitleColour, engine::Vec2(0.5f, 0.5f));
    TextFit::fit(title.get(), engine::Size(kRuleWidth, 32), false);
    title->setPosition(W / 2, top);
    page->addChild(title);
    // The first box begins 24 below the title's centre, and y is the middle of a box. Boxes follow
    // every 62, so the sixth ends at H/2 - 176, while a seventh would end at H/2 - 238 and run
    // over the foot.
    float y = top - 24 - kRuleHeight / 2;
    for (const char* rule : text.lines) {
        RefPtr<engine::Label> line = makeLabel(rule, 17, kTextColour, engine::Vec2(0.5f, 0.5f));
        line->setHorizontalAlignment(engine::TextHAlignment::Center);
        TextFit::fit(line.get(), engine::Size(kRuleWidth, kRuleHeight));
        line->setPosition(W / 2, y);
        page->addChild(line);
        y -= kRuleHeight + 4;
    }
    return page;
}

// Expects an index from 0 to kPageCount - 1 and does not check it; turnPage() does the wrapping.
// The label counts from 1, so page 0 of two reads "1 / 2".
void DesktopHelpLayer::showPage(int page)
{
    m_page = page;
    for (int i = 0; i < kPageCount; ++i)
        m_pages[i]->setVisible(i == page);
    m_pageNumber->setString(std::to_string(page + 1) + " / " + std::to_string(kPageCount));
}

} // namespace app
