/*
 * Drives a GameUI table through button presses, back keys and simulated time, then checks what it
 * shows, which table calls it makes and what it saves. Small helpers read text, counts and
 * opacities back out of the node tree by tag, so displays are compared as drawn as well as through
 * members. A test opens a table for one game kind, brings it into a state with startTimer,
 * setGameOrder or direct writes to order, moving and holding, and then acts on it. Saved state
 * passes through the shared hGameControl instance, so values the display reads when it is built
 * must be set there before openTable.
 */
#include "HudFixture.h"

#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "screens/MyCommaNumberLayer.h"
#include "screens/PauseLayer.h"
#include "screens/ResultPopup.h"
#include "screens/StageTimePannelLayer.h"
#include "widgets/NoticeLayer.h"

using namespace hudtest;

namespace {

// Gives "?" when the child is missing or is not a LabelAtlas, since dynamic_cast yields null in
// both cases; the comparison then fails with readable text instead of a crash. The parent itself
// must not be null.
std::string labelText(engine::Node* parent, int tag)
{
    auto* label = dynamic_cast<engine::LabelAtlas*>(parent->getChildByTag(tag));
    return label ? label->getString() : "?";
}

// Rebuilds the score as a player reads it, from left to right, because the number is spread over
// several child nodes whose order in the child list need not be their order on screen. Pieces
// "234" at x 14, "1" at x 0 and a comma at x 10 come out as "1,234".
std::string scoreText(GameUI& ui)
{
    auto* score = dynamic_cast<MyCommaNumberLayer*>(ui.getChildByTag(GameUI::kTagScore));
    if (!score)
        return "?";
    std::vector<std::pair<float, std::string>> pieces;
    for (auto& child : score->getChildren()) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(child.get());
        // A child that is not a LabelAtlas counts as a comma, so adding another kind of node to
        // the score layer would show up here as an extra comma.
        pieces.push_back({child->getBoundingBox().origin.x, label ? label->getString() : ","});
    }
    // Pairs compare by x first and by text only when two pieces share the same left edge.
    std::sort(pieces.begin(), pieces.end());
    std::string text;
    for (auto& piece : pieces)
        text += piece.second;
    return text;
}

std::string clockText(GameUI& ui)
{
    return labelText(&ui, GameUI::kTagClockMinutes) + ":" + labelText(&ui, GameUI::kTagClockSeconds);
}

int countTag(engine::Node* parent, int tag)
{
    int count = 0;
    // The comparison adds 1 or 0. Only direct children are looked at, not deeper descendants.
    for (auto& child : parent->getChildren())
        count += child->getTag() == tag;
    return count;
}

// A result popup stand-in: answers the back key's questions.
class FakeResult : public engine::Layer, public ResultPopup {
public:
    static engine::RefPtr<FakeResult> create() { return engine::RefPtr<FakeResult>(new FakeResult()); }
    bool isReviewOpen() const override { return reviewOpen; }
    // Clearing the flag matters: the next back key then finds no review open and goes on to
    // callbackMainMenu. The counters let a test tell which of the two a key reached.
    void isDestroyReview() override { reviewOpen = false; ++reviewsClosed; }
    void callbackMainMenu() override { ++mainMenus; }
    bool reviewOpen = false;
    int reviewsClosed = 0;
    int mainMenus = 0;
};

using GameUITest = HudTest;

TEST_F(GameUITest, ClassicDisplayBuildsColumnsBarAndDisabledButtons)
{
    FakeTable& ui = openTable(eGameKind_Classic);

    // Ten touching columns one card (48) wide, centred, on the line 58 below the bar.
    EXPECT_FLOAT_EQ(ui.m_vFieldBasePos[0].x, 240 - 4.5f * 48);
    // Nine gaps of 48 lie between the first and last column, so x runs from 24 to 456 and the ten
    // cards exactly fill the width from 0 to 480.
    EXPECT_FLOAT_EQ(ui.m_vFieldBasePos[9].x, 240 + 4.5f * 48);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(ui.m_vFieldBasePos[size_t(i)].y, 800 - 102 - 58);
        // A fatal check, because the lines below dereference the cell.
        ASSERT_TRUE(ui.m_pEmptyCell[size_t(i)]);
        EXPECT_EQ(ui.m_pEmptyCell[size_t(i)]->getImageName(), "game/game_img_emptycellbg.png");
        EXPECT_EQ(ui.m_pEmptyCell[size_t(i)]->getPosition(), ui.m_vFieldBasePos[size_t(i)]);
        EXPECT_EQ(ui.m_pEmptyCell[size_t(i)]->getParent(), &ui);
    }

    EXPECT_EQ(clockText(ui), "00:00");
    EXPECT_EQ(labelText(&ui, GameUI::kTagMoveCount), "0");
    EXPECT_EQ(scoreText(ui), "500");
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagScore)->getPosition(), engine::Vec2(0.83f * 480, 800 - 102 - 8));

    // Hint and undo wait for a level choice.
    for (const char* picture : {"game/game_btn_hint.png", "game/game_btn_undo.png"}) {
        ASSERT_NE(item(picture), nullptr);
        EXPECT_FALSE(item(picture)->isEnabled()) << picture;
        EXPECT_EQ(item(picture)->getColor(), engine::Color3B::GRAY) << picture;
    }
    EXPECT_NE(item("game/game_btn_pause.png"), nullptr);

    // One review step per game, saved; the game music plays.
    EXPECT_EQ(hGameControl::shareInstance()->m_nReview, 1);
    EXPECT_EQ(engine::AudioPlayer::getInstance().currentMusic(), "sound/02.ogg");
}

TEST_F(GameUITest, ClassicClockAndScoreShowSaturatedAndFlooredValues)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    // 65 seconds are 1:05 and 5995 are 99:55. From 6000 on, which would need a third minute digit,
    // the display stays at 99:59.
    const std::pair<int, const char*> clocks[] = {{0, "00:00"}, {65, "01:05"}, {5995, "99:55"}, {6000, "99:59"}, {7000, "99:59"}};
    for (auto& [seconds, shown] : clocks) {
        ui.setTimer_Classic(seconds);
        EXPECT_EQ(clockText(ui), shown) << seconds;
    }

    // The member starts at the same negative value as the argument, so the 0 read back below shows
    // that the setter wrote it.
    ui.m_nPlayScore = -3;
    ui.setScore_Classic(-3);
    EXPECT_EQ(scoreText(ui), "0");
    EXPECT_EQ(ui.m_nPlayScore, 0);

    // Member and argument differ on purpose: the display must follow the argument, 1234, while the
    // member keeps 77.
    ui.m_nPlayScore = 77;
    ui.setScore_Classic(1234);
    EXPECT_EQ(scoreText(ui), "1,234");
    EXPECT_EQ(ui.m_nPlayScore, 77); // only a clamp writes the member

    ui.setMove_Classic(123);
    EXPECT_EQ(labelText(&ui, GameUI::kTagMoveCount), "123");

    // A saved game with a score below zero comes back at zero.
    hGameControl::shareInstance()->m_nSaveTime = 754;
    hGameControl::shareInstance()->m_nSaveMove = 31;
    hGameControl::shareInstance()->m_nSaveScore = -20;
    ui.loadClassGameUI();
    // 754 seconds are 12 full minutes, 720 seconds, plus 34.
    EXPECT_EQ(clockText(ui), "12:34");
    EXPECT_EQ(labelText(&ui, GameUI::kTagMoveCount), "31");
    EXPECT_EQ(ui.m_nPlayScore, 0);
    EXPECT_EQ(scoreText(ui), "0");

    ui.reset_InfoPanel();
    EXPECT_EQ(ui.m_nPlayTime, 0);
    EXPECT_EQ(ui.m_nPlayMove, 0);
    EXPECT_EQ(ui.m_nPlayScore, 500);
    EXPECT_EQ(clockText(ui), "00:00");
    EXPECT_EQ(scoreText(ui), "500");
}

TEST_F(GameUITest, LevelButtonsDealAtTheChosenLevelOnlyWhileNothingMoves)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.setLvSelect();
    EXPECT_EQ(ui.order, eGameOrder_LevelSelect);
    // The three level buttons share one tag, so they are counted rather than looked up one by one.
    EXPECT_EQ(countTag(&ui, GameUI::kTagLevelButtons), 3);
    EXPECT_FLOAT_EQ(centre(item("game/game_btn_lv0.png")).y, 0.55f * 800);
    EXPECT_FLOAT_EQ(centre(item("game/game_btn_lv2.png")).y, 0.25f * 800);

    ui.moving = true;
    press("game/game_btn_lv1.png");
    EXPECT_FALSE(ui.called("resetGameInfo"));
    EXPECT_EQ(countTag(&ui, GameUI::kTagLevelButtons), 3);

    ui.moving = false;
    press("game/game_btn_lv1.png");
    // Pictures count from 0 and levels from 1, so the button showing lv1 deals at level 2.
    EXPECT_EQ(ui.level, 2);
    EXPECT_TRUE(ui.called("resetGameInfo"));
    EXPECT_EQ(countTag(&ui, GameUI::kTagLevelButtons), 0);
    EXPECT_TRUE(item("game/game_btn_hint.png")->isEnabled());
    EXPECT_EQ(item("game/game_btn_undo.png")->getColor(), engine::Color3B::WHITE);
}

TEST_F(GameUITest, HintAndUndoButtonsReachTheTableUnlessDealingOrHolding)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    press("game/game_btn_hint.png"); // still disabled
    EXPECT_TRUE(ui.calls.empty());

    // Starting the clock puts the game in play and enables both buttons, so the presses below get
    // through.
    ui.startTimer(0);
    press("game/game_btn_hint.png");
    press("game/game_btn_undo.png");
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"hint", "undo"}));

    ui.calls.clear();
    // Each refusal is tried on its own: holding is dropped again before the order becomes Deal, so
    // the later presses can be refused only because of the deal.
    ui.holding = true;
    press("game/game_btn_hint.png");
    ui.holding = false;
    ui.order = eGameOrder_Deal;
    press("game/game_btn_undo.png");
    press("game/game_btn_pause.png");
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagPausePopup), nullptr);
}

TEST_F(GameUITest, ClockTicksEverySecondOnlyInPlay)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.startTimer(0);
    EXPECT_EQ(ui.order, eGameOrder_Play);
    // The extra 0.05 carries the time safely past the third tick, so rounding cannot leave the
    // count at 2.
    advance(3.05f);
    EXPECT_EQ(ui.m_nPlayTime, 3);
    EXPECT_EQ(clockText(ui), "00:03");

    press("game/game_btn_pause.png");
    EXPECT_EQ(ui.order, eGameOrder_Pause);
    advance(3);
    EXPECT_EQ(ui.m_nPlayTime, 3);
    // Standing still is not enough: a paused clock must also leave no work scheduled sooner than
    // the idle wait.
    EXPECT_GE(director().secondsUntilNextWork(), engine::Director::kIdleWait) << "the paused clock wakes the loop";

    backKey(); // closes the popup and plays on
    EXPECT_EQ(ui.order, eGameOrder_Play);
    advance(2);
    EXPECT_EQ(ui.m_nPlayTime, 5);
}

TEST_F(GameUITest, AutosaveAtSecondsEndingInFiveInPlayWithNothingMoving)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.startTimer(0);
    hGameControl* control = hGameControl::shareInstance();
    std::vector<int> saves;
    // A game being played: a move each second, so no save is skipped as the clock's alone.
    auto tickTo = [&](int seconds, bool playing = true) {
        // Ticks by calling timerSchedule directly, without simulated time. The loop ends only if
        // each tick raises m_nPlayTime, so the order must be Play when this is called; in Pause it
        // would run forever.
        while (ui.m_nPlayTime < seconds) {
            if (playing)
                ++ui.m_nPlayMove;
            // Works as a marker: a save overwrites it with the play time, so a value of 0 or more
            // after the tick means that this tick saved.
            control->m_nSaveTime = -1;
            ui.timerSchedule(1);
            if (control->m_nSaveTime >= 0)
                saves.push_back(control->m_nSaveTime);
        }
    };
    tickTo(14);
    EXPECT_EQ(saves, std::vector<int>{5});
    EXPECT_TRUE(fileExists(hGameControl::kUndoFile));
    EXPECT_TRUE(fileExists(hGameControl::kNowClassicFile));

    // Paused at 14: the tick does nothing, so second 15 is neither counted nor saved.
    ui.setGameOrder(eGameOrder_Pause);
    ui.timerSchedule(1);
    EXPECT_EQ(ui.m_nPlayTime, 14);
    ui.setGameOrder(eGameOrder_Play);

    tickTo(24);
    // Cards move during second 25 alone. That save is dropped rather than made up at 26, and the
    // next one comes at 35.
    ui.moving = true;
    tickTo(25);
    ui.moving = false;
    tickTo(35);
    EXPECT_EQ(saves, (std::vector<int>{5, 15, 35}));
    // Left still, the game waits a minute for a save of its clock alone.
    tickTo(85, false);
    EXPECT_EQ(saves, (std::vector<int>{5, 15, 35}));
    // With no moves since the save at 35, seconds 45 to 85 pass unsaved; 95 is the first second
    // ending in five that is a full minute later.
    tickTo(95, false);
    EXPECT_EQ(saves, (std::vector<int>{5, 15, 35, 95}));

    // Past the 99:59 the display stops at, the game is still saved.
    ui.m_nPlayTime = 6003;
    // Two ticks, 6004 and 6005, and the second ends in five.
    tickTo(6005);
    EXPECT_EQ(saves.back(), 6005);
    EXPECT_EQ(clockText(ui), "99:59");
}

TEST_F(GameUITest, PauseButtonOpensThePopupOverTheButtons)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.startTimer(0);
    press("game/game_btn_pause.png");
    engine::Node* popup = ui.getChildByTag(GameUI::kTagPausePopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(dynamic_cast<PauseLayer*>(popup), nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), GameUI::kZPausePopup);
    EXPECT_EQ(ui.order, eGameOrder_Pause);
    EXPECT_EQ(hostMessages(), std::vector<int>{80});

    // The popup's veil takes the touch meant for the hint button.
    ui.calls.clear();
    press("game/game_btn_hint.png");
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(GameUITest, BackKeyClosesWhatIsOpenInOrder)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.startTimer(0);

    // The continue-game question: continues the saved game.
    ui.addChild(GameUI::createContinueNotice(),
                GameUI::kZContinueNotice, GameUI::kTagContinueNotice);
    backKey();
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagContinueNotice), nullptr);
    EXPECT_TRUE(ui.called("loadGameInfo"));

    // A forfeit question from the pause popup: closed, and play goes on.
    ui.setGameOrder(eGameOrder_Pause);
    ui.addChild(NoticeLayer::createWithNotice(NoticeLayer::eNotice_YesNo, eNationWord_giveupRetry),
                GameUI::kZQuestionNotice, GameUI::kTagQuestionNotice);
    // Emptied so that the first message read below comes from this back key.
    host::RecordingHost::shared().clearCalls();
    backKey();
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagQuestionNotice), nullptr);
    EXPECT_EQ(hostMessages().front(), 81);
    EXPECT_EQ(ui.order, eGameOrder_Play);

    // A result popup: first its review request, then the way to the main menu.
    engine::RefPtr<FakeResult> result = FakeResult::create();
    // With the review open, the first key is spent on closing it, and the second one reaches the
    // main menu.
    result->reviewOpen = true;
    ui.addChild(result, GameUI::kZResultPopup, GameUI::kTagResultPopup);
    backKey();
    EXPECT_EQ(result->reviewsClosed, 1);
    EXPECT_EQ(result->mainMenus, 0);
    backKey();
    EXPECT_EQ(result->mainMenus, 1);
    // The fake does not remove itself on callbackMainMenu, so it has to go before the cases below,
    // which need nothing open.
    ui.removeChild(result.get());

    // Nothing open: pause, unless cards are moving in play.
    ui.moving = true;
    backKey();
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagPausePopup), nullptr);
    ui.moving = false;
    backKey();
    EXPECT_NE(ui.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(ui.order, eGameOrder_Pause);
    // The six include the key that was refused while cards were moving, so the click does not
    // depend on the key having an effect.
    EXPECT_EQ(effectCount("sound/03.ogg"), 6); // one click per key
}

TEST_F(GameUITest, BackKeyInAMultiGameOnlyClicks)
{
    FakeTable& ui = openTable(eGameKind_Multi);
    ui.order = eGameOrder_Play;
    backKey();
    EXPECT_EQ(effectCount("sound/03.ogg"), 1);
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_TRUE(hostMessages().empty());
    EXPECT_EQ(ui.order, eGameOrder_Play);
}

TEST_F(GameUITest, StageDisplayShowsTheStageNumberAndCountsTheClockUp)
{
    hGameControl::shareInstance()->m_nNowStage = 11;
    FakeTable& ui = openTable(eGameKind_Stage);
    // The stored stage counts from 0 and the label from 1, padded to three digits: 11 shows as
    // "012".
    EXPECT_EQ(labelText(&ui, GameUI::kTagStageNumber), "012");
    EXPECT_TRUE(item("game/game_btn_hint.png")->isEnabled());
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagClockMinutes), nullptr);

    // A value other than 0, so the check below proves that rebuilding the panel restarts the play
    // time.
    ui.m_nPlayTime = 40;
    hGameControl::shareInstance()->m_nNowStage = 12;
    ui.init_InfoPanel_Stage();
    EXPECT_EQ(ui.m_nPlayTime, 0);
    EXPECT_EQ(labelText(&ui, GameUI::kTagStageNumber), "013");

    auto* panel = dynamic_cast<StageTimePannelLayer*>(ui.getChildByTag(GameUI::kTagStageTimePanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0.56f * 480, 800 - 102 - 10));

    ui.startTimer(0);
    advance(2.05f);
    EXPECT_EQ(ui.m_nPlayTime, 2);
    EXPECT_EQ(panel->m_nNowTime, 2);

    // A new panel replaces the old one; a reset restarts it.
    ui.init_InfoPanel_Stage();
    EXPECT_EQ(countTag(&ui, GameUI::kTagStageTimePanel), 1);
    // Fetched again because the earlier pointer refers to the replaced panel and must not be used
    // any more.
    panel = dynamic_cast<StageTimePannelLayer*>(ui.getChildByTag(GameUI::kTagStageTimePanel));
    ui.timerSchedule(1);
    EXPECT_EQ(panel->m_nNowTime, 1);
    ui.reset_InfoPanel();
    EXPECT_EQ(ui.m_nPlayTime, 0);
    EXPECT_EQ(panel->m_nNowTime, 0);
    ui.setScore_Classic(-5); // Classic values leave a Stage game alone
    // The clamp for a Classic table would have written 0 here; 500 is what the reset left.
    EXPECT_EQ(ui.m_nPlayScore, 500);
}

} // namespace

// ---- Multiplayer bar ----

namespace {

// Reads the gauge's segments from consecutive tags starting at firstTag. A missing segment gives
// -1, which keeps it apart from a dark one at 0.
std::vector<int> gaugeOpacities(const GameUI& hud, int firstTag)
{
    std::vector<int> out;
    for (int k = 0; k < GameUI::kGaugeSegments; ++k) {
        const engine::Node* segment = hud.getChildByTag(firstTag + k);
        out.push_back(segment ? segment->getOpacity() : -1);
    }
    return out;
}

} // namespace

TEST_F(HudTest, MultiGaugeWalksOneSegmentPerStep)
{
    FakeTable& hud = openTable(eGameKind_Multi);
    EXPECT_EQ(hud.getGameOrder(), eGameOrder_Ready);
    hud.resetScore_Multi();
    // Allows one 0.2 s step for each of the eight segments, plus a margin, so that both gauges are
    // dark before the counting starts.
    advance(8 * 0.2f + 0.1f);
    const std::vector<int> empty(8, 0);
    ASSERT_EQ(gaugeOpacities(hud, GameUI::kTagMyGauge), empty);
    ASSERT_EQ(gaugeOpacities(hud, GameUI::kTagEnemyGauge), empty);

    // Three: 0, 1, 2 light one after another, 0.2 s apart.
    hud.setMeScore_Multi(nullptr, 3);
    std::vector<int> lit;
    // The fourth step goes one beyond the target, to show that the gauge stops at three. Only
    // segments at the full 255 are counted as lit.
    for (int step = 0; step < 4; ++step) {
        advance(0.2f);
        int count = 0;
        for (int o : gaugeOpacities(hud, GameUI::kTagMyGauge))
            count += o == 255;
        lit.push_back(count);
    }
    EXPECT_EQ(lit, (std::vector<int>{1, 2, 3, 3}));
    // Back to one: 2 dims, then 1.
    hud.setMeScore_Multi(nullptr, 1);
    // Going down, the highest lit segment goes first, so after one step segments 0 and 1 are still
    // lit.
    advance(0.2f);
    EXPECT_EQ(gaugeOpacities(hud, GameUI::kTagMyGauge), (std::vector<int>{255, 255, 0, 0, 0, 0, 0, 0}));
    advance(0.2f);
    EXPECT_EQ(gaugeOpacities(hud, GameUI::kTagMyGauge), (std::vector<int>{255, 0, 0, 0, 0, 0, 0, 0}));
    // The opponent's side is its own.
    EXPECT_EQ(gaugeOpacities(hud, GameUI::kTagEnemyGauge), empty);
}
