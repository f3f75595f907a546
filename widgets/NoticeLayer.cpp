/*
 * Builds a modal box, tells the host when it opens and closes, and passes button presses to
 * whoever asked. The factories store the answer before the box is built. A press goes to the
 * question's own answer if there is one, else to the notice's Answer, else it just closes the box.
 * An Answer has to close the notice itself, or call delayThen, which ends in delayEventAction and
 * leaves the table.
 */
#include "widgets/NoticeLayer.h"

#include "engine/DesignSize.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "widgets/ButtonMaker.h"
#include "widgets/TableControl.h"
#include "widgets/TextFit.h"

using engine::RefPtr;

namespace {
void host(int code) { hNetworkMessage::SharedInstance()->JniMessage(code, 0); }
} // namespace

RefPtr<NoticeLayer> NoticeLayer::createWithNotice(int noticeType, _nationWord message, Answer answer)
{
    RefPtr<NoticeLayer> layer(new NoticeLayer());
    layer->m_answer = std::move(answer);
    if (!layer->init() || !layer->initWithNotice(noticeType, message))
        return nullptr;
    return layer;
}

// An Answer that calls close() sends no closing code of its own, so the host hears of it only
// here.
NoticeLayer::~NoticeLayer()
{
    // Not during process end, when the bridge may already be gone.
    if (hNetworkMessage* bridge = hNetworkMessage::existingInstance())
        bridge->JniMessage(kHostPopupClosed, 0);
}

RefPtr<NoticeLayer> NoticeLayer::createWithQuestion(const std::string& text, std::function<void(bool yes)> answered)
{
    RefPtr<NoticeLayer> layer(new NoticeLayer());
    layer->m_answered = std::move(answered);
    // No message id is set on this path, so getMessage keeps returning the default
    // eNationWord_exit.
    if (!layer->init() || !layer->initWithText(eNotice_YesNo, text.c_str()))
        return nullptr;
    return layer;
}

bool NoticeLayer::initWithNotice(int noticeType, _nationWord message)
{
    m_tMessage = message;
    return initWithText(noticeType, hGameControl::getNationWord(message));
}

bool NoticeLayer::initWithText(int noticeType, const char* text)
{
    m_nNoticeType = noticeType;
    host(kHostPopupOpened);

    // The veil goes in first, so that the frame, buttons and text added later lie above it.
    ButtonMaker::addVeil(this);
    ButtonMaker::addPopupFrame(this, engine::Size(400, 240), engine::Vec2(W / 2, H / 3 - 45));

    auto callback = [this](engine::MenuItem* sender) { ButtonCallback(sender); };
    const engine::Vec2 buttonRow(W / 2, 0.26f * H - 45);
    switch (noticeType) {
    case eNotice_Ok:
    case eNotice_OkClose: {
        if (noticeType == eNotice_OkClose) {
            RefPtr<engine::Menu> close = engine::Menu::create({ButtonMaker::button("global/global_btn_cancle.png", eButton_Close, callback)});
            close->setPosition(0.93f * W, 0.43f * H);
            addChild(close);
        }
        RefPtr<engine::Menu> ok = engine::Menu::create({ButtonMaker::button("global/global_btn_smallok.png", eButton_Ok, callback)});
        ok->setPosition(buttonRow);
        addChild(ok);
        break;
    }
    case eNotice_YesNo: {
        RefPtr<engine::Menu> menu = engine::Menu::create({ButtonMaker::button("global/global_btn_smallyes.png", eButton_Yes, callback),
                                                          ButtonMaker::button("global/global_btn_smallno.png", eButton_No, callback)});
        menu->alignItemsHorizontallyWithPadding(0.1f * W);
        menu->setPosition(buttonRow);
        addChild(menu);
        break;
    }
    default:
        break;
    }

    // A missing text becomes an empty label, because a null pointer cannot be turned into a
    // string.
    RefPtr<engine::Label> label = engine::Label::createWithSystemFont(text ? text : "", "Helvetica", 23);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(engine::Color3B::BLACK);
    // Inside the frame, clear of the button row below it.
    TextFit::fit(label.get(), engine::Size(368, 124));
    label->setPosition(W / 2, 0.38f * H - 45);
    addChild(label);
    return true;
}

void NoticeLayer::resumeTable()
{
    // Only a paused table is set playing; any other order is left as it is.
    TableControl* table = TableControl::current();
    if (table && table->getGameOrder() == eGameOrder_Pause)
        table->setGameOrder(eGameOrder_Play);
}

void NoticeLayer::close() { removeFromParent(); }

void NoticeLayer::delayThen(float seconds, int kind)
{
    // Later presses must not close the notice under the pending leave.
    m_bAnswered = true;
    // The kind travels with the action and reaches delayEventAction after the pause.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds),
         engine::CallFunc::createWithValue([this](engine::Node* node, int value) { delayEventAction(node, value); }, kind)}));
}

void NoticeLayer::ButtonCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    if (m_bAnswered || !sender)
        return;
    // Closing drops the parent's reference, which may be the last one; this keeps the layer alive
    // until the method returns.
    RefPtr<NoticeLayer> keep(this);
    const int id = sender->getId();

    if (m_answered) {
        host(kHostPopupClosed);
        m_bAnswered = true;
        // Moved out before closing, so the answer runs after the box has left the screen and does
        // not depend on the layer's members. Any button but Yes counts as No.
        auto answered = std::move(m_answered);
        close();
        answered(id == eButton_Yes);
        return;
    }
    if (m_answer) {
        // m_bAnswered stays false here, so an Answer that leaves the box open is called again on
        // the next press.
        m_answer(*this, id);
        return;
    }
    host(kHostPopupClosed);
    close();
}

void NoticeLayer::delayEventAction(engine::Node*, int kind)
{
    // Leaving the table replaces the screen and may release this layer, which is still used below.
    // A kind that is neither of the two only closes the notice.
    RefPtr<NoticeLayer> keep(this);
    host(kHostPopupClosed);
    if (kind == eDelay_MainMenu)
        TableControl::leaveToMainMenu();
    else if (kind == eDelay_StageSelect)
        TableControl::leaveToStageSelect();
    removeFromParent();
}
