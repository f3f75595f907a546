// The engine core's own costs: starting a deal's worth of animations, timers, touch delivery through a
// screen full of buttons, table view scrolling and the idle loop's wait query.
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TableView.h"
#include "engine/TableViewDataSource.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

RefPtr<Scene> freshScene()
{
    Director& director = Director::getInstance();
    director.reset();
    auto scene = Scene::create();
    director.runWithScene(scene);
    return scene;
}

// 104 cards each given a delayed move with a call-back, then run to the end: one whole deal.
void BM_DealOfActions(benchmark::State& state)
{
    auto scene = freshScene();
    std::vector<RefPtr<Node>> cards;
    for (int i = 0; i < 104; ++i) {
        cards.push_back(Node::create());
        scene->addChild(cards.back());
    }
    int landed = 0;
    for (auto _ : state) {
        for (int i = 0; i < 104; ++i) {
            cards[i]->setPosition(440, 60);
            cards[i]->runAction(Sequence::create({DelayTime::create(0.01f * float(i % 10)),
                                                  MoveTo::create(0.2f, Vec2(30 + float(i % 10) * 46, 700)),
                                                  CallFunc::create([&landed] { ++landed; })}));
        }
        for (int f = 0; f < 18; ++f)
            Director::getInstance().stepFrame(kFrame);
    }
    benchmark::DoNotOptimize(landed);
    state.SetItemsProcessed(state.iterations() * 18);
    state.SetLabel("items = frames");
    Director::getInstance().reset();
}
BENCHMARK(BM_DealOfActions);

// A frame with 200 interval timers and 20 per-frame updates.
void BM_TimersFrame(benchmark::State& state)
{
    auto scene = freshScene();
    int fired = 0;
    for (int i = 0; i < 220; ++i) {
        auto node = Node::create();
        scene->addChild(node);
        node->schedule("t", [&fired](float) { ++fired; }, i < 200 ? 0.1f * float(1 + i % 10) : 0.0f);
    }
    for (auto _ : state)
        Director::getInstance().stepFrame(kFrame);
    benchmark::DoNotOptimize(fired);
    Director::getInstance().reset();
}
BENCHMARK(BM_TimersFrame);

// One tap through 40 menus of 5 buttons each over a fixed-priority listener.
void BM_TapThroughButtons(benchmark::State& state)
{
    auto scene = freshScene();
    for (int m = 0; m < 40; ++m) {
        std::vector<RefPtr<MenuItem>> items;
        for (int i = 0; i < 5; ++i) {
            auto item = MenuItem::create([](MenuItem*) {});
            item->setContentSize(Size(40, 40));
            item->setPosition(float(i) * 90 + 30, float(m) * 19 + 10);
            items.push_back(item);
        }
        scene->addChild(Menu::create(items), m);
    }
    auto table = EventListenerTouchOneByOne::create();
    table->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance().getEventDispatcher().addListenerWithFixedPriority(table, 200);
    for (auto _ : state) {
        Director::getInstance().queueTouch(TouchPhase::Began, Vec2(475, 795));
        Director::getInstance().queueTouch(TouchPhase::Ended, Vec2(475, 795));
        Director::getInstance().stepFrame(kFrame);
    }
    Director::getInstance().reset();
}
BENCHMARK(BM_TapThroughButtons);

class Rows : public TableViewDataSource {
public:
    int numberOfCellsInTableView(TableView*) override { return 50; }
    Size tableCellSizeForIndex(TableView*, int) override { return Size(480, 150); }
    RefPtr<TableViewCell> tableCellAtIndex(TableView*, int) override
    {
        auto cell = TableViewCell::create();
        for (int i = 0; i < 4; ++i) {
            auto item = MenuItem::create([](MenuItem*) {});
            item->setContentSize(Size(90, 120));
            item->setPosition(60 + float(i) * 120, 75);
            auto menu = Menu::create({item});
            menu->setSwallowTouches(false);
            cell->addChild(menu);
        }
        return cell;
    }
};

// Scrolling the stage list by 10 units a frame: rows built and dropped as they cross the edges.
void BM_TableViewScroll(benchmark::State& state)
{
    auto scene = freshScene();
    Rows rows;
    auto table = TableView::create(&rows, Size(480, 660));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    scene->addChild(table);
    table->reloadData();
    float y = 0, step = -10;
    for (auto _ : state) {
        y += step;
        if (y < table->minContainerOffset().y || y > 0)
            step = -step;
        table->setContentOffset(Vec2(0, y));
    }
    Director::getInstance().reset();
}
BENCHMARK(BM_TableViewScroll);

// The desktop loop asks this before every wait; a screen of 500 idle nodes with 30 timers.
void BM_SecondsUntilNextWork(benchmark::State& state)
{
    auto scene = freshScene();
    for (int i = 0; i < 500; ++i) {
        auto node = Node::create();
        scene->addChild(node);
        if (i < 30)
            node->schedule("t", [](float) {}, 1.0f);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Director::getInstance().secondsUntilNextWork());
    Director::getInstance().reset();
}
BENCHMARK(BM_SecondsUntilNextWork);

} // namespace
