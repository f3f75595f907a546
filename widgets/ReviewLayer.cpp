/*
 * Shows the rating request with an OK and a close button, and reports its opening and closing to
 * the host. init saves the counter and builds the whole box; either button then removes it, and
 * the destructor sends the closing code.
 */
#include "widgets/ReviewLayer.h"

#include "engine/DesignSize.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "widgets/ButtonMaker.h"
#include "widgets/TextFit.h"

using engine::RefPtr;

namespace {
} // namespace

RefPtr<ReviewLayer> ReviewLayer::create() { return engine::createNode<ReviewLayer>(); }

// Uses only a bridge that still exists, so that destroying the layer does not create a new one.
ReviewLayer::~ReviewLayer()
{
    if (hNetworkMessage* bridge = hNetworkMessage::existingInstance())
        bridge->JniMessage(kHostPopupClosed, 0);
}

bool ReviewLayer::init()
{
    // Asked once: the counter moves past the value that opens this request.
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Review, 4);
    hNetworkMessage::SharedInstance()->JniMessage(kHostPopupOpened, 0);

    // Veil first, then frame, text and buttons, since later children are drawn on top.
    ButtonMaker::addVeil(this);
    ButtonMaker::addPopupFrame(this, engine::Size(400, 300), engine::Vec2(W / 2, H / 3 - 65));

    const char* text = hGameControl::getNationWord(eNationWord_review);
    RefPtr<engine::Label> label = engine::Label::createWithSystemFont(text ? text : "", "Helvetica", 30);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(engine::Color3B::BLACK);
    // Inside the frame, clear of the OK button below and the close button at the corner.
    TextFit::fit(label.get(), engine::Size(368, 204));
    label->setPosition(W / 2, 0.32f * H - 15);
    addChild(label);

    auto callback = [this](engine::MenuItem* item) { ButtonCallback(item); };
    RefPtr<engine::Menu> ok = engine::Menu::create({ButtonMaker::button("global/global_btn_smallok.png", eButton_Ok, callback)});
    ok->setPosition(W / 2, 0.15f * H - 15);
    addChild(ok);
    RefPtr<engine::Menu> close = engine::Menu::create({ButtonMaker::button("global/global_btn_cancle.png", eButton_Close, callback)});
    close->setPosition(0.9f * W, 0.45f * H - 15);
    addChild(close);
    return true;
}

// OK asks the host for the review before the box goes; any other sender, null included, just
// closes it. keep holds the layer until the method ends, since removal may drop the last other
// reference.
void ReviewLayer::ButtonCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    if (sender && sender->getId() == eButton_Ok)
        hNetworkMessage::SharedInstance()->JniMessage(kHostReview, 0);
    RefPtr<ReviewLayer> keep(this);
    removeFromParent();
}
