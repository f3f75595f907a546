// The deals the solver decides are the game's own: the first Classic deal after `--seed S`, taken from the
// running game; answers are the same for the same board and node budget; won answers replay to a win.
#include "SolverTestSupport.h"

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "solver/ClassicDeal.h"
#include "solver/Solver.h"
#include "tests/support/SceneWorldTest.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <tuple>

using namespace solvertest;

namespace {

// The dump's rows of [idx, color, number, open] against the rows of a board.
void expectRows(const Json::Value& dumped, const std::vector<engine::RefPtr<CardRowInfo>>& rows)
{
    // The loops below index rows by the dump's sizes, so both counts are asserted before any card
    // is read. Failure leaves this helper only, and the caller still compares its other groups.
    ASSERT_EQ(dumped.size(), rows.size());
    for (Json::ArrayIndex i = 0; i < dumped.size(); ++i) {
        ASSERT_EQ(static_cast<int>(dumped[i].size()), rows[i]->count()) << "row " << i;
        for (Json::ArrayIndex k = 0; k < dumped[i].size(); ++k) {
            const CardInfo* card = rows[i]->getCardInfo(static_cast<int>(k));
            const Json::Value& d = dumped[i][k];
            EXPECT_TRUE(d[0].asInt() == card->m_nIdxNumber && d[1].asInt() == card->m_nColor &&
                        d[2].asInt() == card->m_nNumber && d[3].asBool() == card->m_bOpen)
                << "row " << i << " card " << k;
        }
    }
}

class GameDealTest : public SceneWorldTest, public ::testing::WithParamInterface<std::tuple<uint32_t, int>> {};

TEST_P(GameDealTest, TheFirstClassicDealIsTheGames)
{
    const auto [seed, suits] = GetParam();
    app::AppOptions options;
    options.headless = true;
    options.dataDirectory = m_dir;
    options.seed = seed;
    app::Application application(options, &app::DesktopFrontEnd::shared());
    ASSERT_TRUE(application.setUp());
    application.launch();
    app::HeadlessRunner runner(application);
    // The button images are numbered one below the levels, hence the subtraction.
    const std::string button = "game/game_btn_lv" + std::to_string(solver::ClassicDeal::levelForSuits(suits) - 1) + ".png";
    ASSERT_EQ(runner.runLines({"wait 4", "press menu/mainmenu_btn_classic.png", "frames 2", "press " + button, "wait 3"}), 0)
        << runner.error();
    const Json::Value table = app::StateDump::build()["table"];
    ASSERT_TRUE(table.isObject());

    // ClassicDeal::board takes a level, not a number of suits, so the suits go through
    // levelForSuits here as they do for the button.
    auto deal = solver::ClassicDeal::board(solver::ClassicDeal::levelForSuits(suits), seed);
    // The field is copied into a vector because expectRows takes one; the home and deck rows are
    // passed as they are.
    std::vector<engine::RefPtr<CardRowInfo>> columns(deal->m_CFieldCell.begin(), deal->m_CFieldCell.end());
    expectRows(table["field"], columns);
    expectRows(table["home"], deal->m_aHomeCell);
    expectRows(table["deck"], deal->m_aDeckCell);
}

// Two seeds by three suit counts make six cases. 4000000000 is above 2147483647, so a seed
// squeezed through a signed 32-bit integer on either side would show up as a different deal.
INSTANTIATE_TEST_SUITE_P(SeedsAndSuits, GameDealTest,
                         ::testing::Combine(::testing::Values(1u, 4000000000u), ::testing::Values(1, 2, 4)));

TEST(SolverAnswersTest, TheSameBoardAndNodeBudgetGiveTheSameAnswer)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        solver::Position position = positionOf(*solver::ClassicDeal::board(level, 21));
        solver::Budget budget;
        // The limit is set in nodes because a count of nodes repeats from run to run, while
        // elapsed time depends on the machine.
        budget.nodes = 60000;
        solver::Result first = solver::Solver::solve(position, budget);
        solver::Result second = solver::Solver::solve(position, budget);
        EXPECT_EQ(first.outcome, second.outcome);
        EXPECT_EQ(first.nodes, second.nodes);
        EXPECT_EQ(first.moves, second.moves);
        if (first.outcome == solver::Outcome::Unknown) {
            // Unknown is accepted only at exactly 60000 nodes, so a search that gives up early for
            // some other reason fails here.
            EXPECT_EQ(first.nodes, budget.nodes) << "an unknown answer spent the whole budget";
        }
    }
}

TEST(SolverAnswersTest, WonDealsReplayToAWinThroughTheGamesRules)
{
    // Stands for the seeds from firstSeed up to, but not including, firstSeed + count.
    struct Case {
        int level;
        uint32_t firstSeed;
        uint32_t count;
    };
    // That is 39 deals: seeds 1 to 30 on level 1, 1 to 8 on level 2, and seed 3 alone on level 3.
    // A change to the search that loses any one of them within the budget fails the test.
    for (const Case c : {Case{1, 1, 30}, Case{2, 1, 8}, Case{3, 3, 1}}) {
        for (uint32_t seed = c.firstSeed; seed < c.firstSeed + c.count; ++seed) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(seed));
            auto board = solver::ClassicDeal::board(c.level, seed);
            solver::Budget budget;
            budget.nodes = 3000000;
            solver::Result r = solver::Solver::solve(positionOf(*board), budget);
            // This ends the whole test at the first deal not won, so later seeds go untried; the
            // replay checks below let the loop continue.
            ASSERT_EQ(r.outcome, solver::Outcome::Won);
            // Replayed on the same board the position was read from, which is dealt anew for each
            // seed.
            solver::ReplayResult replay = solver::Replay::play(*board, true, r.moves);
            EXPECT_TRUE(replay.legal) << "step " << replay.failedStep << ": " << replay.reason;
            EXPECT_TRUE(replay.won);
        }
    }
}

} // namespace
