/*
 * Gives each desktop card its veil, frame and key listener, and keeps the game table still while a
 * card is up. A derived card calls initCard() from its init(), then show() puts it on the running
 * scene under a tag. Entering the scene pauses the table and records it in s_heldTable, which is
 * shared by all cards; leaving resumes it once no other card is up. Whether a card is open is not
 * stored but looked up by tag on the running scene.
 */
#include "app/desktop/DesktopCardLayer.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "records/hGameControl.h"
#include "table/SpiderGameScene.h"
#include "widgets/ButtonMaker.h"
#include "widgets/SurfaceVeil.h"

using engine::RefPtr;

namespace app {

namespace {
// Ahead of every screen's own key listener, so the back key closes the card and nothing else.
constexpr int kKeyPriority = -100;
// anyOpenBut() scans just this range of tags. A card shown under a tag outside it would not count
// as open, and the table could be resumed beneath it.
constexpr int kFirstTag = 4300;
constexpr int kLastTag = 4309;

// The table the cards up now hold still.
RefPtr<SpiderGameScene> s_heldTable;
} // namespace

const engine::Color3B DesktopCardLayer::kTitleColour(60, 40, 20);
const engine::Color3B DesktopCardLayer::kKeyColour(150, 70, 0);
const engine::Color3B DesktopCardLayer::kTextColour(50, 50, 50);

engine::Node* DesktopCardLayer::cardWithTag(int tag)
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

bool DesktopCardLayer::anyOpen() { return anyOpenBut(nullptr); }

bool DesktopCardLayer::anyOpenBut(const DesktopCardLayer* card)
{
    for (int tag = kFirstTag; tag <= kLastTag; ++tag) {
        auto* open = dynamic_cast<DesktopCardLayer*>(cardWithTag(tag));
        if (open && open != card)
            return true;
    }
    return false;
}

bool DesktopCardLayer::show(RefPtr<DesktopCardLayer> card, int tag)
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene || !card)
        return false;
    scene->addChild(card, kZOrder, tag);
    return true;
}

RefPtr<engine::Label> DesktopCardLayer::makeLabel(const std::string& text, float size, engine::Color3B colour,
                                                  engine::Vec2 anchor)
{
    RefPtr<engine::Label> label = engine::Label::createWithSystemFont(text, "Helvetica", size);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    return label;
}

// Does its work for a card that goes without close(), for example along with its scene. The key
// listener captures a bare `this`, so it must not outlive the card.
DesktopCardLayer::~DesktopCardLayer()
{
    if (m_keys)
        engine::Director::getInstance().getEventDispatcher().removeEventListener(m_keys.get());
}

bool DesktopCardLayer::initCard(engine::Size size)
{
    if (!engine::Layer::init())
        return false;
    // Under the card, over all the surface: any click closes it and reaches nothing below.
    addChild(SurfaceVeil::create(150, [this](engine::MenuItem*) { close(); }));
    ButtonMaker::addPopupFrame(this, size, engine::Vec2(W / 2, H / 2));

    m_keys = engine::EventListenerKeyboard::create();
    // Propagation stops before the code is looked at, so keys other than the back key are held
    // from the screen too.
    m_keys->onKeyReleased = [this](int code, engine::Event* event) {
        event->stopPropagation();
        if (code == engine::KEY_BACK)
            close();
    };
    m_keys->onKeyPressed = [](int, engine::Event* event) { event->stopPropagation(); };
    engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_keys, kKeyPriority);
    return true;
}

// The first card to pause the table takes the hold. A table that was paused already is not
// recorded, so closing the card leaves it paused.
void DesktopCardLayer::onEnter()
{
    engine::Layer::onEnter();
    if (s_heldTable)
        return;
    // Reading the help or the statistics costs no time on the clock: best times and stars stand.
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (table && !table->isPaused() && hGameControl::shareInstance()->m_tNowPlayGameKind != eGameKind_Multi) {
        table->pause();
        s_heldTable = table;
    }
}

void DesktopCardLayer::onExit()
{
    // This card is left out of the search because its own tag may still be found while it leaves.
    // If another card is up, the hold stays and that card's exit resumes the table.
    if (s_heldTable && !anyOpenBut(this)) {
        s_heldTable->resume();
        s_heldTable = nullptr;
    }
    engine::Layer::onExit();
}

void DesktopCardLayer::close()
{
    // Removal from the parent may drop the last other reference, so this one keeps the card alive
    // until the function returns.
    RefPtr<DesktopCardLayer> keep(this);
    if (m_keys) {
        // close() can run from inside this listener's own callback, when the back key is released.
        // Clearing m_keys afterwards leaves the destructor nothing to remove.
        m_keys->setEnabled(false);
        engine::Director::getInstance().getEventDispatcher().removeEventListener(m_keys.get());
        m_keys = nullptr;
    }
    removeFromParent();
}

} // namespace app
