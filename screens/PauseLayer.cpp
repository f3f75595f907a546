/*
 * Builds the popup shown while a game is paused and carries out its buttons. Continue and the
 * sound switch act at once, while choices that would give up the game are handed to a yes/no
 * notice. That notice takes this popup's place on the table, so its answer is handled by the free
 * function answerForfeit, which looks up the table and the shared control again instead of relying
 * on this layer. Host messages report the popup's opening and closing.
 */
#include "screens/PauseLayer.h"

#include "engine/DesignSize.h"
#include "engine/Menu.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "screens/GameUI.h"
#include "widgets/ButtonMaker.h"
#include "widgets/NoticeLayer.h"
#include "widgets/TableControl.h"

#include <vector>

using engine::RefPtr;

namespace {

// What Yes does to each forfeit question; No plays on.
void answerForfeit(NoticeLayer& notice, _nationWord message, int button)
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    hGameControl* control = hGameControl::shareInstance();
    TableControl* table = TableControl::current();
    // Every button other than Yes counts as No.
    if (button != NoticeLayer::eButton_Yes) {
        notice.resumeTable();
        notice.close();
        return;
    }
    switch (message) {
    case eNationWord_giveupNowGame: {
        float wait = 0;
        // The wait stays 0 unless the full-screen ad is requested, so without it the stage choice
        // follows with no added delay.
        if (control->m_nReview == 5) {
            bridge->JniMessage(kHostFullAd, 0);
            wait = NoticeLayer::kLeaveDelay;
        }
        // Leaving may be delayed, and with the listener off the back key cannot start something
        // else on the table in the meantime.
        if (table && table->getKeyListener())
            table->getKeyListener()->setEnabled(false);
        notice.delayThen(wait, NoticeLayer::eDelay_StageSelect);
        break;
    }
    case eNationWord_giveupNowGame2:
        if (table && table->getKeyListener())
            table->getKeyListener()->setEnabled(false);
        notice.delayThen(NoticeLayer::kLeaveDelay, NoticeLayer::eDelay_MainMenu);
        // The ad is requested from 4 upwards here, whereas the way to the stage choice asks for
        // exactly 5.
        if (control->m_nReview >= 4)
            bridge->JniMessage(kHostFullAd, 0);
        // Kept so the game can be continued later.
        if (table && control->m_tNowPlayGameKind == eGameKind_Classic)
            table->saveNowClassicGame();
        break;
    case eNationWord_giveupRetry:
        bridge->JniMessage(kHostPopupClosed, 0);
        // The deal comes first and the panel second, because the panel displays the counters that
        // the new deal has set.
        if (table) {
            table->retryGameInfo();
            table->reset_InfoPanel();
        }
        notice.close();
        break;
    case eNationWord_giveupNewGame:
        bridge->JniMessage(kHostPopupClosed, 0);
        if (table) {
            // A new Classic game starts with the level choice, so the cards are only cleared here
            // and nothing is dealt yet. Other kinds have no such choice and deal again at the
            // current level straight away.
            if (control->m_tNowPlayGameKind == eGameKind_Classic) {
                table->removeGameInfo();
                table->setLvSelect();
                control->removeDataFile();
            } else {
                table->resetGameInfo();
            }
            table->reset_InfoPanel();
        }
        notice.close();
        break;
    default:
        break;
    }
}

} // namespace

RefPtr<PauseLayer> PauseLayer::create()
{
    RefPtr<PauseLayer> layer(new PauseLayer());
    if (!layer->init())
        return nullptr;
    return layer;
}

bool PauseLayer::init()
{
    if (!engine::Layer::init())
        return false;
    // Continue, the retry and new-game answers and the unasked way to the main menu each send the
    // matching kHostPopupClosed; a new way out of this popup has to keep that pairing.
    hNetworkMessage::SharedInstance()->JniMessage(kHostPopupOpened, 0);

    GameUI* table = GameUI::getTable();
    // Several hint sprites may share the tag, hence the loop. Sprites and pending list have to go
    // together, or one would refer to hints that the other no longer has.
    if (table && table->getChildByTag(kTagHintSprite)) {
        while (table->getChildByTag(kTagHintSprite))
            table->removeChildByTag(kTagHintSprite);
        table->clearHintList();
    }

    hGameControl* control = hGameControl::shareInstance();
    m_tGameKind = control->m_tNowPlayGameKind;

    ButtonMaker::addVeil(this);
    ButtonMaker::addPopupFrame(this, engine::Size(400, 380), engine::Vec2(W / 2, H / 3 + 50 - 120));

    auto callback = [this](engine::MenuItem* sender) { ButtonCallback(sender); };
    // The button's id names the current setting, not the one a press leads to: eButton_SoundOn
    // means that sound is on and a press turns it off.
    const bool soundOn = hSound::sharedInstand()->m_bSoundOn;
    m_pSoundItem = ButtonMaker::button(soundOn ? "menu/option_btn_soundon.png" : "menu/option_btn_soundoff.png",
                                       soundOn ? eButton_SoundOn : eButton_SoundOff, callback);

    std::vector<RefPtr<engine::MenuItem>> items;
    if (m_tGameKind == eGameKind_Classic) {
        RefPtr<engine::MenuItem> newGame = ButtonMaker::button("game/gamepause_btn_newgame.png", eButton_NewGame, callback);
        RefPtr<engine::MenuItem> retry = ButtonMaker::button("game/gamepause_btn_retry.png", eButton_Retry, callback);
        // No game has been chosen yet: nothing to start over.
        if (table && table->getGameOrder() == eGameOrder_LevelSelect) {
            ButtonMaker::setButtonUsable(newGame.get(), false);
            ButtonMaker::setButtonUsable(retry.get(), false);
        }
        items = {m_pSoundItem, ButtonMaker::button("game/gamepause_btn_menu.png", eButton_MainMenu, callback), newGame,
                 retry, ButtonMaker::button("game/gamepause_btn_continue.png", eButton_Continue, callback)};
    } else if (m_tGameKind == eGameKind_Stage) {
        // Stage games offer the stage choice where Classic has retry.
        items = {m_pSoundItem, ButtonMaker::button("game/gamepause_btn_menu.png", eButton_MainMenu, callback),
                 ButtonMaker::button("game/gamepause_btn_stageselect.png", eButton_StageSelect, callback),
                 ButtonMaker::button("game/gamepause_btn_newgame.png", eButton_NewGame, callback),
                 ButtonMaker::button("game/gamepause_btn_continue.png", eButton_Continue, callback)};
    }
    // Game kinds other than Classic and Stage leave the list empty, and the popup then shows only
    // its veil and frame.
    if (!items.empty()) {
        RefPtr<engine::Menu> menu = engine::Menu::create(items);
        menu->alignItemsVerticallyWithPadding(7);
        menu->setPosition(W / 2, 0.245f * H);
        addChild(menu);
    }
    return true;
}

void PauseLayer::ButtonCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    // The click sound above is played even for a press that is ignored here. The lock matters most
    // for the delayed way to the main menu, during which the popup stays on screen and a second
    // press would book a second departure.
    if (m_bTouchLock || !sender)
        return;
    // Continue and askQuestion take this layer off its parent, which may drop the last other
    // reference; this one keeps the object alive until the method returns.
    RefPtr<PauseLayer> keep(this);
    GameUI* table = GameUI::getTable();
    switch (sender->getId()) {
    case eButton_Continue:
        // The popup can also be open during the level choice; that state must survive, so only
        // Pause is turned back into Play.
        if (table && table->getGameOrder() == eGameOrder_Pause)
            table->setGameOrder(eGameOrder_Play);
        hNetworkMessage::SharedInstance()->JniMessage(kHostPopupClosed, 0);
        removeFromParent();
        break;
    case eButton_SoundOn:
        // Picture, id and saved option change together. If the id stayed behind, the next press
        // would take this same branch again.
        ButtonMaker::setButtonPicture(m_pSoundItem.get(), "menu/option_btn_soundoff.png", false);
        m_pSoundItem->setId(eButton_SoundOff);
        hGameControl::shareInstance()->etcGameData_Save(eSaveKind_SoundOption, 0);
        break;
    case eButton_SoundOff:
        ButtonMaker::setButtonPicture(m_pSoundItem.get(), "menu/option_btn_soundon.png", false);
        m_pSoundItem->setId(eButton_SoundOn);
        hGameControl::shareInstance()->etcGameData_Save(eSaveKind_SoundOption, 1);
        break;
    case eButton_StageSelect:
        m_bTouchLock = true;
        askQuestion(eNationWord_giveupNowGame);
        break;
    case eButton_NewGame:
        m_bTouchLock = true;
        askQuestion(eNationWord_giveupNewGame);
        break;
    case eButton_MainMenu:
        m_bTouchLock = true;
        // This is the same state in which init disables new game and retry.
        if (table && table->getGameOrder() == eGameOrder_LevelSelect) {
            // Nothing to forfeit yet: leave without asking.
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(kLeaveDelay),
                 engine::CallFunc::createWithValue([this](engine::Node* node, int kind) { delayEventAction(node, kind); },
                                                   eDelay_MainMenu)}));
        } else {
            askQuestion(eNationWord_giveupNowGame2);
        }
        break;
    case eButton_Retry:
        askQuestion(eNationWord_giveupRetry);
        break;
    default:
        break;
    }
}

// Replaces this popup with a yes/no notice for the given message, one of the giveup words that
// answerForfeit knows.
void PauseLayer::askQuestion(int message)
{
    const auto word = _nationWord(message);
    // The callback captures only the word, not this, because the popup is already gone when the
    // player answers.
    RefPtr<NoticeLayer> notice = NoticeLayer::createWithNotice(
        NoticeLayer::eNotice_YesNo, word, [word](NoticeLayer& asked, int button) { answerForfeit(asked, word, button); });
    // The notice has to hang on a node that outlives this popup: the table, or failing that the
    // popup's parent.
    engine::Node* table = GameUI::getTable();
    if (!table)
        table = getParent();
    if (notice && table)
        table->addChild(notice, GameUI::kZQuestionNotice, GameUI::kTagQuestionNotice);
    // This comes last because the parent looked up above is no longer available once the layer has
    // been removed.
    removeFromParent();
}

void PauseLayer::delayEventAction(engine::Node*, int kind)
{
    // Only the main-menu kind is acted on, and the host hears of the closing before the screen is
    // left.
    if (kind != eDelay_MainMenu)
        return;
    hNetworkMessage::SharedInstance()->JniMessage(kHostPopupClosed, 0);
    GameUI::leaveToMainMenu();
}
