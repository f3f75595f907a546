/*
 * Shows the consent question as a scene of its own, or moves straight on to the intro when
 * m_bGdprView is false. Buttons and key releases both end in ButtonCallback, which quits, opens
 * the information page, or stores the agreement and opens the intro. The flag is read once, in
 * init, so it must be settled before the scene is created.
 */
#include "consent/GdprScene.h"

#include "consent/GdprManager.h"
#include "consent/GdprPanel.h"
#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/actions/ScaleTo.h"
#include "records/hSound.h"
#include "widgets/ButtonMaker.h"
#include "widgets/Navigator.h"

using engine::RefPtr;

namespace {
} // namespace

RefPtr<engine::Scene> GdprScene::scene()
{
    RefPtr<engine::Scene> screen = engine::Scene::create();
    if (RefPtr<GdprScene> layer = engine::createNode<GdprScene>())
        screen->addChild(layer);
    return screen;
}

GdprScene::~GdprScene()
{
    // The listener's lambda holds a bare this, so the dispatcher must let go of it before the
    // layer is gone. The pointer is still null if init never ran.
    if (!m_pKeyListener)
        return;
    m_pKeyListener->setEnabled(false);
    engine::Director::getInstance().getEventDispatcher().removeEventListener(m_pKeyListener.get());
}

bool GdprScene::init()
{
    m_pKeyListener = engine::EventListenerKeyboard::create();
    m_pKeyListener->onKeyReleased = [this](int, engine::Event*) { ButtonCallback(eButton_Quit); };
    engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_pKeyListener, 1);

    // Without a question the intro opens from a short timer, since init runs while this screen is
    // still being built.
    if (GdprManager::getInstance()->m_bGdprView)
        buildQuestion();
    else
        scheduleOnce("GdprScene::leave", [](float) { Navigator::open(ScreenName::Intro); }, 0.01f);
    return true;
}

void GdprScene::buildQuestion()
{
    RefPtr<engine::Sprite> panel = GdprPanel::panel(this, engine::Vec2(W / 2, H / 2));
    const engine::Size p = panel->getContentSize();
    GdprPanel::text(panel.get(), "gdpr/gdpr_text_title.webp", engine::Vec2(0.37f * p.width, 0.9f * p.height));
    GdprPanel::text(panel.get(), "gdpr/gdpr_text_content.webp", engine::Vec2(0.5f * p.width, 0.66f * p.height));

    // A null item counts as quit.
    auto callback = [this](engine::MenuItem* item) { ButtonCallback(item ? item->getId() : eButton_Quit); };
    GdprPanel::button(panel.get(), "gdpr/gdpr_btn_learnmore.webp", eButton_LearnMore,
                      engine::Vec2(0.82f * p.width, 0.41f * p.height), callback);
    GdprPanel::button(panel.get(), "gdpr/gdpr_btn_agreetext.webp", eButton_Agree,
                      engine::Vec2(0.5f * p.width, 0.19f * p.height), callback);

    panel->setScale(0.05f);
    panel->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

void GdprScene::ButtonCallback(int id)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    // Keeps the layer alive to the end of the method, should a call below drop the last other
    // reference.
    RefPtr<GdprScene> keep(this);
    switch (id) {
    case eButton_Quit:
        Navigator::endApplication();
        break;
    case eButton_LearnMore:
        GdprManager::getInstance()->goDetailView();
        break;
    case eButton_Agree:
        GdprManager::getInstance()->setAgree();
        Navigator::open(ScreenName::Intro);
        break;
    default:
        break;
    }
}
