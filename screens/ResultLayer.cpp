/*
 * Builds the popup that ends a Classic, Stage or multiplayer game: it shows the figures, saves the
 * records and offers the next step. Each factory runs one init, which lays out pictures under
 * fixed tags; later steps find them again by tag. Classic then polls animationCheck, which counts
 * one row after another, while Stage and multiplayer queue delayed actions whose length follows
 * from the stars or gauge segments to light. The three paths meet in a delayed menu step that adds
 * the buttons, and buttonCallback passes the choice to the table and the host. The review step in
 * the records is shared by the modes and decides between the review popup and a full ad.
 */
#include "screens/ResultLayer.h"

#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "screens/GameUI.h"
#include "screens/MyCommaNumberLayer.h"
#include "screens/MyTimeNumberLayer.h"
#include "widgets/ButtonMaker.h"
#include "widgets/SurfaceVeil.h"

#include "widgets/ReviewLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

using engine::RefPtr;
using engine::Vec2;

namespace {



constexpr const char* kClickSound = "sound/03.ogg";
constexpr const char* kResultSound = "sound/07.ogg";
constexpr const char* kStarSound = "sound/12.ogg";
constexpr const char* kNewBadge = "result/result_img_new.png";
constexpr const char* kStarOn = "result/result_img_enstar.png";

hGameControl* control() { return hGameControl::shareInstance(); }
hNetworkMessage* bridge() { return hNetworkMessage::SharedInstance(); }

// Lets a plain lambda stand in a Sequence list. The lambdas passed here capture raw pointers and
// keep nothing alive, so run the action on the captured node or on a child of the captured layer.
RefPtr<engine::FiniteTimeAction> call(std::function<void()> f) { return engine::CallFunc::create(std::move(f)); }

// Classic records live in the etc file and stage results in the results file: a result pushes both, so the
// file it just changed always reaches the cloud. Each goes under its own kind and snapshot name.
void pushRecordFiles()
{
    bridge()->pushSavedGame(eSavedGameKind_Result);
    bridge()->pushSavedGame(eSavedGameKind_Etc);
}

// The review step is a single number: below 3 results move it up, at exactly 3 openReviewIfDue
// shows the popup, and from 4 on it steers the full ads. No path here moves it off 3.
void saveReview(int value) { control()->etcGameData_Save(eSaveKind_Review, value); }

// Gives null both for a missing child and for a child of another type. With kTagTime, which holds
// a time row, the cast fails and the answer is null; rowCounting relies on that to tell the two
// kinds apart.
MyCommaNumberLayer* commaRow(engine::Node* parent, int tag)
{
    return dynamic_cast<MyCommaNumberLayer*>(parent->getChildByTag(tag));
}

MyTimeNumberLayer* timeRow(engine::Node* parent, int tag)
{
    return dynamic_cast<MyTimeNumberLayer*>(parent->getChildByTag(tag));
}

// A row that is gone counts as finished, so the sequence can never hang on it.
bool rowCounting(engine::Node* parent, int tag)
{
    if (auto* comma = commaRow(parent, tag))
        return comma->m_bAni;
    if (auto* time = timeRow(parent, tag))
        return time->m_bAni;
    return false;
}

// The comma rows take unsigned values, and a plain conversion would turn -1 into 4294967295 with a
// 32-bit int. Negative input is shown as 0 instead.
unsigned nonNegative(int value) { return value > 0 ? static_cast<unsigned>(value) : 0u; }

} // namespace

// ---- Making ----

RefPtr<ResultLayer> ResultLayer::createWithClassicMode(int score, int time, int moves)
{
    // The RefPtr owns the layer from the start, so when init fails the half-built layer is
    // released on return and the caller gets null. Callers have to check for that.
    RefPtr<ResultLayer> layer(new ResultLayer());
    if (!layer->initWithClassicMode(score, time, moves))
        return nullptr;
    return layer;
}

RefPtr<ResultLayer> ResultLayer::createWithStageMode(int time)
{
    RefPtr<ResultLayer> layer(new ResultLayer());
    if (!layer->initWithStageMode(time))
        return nullptr;
    return layer;
}

// The two star times are time that must be left over, not time used. With a stage time of 120,
// star3Time 60 and star2Time 30, a time of 60 gives 3 stars, 61 to 90 gives 2, and 91 or more
// gives 1. The strictest test comes first because a fast time passes both. The result is at least
// 1.
int ResultLayer::starsFor(int time, int stageTime, int star3Time, int star2Time)
{
    if (time <= stageTime - star3Time)
        return 3;
    if (time <= stageTime - star2Time)
        return 2;
    return 1;
}

// The alpha goes to each of two veils lying on each other, so it is the strength of one sheet and
// not of the pair. The inits call this before adding their pictures, which keeps the veils beneath
// them.
void ResultLayer::addVeil(uint8_t alpha)
{
    for (int i = 0; i < 2; ++i)
        addChild(SurfaceVeil::create(alpha));
}

// The menu is made during init but stays at opacity 0; delayClassicMenu or delayStageMenu fades it
// in through m_pShareMenu. Multiplayer makes none. The bobbing moves 15 down and 15 up, so the
// position does not drift however long it repeats.
void ResultLayer::addShareButton(Vec2 position)
{
    RefPtr<engine::MenuItemSprite> share = ButtonMaker::button(
        "result/result_img_share.png", eButton_Share, [this](engine::MenuItem* sender) { buttonCallback(sender); });
    m_pShareMenu = engine::Menu::create({share});
    m_pShareMenu->setPosition(position);
    m_pShareMenu->setOpacity(0);
    addChild(m_pShareMenu, kZButtons);
    m_pShareMenu->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.7f, Vec2(0, -15)), engine::MoveBy::create(0.7f, Vec2(0, 15))})));
}

// ids and pictures run in parallel and both need at least count entries. count may be smaller than
// the arrays: the Stage menu passes 2 of its 3 entries to leave out the last button. Items are
// laid out around the menu's own origin, then the whole menu is moved to position.
void ResultLayer::addButtonRow(const int* ids, const char* const* pictures, int count, Vec2 position, float gap)
{
    std::vector<RefPtr<engine::MenuItem>> items;
    for (int i = 0; i < count; ++i) {
        RefPtr<engine::MenuItemSprite> item =
            ButtonMaker::button(pictures[i], ids[i], [this](engine::MenuItem* sender) { buttonCallback(sender); });
        item->setOpacity(0);
        item->runAction(engine::FadeIn::create(0.3f));
        items.push_back(item);
    }
    RefPtr<engine::Menu> menu = engine::Menu::create(items);
    menu->alignItemsHorizontallyWithPadding(gap);
    menu->setPosition(position);
    addChild(menu, kZButtons);
}

// Each round squashes and stretches for 0.6 seconds, and a closing step of 0.3 seconds brings the
// scale back to 1, since a round ends at 0.9 wide. Five rounds last 3.3 seconds, three last 2.1.
void ResultLayer::pulse(engine::Node* node, int times)
{
    std::vector<RefPtr<engine::FiniteTimeAction>> steps;
    for (int i = 0; i < times; ++i) {
        steps.push_back(engine::ScaleTo::create(0.3f, 1.1f, 0.9f));
        steps.push_back(engine::ScaleTo::create(0.3f, 0.9f, 1.0f));
    }
    steps.push_back(engine::ScaleTo::create(0.3f, 1.0f, 1.0f));
    node->runAction(engine::Sequence::create(std::move(steps)));
}

// ---- Classic ----

bool ResultLayer::initWithClassicMode(int score, int time, int moves)
{
    if (!engine::Layer::init())
        return false;
    GameUI* table = GameUI::getTable();
    if (!table) {
        engine::logf("ResultLayer: no game table for a Classic result ");
        return false;
    }
    // The level picks the picture, the leaderboard and the records to compare with, so a value
    // outside 1 to 3 is refused before the table's order is changed or anything is reported.
    m_nLevel = table->getGameLv();
    if (m_nLevel < 1 || m_nLevel > 3) {
        engine::logf("ResultLayer: table level %d is not 1..3 ", m_nLevel);
        return false;
    }
    table->setGameOrder(eGameOrder_End);

    hSound::sharedInstand()->Sound_Effect(kResultSound);
    bridge()->analytics_Event("RESULT", "VIEW", "RESULT_VIEW");
    // The time is reported for each Classic result, whether or not it is a record. Levels 1 to 3
    // become leaderboard values 0 to 2.
    bridge()->setAchievementRecode(eAchieveType_ClassicTime, time);
    bridge()->setLeaderBoardRecode(static_cast<_achievementType>(m_nLevel - 1), time);

    // Kept for animationCheck, which compares and saves them many ticks after this init has
    // returned.
    m_nClassicScore = score;
    m_nClassicTime = time;
    m_nClassicMove = moves;

    addVeil(120);
    RefPtr<engine::Sprite> back = engine::Sprite::create("result/result_img_classicbg.png");
    back->setPosition(W / 2, 0.55f * H);
    addChild(back);
    char levelPicture[64];
    std::snprintf(levelPicture, sizeof levelPicture, "result/result_text_lv%d.png", m_nLevel);
    RefPtr<engine::Sprite> levelText = engine::Sprite::create(levelPicture);
    levelText->setPosition(W / 2, 0.73f * H);
    addChild(levelText);

    const hGameControl* records = control();
    const size_t b = static_cast<size_t>(bestIndex());
    struct Row {
        int tag;
        bool isTime;
        int value;
        const char* digits;
        const char* separator;
        float y;
    };
    // Rows come in pairs: this game's figure starts at 0 and is counted later, while the best
    // figure starts at the stored record so that a new record can replace it before the player's
    // eyes. y is a fraction of the screen height.
    const Row rows[] = {
        {kTagScore, false, 0, "result/result_text_classicwnum.png", "result/result_text_wcomma.png", 0.655f},
        {kTagBestScore, false, records->m_nBestScore[b], "result/result_text_classicynum.png",
         "result/result_text_ycomma.png", 0.615f},
        {kTagTime, true, 0, "result/result_text_classicwnum.png", "result/result_text_classicwcolon.png", 0.515f},
        {kTagBestTime, true, records->m_nBestTime[b], "result/result_text_classicynum.png",
         "result/result_text_classicycolon.png", 0.48f},
        {kTagMoves, false, 0, "result/result_text_classicwnum.png", "result/result_text_wcomma.png", 0.4f},
        {kTagBestMoves, false, records->m_nBestMove[b], "result/result_text_classicynum.png",
         "result/result_text_ycomma.png", 0.36f},
    };
    for (const Row& row : rows) {
        RefPtr<engine::Node> node;
        // The two kinds need different x positions because a time row is centred on its origin and
        // a comma row ends at it.
        if (row.isTime) {
            node = MyTimeNumberLayer::createWithResultLayer(nonNegative(row.value), row.digits, row.separator, 11, 16);
            if (node)
                node->setPosition(0.83f * W, row.y * H);
        } else {
            node = MyCommaNumberLayer::createWithResultLayer(nonNegative(row.value), row.digits, row.separator, 11, 16,
                                                             1.0f);
            if (node)
                node->setPosition(0.89f * W, row.y * H);
        }
        if (!node) {
            engine::logf("ResultLayer: number row %d could not be made ", row.tag);
            return false;
        }
        addChild(node, 0, row.tag);
    }
    // Starts the first count, which the first step of animationCheck waits for. The loop above has
    // just added this row, so the lookup finds it.
    commaRow(this, kTagScore)->setAniScore(nonNegative(score));

    // A Classic result jumps straight to 3, where a Stage result climbs one step at a time, so the
    // review popup is due as soon as this result's menu appears.
    if (control()->m_nReview <= 2)
        saveReview(3);

    m_nAniStep = kStepFirst;
    schedule("animationCheck", [this](float dt) { animationCheck(dt); });
    addShareButton(Vec2(0.89f * W, 0.825f * H));
    return true;
}

// Runs on each tick and returns at once while the awaited row is counting. Steps 100, 102 and 104
// wait for this game's score, time and moves; 101, 103 and 105 wait for the matching best row and
// are skipped without a record. A score of 500 against a best of 400 goes 100, 101, 102; a score
// of 300 goes from 100 straight to 102. The step changes in the same tick as a save, so each
// comparison is made once.
void ResultLayer::animationCheck(float)
{
    hGameControl* records = control();
    const size_t b = static_cast<size_t>(bestIndex());
    switch (m_nAniStep) {
    case 100:
        if (rowCounting(this, kTagScore))
            return;
        // Strictly greater: equalling the best score earns no badge and no save.
        if (m_nClassicScore > records->m_nBestScore[b]) {
            newRecordAni(kTagScore);
            if (auto* best = commaRow(this, kTagBestScore))
                best->setAniScore(nonNegative(m_nClassicScore));
            records->etcGameData_Save(eSaveKind_ClassicBestScore, m_nClassicScore);
            m_nAniStep = 101;
        } else {
            if (auto* row = timeRow(this, kTagTime))
                row->setAniScore(m_nClassicTime);
            m_nAniStep = 102;
        }
        return;
    case 101:
        if (rowCounting(this, kTagBestScore))
            return;
        if (auto* row = timeRow(this, kTagTime))
            row->setAniScore(m_nClassicTime);
        m_nAniStep = 102;
        return;
    case 102:
        if (rowCounting(this, kTagTime))
            return;
        // For time a lower value wins, and a stored 0 means there is no record yet. Without the
        // zero test a first game could not set one, since no real time is below 0.
        if (m_nClassicTime < records->m_nBestTime[b] || records->m_nBestTime[b] == 0) {
            newRecordAni(kTagTime);
            if (auto* best = timeRow(this, kTagBestTime))
                best->setAniScore(m_nClassicTime);
            records->etcGameData_Save(eSaveKind_ClassicBestTime, m_nClassicTime);
            m_nAniStep = 103;
        } else {
            if (auto* row = commaRow(this, kTagMoves))
                row->setAniScore(nonNegative(m_nClassicMove));
            m_nAniStep = 104;
        }
        return;
    case 103:
        if (rowCounting(this, kTagBestTime))
            return;
        if (auto* row = commaRow(this, kTagMoves))
            row->setAniScore(nonNegative(m_nClassicMove));
        m_nAniStep = 104;
        return;
    case 104:
        if (rowCounting(this, kTagMoves))
            return;
        // Same rule as for the time: fewer moves win, and 0 stands for no record.
        if (m_nClassicMove < records->m_nBestMove[b] || records->m_nBestMove[b] == 0) {
            newRecordAni(kTagMoves);
            if (auto* best = commaRow(this, kTagBestMoves))
                best->setAniScore(nonNegative(m_nClassicMove));
            records->etcGameData_Save(eSaveKind_ClassicBestMove, m_nClassicMove);
            m_nAniStep = 105;
        } else {
            m_nAniStep = kStepDone;
        }
        return;
    case 105:
        if (rowCounting(this, kTagBestMoves))
            return;
        m_nAniStep = kStepDone;
        return;
    default:
        break;
    }
    // Reached once no numbered step is left. The polling has to stop here, or the next tick would
    // ask for the ad and add the button row again.
    unschedule("animationCheck");
    // With an ad the buttons wait kMenuDelay, otherwise they come at once. Saving 4 also brings a
    // 5 left by a Stage result back down.
    if (records->m_nReview >= 4) {
        bridge()->JniMessage(kHostFullAd, 0);
        saveReview(4);
        scheduleOnce("delayClassicMenu", [this](float dt) { delayClassicMenu(dt); }, kMenuDelay);
    } else {
        delayClassicMenu(0);
    }
}

// Puts the badge beside one of this game's three rows. Its heights are set by hand and differ
// slightly from the rows' own, 0.662 against 0.655 for the score, so moving a row means adjusting
// both. Other tags return before y is used.
void ResultLayer::newRecordAni(int tag)
{
    float y;
    switch (tag) {
    case kTagScore: y = 0.662f; break;
    case kTagTime: y = 0.515f; break;
    case kTagMoves: y = 0.41f; break;
    default: return;
    }
    RefPtr<engine::Sprite> badge = engine::Sprite::create(kNewBadge);
    badge->setPosition(0.56f * W, y * H);
    addChild(badge);
    pulse(badge.get(), 5);
}

// The tag test keeps a second popup from being laid over one that is already open.
void ResultLayer::openReviewIfDue()
{
    if (control()->m_nReview != 3 || getChildByTag(kTagReview))
        return;
    if (RefPtr<ReviewLayer> review = ReviewLayer::create())
        addChild(review, kZReview, kTagReview);
}

void ResultLayer::delayClassicMenu(float)
{
    openReviewIfDue();
    // Pushed only now because animationCheck can save up to three records while the rows count;
    // this step runs after the last of them.
    pushRecordFiles();
    if (m_pShareMenu)
        m_pShareMenu->runAction(engine::FadeIn::create(0.3f));
    const int ids[] = {eButton_MainMenu, eButton_NewGame, eButton_Retry};
    const char* const pictures[] = {"result/result_btn_menu.png", "result/result_btn_newgame.png",
                                    "result/result_btn_retry.png"};
    addButtonRow(ids, pictures, 3, Vec2(W / 2, 0.23f * H));
}

// ---- Stage ----

bool ResultLayer::initWithStageMode(int time)
{
    if (!engine::Layer::init())
        return false;
    GameUI* table = GameUI::getTable();
    if (!table) {
        engine::logf("ResultLayer: no game table for a Stage result ");
        return false;
    }
    table->setGameOrder(eGameOrder_End);
    hGameControl* records = control();
    // Stages are numbered from 0 here, and the label below adds 1: stage 9 is shown as 10.
    const int stage = records->m_nNowStage;

    hSound::sharedInstand()->Sound_Effect(kResultSound);
    bridge()->analytics_Event("RESULT", "VIEW", "RESULT_VIEW");

    addVeil(150);
    RefPtr<engine::Sprite> back = engine::Sprite::create("result/result_img_stagebg.png");
    back->setPosition(W / 2, H / 2);
    addChild(back);
    RefPtr<engine::Sprite> stageText = engine::Sprite::create("result/result_text_stage.png");
    stageText->setPosition(0.43f * W, 0.67f * H);
    addChild(stageText);
    RefPtr<engine::LabelAtlas> stageNumber =
        engine::LabelAtlas::create(std::to_string(stage + 1), "result/result_text_stagewnum.png", 32, 41, '0');
    // Anchored at the left middle, so a second or third digit grows to the right, away from the
    // word before it.
    stageNumber->setAnchorPoint(Vec2(0, 0.5f));
    stageNumber->setPosition(stageText->getPosition() + Vec2(100, 0));
    addChild(stageNumber);

    // The unlit stars sit at 100 left of the centre, the centre and 100 right of it. Their
    // consecutive tags are how starAni finds the place where each lit star must land.
    for (int i = 0; i < 3; ++i) {
        RefPtr<engine::Sprite> star = engine::Sprite::create("result/result_img_disstar.png");
        star->setPosition(W / 2 - 100 + 100.0f * static_cast<float>(i), 0.535f * H);
        addChild(star, 0, kTagStar + i);
    }

    m_nStars = starsFor(time, table->m_nStageTime, table->m_nStar3Time, table->m_nStar2Time);

    // Read before saveStageResult, which may replace the stored time; afterwards the new time
    // could be compared with itself and the badge would be lost. A stage outside the list or an
    // empty entry leaves 0, which counts as no record.
    int previousBest = 0;
    if (stage >= 0 && static_cast<size_t>(stage) < records->m_aStageClearResult.size()
        && records->m_aStageClearResult[static_cast<size_t>(stage)])
        previousBest = records->m_aStageClearResult[static_cast<size_t>(stage)]->m_nBestTime;

    records->saveStageResult(stage, m_nStars, time);
    pushRecordFiles();

    // Stars follow one another at kStarInterval: three stars start after 0, 1 and 2 intervals. The
    // value passed along is the tag of the slot to fill.
    for (int i = 0; i < m_nStars; ++i) {
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kStarInterval * static_cast<float>(i)),
             engine::CallFunc::createWithValue([this](engine::Node* sender, int tag) { starAni(sender, tag); },
                                               kTagStar + i)}));
    }

    RefPtr<engine::Sprite> watch = engine::Sprite::create("result/result_img_watch.png");
    watch->setPosition(0.35f * W, 0.42f * H);
    addChild(watch);
    RefPtr<MyTimeNumberLayer> timeShown = MyTimeNumberLayer::createWithResultLayer(
        0, "result/result_text_stagewnum.png", "result/result_text_stagewcolon.png", 32, 41);
    RefPtr<engine::Sprite> bestText = engine::Sprite::create("result/result_text_best.png");
    bestText->setPosition(0.38f * W, 0.32f * H);
    addChild(bestText);
    RefPtr<MyTimeNumberLayer> bestShown = MyTimeNumberLayer::createWithResultLayer(
        0, "result/result_text_stageynum.png", "result/result_text_stageycolon.png", 24, 31);
    // Both rows are checked before either is used. A failure here makes the factory return null,
    // although the stage result has already been saved and pushed.
    if (!timeShown || !bestShown) {
        engine::logf("ResultLayer: stage time rows could not be made ");
        return false;
    }
    timeShown->setPosition(0.62f * W, 0.42f * H);
    addChild(timeShown);
    timeShown->setAniScore(time);
    bestShown->setPosition(bestText->getPosition() + Vec2(120, 0));
    addChild(bestShown);
    // An equal time is not a new record. The best row counts to the better of the two times, so it
    // agrees with the badge.
    if (previousBest == 0 || time < previousBest) {
        bestShown->setAniScore(time);
        RefPtr<engine::Sprite> badge = engine::Sprite::create(kNewBadge);
        badge->setPosition(watch->getPosition() + Vec2(-70, 0));
        addChild(badge);
        pulse(badge.get(), 3);
    } else {
        bestShown->setAniScore(previousBest);
    }

    // The buttons wait until the last star has had its full interval, plus kMenuDelay. Two stars
    // mean two intervals and the delay.
    const float starsTime = kStarInterval * static_cast<float>(m_nStars);
    runAction(engine::Sequence::create({engine::DelayTime::create(starsTime + kMenuDelay), call([this] {
                                            delayStageMenu();
                                        })}));

    // The step is read once, so a save below cannot lead into another branch. Up to stage index 29
    // it swings between 5 and 4: 5 shows an ad and saves 4, the next result turns 4 into 5 without
    // one, so every second result has an ad. From index 30 both values show an ad and stay as they
    // are. A step of 2 becomes 3, which opens the review popup with this result's menu.
    const int review = records->m_nReview;
    if (review >= 5) {
        scheduleOnce("viewFullAd", [this](float dt) { viewFullAd(dt); }, starsTime);
        saveReview(stage > 29 ? 5 : 4);
    } else if (review == 4) {
        if (stage > 29) {
            scheduleOnce("viewFullAd", [this](float dt) { viewFullAd(dt); }, starsTime);
            saveReview(4);
        } else {
            saveReview(5);
        }
    } else if (review <= 2) {
        saveReview(review + 1);
    }

    addShareButton(Vec2(0.89f * W, 0.78f * H));
    return true;
}

// Lights one star over its unlit slot, which stays in place below. The star drops from five times
// its size with one full turn in 0.7 seconds, and StarParticle runs when it lands.
void ResultLayer::starAni(engine::Node*, int tag)
{
    engine::Node* slot = getChildByTag(tag);
    if (!slot)
        return;
    const Vec2 at = slot->getPosition();

    RefPtr<engine::Sprite> star = engine::Sprite::create(kStarOn);
    star->setPosition(at);
    star->setOpacity(50);
    star->setScale(5);
    addChild(star, 1);
    // A raw pointer, because the lambda belongs to an action on this same star; a RefPtr in it
    // could make the star and its action hold each other.
    engine::Sprite* landed = star.get();
    star->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(0.7f, 1.0f), engine::FadeTo::create(0.7f, 255),
                                engine::RotateBy::create(0.7f, 360)}),
         call([this, landed] { StarParticle(landed); })}));

    // A second copy waits unseen for the 0.7 seconds the star needs to land, then swells to five
    // times its size while fading out. It is removed after 1.2 seconds in all. Changing the star's
    // flight time means changing this delay too.
    RefPtr<engine::Sprite> glow = engine::Sprite::create(kStarOn);
    glow->setPosition(at);
    glow->setOpacity(0);
    addChild(glow, 1);
    engine::Sprite* glowNode = glow.get();
    glow->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.7f), call([glowNode] { glowNode->setOpacity(150); }),
         engine::Spawn::create({engine::ScaleTo::create(0.5f, 5.0f), engine::FadeTo::create(0.5f, 0)}),
         call([this, glowNode] { destroyImg(glowNode); })}));
}

// The sound comes before the particles are made, so a landing is still heard when the effect
// cannot be loaded. The dust goes to z 2, above the star and its glow at z 1.
void ResultLayer::StarParticle(engine::Node* star)
{
    if (!star)
        return;
    hSound::sharedInstand()->Sound_Effect(kStarSound);
    RefPtr<engine::ParticleSystem> dust = engine::ParticleSystem::create("effect/stardust.plist");
    if (!dust) {
        engine::logf("ResultLayer: star particles could not be made ");
        return;
    }
    dust->setPosition(star->getPosition());
    addChild(dust, 2);
}

void ResultLayer::destroyImg(engine::Node* node)
{
    if (node)
        node->removeFromParent();
}

// Scheduled for the end of the stars' time, which is kMenuDelay before the Stage buttons appear.
void ResultLayer::viewFullAd(float) { bridge()->JniMessage(kHostFullAd, 0); }

// Unlike the Classic menu step this pushes no record files, since initWithStageMode did so right
// after saving the result.
void ResultLayer::delayStageMenu()
{
    openReviewIfDue();
    if (m_pShareMenu)
        m_pShareMenu->runAction(engine::FadeIn::create(0.3f));
    const hGameControl* records = control();
    const int ids[] = {eButton_MainMenu, eButton_Retry, eButton_NextStage};
    const char* const pictures[] = {"result/result_btn_menu.png", "result/result_btn_retry.png",
                                    "result/result_btn_next.png"};
    // The stage index starts at 0, so with 30 stages index 29 is the last: 29 + 1 is not below 30
    // and the row gets two buttons. Next has to stay last in the arrays for the shorter count to
    // drop it.
    const bool hasNext = records->m_nNowStage + 1 < records->m_nStageCount;
    addButtonRow(ids, pictures, hasNext ? 3 : 2, Vec2(W / 2, 0.2f * H));
}

// ---- Multiplayer ----

RefPtr<ResultLayer> ResultLayer::createWithMultiGameMode(_gameResult result, int mine, int theirs)
{
    RefPtr<ResultLayer> layer(new ResultLayer());
    if (!layer->initWithMultiGameMode(result, mine, theirs))
        return nullptr;
    return layer;
}

bool ResultLayer::initWithMultiGameMode(_gameResult result, int mine, int theirs)
{
    if (!engine::Layer::init())
        return false;
    // The table is optional here, unlike in the other two modes, because the figures all come in
    // as arguments.
    if (GameUI* table = GameUI::getTable())
        table->setGameOrder(eGameOrder_End);
    m_tGameResult = result;
    // Outside data: a count past the gauge would light segments that do not exist.
    mine = std::clamp(mine, 0, 8);
    theirs = std::clamp(theirs, 0, 8);
    addVeil(120);

    // Returns the sprite so that a caller can flip or tag it. Everything lands at z 0, so the
    // order of the calls decides what covers what.
    auto picture = [this](const char* name, Vec2 at) {
        RefPtr<engine::Sprite> sprite = engine::Sprite::create(name);
        sprite->setPosition(at);
        addChild(sprite);
        return sprite;
    };
    picture("result/result_img_multibg.png", Vec2(W / 2, 0.48f * H));
    picture("result/result_text_vs.png", Vec2(W / 2, 0.48f * H));
    const Vec2 ownBalloon(W / 2 - 105, 0.555f * H);
    const Vec2 enemyBalloon(W / 2 + 105, 0.555f * H);
    picture("result/result_img_speechballoon.png", ownBalloon);
    picture("result/result_img_speechballoon.png", enemyBalloon)->setFlippedX(true);
    const Vec2 ownFigure(ownBalloon.x, 0.47f * H);
    const Vec2 enemyFigure(enemyBalloon.x, 0.47f * H);
    picture("result/result_img_peopleshadow.png", ownFigure);
    picture("result/result_img_peopleshadow.png", enemyFigure);

    auto name = [this](const std::string& text, float size, Vec2 at) {
        RefPtr<engine::Label> label = engine::Label::createWithSystemFont(text, "Helvetica", size);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setColor(engine::Color3B::WHITE);
        label->setPosition(at);
        addChild(label);
    };
    name("Me", 19, ownFigure + Vec2(0, -30));
    // Without opponent data the name is left empty and the rest of the layout is still built.
    const MultiPlayerInfo* enemy = bridge()->m_CEnemyInfo.get();
    name(enemy ? enemy->m_CName : "", 14, enemyFigure + Vec2(0, -30));

    // This sprite is made just to measure the segment width and is never added. Segments stand one
    // unit apart, with steps from -3 to 4 and a shift of 10 to the left: a width of 19 would put
    // them from -70 to 70 around the figure.
    const float s = engine::Sprite::create("game/game_img_multigaugebg.png")->getContentSize().width;
    for (int k = 0; k < 8; ++k) {
        const Vec2 offset((s + 1) * float(k - 3) - 10, -68);
        picture("game/game_img_multigaugebg.png", ownFigure + offset)->setTag(kTagMyGauge + k);
        picture("game/game_img_multigaugebg.png", enemyFigure + offset)->setTag(kTagEnemyGauge + k);
    }

    hGameControl* records = control();
    const char* big = nullptr;
    const char* ownSmall = nullptr;
    const char* enemySmall = nullptr;
    // A win and an opponent leaving count the same: one win and two points. A draw gives one
    // point, a defeat saves nothing. The saves come before the reports because the reported totals
    // are read back from the records.
    switch (result) {
    case eGameResult_Win:
    case eGameResult_EnemyExit:
        hSound::sharedInstand()->Sound_Effect("sound/08.ogg");
        records->etcGameData_Save(eSaveKind_MultiWinCount, records->m_nMultiWinCount + 1);
        records->etcGameData_Save(eSaveKind_MultiPoint, records->m_nMultiPoint + 2);
        bridge()->setAchievementRecode(eAchieveType_MultiWin, records->m_nMultiWinCount);
        bridge()->setLeaderBoardRecode(eAchievementType_MultiPoint, records->m_nMultiPoint);
        big = "result/result_text_win.png";
        ownSmall = "result/result_text_smallwin.png";
        enemySmall = "result/result_text_smalllose.png";
        break;
    case eGameResult_Lose:
        hSound::sharedInstand()->Sound_Effect("sound/09.ogg");
        big = "result/result_text_lose.png";
        ownSmall = "result/result_text_smalllose.png";
        enemySmall = "result/result_text_smallwin.png";
        break;
    case eGameResult_Draw:
        hSound::sharedInstand()->Sound_Effect("sound/11.ogg");
        records->etcGameData_Save(eSaveKind_MultiPoint, records->m_nMultiPoint + 1);
        bridge()->setLeaderBoardRecode(eAchievementType_MultiPoint, records->m_nMultiPoint);
        big = "result/result_text_draw.png";
        ownSmall = enemySmall = "result/result_text_smalldraw.png";
        break;
    default:
        engine::logf("ResultLayer: unknown match result %d ", static_cast<int>(result));
        break;
    }
    // An unknown result leaves big null: it is logged, no verdict is drawn, and the gauges and
    // buttons still appear, so the player can leave.
    if (big) {
        picture(big, Vec2(W / 2, 0.7f * H));
        picture(ownSmall, ownBalloon + Vec2(0, 9));
        picture(enemySmall, enemyBalloon + Vec2(0, 9));
    }
    // One sequence per gauge position lights both sides together. With 3 against 5, positions 0 to
    // 2 light on both sides and 3 and 4 on the enemy's alone. The delay goes in front of the
    // lights, or they would all fire at once.
    for (int i = 0; i < std::max(mine, theirs); ++i) {
        std::vector<RefPtr<engine::FiniteTimeAction>> lights;
        auto light = [this](int tag) {
            return engine::CallFunc::createWithValue([this](engine::Node* sender, int t) { multiGauge(sender, t); },
                                                     tag);
        };
        if (i < mine)
            lights.push_back(light(kTagMyGauge + i));
        if (i < theirs)
            lights.push_back(light(kTagEnemyGauge + i));
        lights.insert(lights.begin(), engine::DelayTime::create(kGaugeInterval * float(i)));
        runAction(engine::Sequence::create(std::move(lights)));
    }
    // Waits for the longer gauge: 3 against 5 gives five intervals plus kMenuDelay, and 0 against
    // 0 just kMenuDelay.
    const float buttonsAt = float(std::max(mine, theirs)) * kGaugeInterval + kMenuDelay;
    runAction(engine::Sequence::create({engine::DelayTime::create(buttonsAt), call([this] { delayMultiMenu(); })}));

    // A real win makes the review due, an opponent leaving does not. The multiplayer menu never
    // opens the popup itself, so it is left for a Classic or Stage result.
    if (result == eGameResult_Win && records->m_nReview <= 2)
        saveReview(3);
    // A race's wins, points and the review step live in the etc file: the cloud gets it after its last save.
    bridge()->pushSavedGame(eSavedGameKind_Etc);
    return true;
}

// Lays a lit segment over the empty one, shrinking from double size. It takes exactly
// kGaugeInterval, so one segment settles as the next begins.
void ResultLayer::multiGauge(engine::Node*, int tag)
{
    engine::Node* slot = getChildByTag(tag);
    if (!slot)
        return;
    RefPtr<engine::Sprite> lit = engine::Sprite::create("game/game_img_multigauge.png");
    lit->setPosition(slot->getPosition());
    lit->setScale(2);
    lit->setOpacity(50);
    addChild(lit);
    lit->runAction(engine::Spawn::create({engine::ScaleTo::create(kGaugeInterval, 1.0f),
                                          engine::FadeTo::create(kGaugeInterval, 255)}));
}

// After the opponent has left there is nobody to play again, so the rematch button is missing.
void ResultLayer::delayMultiMenu()
{
    if (m_tGameResult == eGameResult_EnemyExit) {
        const int ids[] = {eButton_MainMenu};
        const char* const pictures[] = {"result/result_btn_menu.png"};
        addButtonRow(ids, pictures, 1, Vec2(W / 2, 0.26f * H), 160);
        return;
    }
    const int ids[] = {eButton_MainMenu, eButton_Rematch};
    const char* const pictures[] = {"result/result_btn_menu.png", "result/result_btn_retry.png"};
    addButtonRow(ids, pictures, 2, Vec2(W / 2, 0.26f * H), 160);
}

// ---- Buttons and leaving ----

void ResultLayer::buttonCallback(engine::MenuItem* sender)
{
    hSound::sharedInstand()->Sound_Effect(kClickSound);
    if (!sender)
        return;
    // removeFromParent may release the last reference to this layer while its own callback is
    // still running; this one holds it until the function returns.
    RefPtr<ResultLayer> keep(this);
    GameUI* table = GameUI::getTable();
    hGameControl* records = control();
    switch (sender->getId()) {
    case eButton_NewGame:
        if (table) {
            table->removeGameInfo();
            table->setLvSelect();
            // As retry and the pause popup's new game do: the won game's clock, moves and score stay with it.
            table->reset_InfoPanel();
        }
        records->removeDataFile();
        removeFromParent();
        break;
    case eButton_Rematch:
        if (records->m_tNowPlayGameKind != eGameKind_Multi) {
            engine::logf("ResultLayer: rematch is the multiplayer result's button ");
            break;
        }
        // The finished match's scores and the panel are cleared before the rematch request goes
        // out, so that old figures do not run into the new match.
        bridge()->JniMessage(kHostPopupClosed, 0);
        bridge()->dropFinishedMatchScores();
        if (table)
            table->reset_InfoPanel();
        bridge()->JniMessage(kHostMultiRematch, 0);
        removeFromParent();
        break;
    case eButton_MainMenu:
        // The layer stays up for kLeaveDelay, and delayEventAction then does the leaving. The
        // multiplayer messages below are sent at once, without waiting for it.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kLeaveDelay),
             engine::CallFunc::createWithValue(
                 [this](engine::Node* node, int kind) { delayEventAction(node, kind); }, eDelay_MainMenu)}));
        if (records->m_tNowPlayGameKind == eGameKind_Multi) {
            bridge()->JniMessage(kHostMultiLeave, 0);
            if (records->m_nReview >= 4) {
                bridge()->JniMessage(kHostFullAd, 0);
                saveReview(4);
            }
        }
        break;
    case eButton_Retry:
        bridge()->JniMessage(kHostPopupClosed, 0);
        if (table) {
            table->retryGameInfo();
            table->reset_InfoPanel();
        }
        removeFromParent();
        break;
    case eButton_NextStage:
        // The stage moves on before the table is reset; the other way round the reset would run
        // while the records still name the old stage. No upper limit is tested here because
        // delayStageMenu offers the button only when a next stage exists.
        records->m_nNowStage += 1;
        if (table) {
            table->resetGameInfo();
            table->reset_InfoPanel();
        }
        removeFromParent();
        break;
    // Sharing keeps the popup open, so the other buttons can still be used afterwards.
    case eButton_Share:
        bridge()->JniMessage(kHostShare, 0);
        bridge()->analytics_Event("RESULT", "CLICK", "RESULT_SHARED");
        break;
    default:
        break;
    }
}

void ResultLayer::delayEventAction(engine::Node*, int kind)
{
    if (kind != eDelay_MainMenu)
        return;
    // Leaving to the main menu may already drop this layer, and the line after it still needs a
    // living object.
    RefPtr<ResultLayer> keep(this);
    TableControl::leaveToMainMenu();
    removeFromParent();
}

// Leaves as if the main menu button had been pressed, using a made-up item with its id. The click
// sound, the delay and the multiplayer messages therefore stay in one place.
void ResultLayer::callbackMainMenu()
{
    RefPtr<engine::MenuItem> item = engine::MenuItem::create();
    item->setId(eButton_MainMenu);
    buttonCallback(item.get());
}

bool ResultLayer::isReviewOpen() const { return getChildByTag(kTagReview) != nullptr; }

// Despite its name this returns nothing: it closes the review popup if one is open and otherwise
// does nothing.
void ResultLayer::isDestroyReview()
{
    if (getChildByTag(kTagReview))
        removeChildByTag(kTagReview);
}
