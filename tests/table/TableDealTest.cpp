/*
 * Checks what a seeded Classic deal puts on the table, that a replay brings the same layout back,
 * and that the JSON dump and the card commands follow the live board. The tests open the table
 * through the fixture, step frames, then compare the cells of the model with the sprites or the
 * dump. The layout comparisons rest on the seed and the level, which together fix the columns and
 * the stock.
 */
#include "TableFixture.h"

#include "app/TableDump.h"

namespace {

// Keeps only the layout, because the full dump also carries values such as the play time and the
// move count, which can differ between two equal deals.
Json::Value fieldAndDeck()
{
    Json::Value dump = tableDump();
    Json::Value out(Json::objectValue);
    out["field"] = dump["field"];
    out["deck"] = dump["deck"];
    return out;
}

} // namespace

TEST_F(TableFixture, SeededClassicDealLaysOutTheBoardAndStartsTheClockAfter133Seconds)
{
    // The last argument leaves the deal unfinished. The default would step 1.5 s and miss the
    // travelling cards.
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 42, false);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Deal);
    EXPECT_TRUE(t->isAnyCardSpriteMoving());
    // The board is whole at once; only the sprites travel.
    const int counts[10] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
    for (int c = 0; c < 10; ++c) {
        ASSERT_EQ(column(c).count(), counts[c]) << c;
        for (int j = 0; j < counts[c]; ++j)
            EXPECT_EQ(column(c).getCardInfo(j)->m_bOpen, j == counts[c] - 1) << c << "/" << j;
    }
    // The columns take 4 x 6 + 6 x 5 = 54 cards, and five piles of ten hold the other 50 of the
    // 104.
    for (size_t p = 0; p < board().m_aDeckCell.size(); ++p)
        EXPECT_EQ(board().m_aDeckCell[p]->count(), p < 5 ? 10 : 0) << p;
    for (const auto& cell : board().m_aHomeCell)
        EXPECT_EQ(cell->count(), 0);

    // The two steps bracket the end of the deal: the change to Play has to come on frame 80 or 81.
    frames(79); // 1.317 s
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Deal);
    frames(2); // 1.35 s
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Play);
    EXPECT_FALSE(t->isAnyCardSpriteMoving());
    EXPECT_EQ(countEffect("sound/14.ogg"), 1);
    EXPECT_EQ(countEffect("sound/06.ogg"), 0); // the deal is silent card by card

    // Faces, backs and the packed face-down cards of column 0 (six cards: 8 points apart).
    const engine::Vec2 base = t->m_vFieldBasePos[0];
    for (int j = 0; j < 6; ++j) {
        ImgInfo* s = img(column(0).getCardInfo(j)->m_nIdxNumber);
        EXPECT_EQ(s->m_bFlip, j == 5);
        EXPECT_EQ(s->m_CCardImg->getImageName(), j == 5 ? ImgInfo::faceImage(0, s->m_CCardInfo->m_nNumber)
                                                        : std::string("card/card.png"));
        EXPECT_NEAR(s->getCardPos().y, base.y - 8.0f * static_cast<float>(j), 1e-3) << j;
        EXPECT_NEAR(s->getCardPos().x, base.x, 1e-3);
        EXPECT_EQ(s->getLocalZOrder(), j);
        EXPECT_FALSE(s->isDimmed());
    }
    // Stock piles in the bottom right corner with the cells on the left (the side option's default).
    ImgInfo* stock = img(board().m_aDeckCell[4]->getCardInfo(9)->m_nIdxNumber);
    EXPECT_NEAR(stock->getCardPos().x, 480 - (25 * 4 + 30), 1e-3);
    EXPECT_NEAR(stock->getCardPos().y, 80, 1e-3);

    // The same seed deals the same game.
    Json::Value first = fieldAndDeck();
    // The dump is taken before the close because it reads the live table; t must not be used after
    // it.
    closeTable();
    openTable(eGameKind_Classic, 1, 42);
    EXPECT_EQ(fieldAndDeck(), first);
}

TEST_F(TableFixture, ReplayDealsTheLastLayoutAgainWithAnEmptyUndoStack)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 2, 5);
    Json::Value dealt = fieldAndDeck();
    tapStock();
    settle();
    // Shows that the tap really changed the layout; otherwise a replay that did nothing would pass
    // the comparison below.
    ASSERT_EQ(t->m_aUndoData.size(), 1u);
    ASSERT_NE(fieldAndDeck(), dealt);

    t->retryGameInfo();
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Deal);
    waitSeconds(1.5f);
    EXPECT_EQ(fieldAndDeck(), dealt);
    EXPECT_TRUE(t->m_aUndoData.empty());
    EXPECT_EQ(t->m_tGameLv, 2);
    t->UndoButtonCallback(); // nothing to take back
    EXPECT_EQ(fieldAndDeck(), dealt);
}

TEST_F(TableFixture, DumpAndCardCommandsSpeakForTheTable)
{
    std::map<std::string, app::TableCommand> commands;
    std::string why;
    registerTableCommands(commands, [&why](const std::string& w) {
        why = w;
        return false;
    });
    // SetUp opens no table, so the dump is null here and the commands refuse with a reason.
    EXPECT_TRUE(tableDump().isNull());
    EXPECT_FALSE(commands["tapcard"]({"5"}));
    EXPECT_EQ(why, "no game table");

    openTable(eGameKind_Classic, 1, 9);
    Json::Value dump = tableDump();
    for (const char* key : {"gameOrder", "gameLv", "playTime", "moves", "score", "multiMe", "multiEnemy", "field",
                            "home", "deck", "undo", "hints", "moving", "popups"})
        EXPECT_TRUE(dump.isMember(key)) << key;
    EXPECT_EQ(dump["field"].size(), 10u);
    EXPECT_EQ(dump["home"].size(), 8u);
    EXPECT_EQ(dump["field"][0][5].size(), 4u);
    EXPECT_EQ(dump["gameOrder"].asInt(), eGameOrder_Play);

    // The bad calls cover a missing argument, text for a number, card 104 (one past the last,
    // 103), a missing column, column 10 (one past the last, 9) and a negative card.
    const struct {
        const char* name;
        std::vector<std::string> args;
    } bad[] = {{"tapcard", {}}, {"tapcard", {"x"}}, {"tapcard", {"104"}}, {"dragcard", {"3"}},
               {"dragcard", {"3", "10"}}, {"dragcard", {"-1", "2"}}};
    for (const auto& c : bad)
        EXPECT_FALSE(commands[c.name](c.args)) << c.name;
    // A tap on a stock card deals a row.
    const int stockCard = board().m_aDeckCell[4]->getCardInfo(0)->m_nIdxNumber;
    EXPECT_TRUE(commands["tapcard"]({std::to_string(stockCard)}));
    settle();
    // The whole dealt row counts as one move with one undo entry.
    EXPECT_EQ(tableDump()["undo"].asInt(), 1);
    EXPECT_EQ(tableDump()["moves"].asInt(), 1);
}
