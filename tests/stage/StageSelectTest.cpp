// Stage selection on the shipped 120-stage table: unlocking, the cards' looks, the winding rows, the star
// totals, and what touches on the list do.
#include "engine/AudioPlayer.h"
#include "engine/DesignSize.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/LabelAtlas.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "engine/headless/Screenshot.h"
#include "screens/GameUI.h"
#include "screens/StageTimePannelLayer.h"
#include "screens/CustomTableViewCell.h"
#include "screens/StageCardLayer.h"
#include "screens/StageSelectScene.h"
#include "tests/stage/StageFixture.h"

#include <fstream>

using engine::Vec2;

namespace {

// The screen helpers start from the director's running scene at each call instead of keeping
// pointers, so they still work after a test resets the director and opens the list again. open()
// and screen() expect the StageSelectScene to be the running scene's first child.
class StageSelectTest : public stagetest::StageTest {
protected:
    // Results for stages 1 to played must be in place before the scene is built, because the
    // starting row, the star totals and the cards' looks are read from them. The returned
    // reference is good only while this screen stays the running one.
    StageSelectScene& open(int played)
    {
        playStages(played);
        run(StageSelectScene::scene());
        auto* screen = dynamic_cast<StageSelectScene*>(director().getRunningScene()->getChildren().front().get());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static StageSelectScene* screen()
    {
        return dynamic_cast<StageSelectScene*>(director().getRunningScene()->getChildren().front().get());
    }
    // The card of a stage among the rows in view, or null.
    static StageCardLayer* card(int stage)
    {
        std::vector<StageCardLayer*> cards;
        collect(director().getRunningScene(), cards);
        for (auto* c : cards)
            if (c->m_nStageNum == stage)
                return c;
        return nullptr;
    }
    // Looks at the card's direct children only and tells stars from its other sprites by picture
    // name; each match adds 1 to the count.
    static int starsOn(StageCardLayer* card)
    {
        int count = 0;
        for (auto& child : card->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get()))
                count += s->getImageName() == StageCardLayer::kStarPicture;
        return count;
    }
    static std::string label(int tag)
    {
        auto* l = dynamic_cast<engine::LabelAtlas*>(screen()->getChildByTag(tag));
        return l ? l->getString() : "<none>";
    }
    static int effects(const std::string& name)
    {
        auto played = engine::AudioPlayer::getInstance().effectsPlayed();
        return int(std::count(played.begin(), played.end(), name));
    }
};

TEST_F(StageSelectTest, OpensOnTheLatestRowWithStagesUnlockedInOrder)
{
    struct Case {
        int played;
        int row;
        float offset;
    };
    // 30 rows of 150 in a view of 660: the list scrolls no higher than -3840.
    const Case cases[] = {{0, 0, 0}, {9, 2, -300}, {117, 26, -3840}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        StageSelectScene& s = open(c.played);
        EXPECT_EQ(s.m_nTableCount, c.row);
        EXPECT_FLOAT_EQ(s.tableView()->getContentOffset().y, c.offset);
        EXPECT_EQ(control()->m_tNowPlayGameKind, eGameKind_StageSelect);
        EXPECT_TRUE(engine::AudioPlayer::getInstance().currentMusic().empty());

        // Exactly one stage past the played ones is open. Its item is enabled and carries the
        // stage number as its id, while the card after it is disabled and has id 0.
        StageCardLayer* next = card(c.played + 1);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getLook(), StageCardLayer::eLook_Next);
        EXPECT_TRUE(next->m_pCardItem->isEnabled());
        EXPECT_EQ(next->m_pCardItem->getId(), c.played + 1);
        EXPECT_EQ(starsOn(next), 0);
        StageCardLayer* locked = card(c.played + 2);
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked->getLook(), StageCardLayer::eLook_Locked);
        EXPECT_FALSE(locked->m_pCardItem->isEnabled());
        EXPECT_EQ(locked->m_pCardItem->getId(), 0);
        if (c.played > 0) {
            StageCardLayer* last = card(c.played);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->getLook(), StageCardLayer::eLook_Played);
            // The played stages' stars repeat 1, 2, 3: stage 9 gives 8 % 3 + 1 = 3, and stage 117
            // gives 116 % 3 + 1 = 3.
            EXPECT_EQ(starsOn(last), (c.played - 1) % 3 + 1);
        }
        // Holds for the first two cases. For 117 the sum is 3900 - 3840 = 60, so the starting row
        // is partly cut off and the position is not checked.
        if (c.row * 150 + c.offset == 0) { // the starting row sits on the view's bottom edge
            EXPECT_FLOAT_EQ(centre(card(4 * c.row + 1)->m_pCardItem.get()).y, 10 + 50);
        }
        // Each case opens its own screen, so the one before is cleared first.
        director().reset();
    }
}

// Builds the cards directly, without the list, so no scrolling decides which of them exist. With
// nine stages played, 1 to 9 show stars and a number, 10 shows a number alone, and 11 and 12 show
// neither.
TEST_F(StageSelectTest, PlayedCardsShowTheirStarsAndNumber)
{
    playStages(9);
    for (int stage = 1; stage <= 12; ++stage) {
        SCOPED_TRACE(stage);
        auto c = StageCardLayer::createWithStageInfo(stage);
        ASSERT_NE(c, nullptr);
        std::vector<engine::LabelAtlas*> numbers;
        collect(c.get(), numbers);
        if (stage <= 9) {
            EXPECT_EQ(starsOn(c.get()), (stage - 1) % 3 + 1);
        } else {
            EXPECT_EQ(starsOn(c.get()), 0);
        }
        if (stage <= 10) {
            ASSERT_EQ(numbers.size(), 1u);
            EXPECT_EQ(numbers[0]->getString(), std::to_string(stage));
        } else {
            EXPECT_TRUE(numbers.empty());
        }
    }
    // Three stars at -27, 0, 27, a quarter of the card below its centre and 6 more.
    auto third = StageCardLayer::createWithStageInfo(3);
    std::vector<float> xs;
    for (auto& child : third->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(child.get());
        if (s && s->getImageName() == StageCardLayer::kStarPicture) {
            xs.push_back(s->getPositionX());
            EXPECT_FLOAT_EQ(s->getPositionY(), -0.25f * third->getContentSize().height - 6);
        }
    }
    EXPECT_EQ(xs, (std::vector<float>{-27, 0, 27}));
}

// Stage 1 stands at 0.14 of the width and stage 4 at 0.86; stage 5 then starts the next row at
// 0.86, straight above stage 4, and stage 8 ends at 0.14. The vertical line therefore belongs at
// the x of each row's last card.
TEST_F(StageSelectTest, RowsWindLeftToRightThenBackWithConnectors)
{
    open(0);
    auto* table = screen()->tableView();
    struct Row {
        int idx;
        float firstX, lastX;
        bool upward;
    };
    for (Row r : {Row{0, 0.14f, 0.86f, true}, Row{1, 0.86f, 0.14f, true}}) {
        SCOPED_TRACE(r.idx);
        auto* cell = dynamic_cast<CustomTableViewCell*>(table->cellAtIndex(r.idx));
        ASSERT_NE(cell, nullptr);
        EXPECT_FLOAT_EQ(card(r.idx * 4 + 1)->getPositionX(), r.firstX * W);
        EXPECT_FLOAT_EQ(card(r.idx * 4 + 4)->getPositionX(), r.lastX * W);
        int horizontal = 0;
        engine::Sprite* vertical = nullptr;
        // Only the cell's own sprites are looked at, which are the connecting lines; a card's
        // stars are children of the card. The z-order of -1 draws the lines behind the cards.
        for (auto& child : cell->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get())) {
                EXPECT_EQ(s->getLocalZOrder(), -1);
                horizontal += s->getImageName() == "stageselect/stageselect_img_horizontalline.png";
                if (s->getImageName() == "stageselect/stageselect_img_verticalityline.png")
                    vertical = s;
            }
        // Four cards in a row leave three gaps to join.
        EXPECT_EQ(horizontal, 3);
        ASSERT_NE(vertical, nullptr);
        EXPECT_FLOAT_EQ(vertical->getPositionX(), r.lastX * W);
        EXPECT_FLOAT_EQ(vertical->getPositionY(), 50 + 73);
    }
    // The top row leads nowhere.
    director().reset();
    // Row 29 holds stages 117 to 120, and opening with 117 played scrolls the list to its end,
    // which brings that row into view.
    open(117);
    auto* top = screen()->tableView()->cellAtIndex(29);
    ASSERT_NE(top, nullptr);
    for (auto& child : top->getChildren()) {
        if (auto* s = dynamic_cast<engine::Sprite*>(child.get())) {
            EXPECT_NE(s->getImageName(), "stageselect/stageselect_img_verticalityline.png");
        }
    }
}

TEST_F(StageSelectTest, TopBarCountsStarsWonAgainstStarsPossible)
{
    open(0);
    EXPECT_EQ(label(StageSelectScene::kTagTotalStar), "0000");
    // 120 stages at three stars each make 360, whatever has been played; the labels are padded to
    // four digits.
    EXPECT_EQ(label(StageSelectScene::kTagStarsPossible), "0360");
    director().reset();
    open(9); // 1 + 2 + 3, three times
    EXPECT_EQ(label(StageSelectScene::kTagTotalStar), "0018");
    EXPECT_EQ(label(StageSelectScene::kTagStarsPossible), "0360");
}

TEST_F(StageSelectTest, ShortTableDropsTheIncompleteRow)
{
    // Ten rows of the shipped table: two full rows of cards, stages 9 and 10 left out.
    const std::string fixture = m_dir + "fixture/";
    std::filesystem::create_directories(fixture + "stageinfotxt");
    std::ifstream shipped(std::string(SPIDER_ASSETS_DIR) + "/stageinfotxt/stagedata.txt");
    std::ofstream table(fixture + "stageinfotxt/stagedata.txt");
    std::string line;
    for (int i = 0; i < 10 && std::getline(shipped, line); ++i)
        table << line << "\n";
    // The file is closed so that its lines are on disk before the game reads them. The fixture
    // folder then goes to the front of the search paths to hide the shipped table, and the control
    // object is dropped so that the next one loads the short table.
    table.close();
    engine::FileUtils::getInstance().addSearchPathFront(fixture);
    hGameControl::destroyInstance();

    StageSelectScene& s = open(0);
    EXPECT_EQ(control()->m_nStageCount, 10);
    // 10 / 4 gives two full rows. The possible stars still count all ten stages, 10 * 3 = 30,
    // including the two without a card. Two rows of 150 are lower than the view of 660, so the
    // offset stays 0.
    EXPECT_EQ(s.tableView()->numberOfCells(), 2);
    EXPECT_EQ(card(9), nullptr);
    EXPECT_EQ(label(StageSelectScene::kTagStarsPossible), "0030");
    EXPECT_FLOAT_EQ(s.tableView()->getContentOffset().y, 0);
}

TEST_F(StageSelectTest, DragOverACardScrollsAndATapStartsTheStage)
{
    StageSelectScene& s = open(9);
    const float before = s.tableView()->getContentOffset().y;
    Vec2 press = centre(card(10)->m_pCardItem.get());
    // The drag starts on an enabled card, so this checks that moving the finger turns the press
    // into a scroll instead of a tap. Dragging up by 200 raises the offset from -300 towards 0.
    drag(press, press + Vec2(0, 200));
    advance(2.0f);
    // The lines below still use s, so the test stops here if the drag has left the screen.
    ASSERT_EQ(runningScreen(), "StageSelectScene");
    EXPECT_EQ(control()->m_tNowPlayGameKind, eGameKind_StageSelect);
    EXPECT_EQ(effects("sound/03.ogg"), 0);
    EXPECT_GT(s.tableView()->getContentOffset().y, before + 150);

    // A locked card does nothing.
    if (StageCardLayer* locked = card(12))
        tapAt(centre(locked->m_pCardItem.get()));
    frames(2);
    EXPECT_EQ(runningScreen(), "StageSelectScene");

    // The card has moved with the list, so its centre is looked up again rather than reusing
    // press.
    tapAt(centre(card(10)->m_pCardItem.get()));
    frames(2);
    EXPECT_EQ(effects("sound/03.ogg"), 1);
    EXPECT_EQ(control()->m_tNowPlayGameKind, eGameKind_Stage);
    // m_nNowStage counts from 0, so stage 10 is 9, the same index that picks its row in
    // m_aStageInfo below.
    EXPECT_EQ(control()->m_nNowStage, 9);
    EXPECT_EQ(runningScreen(), "SpiderGameScene");

    // The Stage bar holds the stage clock with the chosen row's limit and thresholds.
    advance(3.0f);
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    ASSERT_NE(table, nullptr);
    auto* panel = dynamic_cast<StageTimePannelLayer*>(table->getChildByTag(GameUI::kTagStageTimePanel));
    ASSERT_NE(panel, nullptr);
    const std::vector<int>& row = control()->m_aStageInfo[9];
    EXPECT_EQ(panel->m_nLimitTime, row[13]);
    EXPECT_EQ(panel->m_nStar3Time, row[14]);
    EXPECT_EQ(panel->m_nStar2Time, row[15]);
    EXPECT_GT(panel->gauge()->getPercentage(), 90);
    EXPECT_TRUE(engine::Screenshot::save(m_dir + "stage10.png"));
}

// Wins a stage without a single move, which takes the test from the tap through the win to the
// result file.
TEST_F(StageSelectTest, StageWhoseRunsAreAllCompleteIsWonAtOnceAndStored)
{
    // Eight completed runs, no stock, empty columns.
    const std::string fixture = m_dir + "fixture/";
    std::filesystem::create_directories(fixture + "stageinfotxt");
    // Four lines are needed because an incomplete row of cards is left out, and stage 1 would then
    // have no card to tap. Fields 13 to 15 are the limit of 300 s and the thresholds for three and
    // two stars, 150 and 80. The temporary stream closes at the end of the statement, before the
    // game reads the file.
    std::ofstream(fixture + "stageinfotxt/stagedata.txt") << "1,11111111,0,0,0,0,0,0,0,0,0,0,0,300,150,80\n"
                                                             "1,11111111,0,0,0,0,0,0,0,0,0,0,0,300,150,80\n"
                                                             "1,11111111,0,0,0,0,0,0,0,0,0,0,0,300,150,80\n"
                                                             "1,11111111,0,0,0,0,0,0,0,0,0,0,0,300,150,80\n";
    engine::FileUtils::getInstance().addSearchPathFront(fixture);
    hGameControl::destroyInstance();

    open(0);
    tapAt(centre(card(1)->m_pCardItem.get()));
    advance(8.0f);
    ASSERT_EQ(control()->m_aStageClearResult.size(), 1u);
    // The thresholds are seconds left on the clock. A win in under 10 s leaves more than 290 of
    // 300, well above the 150 needed for three stars.
    EXPECT_EQ(control()->m_aStageClearResult[0]->m_nStarCount, 3);
    EXPECT_LT(control()->m_aStageClearResult[0]->m_nBestTime, 10);
    std::ifstream saved(m_dir + hGameControl::kResultFile);
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The file numbers stages from 0, so stage 1 is stored under stage[0].
    EXPECT_NE(text.find("stage[0]"), std::string::npos) << text;
    EXPECT_NE(text.find("3,"), std::string::npos) << text;
}

TEST_F(StageSelectTest, BackButtonAndBackKeyReturnToTheMainMenu)
{
    open(0);
    // A key other than Back must leave the list open. Keys are queued, so frames have to run
    // before the result can be seen.
    director().queueKeyReleased(42);
    frames(2);
    EXPECT_EQ(runningScreen(), "StageSelectScene");
    director().queueKeyReleased(engine::KEY_BACK);
    frames(2);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    // The Back key leaves without the button sound; the button further down plays it once.
    EXPECT_EQ(effects("sound/03.ogg"), 0);

    director().reset();
    open(0);
    std::vector<engine::MenuItemSprite*> items;
    collect(director().getRunningScene(), items);
    // The button is recognised by its normal picture, since the scene's other menu items, the
    // cards' among them, are collected too.
    auto back = std::find_if(items.begin(), items.end(), [](engine::MenuItemSprite* i) {
        auto* image = dynamic_cast<engine::Sprite*>(i->getNormalImage());
        return image && image->getImageName() == "global/global_btn_back.png";
    });
    ASSERT_NE(back, items.end());
    tapAt(centre(*back));
    frames(2);
    EXPECT_EQ(effects("sound/03.ogg"), 1);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
}

} // namespace
