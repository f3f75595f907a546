#pragma once
// Stage selection: the stages as a winding path of cards, four to a row, in a list whose first row is at the
// bottom; a top bar with the back button and the stars won against the stars possible.
#include "engine/EventListenerKeyboard.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "engine/TableViewDataSource.h"
#include "engine/TableViewDelegate.h"

namespace engine {
class Event;
class Scene;
}

class StageSelectScene : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kCardsPerRow = 4;
    static constexpr float kRowWidth = 100;
    static constexpr float kRowHeight = 150;
    static constexpr float kViewWidth = 480;
    static constexpr float kViewHeight = 660;
    static constexpr int kTagTotalStar = 10;
    static constexpr int kTagStarsPossible = 11;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<StageSelectScene> create();
    ~StageSelectScene() override;
    const char* typeName() const override { return "StageSelectScene"; }

    void MenuCallback(engine::MenuItem* sender);
    void onKeyReleased(int keyCode, engine::Event* event);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // The row the list opens on for played stages of stageCount.
    static int startingRow(int played, int stageCount);

    engine::TableView* tableView() const { return m_pTableView.get(); }

    engine::RefPtr<engine::EventListenerKeyboard> m_pKeyListener;
    int m_nTableCount = 0;
    engine::RefPtr<engine::TableView> m_pTableView;

protected:
    StageSelectScene() = default;
    bool init() override;
    void onEnter() override;
    void onExit() override;

private:
    static void openMainMenu();
    void removeKeyListener();
};
