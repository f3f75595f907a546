#include "CoreFixture.h"

#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "engine/TableViewDataSource.h"
#include "engine/TableViewDelegate.h"

#include <set>

using namespace engine;
using coretest::CoreFixture;
using coretest::NullRenderer;

namespace {

// Rows of 100 x 150 units, as the stage list has; optionally a non-swallowing button on every row.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, int) override { return Size(100, 150); }
    RefPtr<TableViewCell> tableCellAtIndex(TableView* table, int idx) override
    {
        asked.push_back(idx);
        RefPtr<TableViewCell> cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell)
            cell = TableViewCell::create();
        if (withButtons) {
            auto item = MenuItem::create([this, idx](MenuItem*) { pressed.push_back(idx); });
            item->setContentSize(Size(100, 100));
            item->setPosition(240, 75);
            auto menu = Menu::create({item});
            menu->setSwallowTouches(false);
            cell->removeAllChildren();
            cell->addChild(menu);
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(TableView*) override { ++scrolls; }

    int count = 20;
    bool reuse = false, withButtons = false;
    std::vector<int> asked, touched, pressed;
    int scrolls = 0;
};

class TableViewTest : public CoreFixture {
protected:
    RefPtr<TableView> makeTable(TableView::VerticalFillOrder order)
    {
        auto table = TableView::create(&rows, Size(480, 660));
        table->setDelegate(&rows);
        table->setVerticalFillOrder(order);
        table->setPosition(0, 10);
        scene->addChild(table);
        table->reloadData();
        return table;
    }
    static std::set<int> visibleRows(TableView& table)
    {
        std::set<int> out;
        for (auto& child : table.getContainer()->getChildren())
            out.insert(static_cast<TableViewCell*>(child.get())->getIdx());
        return out;
    }
    void drag(Vec2 from, Vec2 to, int steps = 10)
    {
        director().queueTouch(TouchPhase::Began, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            director().queueTouch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
        director().queueTouch(TouchPhase::Ended, to);
        frames(1);
    }
    Rows rows;
};

TEST_F(TableViewTest, BottomUpRowsAreMadeOnDemandAndDroppedOutOfView)
{
    auto table = makeTable(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(480, 3000));
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, 660 - 3000));
    EXPECT_EQ(table->maxContainerOffset(), Vec2(0, 0));
    // Row 0 at the bottom: 660 units show rows 0..4.
    EXPECT_EQ(visibleRows(*table), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 300));

    // Offset -150 k puts row k at the bottom edge.
    table->setContentOffset(Vec2(0, -150 * 7));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -1050));
    EXPECT_EQ(visibleRows(*table), (std::set<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(table->cellAtIndex(7)->getWorldBoundingBox().minY(), 10);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_GT(rows.scrolls, 0);

    // Offsets beyond the content are clamped.
    table->setContentOffset(Vec2(0, -99999));
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_EQ(visibleRows(*table), (std::set<int>{15, 16, 17, 18, 19}));

    // Animated: there after a short while, not at once.
    table->setContentOffset(Vec2(0, -300), true);
    EXPECT_NE(table->getContentOffset(), Vec2(0, -300));
    frames(20);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -300));

    NullRenderer renderer;
    director().drawScene(renderer);
    ASSERT_EQ(renderer.clips.size(), 1u);
    EXPECT_EQ(renderer.clips[0], Rect(0, 10, 480, 660));
    EXPECT_EQ(renderer.pops, 1);
}

TEST_F(TableViewTest, TopDownStartsAtTheTopAndReusesDequeuedCells)
{
    rows.reuse = true;
    auto table = makeTable(TableView::VerticalFillOrder::TopDown);
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_EQ(visibleRows(*table), (std::set<int>{0, 1, 2, 3, 4}));
    // Row 0's top edge is the view's top edge.
    EXPECT_EQ(table->cellAtIndex(0)->getWorldBoundingBox().maxY(), 670);
    TableViewCell* first = table->cellAtIndex(0);
    table->setContentOffset(table->minContainerOffset() + Vec2(0, 150 * 5));
    EXPECT_EQ(visibleRows(*table), (std::set<int>{5, 6, 7, 8, 9}));
    bool reused = false;
    for (int i = 5; i <= 9; ++i)
        reused = reused || table->cellAtIndex(i) == first;
    EXPECT_TRUE(reused);

    // Fewer rows than fit: they hang from the top.
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(table->cellAtIndex(0)->getWorldBoundingBox().maxY(), 670);
    EXPECT_EQ(visibleRows(*table), (std::set<int>{0, 1}));
}

TEST_F(TableViewTest, DragScrollsWithTheFingerAndATapTouchesACell)
{
    auto table = makeTable(TableView::VerticalFillOrder::BottomUp);
    table->setContentOffset(Vec2(0, -600));
    drag(Vec2(240, 300), Vec2(240, 200)); // finger down 100 units: the content follows
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -700));
    EXPECT_TRUE(rows.touched.empty());
    frames(120); // any glide after release stays inside the content
    Vec2 rest = table->getContentOffset();
    EXPECT_LE(rest.y, 0);
    EXPECT_GE(rest.y, table->minContainerOffset().y);

    table->setContentOffset(Vec2(0, 0));
    drag(Vec2(240, 300), Vec2(240, 500)); // past the bottom edge: clamped
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));

    frames(120);
    tap(Vec2(240, 100)); // row 0 spans 10..160
    tap(Vec2(240, 700)); // outside the view
    EXPECT_EQ(rows.touched, std::vector<int>{0});
}

TEST_F(TableViewTest, NonSwallowingMenuInACellLetsTheTableScroll)
{
    rows.withButtons = true;
    auto table = makeTable(TableView::VerticalFillOrder::BottomUp);
    // A tap on a row's button reaches the button and the table alike.
    tap(Vec2(240, 85));
    EXPECT_EQ(rows.pressed, std::vector<int>{0});
    EXPECT_EQ(rows.touched, std::vector<int>{0});
    // A drag that starts on a button still scrolls the list; it is no tap on a cell. (The plain menu still
    // activates a button released under the finger.)
    drag(Vec2(240, 85), Vec2(240, 45));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -40));
    EXPECT_EQ(rows.touched.size(), 1u);
    rows.pressed.clear();

    // Row 4's button sticks out of the view's top (670): only its visible part answers.
    table->setContentOffset(Vec2(0, 0));
    frames(1);
    tap(Vec2(240, 700));
    tap(Vec2(240, 650));
    EXPECT_EQ(rows.pressed, std::vector<int>{4});
}

} // namespace
