#pragma once
// Opens the game table headless in a given mode and level, with seeded deals, and steps frames. Card touches
// go through the engine's real touch queue. Any "missing picture" line in the log fails the test.
#include "app/MenuItemFinder.h"
#include "app/TableCommands.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/SharedRandom.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "table/SpiderGameScene.h"

#include "tests/support/SceneWorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class TableFixture : public SceneWorldTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { SceneWorldTest::SetUp(); }

    void TearDown() override
    {
        closeTable();
        engine::Director::getInstance().reset();
        for (const auto& line : m_log)
            EXPECT_EQ(line.find("missing picture"), std::string::npos) << line;
        SceneWorldTest::TearDown();
    }

    // Opens the table for the mode as the menus do. A Classic level > 0 is chosen at once (when the level
    // choice shows) and the deal is run to its end.
    SpiderGameScene* openTable(_gameKind kind, int level = 1, uint32_t seed = 1, bool finishDeal = true)
    {
        engine::SharedRandom::seed(seed);
        control()->m_tNowPlayGameKind = kind;
        auto scene = SpiderGameScene::scene();
        engine::Director::getInstance().runWithScene(scene);
        SpiderGameScene* t = table();
        t->initGameInfo();
        if (kind == eGameKind_Classic && level > 0 && t->m_tGameOrder == eGameOrder_LevelSelect)
            chooseLevel(level);
        if (finishDeal)
            waitSeconds(1.5f);
        return t;
    }

    void chooseLevel(int level)
    {
        SpiderGameScene* t = table();
        t->m_tGameLv = level;
        t->setButVision(true);
        while (t->getChildByTag(GameUI::kTagLevelButtons))
            t->removeChildByTag(GameUI::kTagLevelButtons);
        t->resetGameInfo();
    }

    void closeTable()
    {
        SpiderGameScene::releaseTable();
        engine::Director::getInstance().reset();
    }

    static SpiderGameScene* table() { return SpiderGameScene::existingInstance(); }
    static hGameControl* control() { return hGameControl::shareInstance(); }
    static PosInfo& board() { return *table()->m_CPosInfo; }
    static CardRowInfo& column(int c) { return *board().m_CFieldCell[static_cast<size_t>(c)]; }
    static ImgInfo* img(int idx) { return table()->imgFor(idx); }

    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine::Director::getInstance().stepFrame(kFrame);
    }
    static void waitSeconds(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Steps frames until no card moves and nothing is scheduled to move them (at most ten seconds).
    static void settle()
    {
        for (int i = 0; i < 600; ++i) {
            frames(1);
            if (!table()->isAnyCardSpriteMoving() && !table()->isScheduled("UndoCardMove"))
                return;
        }
    }

    static void touch(engine::TouchPhase phase, engine::Vec2 at) { app::tableTouch(static_cast<int>(phase), at); }
    // A tap on the first pressable button showing the picture.
    static void pressButton(const std::string& picture)
    {
        auto centre = app::MenuItemFinder::centreOfItemShowing(picture, 1);
        ASSERT_TRUE(centre) << picture;
        touch(engine::TouchPhase::Began, *centre);
        touch(engine::TouchPhase::Ended, *centre);
    }
    static bool tapCard(int idx) { return app::tapTableCard(idx); }
    static bool dragCard(int idx, int col) { return app::dragTableCard(idx, col); }

    // Stock cards lie on one point: a tap there is a touch on the stock.
    static void tapStock()
    {
        for (int idx = 0; idx < 104; ++idx) {
            if (img(idx) && img(idx)->m_CPosIdx->m_tPosKind == ePosData_Deck) {
                tapCard(idx);
                return;
            }
        }
        ADD_FAILURE() << "no stock card";
    }

    int countLog(const std::string& part) const
    {
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // Warning strips on the table now (each goes by itself after 1.5 s).
    static int warnings()
    {
        int n = 0;
        for (const auto& child : table()->getChildren())
            n += std::string(child->typeName()) == "WarningLayer" && child->getLocalZOrder() == 400;
        return n;
    }
    static int countEffect(const std::string& path)
    {
        const auto& effects = engine::AudioPlayer::getInstance().effectsPlayed();
        return static_cast<int>(std::count(effects.begin(), effects.end(), path));
    }

    // Deals a board whose run completes with one tap on card 13 (an Ace): column 0 holds `under`, then the King
    // down to the 2 of that row face up; column 1 the Ace; the others a queen and kings of other rows.
    void dealCompletableRun(std::vector<std::pair<int, bool>> under = {})
    {
        std::array<std::vector<std::pair<int, bool>>, 10> cols;
        cols[0] = std::move(under);
        for (int k = 12; k >= 1; --k)
            cols[0].push_back({13 + k, true});
        cols[1] = {{13, true}};
        const int others[8] = {11, 12, 38, 51, 64, 77, 90, 103};
        for (int c = 2; c < 10; ++c)
            cols[static_cast<size_t>(c)] = {{others[c - 2], true}};
        dealBoard(cols);
    }

    // Replaces the live board (and the sprites' places and faces) with the given columns and piles, as a loaded
    // game would put them: the cards are dealt with the table's own deal.
    void dealBoard(const std::array<std::vector<std::pair<int, bool>>, 10>& columns,
                   const std::vector<std::vector<int>>& piles = {}, const std::vector<int>& homeSuits = {})
    {
        SpiderGameScene* t = table();
        const int level = t->m_tGameLv;
        t->removeGameInfo();
        // The sprites are made as a new deal makes them.
        std::vector<engine::RefPtr<CardRowInfo>> cells, deck;
        std::array<engine::RefPtr<CardRowInfo>, 10> cols;
        std::vector<bool> seen(104, false);
        auto card = [&](int idx, bool open) {
            if (idx < 0 || idx > 103 || seen[static_cast<size_t>(idx)])
                ADD_FAILURE() << "card " << idx << " twice or out of range in the test board";
            else
                seen[static_cast<size_t>(idx)] = true;
            return CardInfo::createWithCardInfo(idx, CardInfo::suitFor(idx, level), idx % 13, open);
        };
        for (size_t c = 0; c < 10; ++c) {
            cols[c] = CardRowInfo::create();
            for (auto [idx, open] : columns[c])
                cols[c]->addCardInfo(card(idx, open).get());
        }
        for (const auto& pile : piles) {
            deck.push_back(CardRowInfo::create());
            for (int idx : pile)
                deck.back()->addCardInfo(card(idx, false).get());
        }
        for (int first : homeSuits) {
            cells.push_back(CardRowInfo::create());
            for (int k = 0; k < 13; ++k)
                cells.back()->addCardInfo(card(first + k, true).get());
        }
        t->createCardSprites();
        t->cardDeal(cells, deck, cols);
        for (int i = 0; i < 600 && t->m_tGameOrder == eGameOrder_Deal; ++i)
            frames(1);
    }


};
