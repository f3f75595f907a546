/*
 * Asks whether to leave the program, with three buttons: end it, see more games, or stay. init
 * tells the host that a popup is open, then builds the frame, the text and the button row; each
 * button's id tells ButtonCallback which one was pressed. The m_bMoreGame flag, set there, decides
 * whether the destructor reports the popup as closed.
 */
#include "shell/GameExitLayer.h"

#include "engine/DesignSize.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "host/hNetworkMessage.h"
#include "promo/MoreManager.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "shell/AppDelegate.h"
#include "widgets/ButtonMaker.h"
#include "widgets/Navigator.h"
#include "widgets/TextFit.h"

using engine::RefPtr;

namespace {
} // namespace

RefPtr<GameExitLayer> GameExitLayer::create() { return engine::createNode<GameExitLayer>(); }

GameExitLayer::~GameExitLayer()
{
    if (m_bMoreGame)
        return;
    // At the program's end the bridge may already be released, and it must not be created again
    // just for this message.
    if (hNetworkMessage* bridge = hNetworkMessage::existingInstance())
        bridge->JniMessage(kHostPopupClosed, 0);
}

bool GameExitLayer::init()
{
    m_bMoreGame = false;
    hNetworkMessage::SharedInstance()->JniMessage(kHostPopupOpened, 0);

    ButtonMaker::addVeil(this);
    ButtonMaker::addPopupFrame(this, engine::Size(450, 310), engine::Vec2(W / 2, H / 3 - 50));

    const char* text = hGameControl::getNationWord(eNationWord_exit);
    RefPtr<engine::Label> label = engine::Label::createWithSystemFont(text ? text : "", "Helvetica", 34);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setColor(engine::Color3B::BLACK);
    // Inside the frame, clear of the button row below it.
    TextFit::fit(label.get(), engine::Size(418, 164));
    // On the 800 high design the text is centred at 241 and its box reaches down to 159, above the
    // button row's centre at 123.
    label->setPosition(W / 2, 0.32f * H - 15);
    addChild(label);

    auto callback = [this](engine::MenuItem* item) { ButtonCallback(item); };
    RefPtr<engine::Menu> row = engine::Menu::create({ButtonMaker::button("more/ani/gameexit_btn_yes.png", eButton_Yes, callback),
                                                     ButtonMaker::button("more/ani/moregame.png", eButton_More, callback),
                                                     ButtonMaker::button("more/ani/gameexit_btn_no.png", eButton_No, callback)});
    row->alignItemsHorizontallyWithPadding(10);
    row->setPosition(W / 2, 0.21f * H - 45);
    addChild(row);
    return true;
}

void GameExitLayer::ButtonCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    // A missing sender counts as No, the choice that ends nothing.
    const int id = sender ? sender->getId() : eButton_No;
    // removeFromParent may drop the last other reference; this one puts the destructor off until
    // the callback is done.
    RefPtr<GameExitLayer> keep(this);
    if (id == eButton_Yes) {
        AppDelegate::endApplication();
        return;
    }
    if (id == eButton_More) {
        if (MoreManager::getInstance()->isMoreViewOk()) {
            // Must be set before the popup is destroyed, because the destructor reads it and then
            // sends no closed message.
            m_bMoreGame = true;
            Navigator::open(ScreenName::MoreGames);
        } else {
            hNetworkMessage::SharedInstance()->analytics_Event("MAINMENU", "SELECT", "MAIN_MOREGAME");
            hNetworkMessage::SharedInstance()->JniMessage(kHostMoreGames, 0);
        }
        removeFromParent();
        return;
    }
    removeFromParent();
    hNetworkMessage::SharedInstance()->JniMessage(kHostPopupClosed, 0);
}
