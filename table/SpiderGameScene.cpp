/*
 * Runs the card table: it turns touches, timers and match messages into calls on the rules, then
 * animates the steps they return. The rules change m_CPosInfo first and the sprites in m_CImgInfo
 * follow, so the board can be ahead of the picture while cards move. A step marked to settle calls
 * posCheck when it lands, which may remove a run, turn a card, end the game or space the columns.
 * A deal needs removeGameInfo, createCardSprites and cardDeal in that order. The game order and
 * the check for moving sprites hold back input in between.
 */
#include "table/SpiderGameScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SharedRandom.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "records/SavedBoardCodec.h"
#include "records/hSound.h"
#include "rules/BoardEdit.h"
#include "rules/HintRules.h"
#include "rules/MoveRules.h"
#include "rules/OpeningDeal.h"
#include "rules/RandomLayout.h"
#include "rules/RunRules.h"
#include "rules/SettleRules.h"
#include "rules/StockRules.h"
#include "rules/UndoRules.h"
#include "screens/ResultLayer.h"
#include "table/LostLineNotice.h"
#include "table/SolverLink.h"
#include "table/TableObserver.h"
#include "widgets/NoticeLayer.h"
#include "widgets/WarningLayer.h"

#include <algorithm>

using engine::RefPtr;
using engine::Vec2;

namespace {

// Keeps the table alive apart from the scene that shows it. It is set in sharedInstand and dropped
// in releaseTable or after a failed init.
RefPtr<SpiderGameScene> s_ownReference;

constexpr float kMoveTime = 0.2f;
// Half of a turn: the two halves add up to kMoveTime (0.1 + 0.1 = 0.2), so a card that turns on
// its way has finished turning as it lands.
constexpr float kTurnHalf = 0.1f;
constexpr float kSlideBackTime = 0.1f;
constexpr const char* kHintBack = "game/game_img_hintbg.png";

RefPtr<engine::FiniteTimeAction> call(std::function<void()> f)
{
    return engine::CallFunc::create(std::move(f));
}

_gameKind currentKind()
{
    return hGameControl::shareInstance()->m_tNowPlayGameKind;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Life

SpiderGameScene* SpiderGameScene::sharedInstand()
{
    if (SpiderGameScene* existing = existingInstance())
        return existing;
    RefPtr<SpiderGameScene> table(new SpiderGameScene());
    // On a failed init the local reference still holds the table, so dropping this one below does
    // not destroy it before the function returns.
    s_ownReference = table;
    if (!table->init()) {
        engine::logf("SpiderGameScene: initialisation failed ");
        s_ownReference.reset();
        return nullptr;
    }
    return table.get();
}

SpiderGameScene* SpiderGameScene::existingInstance()
{
    return LiveTable::as<SpiderGameScene>();
}

RefPtr<engine::Scene> SpiderGameScene::scene()
{
    auto scene = engine::Scene::create();
    // The table lays itself out for the whole surface; its popups keep to the design's shape in the middle.
    scene->setFillsSurface(true);
    if (SpiderGameScene* table = sharedInstand()) {
        scene->addChild(RefPtr<engine::Node>(table));
        scene->setSteadyScale(table->tableLayout().cardScale());
    }
    return scene;
}

void SpiderGameScene::releaseTable()
{
    s_ownReference.reset();
}

SpiderGameScene::SpiderGameScene() = default;

bool SpiderGameScene::init()
{
    if (!GameUI::init())
        return false;
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t); };
    m_pTouchListener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onTouchMoved(t); };
    m_pTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    m_pTouchListener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { onTouchCancelled(); };
    engine::Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(m_pTouchListener,
                                                                                      kTouchPriority);
    setGameOrder(eGameOrder_Ready);
    m_CPosInfo = PosInfo::create();
    m_bTouchMove = false;
    m_nStageTime = m_nStar3Time = m_nStar2Time = 0;
    m_vTouchStart = m_vTouchGap = Vec2(0, 0);
    return true;
}

SpiderGameScene::~SpiderGameScene()
{
    removeAllChildren();
    leave();
    // The callbacks capture this and the listener is reference counted, so they are emptied in
    // case something else still holds the listener after the table is gone.
    if (m_pTouchListener) {
        m_pTouchListener->onTouchBegan = nullptr;
        m_pTouchListener->onTouchMoved = nullptr;
        m_pTouchListener->onTouchEnded = nullptr;
        m_pTouchListener->onTouchCancelled = nullptr;
        engine::Director::getInstance().getEventDispatcher().removeEventListener(m_pTouchListener.get());
    }
    // Each sprite was made with a plain pointer to this table's board, and a sprite held elsewhere
    // can outlive the table.
    for (auto& row : m_CImgInfo)
        for (auto& img : row)
            if (img)
                img->detachBoard();
}

// Touches, undo, the hint and the start of a match are refused or put off while this is true,
// since the sprites do not yet stand where the board says.
bool SpiderGameScene::isAnyCardSpriteMoving() const
{
    for (const auto& row : m_CImgInfo) {
        for (const auto& img : row) {
            if (!img)
                break;
            if (img->isMoving())
                return true;
        }
    }
    return false;
}

ImgInfo* SpiderGameScene::imgFor(int cardIdx) const
{
    // Reverses the numbering of createCardSprites, row * kRanks + rank. With 13 ranks, card 30
    // would be row 2, rank 4. An index out of range gives null, which callers use for "no card".
    if (cardIdx < 0 || cardIdx >= kRows * kRanks)
        return nullptr;
    return m_CImgInfo[static_cast<size_t>(cardIdx / kRanks)][static_cast<size_t>(cardIdx % kRanks)].get();
}

Vec2 SpiderGameScene::spritePoint(int cardIdx) const
{
    ImgInfo* img = imgFor(cardIdx);
    return img ? img->getCardPos() : m_tableLayout.emptyPoint();
}

Vec2 SpiderGameScene::getImgPos(const PosData* pos) const
{
    // The side of the home cells is read from the game control on each call and set on a copy, so
    // a changed setting counts at once and m_tableLayout stays as it is.
    TableLayout layout = m_tableLayout;
    layout.setHomeCellSide(hGameControl::shareInstance()->m_nHomeCellPos);
    return layout.imgPos(pos, *m_CPosInfo, [this](int idx) { return spritePoint(idx); });
}

void SpiderGameScene::playEffect(const char* path) const
{
    hSound::sharedInstand()->Sound_Effect(path);
}

// ---------------------------------------------------------------------------------------------------------
// Starting games

void SpiderGameScene::initGameInfo()
{
    setGameUI();
    hGameControl* control = hGameControl::shareInstance();
    switch (control->m_tNowPlayGameKind) {
    case eGameKind_Multi:
        // The deal waits for the host's start message.
        schedule("networkUpdate", [this](float dt) { networkUpdate(dt); });
        break;
    case eGameKind_Stage:
        resetGameInfo();
        break;
    case eGameKind_Classic:
        // With no saved board the player picks a level. With one, isPosInfo decides whether the
        // player is asked about continuing or the game loads straight away.
        if (!control->m_CNowClassicPosInfo)
            setLvSelect();
        else if (control->isPosInfo(eSaveKind_NowClassicMode))
            addContinueNotice();
        else
            loadGameInfo();
        break;
    default:
        engine::logf("initGameInfo: game kind %d has no table ", static_cast<int>(control->m_tNowPlayGameKind));
        break;
    }
}

void SpiderGameScene::resetGameInfo()
{
    removeGameInfo();
    hGameControl* control = hGameControl::shareInstance();
    switch (control->m_tNowPlayGameKind) {
    // The seed has to be set before cardShuffle, because that call draws the layouts from the
    // shared generator, both with the solver's search and without it.
    case eGameKind_Classic:
        // A numbered deal: the same number always deals the same cards.
        if (auto number = TableObserver::current().classicDealNumber())
            engine::SharedRandom::seed(*number);
        // The new deal replaces the unfinished game: its board and history go together, as soon as it is
        // dealt, and before the retry deal changes (a crash in between must not leave the old game with the
        // new game's deal).
        cardShuffle(RandomLayout::classicDescription(m_tGameLv), [this] {
            // Runs after cardDeal, so m_CPosInfo already holds the new deal when it is saved as
            // the retry deal. With a solver search that is some frames later; without one it is
            // before cardShuffle returns.
            hGameControl* control = hGameControl::shareInstance();
            control->forgetNowClassicGame();
            control->savePosInfo(eSaveKind_RetryClassicMode, m_CPosInfo.get());
            TableObserver::current().dealStarted(TableObserver::DealKind::New);
        });
        break;
    case eGameKind_Stage: {
        int stage = control->m_nNowStage;
        if (stage < 0 || stage >= static_cast<int>(control->m_aStageInfo.size())) {
            engine::logf("resetGameInfo: no stage %d in the stage table ", stage);
            return;
        }
        // Needs no callback as Classic does: a search is started for Classic alone, so a stage
        // with a description is dealt by the time this call returns and its board can be saved
        // below.
        cardShuffle(control->m_aStageInfo[static_cast<size_t>(stage)]);
        // The saved Classic game and its history are not this game's: they stay.
        control->savePosInfo(eSaveKind_RetryStageMode, m_CPosInfo.get());
        TableObserver::current().dealStarted(TableObserver::DealKind::New);
        break;
    }
    case eGameKind_Multi:
        m_nMultiMyPnt = 0;
        m_nMultiEnemyPnt = 0;
        // Cleared for each match, because addResultPopup and networkUpdate read it to tell a win
        // or a draw from a loss.
        m_bFinalScoreSent = false;
        m_tGameLv = 1;
        cardShuffle(RandomLayout::classicDescription(1));
        break;
    default:
        break;
    }
}

void SpiderGameScene::retryGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    const _gameKind kind = control->m_tNowPlayGameKind;
    if (kind == eGameKind_Multi) {
        removeGameInfo();
        standbyPannel();
        return;
    }
    if (kind != eGameKind_Classic && kind != eGameKind_Stage) {
        removeGameInfo();
        return;
    }
    // Kept alive: saving the replayed deal below copies into this very slot.
    RefPtr<PosInfo> snapshot = kind == eGameKind_Classic ? control->m_CRetryClassicPosInfo : control->m_CRetryStagePosInfo;
    // A Classic deal of another level would be drawn with this level's pictures under other rules.
    if (!snapshot || !SavedBoardCodec::holdsEveryCard(*snapshot, kind == eGameKind_Classic ? m_tGameLv : 0)) {
        // Never an empty table: a fresh deal of the same level or stage instead.
        engine::logf("retryGameInfo: no stored deal to replay; dealing a new one ");
        resetGameInfo();
        return;
    }
    removeGameInfo();
    // The sprites must exist before cardDeal, since animateStep finds them by card number and
    // skips a card that has none.
    createCardSprites();
    cardDeal(snapshot->m_aHomeCell, snapshot->m_aDeckCell, snapshot->m_CFieldCell);
    // The replayed deal is the retry deal on disk too (a win empties the Classic file), and it replaces the
    // unfinished game as a new deal does.
    if (kind == eGameKind_Classic) {
        control->forgetNowClassicGame();
        control->savePosInfo(eSaveKind_RetryClassicMode, m_CPosInfo.get());
    } else {
        control->savePosInfo(eSaveKind_RetryStageMode, m_CPosInfo.get());
    }
    TableObserver::current().dealStarted(TableObserver::DealKind::Retry);
}

void SpiderGameScene::loadGameInfo()
{
    hGameControl* control = hGameControl::shareInstance();
    // Keep the saved board alive: clearing the table must not touch it.
    RefPtr<PosInfo> saved = control->m_CNowClassicPosInfo;
    if (!saved) {
        engine::logf("loadGameInfo: no saved game; choosing a level instead ");
        setLvSelect();
        return;
    }
    removeGameInfo();
    loadClassGameUI();
    // The level has to be in place before the sprites are made: suitFor uses it to choose each
    // card's suit.
    m_tGameLv = control->m_nSaveLv;
    createCardSprites();
    cardDeal(saved->m_aHomeCell, saved->m_aDeckCell, saved->m_CFieldCell);
    // The history is refilled in its stored order, after removeGameInfo emptied it. Null entries
    // are left out, and with no stored history the game resumes with nothing to undo.
    if (auto steps = control->loadNowClassicUndo()) {
        for (const auto& step : *steps) {
            if (step)
                m_aUndoData.push_back(StackGameData::createWithUndoData(&step->m_aACardPostionInfo,
                                                                        &step->m_aBCardPostionInfo));
        }
    }
    TableObserver::current().dealStarted(TableObserver::DealKind::Resumed);
}

void SpiderGameScene::removeGameInfo()
{
    m_bTouchMove = false;
    m_bDeckTouch = false;
    m_bLostLineShown = false;
    // Stops the workers first, so no answer about the old board can arrive while the table is
    // being cleared.
    cancelSolverSearches();
    m_aSelectImg.reset();
    m_aUndoData.clear();
    removeHintSprites();
    m_aHintCardInfo.clear();
    // Every timer the cleared game's deal set: a pending clock start would put an empty table in play.
    unschedule("posCheck");
    unschedule("startTimer");
    unschedule("UndoCardMove");
    // The board object is emptied and kept, not replaced, so its address stays the same for the
    // next game's sprites.
    m_CPosInfo->resetPosInfo();
    m_look = BoardLook();
    for (auto& row : m_CImgInfo) {
        for (auto& img : row) {
            if (!img)
                continue;
            img->detachBoard();
            img->removeFromParent(true);
            img.reset();
        }
    }
    TableObserver::current().tableCleared();
}

void SpiderGameScene::cancelSolverSearches()
{
    unschedule("solverDeal");
    unschedule("solverLost");
    // Destroying a Search cancels it and waits for its thread. The polls are unscheduled first, so
    // none is left without a search to ask about.
    m_dealSearch.reset();
    m_lostSearch.reset();
    m_solverHint.cancel(*this);
}

void SpiderGameScene::createCardSprites()
{
    auto nowhere = PosData::create();
    // Every sprite starts at the point for a card with no place, face down; the deal's steps then
    // move it to its pile or column.
    const Vec2 at = getImgPos(nowhere.get());
    for (int i = 0; i < kRows; ++i) {
        for (int k = 0; k < kRanks; ++k) {
            const int idx = i * kRanks + k;
            auto card = CardInfo::createWithCardInfo(idx, CardInfo::suitFor(idx, m_tGameLv), k, false);
            auto img = ImgInfo::createWithImgInfo(card.get(), nowhere.get(), false, m_CPosInfo.get(), at);
            if (!img)
                continue;
            img->m_CCardImg->setScale(m_tableLayout.cardScale());
            addChild(img, 0);
            m_CImgInfo[static_cast<size_t>(i)][static_cast<size_t>(k)] = img;
        }
    }
}

void SpiderGameScene::cardShuffle(const std::vector<int>& description, std::function<void()> dealt)
{
    if (description.empty()) {
        engine::logf("cardShuffle: empty deal description ");
        return;
    }
    m_tGameLv = description[0];
    // Entries 13 to 15 hold the stage times. A description of 15 entries sets the stage time and
    // the three-star time and leaves the two-star time at 0. One of 13 or fewer leaves all three
    // as they were.
    if (description.size() > 13) {
        m_nStageTime = description[13];
        m_nStar3Time = description.size() > 14 ? description[14] : 0;
        m_nStar2Time = description.size() > 15 ? description[15] : 0;
    }
    if (currentKind() == eGameKind_Stage)
        init_InfoPanel_Stage();
    createCardSprites();
    if (currentKind() == eGameKind_Classic)
        m_dealSearch = SolverLink::startClassicLayout(description, hGameControl::shareInstance()->m_bEmptyDeal);
    // Null means the game is not Classic or the solver is off, and the layout is then made and
    // dealt within this call.
    if (!m_dealSearch) {
        DealLayout layout = RandomLayout::make(description);
        cardDeal(layout.homeCells, layout.deckPiles, layout.fieldColumns);
        if (dealt)
            dealt();
        return;
    }
    // The table waits for the search, a frame at a time, and deals as soon as it ends.
    setGameOrder(eGameOrder_Deal);
    // While this poll runs, the Deal order set above makes takesMoves refuse touches on the
    // undealt table. takeLayout is called only after done(), so its join has next to nothing to
    // wait for.
    schedulePoll("solverDeal", [this, dealt = std::move(dealt)](float) {
        if (!m_dealSearch || !m_dealSearch->done())
            return;
        DealLayout layout = m_dealSearch->takeLayout();
        m_dealSearch.reset();
        const std::function<void()> then = dealt; // unscheduling drops this callback
        unschedule("solverDeal");
        cardDeal(layout.homeCells, layout.deckPiles, layout.fieldColumns);
        if (then)
            then();
    });
}

void SpiderGameScene::cardDeal(const std::vector<RefPtr<CardRowInfo>>& cells,
                               const std::vector<RefPtr<CardRowInfo>>& piles,
                               const std::array<RefPtr<CardRowInfo>, PosInfo::kFieldCount>& columns)
{
    playEffect("sound/14.ogg");
    setGameOrder(eGameOrder_Deal);
    // The rules fill m_CPosInfo at once; the steps only bring the sprites to where the cards
    // already are.
    OpeningDealResult deal = OpeningDeal::deal(*m_CPosInfo, cells, piles, columns);
    animateSteps(deal.steps);
    // A match waits until no sprite is moving, checked every 0.1 s. The other games rely on the
    // delay the rules worked out for the deal.
    if (currentKind() == eGameKind_Multi) {
        schedule("multiStartCheck", [this](float dt) { multiStartCheck(dt); }, 0.1f);
        return;
    }
    // The first settling and the clock fall due together, so the time of the deal itself is not
    // counted as play. removeGameInfo must unschedule both.
    scheduleOnce("posCheck", [this](float dt) { posCheck(dt); }, deal.settleDelay);
    scheduleOnce("startTimer", [this](float dt) { startTimer(dt); }, deal.settleDelay);
}

// ---------------------------------------------------------------------------------------------------------
// Animating what the rules decided

void SpiderGameScene::animateSteps(const CardSteps& steps)
{
    for (const CardStep& step : steps)
        animateStep(step);
}

void SpiderGameScene::animateStep(const CardStep& step)
{
    ImgInfo* img = step.card ? imgFor(step.card->m_nIdxNumber) : nullptr;
    if (!img) {
        engine::logf("animateStep: no sprite for card %d ", step.card ? step.card->m_nIdxNumber : -1);
        return;
    }
    const PosData* target = step.target.get();
    // No target, or a target with no place, means the card turns over where it lies. Its recorded
    // place is then left alone.
    const bool turnInPlace = !target || target->m_tPosKind == ePosData_None;
    Vec2 destination;
    // A step onto a column must carry a target, which is read here without a check. Earlier
    // actions are stopped so that two moves do not pull at the same sprite.
    if (step.ontoColumn) {
        img->m_CCardImg->stopAllActions();
        destination = m_tableLayout.fieldTravelPoint(*m_CPosInfo, target->m_nPosX, step.startY, step.offset,
                                                [this](int idx) { return spritePoint(idx); });
    } else if (turnInPlace) {
        destination = img->getCardPos();
    } else {
        destination = getImgPos(target);
    }
    if (!turnInPlace) {
        // The recorded place changes before the sprite moves. Touches and layouts read this
        // record, and cardzOrderChange uses it for the drawing order on landing.
        img->m_CPosIdx->setPosData(target);
        // Cells and piles hold the sprite's own card record; columns hold copies.
        if (target->m_tPosKind == ePosData_Home || target->m_tPosKind == ePosData_Deck) {
            CardInfo* onBoard = BoardEdit::cardAt(*m_CPosInfo, target);
            if (onBoard && onBoard->m_nIdxNumber == img->m_CCardInfo->m_nIdxNumber)
                img->m_CCardInfo = onBoard;
        }
    }
    // Lifted above the resting cards for the flight; cardzOrderChange puts it back in its column's
    // order at the end.
    img->setLocalZOrder(kZMoving);
    runCardActions(img, destination, step.open, step.delay, step.settleAfter);
}

void SpiderGameScene::runCardActions(ImgInfo* img, Vec2 destination, bool open, float delay, bool check)
{
    std::vector<RefPtr<engine::FiniteTimeAction>> seq;
    seq.push_back(engine::DelayTime::create(delay));
    seq.push_back(call([this] { delayMoveSound(); }));
    // The face is compared when the actions are queued, not when the delay has passed. If the card
    // already shows the wanted side it only moves; otherwise it turns and moves together.
    if (open == img->m_bFlip) {
        seq.push_back(engine::MoveTo::create(kMoveTime, destination));
        seq.push_back(call([this, img] { cardzOrderChange(img); }));
    } else {
        const float scale = m_tableLayout.cardScale();
        // The card narrows to a fifth of its width, swaps its picture at the narrowest point and
        // widens again. The height keeps the full scale throughout, so it looks like a turn about
        // the upright axis.
        auto turn = engine::Sequence::create({
            engine::ScaleTo::create(kTurnHalf, 0.2f * scale, scale),
            call([this, img] { cardImgChange(img); }),
            engine::ScaleTo::create(kTurnHalf, scale, scale),
            call([this, img] { cardzOrderChange(img); }),
        });
        seq.push_back(engine::Spawn::create({turn, engine::MoveTo::create(kMoveTime, destination)}));
    }
    // Comes last in the sequence, so the board is settled only after this card has landed and
    // taken its drawing order.
    if (check)
        seq.push_back(call([this] { posCheck_Callback(); }));
    img->m_CCardImg->runAction(engine::Sequence::create(std::move(seq)));
}

void SpiderGameScene::cardzOrderChange(ImgInfo* img)
{
    // Cards further down a column are drawn over those above: place 5 covers place 4. A negative
    // place counts as 0.
    img->setLocalZOrder(std::max(0, img->m_CPosIdx->m_nPosY));
}

void SpiderGameScene::cardImgChange(ImgInfo* img)
{
    img->setFlipImg(!img->m_bFlip);
}

void SpiderGameScene::delayMoveSound()
{
    // cardDeal plays one sound for the whole deal, so its many card moves stay silent.
    if (m_tGameOrder != eGameOrder_Deal)
        playEffect("sound/06.ogg");
}

void SpiderGameScene::posCheck_Callback()
{
    posCheck(0);
}

// ---------------------------------------------------------------------------------------------------------
// Settling

void SpiderGameScene::posCheck(float)
{
    BoardLook look = currentLook();
    SettleResult settle = gameState().settle(look);
    // Each pass carries out one action. After a run or a turned card, a step marked settleAfter
    // brings control back here when it lands, and so on until the rules report a finished layout
    // or the end of the game.
    switch (settle.action) {
    case SettleAction::RunRemoved:
        setScore_Classic(m_nPlayScore);
        if (currentKind() == eGameKind_Multi)
            reportOwnScore(false);
        animateSteps(settle.steps);
        break;
    case SettleAction::CardTurned:
        animateSteps(settle.steps);
        break;
    case SettleAction::GameOver:
        isGameOver();
        break;
    case SettleAction::LaidOut:
        for (const ColumnLayout& column : settle.layout)
            applyLayout(column);
        // Read again after applyLayout, because the layout changes the sprite colours that
        // currentLook reads.
        m_look = currentLook();
        break;
    }
}

bool SpiderGameScene::isGameOver()
{
    if (!RunRules::allCellsFilled(*m_CPosInfo))
        return false;
    // The order changes before the popup goes up, and an open pause popup is removed so the two do
    // not lie on each other.
    setGameOrder(eGameOrder_End);
    removeChildByTag(kTagPausePopup);
    // While the result is up, a repeated call stops here, so the win is not reported twice and the
    // data file is not removed again.
    if (getChildByTag(kTagResultPopup))
        return true;
    addResultPopup();
    if (currentKind() != eGameKind_Multi)
        TableObserver::current().gameWon();
    if (currentKind() == eGameKind_Classic)
        hGameControl::shareInstance()->removeDataFile();
    return true;
}

void SpiderGameScene::addResultPopup()
{
    RefPtr<engine::Node> popup;
    switch (currentKind()) {
    case eGameKind_Multi:
        // Our eighth run unreported means the rival's came first.
        popup = ResultLayer::createWithMultiGameMode(m_bFinalScoreSent ? eGameResult_Win : eGameResult_Lose,
                                                     m_nMultiMyPnt, m_nMultiEnemyPnt);
        break;
    case eGameKind_Stage:
        popup = ResultLayer::createWithStageMode(m_nPlayTime);
        break;
    default:
        popup = ResultLayer::createWithClassicMode(m_nPlayScore, m_nPlayTime, m_nPlayMove);
        break;
    }
    if (!popup) {
        engine::logf("isGameOver: the result popup could not be made ");
        return;
    }
    addChild(popup, kZResultPopup, kTagResultPopup);
}

void SpiderGameScene::applyLayout(const ColumnLayout& column)
{
    if (column.column < 0 || column.column >= PosInfo::kFieldCount)
        return;
    const CardRowInfo& row = *m_CPosInfo->m_CFieldCell[static_cast<size_t>(column.column)];
    if (row.count() == 0)
        return;
    std::vector<ImgInfo*> imgs;
    for (int j = 0; j < row.count(); ++j)
        imgs.push_back(imgFor(row.getCardInfo(j)->m_nIdxNumber));
    // One missing sprite leaves the whole column untouched, as the points below are matched to the
    // cards by position.
    if (std::find(imgs.begin(), imgs.end(), nullptr) != imgs.end())
        return;
    for (size_t j = 0; j < imgs.size(); ++j) {
        // A card beyond the end of the dimmed list counts as not dimmed.
        const bool dimmed = j < column.dimmed.size() && column.dimmed[j];
        imgs[j]->m_CCardImg->setColor(dimmed ? ImgInfo::kDimmed : engine::Color3B::WHITE);
    }
    // The first card is the anchor: it is not moved, and the others are placed from where it
    // stands. It must therefore be in its place already, which onRelaid sees to before it asks for
    // the spacing.
    auto points = TableLayout::positions(imgs[0]->getCardPos(), m_tableLayout.fitGaps(column));
    for (size_t j = 1; j < imgs.size() && j < points.size(); ++j)
        imgs[j]->m_CCardImg->setPosition(points[j]);
}

void SpiderGameScene::onRelaid()
{
    // The hint sprites are flying to points of the old layout, so they go instead of being moved.
    removeHintSprites();
    const float scale = m_tableLayout.cardScale();
    for (const auto& row : m_CImgInfo) {
        for (const auto& img : row) {
            if (!img)
                continue;
            img->m_CCardImg->setScale(scale);
            if (img->m_CPosIdx->m_tPosKind != ePosData_Field)
                img->m_CCardImg->setPosition(getImgPos(img->m_CPosIdx.get()));
        }
    }
    // A column from its first card down, each card under the one above it; then spaced for its room.
    for (int c = 0; c < PosInfo::kFieldCount; ++c) {
        const CardRowInfo& row = *m_CPosInfo->m_CFieldCell[static_cast<size_t>(c)];
        for (int j = 0; j < row.count(); ++j)
            if (ImgInfo* img = imgFor(row.getCardInfo(j)->m_nIdxNumber))
                img->m_CCardImg->setPosition(getImgPos(img->m_CPosIdx.get()));
        disCardRePos(c);
    }
}

void SpiderGameScene::disCardRePos(int column)
{
    applyLayout(TableLayout::relayoutColumn(*m_CPosInfo, currentLook(), column));
}

BoardLook SpiderGameScene::currentLook() const
{
    // Whether a card is dimmed is kept in its sprite's colour, so the look is gathered from the
    // sprites for the rules to use. A card without a sprite counts as not dimmed.
    BoardLook look;
    for (int c = 0; c < PosInfo::kFieldCount; ++c) {
        const CardRowInfo& row = *m_CPosInfo->m_CFieldCell[static_cast<size_t>(c)];
        std::vector<bool> dimmed;
        for (int j = 0; j < row.count(); ++j) {
            ImgInfo* img = imgFor(row.getCardInfo(j)->m_nIdxNumber);
            dimmed.push_back(img && img->isDimmed());
        }
        look.setColumn(c, std::move(dimmed));
    }
    return look;
}

// ---------------------------------------------------------------------------------------------------------
// Touches

bool SpiderGameScene::MenuForTouch(Vec2 location, engine::Node* node)
{
    return node && node->getBoundingBox().containsPoint(location);
}

bool SpiderGameScene::onTouchBegan(engine::Touch* touch)
{
    m_bTouchMove = false;
    m_bDeckTouch = false;
    m_vTouchStart = m_vTouchGap = Vec2(0, 0);
    // A selection still held means another finger has the cards, so a second touch is refused.
    // Returning false leaves the touch unclaimed, and no move or end follows for it.
    if (m_aSelectImg || isAnyCardSpriteMoving() || !takesMoves())
        return false;
    removeHintSprites();
    m_aHintCardInfo.clear();

    const Vec2 location = touch->getLocation();
    // Cards overlap, so one touch can lie on several sprites. All of them are collected with their
    // places, and touchedCard decides which one is meant.
    std::vector<TouchHit> hits;
    for (const auto& row : m_CImgInfo) {
        for (int k = kRanks - 1; k >= 0; --k) {
            ImgInfo* img = row[static_cast<size_t>(k)].get();
            if (!img || !MenuForTouch(location, img->m_CCardImg.get()))
                continue;
            const PosData& pos = *img->m_CPosIdx;
            hits.push_back({img->m_CCardInfo->m_nIdxNumber, pos.m_tPosKind, pos.m_nPosX, pos.m_nPosY, img->m_bFlip});
        }
    }
    TouchPick pick = MoveRules::touchedCard(hits);
    // Nothing is dealt yet. The flag only remembers where the touch began, and onTouchEnded deals
    // if the finger is lifted over a pile.
    if (pick.onStock) {
        m_bDeckTouch = true;
        return true;
    }
    ImgInfo* found = imgFor(pick.cardIdx);
    if (!found)
        return false;

    playEffect("sound/04.ogg");
    m_aSelectImg.emplace();
    m_aSelectImg->push_back(RefPtr<ImgInfo>(found));
    // A dimmed card is held alone and is not dragged. Letting it go switches the spacing of its
    // column, so the check for a liftable run is skipped.
    if (found->isDimmed())
        return true;

    const CardRowInfo* column = BoardEdit::row(*m_CPosInfo, ePosData_Field, pick.column);
    const int lifted = column ? MoveRules::liftCount(*column, pick.index) : 0;
    if (lifted == 0) {
        m_aSelectImg.reset();
        return false;
    }
    // The touched card is in the selection already. With index 4 and a lift of 3, the loop adds
    // the cards at 5 and 6.
    for (int y = pick.index + 1; y < pick.index + lifted; ++y)
        m_aSelectImg->push_back(RefPtr<ImgInfo>(imgFor(column->getCardInfo(y)->m_nIdxNumber)));
    m_vTouchStart = location;
    // Keeps the grip: a card at (100, 200) touched at (90, 180) gives a gap of (10, 20), so the
    // card does not jump to the finger when the drag starts.
    m_vTouchGap = found->getCardPos() - location;
    return true;
}

void SpiderGameScene::onTouchMoved(engine::Touch* touch)
{
    if (!m_aSelectImg || m_aSelectImg->empty() || m_aSelectImg->front()->isDimmed())
        return;
    const Vec2 location = touch->getLocation();
    // Once set, the flag stays for the rest of the touch, even if the finger comes back to its
    // start. pasteTarget uses it to tell a drag from a tap.
    if (location.distance(m_vTouchStart) > MoveRules::kDragThreshold)
        m_bTouchMove = true;
    for (size_t i = 0; i < m_aSelectImg->size(); ++i) {
        ImgInfo* img = (*m_aSelectImg)[i].get();
        // Each place is worked out from the finger's position, not from the last frame, so no
        // error builds up. Card i hangs i drag steps below the first.
        img->m_CCardImg->setPosition(location + m_vTouchGap +
                                     Vec2(0, -m_tableLayout.dragStep(MoveRules::kDragStep) * static_cast<float>(i)));
        img->setLocalZOrder(kZMoving);
    }
}

void SpiderGameScene::onTouchEnded(engine::Touch* touch)
{
    const bool hasSelection = m_aSelectImg && !m_aSelectImg->empty();
    if (!hasSelection && !m_bDeckTouch)
        return;
    // The back key paused the table while the cards were held: they go back, nothing is played or charged.
    if (!takesMoves()) {
        onTouchCancelled();
        return;
    }
    const Vec2 location = touch->getLocation();
    if (hasSelection && m_aSelectImg->front()->isDimmed()) {
        const int column = m_aSelectImg->front()->m_CPosIdx->m_nPosX;
        if (CardRowInfo* row = BoardEdit::row(*m_CPosInfo, ePosData_Field, column)) {
            // The flag lives on the board's row, so relayoutColumn finds the new choice when the
            // column is spaced again.
            row->m_bUnsortShort = !row->m_bUnsortShort;
            disCardRePos(column);
        }
        clearSelection();
        return;
    }
    // The finger must also be lifted over a card still in the stock. Otherwise control falls
    // through with no selection, the paste below fails, and the player gets the warning for a
    // refused move.
    if (m_bDeckTouch) {
        for (const auto& row : m_CImgInfo) {
            for (const auto& img : row) {
                if (img && img->m_CPosIdx->m_tPosKind == ePosData_Deck && MenuForTouch(location, img->m_CCardImg.get())) {
                    deckCardPaste();
                    return;
                }
            }
        }
    }
    // This call both tests the drop and plays it. The observer hears of the move only after the
    // selection is gone, so it finds the table with no cards held.
    if (isFieldCellPaste()) {
        clearSelection();
        TableObserver::current().movePlayed();
        return;
    }
    addWarning(eWarningMsg_DontMove);
    // A touch that began on the stock can get here with nothing held, and slideBack needs at least
    // one card.
    if (m_aSelectImg)
        slideBack();
    clearSelection();
}

void SpiderGameScene::onTouchCancelled()
{
    // A held run must not outlive its touch: every later touch and button would be refused.
    if (m_aSelectImg && !m_aSelectImg->empty() && !m_aSelectImg->front()->isDimmed())
        slideBack();
    clearSelection();
    m_bDeckTouch = false;
}

void SpiderGameScene::clearSelection()
{
    m_aSelectImg.reset();
}

bool SpiderGameScene::takesMoves() const
{
    // The popup is looked for as well as the Pause order, so an open pause popup blocks play
    // whatever the order says.
    return m_tGameOrder != eGameOrder_Deal && m_tGameOrder != eGameOrder_Pause && !getChildByTag(kTagPausePopup);
}

void SpiderGameScene::slideBack()
{
    const int column = m_aSelectImg->front()->m_CPosIdx->m_nPosX;
    Vec2 target;
    for (size_t i = 0; i < m_aSelectImg->size(); ++i) {
        ImgInfo* img = (*m_aSelectImg)[i].get();
        playEffect("sound/06.ogg");
        // The first card goes back to its place on the board, and each later one a travel step
        // below the one before, so the third ends two steps under the first.
        target = i == 0 ? getImgPos(img->m_CPosIdx.get()) : target + Vec2(0, -m_tableLayout.travelStep());
        RefPtr<engine::FiniteTimeAction> slide = engine::MoveTo::create(kSlideBackTime, target);
        // The travel step is not the column's spacing: the column is laid out again once the run is back.
        if (i + 1 == m_aSelectImg->size())
            slide = engine::Sequence::create({slide, call([this, column] { disCardRePos(column); })});
        img->m_CCardImg->runAction(slide);
        // The drawing order returns at once, not at the end of the slide as with animated steps.
        cardzOrderChange(img);
    }
}

bool SpiderGameScene::isFieldCellPaste()
{
    if (!m_aSelectImg || m_aSelectImg->empty())
        return false;
    ImgInfo* q = m_aSelectImg->front().get();
    DropBoxes boxes;
    for (int i = 0; i < PosInfo::kFieldCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The board has not changed yet, so in the source column the last card is the end of the
        // held run itself. A column without a card gets an empty box here and is found by its
        // marker.
        const CardInfo* top = m_CPosInfo->m_CFieldCell[k]->lastCardInfo();
        ImgInfo* topImg = top ? imgFor(top->m_nIdxNumber) : nullptr;
        boxes.topCard[k] = topImg ? topImg->m_CCardImg->getBoundingBox() : engine::Rect();
        boxes.marker[k] = m_pEmptyCell[k] ? m_pEmptyCell[k]->getBoundingBox() : engine::Rect();
    }
    // The answer is a column number, or a negative value when no column takes the run. The source
    // place goes along because the board still has the run there.
    const int target = MoveRules::pasteTarget(*m_CPosInfo, q->m_CPosIdx->m_nPosX, q->m_CPosIdx->m_nPosY, m_bTouchMove,
                                              q->m_CCardImg->getBoundingBox(), boxes);
    if (target < 0)
        return false;
    setFieldCardAdd(target);
    return true;
}

void SpiderGameScene::setFieldCardAdd(int column)
{
    if (!m_aSelectImg || m_aSelectImg->empty())
        return;
    // The place is read from the sprite before the move is played, as animating the steps
    // overwrites that record.
    const PosData& src = *m_aSelectImg->front()->m_CPosIdx;
    // A running proof or solver hint concerns the board before this move, so it is dropped first.
    cancelLostSearch();
    animateSteps(gameState().playMove(src.m_nPosX, src.m_nPosY, column));
    showMoveAndScore();
}

// ---------------------------------------------------------------------------------------------------------
// Stock

void SpiderGameScene::deckCardPaste()
{
    if (playStockDeal())
        TableObserver::current().movePlayed();
}

bool SpiderGameScene::playStockDeal()
{
    // Whether a deal over an empty column is allowed comes from the player's setting, the same one
    // the solver's searches are given.
    DealResult deal = gameState().dealStock(hGameControl::shareInstance()->m_bEmptyDeal);
    switch (deal.check) {
    case DealCheck::EmptyColumn:
        addWarning(eWarningMsg_SpaceDeck);
        return false;
    case DealCheck::Ok:
        break;
    default:
        engine::logf("deckCardPaste: nothing to deal ");
        return false;
    }
    // Only a deal that went through drops the search: a refused one leaves the board as it was,
    // and the proof still applies.
    cancelLostSearch();
    animateSteps(deal.steps);
    showMoveAndScore();
    return true;
}

bool SpiderGameScene::playRun(int column, int index, int target)
{
    CardSteps steps = gameState().playMove(column, index, target);
    // Plays a run by its place on the board, with no touch or selection. No steps means the rules
    // did not play it, and the caller learns that from the false.
    if (steps.empty())
        return false;
    animateSteps(steps);
    showMoveAndScore();
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Undo

void SpiderGameScene::UndoButtonCallback()
{
    if (isAnyCardSpriteMoving())
        return;
    removeHintSprites();
    m_aHintCardInfo.clear();
    playEffect("sound/03.ogg");
    if (m_aUndoData.empty())
        return;
    cancelLostSearch();
    // Taking a move back may leave the lost line, so a later hint may search again and show the
    // notice again.
    m_bLostLineShown = false;
    // Charged once per press, before the steps are taken back, so an undo that chains through a
    // removed run still costs one move.
    gameState().chargeMove();
    showMoveAndScore();
    // The observer is given the history while the step about to be undone is still in it.
    TableObserver::current().undoStarting(m_aUndoData);
    UndoCardMove(0);
}

void SpiderGameScene::UndoCardMove(float)
{
    UndoResult undo = gameState().undoStep();
    if (!undo.undone)
        return;
    animateSteps(undo.steps);
    if (undo.lastCardLeftHome)
        setScore_Classic(m_nPlayScore);
    if (!undo.runRemoval)
        return;
    // Putting a run back is only half of what the player did, so the next step follows by itself.
    // If a move completed a run, the first pass returns the run and the second, after chainDelay,
    // takes back the move.
    scheduleOnce("UndoCardMove", [this](float dt) { UndoCardMove(dt); }, undo.chainDelay);
    switch (currentKind()) {
    case eGameKind_Classic:
        // Only Classic has a bonus to return here. In a match the lowered count of filled cells is
        // reported instead, and a stage needs neither.
        gameState().takeBackRunBonus();
        setScore_Classic(m_nPlayScore);
        break;
    case eGameKind_Multi:
        reportOwnScore(true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Hint

void SpiderGameScene::removeHintSprites()
{
    // All the hint sprites share one tag, so they are removed until none is found. Their actions
    // go with them, which also ends a chain of hints partway.
    while (getChildByTag(kTagHint))
        removeChildByTag(kTagHint, true);
}

void SpiderGameScene::HintButtonCallback()
{
    if (isAnyCardSpriteMoving())
        return;
    removeHintSprites();
    m_aHintCardInfo.clear();
    playEffect("sound/03.ogg");
    TableObserver::current().hintShown();
    // A true result means the solver's hint has dealt with the press. Otherwise the rules' own
    // hint is shown, and a proof that the game is lost may start beside it.
    if (m_solverHint.press(*this))
        return;
    offerUndoWhenLost();
    ordinaryHint();
}

void SpiderGameScene::ordinaryHint()
{
    HintOutcome outcome = HintRules::build(*m_CPosInfo, currentLook(), m_tGameLv);
    m_aHintCardInfo = std::move(outcome.hints);
    if (!m_aHintCardInfo.empty()) {
        HintCardMove();
        return;
    }
    // Without a move to show, either the player is told there is no hint or the stock piles glow
    // to suggest a deal.
    if (outcome.noMoreHints)
        addWarning(eWarningMsg_NotHint);
    else
        HintCardDeckChoice(outcome.glowPiles);
    HintCardMove();
}

void SpiderGameScene::offerUndoWhenLost()
{
    // One search at a time and one notice until the next undo or new game. A match gets none.
    if (m_bLostLineShown || m_lostSearch || currentKind() == eGameKind_Multi || getChildByTag(kTagLostLineNotice))
        return;
    m_lostSearch = SolverLink::startLostProof(*m_CPosInfo, hGameControl::shareInstance()->m_bEmptyDeal);
    if (!m_lostSearch)
        return;
    // The notice comes when the proof does; a move or an undo before then drops the search.
    schedulePoll("solverLost", [this](float) {
        if (!m_lostSearch || !m_lostSearch->done())
            return;
        // The answer is read before the search is dropped, since it is stored inside it.
        unschedule("solverLost");
        const bool lost = m_lostSearch->provedLost();
        m_lostSearch.reset();
        // Checked again because frames have passed since the search began, and a notice may have
        // come up in the meantime.
        if (!lost || m_bLostLineShown || getChildByTag(kTagLostLineNotice))
            return;
        // Set before the notice is made, so the player is not asked again if it is dismissed or
        // cannot be created. Accepting it runs the undo, which clears the flag.
        m_bLostLineShown = true;
        if (auto notice = LostLineNotice::create([this] { UndoButtonCallback(); }))
            addChild(notice, kZWarning, kTagLostLineNotice);
    });
}

// Leaves a deal search alone, unlike cancelSolverSearches: it is called for moves and undos, which
// change a board already dealt.
void SpiderGameScene::cancelLostSearch()
{
    unschedule("solverLost");
    m_lostSearch.reset();
    m_solverHint.cancel(*this);
}

void SpiderGameScene::HintCardMove()
{
    if (m_aHintCardInfo.empty())
        return;
    RefPtr<StackGameData> hint = m_aHintCardInfo.front();
    // Each hint leaves the list before it is shown, so the call at the end of its flight goes on
    // to the next one. A hint with no cards or no target stops the chain.
    m_aHintCardInfo.erase(m_aHintCardInfo.begin());
    const CardMoveInfoArray& run = hint->m_aACardPostionInfo;
    if (run.empty() || hint->m_aBCardPostionInfo.empty())
        return;
    const CardInfo* targetTop = BoardEdit::cardAt(*m_CPosInfo, hint->m_aBCardPostionInfo.front()->m_CPosData.get());
    // Onto an empty column: the run's bottom card goes to the column's first place.
    const auto firstPlace = PosData::createWithPosData(ePosData_Field, hint->m_aBCardPostionInfo.front()->m_CPosData->m_nPosX, 0);
    // The loop below adds a travel step even for the first card. Here that step is taken off
    // beforehand, so at a card scale of 1 the first card lands exactly on the column's first
    // place.
    const Vec2 top = targetTop ? spritePoint(targetTop->m_nIdxNumber)
                               : getImgPos(firstPlace.get()) - HintRules::travelPoint(Vec2(0, 0), 0);
    const size_t m = run.size();
    for (size_t k = 0; k < m; ++k) {
        // The run is stored the other way round from how it lands: of three cards, run[2] goes
        // first and run[0] last, so each later face is added over the one before.
        const CardInfo& card = *run[m - 1 - k]->m_CCardInfo;
        const Vec2 from = spritePoint(card.m_nIdxNumber);
        const Vec2 to = top + (HintRules::travelPoint(top, static_cast<int>(k)) - top) * m_tableLayout.cardScale();
        // All the cards arrive together, so only one of them may start the next hint; otherwise a
        // run of three would start three.
        const bool last = k + 1 == m;

        auto face = engine::Sprite::create(ImgInfo::faceImage(card.m_nColor, card.m_nNumber));
        face->setPosition(from);
        face->setScale(m_tableLayout.cardScale());
        addChild(face, 301, kTagHint);
        auto back = engine::Sprite::create(kHintBack);
        back->setPosition(from);
        back->setScale(m_tableLayout.cardScale());
        addChild(back, 300, kTagHint);

        engine::Sprite* faceNode = face.get();
        // The face and its backing use the same times, 0.4 + 0.5 + 0.4 = 1.3 s, so they travel as
        // one. A change to one sequence has to be made in the other.
        face->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.4f),
            call([this] { delayMoveSound(); }),
            engine::MoveTo::create(0.5f, to),
            engine::DelayTime::create(0.4f),
            call([this, faceNode, last] {
                // The removal ends this very action: work from locals.
                SpiderGameScene* self = this;
                const bool chain = last;
                RefPtr<engine::Node> keep(faceNode);
                faceNode->removeFromParent(true);
                if (chain)
                    self->HintCardMove();
            }),
        }));
        engine::Sprite* backNode = back.get();
        back->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.4f),
            engine::MoveTo::create(0.5f, to),
            engine::DelayTime::create(0.4f),
            call([backNode] {
                // Keeps the sprite alive through its own removal, because this call runs inside
                // one of its actions.
                RefPtr<engine::Node> keep(backNode);
                backNode->removeFromParent(true);
            }),
        }));
    }
}

void SpiderGameScene::HintCardDeckChoice(const std::vector<int>& piles)
{
    for (int p : piles) {
        auto at = PosData::createWithPosData(ePosData_Deck, p, 0);
        auto glow = engine::Sprite::create(kHintBack);
        glow->setPosition(getImgPos(at.get()));
        glow->setScale(m_tableLayout.cardScale());
        glow->setOpacity(0);
        addChild(glow, 0, kTagHint);
        engine::Sprite* node = glow.get();
        // Fades in, holds and fades out in 0.3 + 1.0 + 0.3 = 1.6 s, starting from the zero opacity
        // set above.
        glow->runAction(engine::Sequence::create({
            engine::FadeIn::create(0.3f),
            engine::DelayTime::create(1.0f),
            engine::FadeOut::create(0.3f),
            call([node] {
                RefPtr<engine::Node> keep(node);
                node->removeFromParent(true);
            }),
        }));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Match

void SpiderGameScene::reportOwnScore(bool fromUndo)
{
    // The score is the filled cells, whichever run was just added or taken back.
    m_nMultiMyPnt = RunRules::filledCells(*m_CPosInfo);
    setMeScore_Multi(nullptr, m_nMultiMyPnt);
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    // The last run needs care, as both sides judge the match by who has reported a full count.
    if (m_nMultiMyPnt == PosInfo::kHomeCount) {
        // The rival's eighth arrived before ours went: the match is theirs, and they must not see our eight
        // and call it a draw.
        if (rivalFinishedFirst()) {
            engine::logf("race: the rival finished first; our last run is not reported");
            return;
        }
        // Set only when our full count is really sent. If the rival was first it stays false, and
        // the result shown is then a loss even though our cells are full.
        m_bFinalScoreSent = true;
    }
    if (fromUndo)
        bridge->JniMessage(kHostMultiScore, m_nMultiMyPnt);
    else
        bridge->JniGooglePlayMsg(kHostMultiScore, m_nMultiMyPnt);
}

bool SpiderGameScene::rivalFinishedFirst() const
{
    const auto& queue = hNetworkMessage::SharedInstance()->m_aMessageStack;
    // The queue is searched too, since networkUpdate handles one message per call and the rival's
    // last score may have arrived without being shown yet.
    return m_nMultiEnemyPnt == PosInfo::kHomeCount ||
           std::any_of(queue.begin(), queue.end(), [](const auto& m) {
               return m->m_nMessageKind == eMessageKind_EnemyScore && m->m_nMessageValue == PosInfo::kHomeCount;
           });
}

void SpiderGameScene::addMultiResult(_gameResult result)
{
    // The result can come from our own last run or from a message; whichever is first stays on the
    // screen.
    if (getChildByTag(kTagResultPopup))
        return;
    if (auto popup = ResultLayer::createWithMultiGameMode(result, m_nMultiMyPnt, m_nMultiEnemyPnt))
        addChild(popup, kZResultPopup, kTagResultPopup);
}

void SpiderGameScene::showEnemyExitNotice()
{
    if (getChildByTag(kTagEnemyExitNotice))
        return;
    if (auto notice = createEnemyExitNotice())
        addChild(notice, kZResultPopup, kTagEnemyExitNotice);
}

void SpiderGameScene::networkUpdate(float)
{
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    auto& queue = bridge->m_aMessageStack;
    if (queue.empty())
        return;
    // Held by reference, because removeHead takes the message out of the queue while its value is
    // still needed below.
    RefPtr<MessageStack> message = queue.front();
    engine::logf("message->m_nMessageKind = %d, %d", message->m_nMessageKind, message->m_nMessageValue);
    auto removeHead = [&queue] { queue.erase(queue.begin()); };
    // Handling a message can tear down what is on the screen, so the table holds itself until the
    // call ends.
    RefPtr<SpiderGameScene> keep(this);

    switch (message->m_nMessageKind) {
    case eMessageKind_Start:
        // Only a waiting table starts a match. A start that arrives during the deal is thrown
        // away, and in other orders it stays at the head of the queue.
        if (m_tGameOrder == eGameOrder_Ready) {
            while (getChildByTag(kTagStandbyPanel))
                removeChildByTag(kTagStandbyPanel);
            unschedule("delayTimeOver");
            schedule("timerSchedule", [this](float dt) { timerSchedule(dt); }, 1.0f);
            removeHead();
            resetGameInfo();
            resetScore_Multi();
            setButVision(true);
        } else if (m_tGameOrder == eGameOrder_Deal) {
            removeHead();
        }
        return;
    case eMessageKind_EnemyInfo:
        setEnemyInfo();
        removeHead();
        return;
    case eMessageKind_EnemyScore:
        // A score counts only in the match it belongs to; one that waits for our deal to end is kept.
        if (m_tGameOrder == eGameOrder_Deal)
            return;
        // Taken off the queue before the order is checked, so a score from outside play is dropped
        // and does not hold up the messages behind it.
        removeHead();
        if (m_tGameOrder != eGameOrder_Play) {
            engine::logf("race: opponent score %d outside play refused", message->m_nMessageValue);
            return;
        }
        m_nMultiEnemyPnt = message->m_nMessageValue;
        setEnemyScore_Multi(nullptr, m_nMultiEnemyPnt);
        // A full count from the rival ends the match: a draw if ours had been sent already, a loss
        // if not.
        if (m_nMultiEnemyPnt == PosInfo::kHomeCount) {
            // Both eights crossed on the way: each side had sent its own first, so both call it a draw.
            stopAllActions();
            addMultiResult(m_bFinalScoreSent ? eGameResult_Draw : eGameResult_Lose);
        }
        return;
    case eMessageKind_EnemyExitPlay:
        // A rival who leaves ends the match with a result; a lost connection only pauses the
        // table. Both go on to the notice below.
        stopAllActions();
        setGameOrder(eGameOrder_End);
        addMultiResult(eGameResult_EnemyExit);
        break;
    case eMessageKind_Disconnect:
        stopAllActions();
        setGameOrder(eGameOrder_Pause);
        break;
    default:
        return;
    }
    // A broken-off match is no longer waiting for its start.
    unschedule("delayTimeOver");
    showEnemyExitNotice();
    // Drops the message just handled, which was not removed above, together with anything else
    // left from the broken match.
    queue.clear();
}

void SpiderGameScene::multiStartCheck(float)
{
    // Runs every 0.1 s until the dealt cards lie still, then unschedules itself and starts the
    // settling and the clock 0.25 s later.
    if (isAnyCardSpriteMoving())
        return;
    unschedule("multiStartCheck");
    scheduleOnce("posCheck", [this](float dt) { posCheck(dt); }, 0.25f);
    scheduleOnce("startTimer", [this](float dt) { startTimer(dt); }, 0.25f);
}

// ---------------------------------------------------------------------------------------------------------
// Pause and leaving

void SpiderGameScene::setGameOnStop()
{
    // A table already paused ignores the request; otherwise the popup opens a moment later from a
    // timer.
    if (m_tGameOrder == eGameOrder_Pause)
        return;
    scheduleOnce("setGameOnStopDelayTime", [this](float dt) { setGameOnStopDelayTime(dt); }, 0.1f);
}

void SpiderGameScene::setGameOnStopDelayTime(float)
{
    openPausePopup();
}

void SpiderGameScene::sceneChangeDelay1()
{
    // The table is not left while the standby panel is up. Otherwise leaving is put off to a
    // timer, outside the call that asked for it.
    if (getChildByTag(kTagStandbyPanel))
        return;
    scheduleOnce("sceneChangeDelay2", [this](float dt) { sceneChangeDelay2(dt); }, 0.01f);
}

void SpiderGameScene::sceneChangeDelay2(float)
{
    TableControl::leaveToMainMenu();
}

// ---------------------------------------------------------------------------------------------------------
// Popups

void SpiderGameScene::addWarning(int warning)
{
    if (auto layer = WarningLayer::createWithWarningMsg(warning))
        addChild(layer, kZWarning);
    else
        engine::logf("warning %d could not be shown ", warning);
}

void SpiderGameScene::addContinueNotice()
{
    // If the question cannot be shown, the saved game is loaded at once, so the player is not left
    // with an empty table.
    if (auto notice = createContinueNotice())
        addChild(notice, kZContinueNotice, kTagContinueNotice);
    else
        loadGameInfo();
}
