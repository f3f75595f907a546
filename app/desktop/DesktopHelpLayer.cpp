#include "app/desktop/DesktopHelpLayer.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "widgets/ButtonMaker.h"

#include <iterator>

using engine::RefPtr;

namespace app {

namespace {
constexpr float W = 480.0f;
constexpr float H = 800.0f;
constexpr float kLineHeight = 30.0f;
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
    {"Mouse wheel", "scroll the stage list"},
};

bool DesktopHelpLayer::isOpen()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene && scene->getChildByTag(kTag);
}

bool DesktopHelpLayer::toggle()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene)
        return false;
    if (auto* open = dynamic_cast<DesktopHelpLayer*>(scene->getChildByTag(kTag))) {
        open->close();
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

    const float rows = float(std::size(kLines));
    const float height = (rows + 2) * kLineHeight + 20;
    ButtonMaker::addPopupFrame(this, engine::Size(420, height), engine::Vec2(W / 2, H / 2));
    float y = H / 2 + height / 2 - 30;
    RefPtr<engine::Label> title = engine::Label::createWithSystemFont("Keys", "Helvetica", 24);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(W / 2, y);
    title->setColor(engine::Color3B(60, 40, 20));
    addChild(title);
    for (const auto& line : kLines) {
        y -= kLineHeight;
        RefPtr<engine::Label> key = engine::Label::createWithSystemFont(line[0], "Helvetica", 19);
        key->setAnchorPoint(engine::Vec2(1, 0.5f));
        key->setPosition(W / 2 - 12, y);
        key->setColor(engine::Color3B(150, 70, 0));
        addChild(key);
        RefPtr<engine::Label> what = engine::Label::createWithSystemFont(line[1], "Helvetica", 19);
        what->setAnchorPoint(engine::Vec2(0, 0.5f));
        what->setPosition(W / 2 + 12, y);
        what->setColor(engine::Color3B(50, 50, 50));
        addChild(what);
    }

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
