// The table on surfaces wider than the design: drops, taps, the deal, a completed run, a resize, the stage and
// the race's bar, at the sizes a desktop window or a tablet held landscape has.
#include "TableFixture.h"
#include "engine/headless/Screenshot.h"
#include "screens/ResultLayer.h"
#include "widgets/SurfaceVeil.h"

namespace {

using Columns = std::array<std::vector<std::pair<int, bool>>, 10>;

std::pair<int, bool> up(int idx) { return {idx, true}; }

struct Surface {
    int width, height;
};
constexpr Surface kWideSurfaces[] = {{1280, 720}, {1920, 1080}, {1000, 400}};

class TableWideTest : public TableFixture {
protected:
    static void surface(Surface s) { engine::Director::getInstance().setSurfaceSize(s.width, s.height); }
    static const TableLayout& layout() { return table()->tableLayout(); }
    static std::string name(Surface s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

    // Every card sprite at its layout's size, and each column's cards on its column's line, inside the surface.
    static void expectCardsLaidOut()
    {
        const TableLayout& l = layout();
        const engine::Rect shown = engine::Director::getInstance().getSurfaceRect();
        for (int c = 0; c < 10; ++c) {
            for (int j = 0; j < column(c).count(); ++j) {
                ImgInfo* card = img(column(c).getCardInfo(j)->m_nIdxNumber);
                ASSERT_TRUE(card);
                EXPECT_FLOAT_EQ(card->m_CCardImg->getScale(), l.cardScale()) << c << "/" << j;
                EXPECT_NEAR(card->getCardPos().x, l.basePoint(c).x, 0.01f) << c << "/" << j;
                const engine::Rect box = card->m_CCardImg->getWorldBoundingBox();
                EXPECT_GE(box.minX(), shown.minX());
                EXPECT_LE(box.maxX(), shown.maxX());
                EXPECT_GE(box.minY(), 0);
            }
        }
    }

    // Column c holds one face-up card, the King of the row down to the 4 from the left: only column c takes
    // the top card of column c + 1, and nothing on its left does.
    void dealStaircase()
    {
        Columns cols;
        for (int c = 0; c < 10; ++c)
            cols[static_cast<size_t>(c)] = {up(12 - c)};
        dealBoard(cols);
    }
};

TEST_F(TableWideTest, TheDealLaysTheColumnsAcrossTheSurfaceUnderTheBarAndTheStockBesideThem)
{
    for (Surface s : kWideSurfaces) {
        SCOPED_TRACE(name(s));
        surface(s);
        openTable(eGameKind_Classic, 1, 1);
        ASSERT_TRUE(layout().isWide());
        expectCardsLaidOut();
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(column(c).count(), c < 4 ? 6 : 5);
        for (int idx = 0; idx < 104; ++idx) {
            if (img(idx)->m_CPosIdx->m_tPosKind == ePosData_Deck) {
                EXPECT_EQ(img(idx)->getCardPos(), layout().deckPoint(img(idx)->m_CPosIdx->m_nPosX)) << idx;
            }
        }
        // The bar's ends keep to the surface's edges: the pause button at the right end, the clock at the left.
        const engine::Rect shown = engine::Director::getInstance().getSurfaceRect();
        auto pause = app::MenuItemFinder::centreOfItemShowing("game/game_btn_pause.png", 1);
        ASSERT_TRUE(pause);
        EXPECT_GT(pause->x, shown.maxX() - 40);
        EXPECT_NEAR(pause->y, layout().barY(), 1);
        EXPECT_LT(table()->getChildByTag(GameUI::kTagClockMinutes)->getPositionX(), shown.minX() + 100);
        closeTable();
    }
}

TEST_F(TableWideTest, DropsAndTapsReachEveryColumn)
{
    for (Surface s : kWideSurfaces) {
        SCOPED_TRACE(name(s));
        surface(s);
        openTable(eGameKind_Classic, 1, 1);
        // Drops: the run grows from the right onto each column in turn, then goes whole onto the empty last one.
        dealStaircase();
        for (int c = 8; c >= 0; --c) {
            ASSERT_TRUE(dragCard(12 - (c + 1), c));
            settle();
            ASSERT_EQ(column(c).count(), 10 - c) << "drop on column " << c;
            EXPECT_EQ(column(c + 1).count(), 0);
        }
        ASSERT_TRUE(dragCard(11, 9));
        settle();
        EXPECT_EQ(column(9).count(), 9) << "drop on the empty column 9";
        expectCardsLaidOut();

        // Taps: each column's card hops onto the column on its left; the last run to the first empty column.
        dealStaircase();
        for (int c = 9; c >= 1; --c) {
            ASSERT_TRUE(tapCard(12 - c));
            settle();
            ASSERT_EQ(column(c - 1).count(), 11 - c) << "tap on column " << c;
        }
        ASSERT_TRUE(tapCard(11));
        settle();
        EXPECT_EQ(column(1).count(), 9) << "tap on column 0";
        expectCardsLaidOut();
        closeTable();
    }
}

// The spacing comes from the room left under the column: a 28-card column on a 1280 x 720 table shows the top
// strip of every card, corner label and all, and ends above the table's edge.
TEST_F(TableWideTest, ALongColumnShowsEveryCardsCornerLabel)
{
    surface({1280, 720});
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    Columns cols;
    for (int k = 0; k < 5; ++k)
        cols[0].push_back({40 + k, false});
    for (int k = 0; k < 23; ++k)
        cols[0].push_back(up(k < 13 ? 12 - k : 25 - (k - 13))); // K..A of one row, then K..4 of the next
    for (int c = 1; c < 10; ++c)
        cols[static_cast<size_t>(c)] = {up(51 + c)};
    dealBoard(cols);
    settle();
    ASSERT_EQ(column(0).count(), 28);
    const float ch = 66 * t->tableLayout().cardScale();
    for (int j = 0; j + 1 < 28; ++j) {
        const engine::Rect own = img(column(0).getCardInfo(j)->m_nIdxNumber)->m_CCardImg->getBoundingBox();
        const engine::Rect next = img(column(0).getCardInfo(j + 1)->m_nIdxNumber)->m_CCardImg->getBoundingBox();
        const float strip = own.maxY() - next.maxY();
        EXPECT_GE(strip, (j < 5 ? TableLayout::kBackShare : TableLayout::kLabelShare) * ch - 0.01f) << j;
    }
    const engine::Rect last = img(column(0).lastCardInfo()->m_nIdxNumber)->m_CCardImg->getBoundingBox();
    EXPECT_GE(last.minY(), t->tableLayout().columnFloor() - 0.01f);
    if (const char* folder = std::getenv("SPIDER_WIDE_SHOTS"))
        engine::Screenshot::save(std::string(folder) + "/long-column-1280x720.png");
}

TEST_F(TableWideTest, ACompletedRunGoesToItsCellBesideTheColumns)
{
    surface({1920, 1080});
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    dealCompletableRun();
    ASSERT_TRUE(tapCard(13));
    settle();
    ASSERT_EQ(board().m_aHomeCell[0]->count(), 13);
    const TableLayout& l = t->tableLayout();
    for (int idx = 13; idx < 26; ++idx) {
        EXPECT_EQ(img(idx)->getCardPos(), l.homePoint(0)) << idx;
        EXPECT_FLOAT_EQ(img(idx)->m_CCardImg->getScale(), l.cardScale());
    }
    EXPECT_LT(l.homePoint(0).x, l.basePoint(0).x - 48 * l.cardScale());
}

TEST_F(TableWideTest, AResizeLaysTheTableOutAgainOnceTheCardsAreStill)
{
    surface({1280, 720});
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    const float wideScale = t->tableLayout().cardScale();
    expectCardsLaidOut();

    // Cards on their way: the new layout waits for them to land.
    const int top = column(4).lastCardInfo()->m_nIdxNumber;
    ASSERT_TRUE(tapCard(top));
    frames(1);
    const bool moving = t->isAnyCardSpriteMoving();
    surface({1000, 400});
    frames(1);
    ASSERT_TRUE(moving);
    EXPECT_FLOAT_EQ(t->tableLayout().cardScale(), wideScale);
    settle();
    frames(1);
    EXPECT_FLOAT_EQ(t->tableLayout().shown().size.width, 2000);
    expectCardsLaidOut();

    // Back to the design's shape: the portrait table, to the unit.
    surface({480, 800});
    frames(1);
    EXPECT_FALSE(t->tableLayout().isWide());
    expectCardsLaidOut();
    EXPECT_EQ(t->m_pEmptyCell[0]->getPosition(), engine::Vec2(24, 640));
    auto hint = app::MenuItemFinder::centreOfItemShowing("game/game_btn_hint.png", 1);
    ASSERT_TRUE(hint);
    EXPECT_LT(hint->x, 48);
}

TEST_F(TableWideTest, TheStageAndRaceBarsStayAcrossTheTop)
{
    for (_gameKind kind : {eGameKind_Stage, eGameKind_Multi}) {
        SCOPED_TRACE(kind);
        surface({1920, 1080});
        if (kind == eGameKind_Multi) {
            hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
            for (auto [info, nation] : {std::pair{&bridge->m_CMeInfo, "kr"}, std::pair{&bridge->m_CEnemyInfo, "us"}}) {
                *info = MultiPlayerInfo::create();
                (*info)->m_CName = "Rival";
                (*info)->m_CNation = nation;
            }
        }
        SpiderGameScene* t = openTable(kind, 1, 1, kind == eGameKind_Stage);
        if (kind == eGameKind_Multi)
            t->setEnemyInfo();
        const engine::Rect shown = engine::Director::getInstance().getSurfaceRect();
        const float barY = t->tableLayout().barY();
        int onBar = 0;
        std::vector<engine::Node*> shownNodes;
        for (const auto& child : t->getChildren()) {
            // The cloth's tiles (under everything) run past the edges; a menu is as large as the design, its
            // buttons are what shows.
            if (!child->isVisible() || std::string(child->typeName()) == "ImgInfo" || child->getLocalZOrder() < 0)
                continue;
            if (std::string(child->typeName()) == "Menu") {
                for (const auto& item : child->getChildren())
                    shownNodes.push_back(item.get());
            } else {
                shownNodes.push_back(child.get());
            }
        }
        for (engine::Node* node : shownNodes) {
            const engine::Rect box = node->getWorldBoundingBox();
            if (box.size.width <= 0)
                continue;
            // Everything of the display lies on the surface.
            EXPECT_GE(box.minX(), shown.minX() - 0.5f) << node->typeName() << " " << node->getTag();
            EXPECT_LE(box.maxX(), shown.maxX() + 0.5f) << node->typeName() << " " << node->getTag();
            onBar += box.midY() > barY - 60;
        }
        EXPECT_GE(onBar, 4);
        if (const char* folder = std::getenv("SPIDER_WIDE_SHOTS"))
            engine::Screenshot::save(std::string(folder) + (kind == eGameKind_Stage ? "/stage" : "/race") + ".png");
        if (kind == eGameKind_Stage) {
            engine::Node* panel = t->getChildByTag(GameUI::kTagStageTimePanel);
            ASSERT_TRUE(panel);
            EXPECT_NEAR(panel->getPositionY(), barY - 10, 0.01f);
        } else {
            // The gauges keep to their ends: the player's at the left, the rival's at the right.
            EXPECT_LT(t->getChildByTag(GameUI::kTagMyGauge)->getPositionX(), shown.minX() + 0.3f * 480);
            EXPECT_GT(t->getChildByTag(GameUI::kTagEnemyGauge)->getPositionX(), shown.maxX() - 0.3f * 480);
        }
        closeTable();
    }
}

// Popups made at one size keep the whole surface veiled when the window is resized under them: beside the design
// nothing of the table shows undarkened or takes a touch.
TEST_F(TableWideTest, AResizeStretchesTheVeilsOfOpenPopupsOverTheNewSurface)
{
    surface({1280, 720});
    openTable(eGameKind_Classic, 1, 1);
    pressButton("game/game_btn_pause.png");
    table()->addChild(ResultLayer::createWithClassicMode(500, 600, 300), GameUI::kZResultPopup,
                      GameUI::kTagResultPopup);
    frames(2);
    ASSERT_TRUE(table()->getChildByTag(GameUI::kTagPausePopup));
    for (Surface s : {Surface{1000, 400}, Surface{480, 800}, Surface{1920, 1080}}) {
        SCOPED_TRACE(name(s));
        surface(s);
        frames(1);
        const engine::Rect shown = engine::Director::getInstance().getSurfaceRect();
        int veils = 0;
        std::function<void(engine::Node*)> visit = [&](engine::Node* at) {
            if (dynamic_cast<SurfaceVeil*>(at)) {
                ++veils;
                ASSERT_EQ(at->getChildren().size(), 1u);
                const engine::Rect box = at->getChildren()[0]->getWorldBoundingBox();
                EXPECT_NEAR(box.minX(), shown.minX(), 0.01f);
                EXPECT_NEAR(box.maxX(), shown.maxX(), 0.01f);
                EXPECT_NEAR(box.minY(), shown.minY(), 0.01f);
                EXPECT_NEAR(box.maxY(), shown.maxY(), 0.01f);
            }
            for (const auto& child : at->getChildren())
                visit(child.get());
        };
        visit(table());
        EXPECT_EQ(veils, 4); // two under the pause popup, two under the result
    }
}

} // namespace
