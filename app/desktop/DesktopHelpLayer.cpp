#include "app/desktop/DesktopHelpLayer.h"

#include "app/desktop/HowToPlayText.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "records/hGameControl.h"
#include "widgets/ButtonMaker.h"
#include "widgets/TextFit.h"

#include <iterator>

using engine::RefPtr;

namespace app {

namespace {
constexpr float kLineHeight = 30.0f;
constexpr float kCardWidth = 440.0f;
constexpr float kCardHeight = 500.0f;
// Each rule gets a box of its own; a translation that runs long breaks or shrinks inside it.
constexpr float kRuleWidth = 390.0f;
constexpr float kRuleHeight = 58.0f;
const engine::Color3B kTitleColour(60, 40, 20);
const engine::Color3B kKeyColour(150, 70, 0);
const engine::Color3B kTextColour(50, 50, 50);

RefPtr<engine::Label> makeLabel(const std::string& text, float size, engine::Color3B colour, engine::Vec2 anchor)
{
    RefPtr<engine::Label> label = engine::Label::createWithSystemFont(text, "Helvetica", size);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    return label;
}
// Ahead of every screen's own key listener, so the back key closes this card and nothing else.
constexpr int kKeyPriority = -100;
} // namespace

const char* const DesktopHelpLayer::kLines[][2] = {
    {"Esc, Backspace", "pause / back"},
    {"Ctrl+Z", "undo"},
    {"H", "hint"},
    {"D", "deal from the stock"},
    {"Ctrl+N", "new game"},
    {"F11", "full screen"},
    {"F1", "this help"},
    {"Left, Right", "turn this card's page"},
    {"Mouse wheel", "scroll the stage list"},
};

DesktopHelpLayer* DesktopHelpLayer::open()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? dynamic_cast<DesktopHelpLayer*>(scene->getChildByTag(kTag)) : nullptr;
}

bool DesktopHelpLayer::isOpen() { return open() != nullptr; }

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
    layer->showPage(((layer->m_page + delta) % kPageCount + kPageCount) % kPageCount);
    return true;
}

bool DesktopHelpLayer::toggle()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return false;
    if (DesktopHelpLayer* layer = open()) {
        layer->close();
        return true;
    }
    RefPtr<DesktopHelpLayer> layer(new DesktopHelpLayer());
    if (!layer->init())
        return false;
    scene->addChild(layer, kZOrder, kTag);
    return true;
}

DesktopHelpLayer::~DesktopHelpLayer()
{
    if (m_keys)
        engine::Director::getInstance().getEventDispatcher().removeEventListener(m_keys.get());
}

bool DesktopHelpLayer::init()
{
    if (!engine::Layer::init())
        return false;
    // A window-sized item under the card: any click closes it and reaches nothing below.
    RefPtr<engine::LayerColor> shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), W, H);
    RefPtr<engine::MenuItemSprite> veil =
        engine::MenuItemSprite::create(shade, nullptr, nullptr, [this](engine::MenuItem*) { close(); });
    RefPtr<engine::Menu> menu = engine::Menu::create({veil});
    menu->setPosition(W / 2, H / 2);
    addChild(menu);

    ButtonMaker::addPopupFrame(this, engine::Size(kCardWidth, kCardHeight), engine::Vec2(W / 2, H / 2));
    const float top = H / 2 + kCardHeight / 2 - 34;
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
        RefPtr<engine::MenuItemSprite> item =
            engine::MenuItemSprite::create(arrow, nullptr, nullptr, [delta](engine::MenuItem*) { turnPage(delta); });
        item->setPosition(delta * 60.0f, 0);
        arrows.push_back(item);
    }
    RefPtr<engine::Menu> pager = engine::Menu::create(arrows);
    pager->setPosition(W / 2, foot);
    addChild(pager);
    showPage(0);

    m_keys = engine::EventListenerKeyboard::create();
    m_keys->onKeyReleased = [this](int code, engine::Event* event) {
        event->stopPropagation();
        if (code == engine::KEY_BACK)
            close();
    };
    m_keys->onKeyPressed = [](int, engine::Event* event) { event->stopPropagation(); };
    engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_keys, kKeyPriority);
    return true;
}

RefPtr<engine::Node> DesktopHelpLayer::makeKeysPage(float top)
{
    RefPtr<engine::Node> page = engine::Node::create();
    RefPtr<engine::Label> title = makeLabel("Keys", 24, kTitleColour, engine::Vec2(0.5f, 0.5f));
    title->setPosition(W / 2, top);
    page->addChild(title);
    float y = top - 10;
    for (const auto& line : kLines) {
        y -= kLineHeight;
        RefPtr<engine::Label> key = makeLabel(line[0], 19, kKeyColour, engine::Vec2(1, 0.5f));
        key->setPosition(W / 2 - 12, y);
        page->addChild(key);
        RefPtr<engine::Label> what = makeLabel(line[1], 19, kTextColour, engine::Vec2(0, 0.5f));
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

void DesktopHelpLayer::showPage(int page)
{
    m_page = page;
    for (int i = 0; i < kPageCount; ++i)
        m_pages[i]->setVisible(i == page);
    m_pageNumber->setString(std::to_string(page + 1) + " / " + std::to_string(kPageCount));
}

void DesktopHelpLayer::close()
{
    RefPtr<DesktopHelpLayer> keep(this);
    if (m_keys) {
        m_keys->setEnabled(false);
        engine::Director::getInstance().getEventDispatcher().removeEventListener(m_keys.get());
        m_keys = nullptr;
    }
    removeFromParent();
}

} // namespace app
