/*
 * Runs the withdrawal of consent as two panels in one layer, the first to keep or disagree, the
 * second to confirm. buildPanel puts each panel under a tagged holder, removePanel takes the
 * holder out again, and ButtonCallback moves between them. Confirming stores the refusal, runs the
 * opener's hook and ends the program after a short delay, while keeping or answering no just
 * removes the layer.
 */
#include "consent/PopupGDPRLayer.h"

#include "consent/GdprManager.h"
#include "consent/GdprPanel.h"
#include "engine/DesignSize.h"
#include "engine/Sprite.h"
#include "records/hSound.h"
#include "widgets/ButtonMaker.h"
#include "widgets/Navigator.h"

using engine::RefPtr;

namespace {
} // namespace

RefPtr<PopupGDPRLayer> PopupGDPRLayer::create(std::function<void()> beforeEnd)
{
    RefPtr<PopupGDPRLayer> layer = engine::createNode<PopupGDPRLayer>();
    // init has already run by now, so it cannot count on m_beforeEnd.
    if (layer)
        layer->m_beforeEnd = std::move(beforeEnd);
    return layer;
}

bool PopupGDPRLayer::init()
{
    buildPanel(kTagFirst);
    return true;
}

void PopupGDPRLayer::buildPanel(int tag)
{
    // One holder per panel, so "every child tagged N" goes at once.
    RefPtr<engine::Node> holder = engine::Node::create();
    addChild(holder, 0, tag);
    ButtonMaker::addVeil(holder.get());
    RefPtr<engine::Sprite> panel = GdprPanel::panel(holder.get(), engine::Vec2(W / 2, 0.3f * H));
    const engine::Size p = panel->getContentSize();
    auto callback = [this](engine::MenuItem* item) { ButtonCallback(item); };
    if (tag == kTagFirst) {
        GdprPanel::text(panel.get(), "gdpr/gdpr_text_title.webp", engine::Vec2(0.37f * p.width, 0.9f * p.height));
        GdprPanel::text(panel.get(), "gdpr/gdpr_text_content.webp", engine::Vec2(0.5f * p.width, 0.66f * p.height));
    } else {
        GdprPanel::text(panel.get(), "gdpr/gdpr_text_titlenotice.webp", engine::Vec2(0.5f * p.width, 0.9f * p.height));
        GdprPanel::text(panel.get(), "gdpr/gdpr_text_notice.webp", engine::Vec2(0.5f * p.width, 0.66f * p.height));
    }
    GdprPanel::button(panel.get(), "gdpr/gdpr_btn_learnmore.webp", eButton_LearnMore,
                      engine::Vec2(0.82f * p.width, 0.41f * p.height), callback);
    if (tag == kTagFirst)
        GdprPanel::buttonRow(panel.get(), {{"gdpr/gdpr_btn_readagree.webp", eButton_Keep}, {"gdpr/gdpr_btn_disagree.webp", eButton_Disagree}},
                             engine::Vec2(0.5f * p.width, 0.19f * p.height), callback);
    else
        GdprPanel::buttonRow(panel.get(), {{"gdpr/gdpr_btn_yes.webp", eButton_Yes}, {"gdpr/gdpr_btn_no.webp", eButton_No}},
                             engine::Vec2(0.5f * p.width, 0.19f * p.height), callback);
}

void PopupGDPRLayer::removePanel(int tag)
{
    // getChildByTag gives one child at a time, so the loop goes on until none is left; with no
    // such child it does nothing.
    while (getChildByTag(tag))
        removeChildByTag(tag);
}

void PopupGDPRLayer::ButtonCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    if (!sender)
        return;
    // Keep and No take the layer out of its parent, which may drop the last reference while this
    // method still runs.
    RefPtr<PopupGDPRLayer> keep(this);
    switch (sender->getId()) {
    case eButton_Keep:
        removePanel(kTagFirst);
        removeFromParent();
        break;
    case eButton_Disagree:
        // The pressed button sits in the panel removed here, so sender must not be used after
        // this.
        removePanel(kTagFirst);
        buildPanel(kTagNotice);
        break;
    case eButton_Yes:
        GdprManager::getInstance()->setDisAgree();
        // Calling an empty std::function throws, and create allows the hook to be left out.
        if (m_beforeEnd)
            m_beforeEnd();
        // The timer belongs to this layer, so unlike Keep and No this case leaves the layer in
        // place.
        scheduleOnce("PopupGDPRLayer::end", [](float) { Navigator::endApplication(); }, kEndDelay);
        break;
    case eButton_No:
        removePanel(kTagNotice);
        removeFromParent();
        break;
    case eButton_LearnMore:
        GdprManager::getInstance()->goDetailView();
        break;
    default:
        break;
    }
}
