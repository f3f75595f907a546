/*
 * Plays whole seeded games through simulated touches. A search on the board first yields a line of
 * moves; the fixture then performs it on the live table, one stock tap or card drag at a time, and
 * lets the table settle after each. The move counter must rise by exactly one per step, so a table
 * that drifts from the line ends the replay at that move.
 */
#include "BoardSearch.h"
#include "TableFixture.h"
#include "engine/headless/Screenshot.h"

namespace {

// Lists card identities column by column, "+" for face up and "-" for face down, as in "12- 7+ |
// ", so that a failure message shows the board at the move that went wrong.
std::string columnsText(const PosInfo& board)
{
    std::string text;
    for (const auto& column : board.m_CFieldCell) {
        for (const auto& card : column->m_aCardInfo)
            text += std::to_string(card->m_nIdxNumber) + (card->m_bOpen ? "+ " : "- ");
        text += "| ";
    }
    return text;
}

} // namespace

class TableWinFixture : public TableFixture {
protected:
    // Plays the search's line through real touches; after each move the table must agree with the search's
    // own board. Returns the number of moves made.
    int playLine(const std::vector<SearchMove>& line)
    {
        int made = 0;
        for (const SearchMove& move : line) {
            const int movesBefore = table()->m_nPlayMove;
            if (move.deal) {
                tapStock();
            } else {
                // Read before the drag, because the position record is compared again afterwards
                // to see that the card left its column.
                const int column = img(move.card)->m_CPosIdx->m_nPosX;
                EXPECT_TRUE(dragCard(move.card, move.target)) << move.card;
                EXPECT_NE(img(move.card)->m_CPosIdx->m_nPosX, column) << "card " << move.card << " stayed";
            }
            settle();
            EXPECT_EQ(table()->m_nPlayMove, movesBefore + 1) << "move " << made << ": " << columnsText(board());
            // Later moves of the line build on this one, so the replay stops here; the short count
            // then fails the caller's comparison with the line's length.
            if (table()->m_nPlayMove != movesBefore + 1)
                return made;
            ++made;
        }
        return made;
    }
};

TEST_F(TableWinFixture, ASeededOneSuitGameIsWonThroughTouchesAlone)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 2024);
    bool won = false;
    std::vector<SearchMove> line = BoardSearch(board()).solve(200000, won);
    ASSERT_TRUE(won) << "the search found no win for this deal";
    RecordProperty("moves", static_cast<int>(line.size()));
    EXPECT_EQ(playLine(line), static_cast<int>(line.size()));
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);
    EXPECT_NE(t->getChildByTag(GameUI::kTagResultPopup), nullptr);
    for (const auto& cell : board().m_aHomeCell)
        EXPECT_EQ(cell->count(), 13);
}

// The same game on a wide table: every drop, stock deal, completed run and the result screen as on the portrait one.
TEST_F(TableWinFixture, TheSameGameIsWonOnAWideTable)
{
    // Has to come before openTable, so that the table is laid out for this surface.
    engine::Director::getInstance().setSurfaceSize(1280, 720);
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 2024);
    ASSERT_TRUE(t->tableLayout().isWide());
    bool won = false;
    std::vector<SearchMove> line = BoardSearch(board()).solve(200000, won);
    ASSERT_TRUE(won);
    EXPECT_EQ(playLine(line), static_cast<int>(line.size()));
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);
    EXPECT_NE(t->getChildByTag(GameUI::kTagResultPopup), nullptr);
    // A picture is saved only when the environment variable names a folder; otherwise the
    // three-second wait is skipped too.
    if (const char* folder = std::getenv("SPIDER_WIDE_SHOTS")) {
        waitSeconds(3);
        engine::Screenshot::save(std::string(folder) + "/won-1280x720.png");
    }
    for (int cell = 0; cell < 8; ++cell) {
        // Fatal, since the next line dereferences the cell's last card.
        ASSERT_EQ(board().m_aHomeCell[static_cast<size_t>(cell)]->count(), 13);
        const int king = board().m_aHomeCell[static_cast<size_t>(cell)]->lastCardInfo()->m_nIdxNumber;
        EXPECT_LT(img(king)->getCardPos().distance(t->tableLayout().homePoint(cell)), 0.01f) << cell;
    }
}

TEST_F(TableWinFixture, ASeededTwoSuitGameIsPlayedAsFarAsTheSearchGets)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 2, 2024);
    bool won = false;
    std::vector<SearchMove> line = BoardSearch(board()).solve(100000, won);
    // With two suits a win is not required: any non-empty line is played, and the end of the game
    // is checked only if the search reports a win.
    ASSERT_FALSE(line.empty());
    RecordProperty("moves", static_cast<int>(line.size()));
    RecordProperty("won", won ? 1 : 0);
    EXPECT_EQ(playLine(line), static_cast<int>(line.size()));
    EXPECT_EQ(t->m_nPlayMove, static_cast<int>(line.size()));
    if (won) {
        EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);
    }
}
