#pragma once
// A vertical scrolling list. Only the rows in view exist as nodes; they are asked for on demand and dropped when
// they scroll out. The content offset is the position of the content inside the view: 0 shows the content's
// bottom edge at the view's bottom, minContainerOffset() its top at the view's top.
#include "engine/Node.h"
#include "engine/TableViewCell.h"

#include <map>
#include <vector>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class TableViewDataSource;
class TableViewDelegate;
class Touch;

class TableView : public Node {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // Movement (design units) after which a touch is a drag, not a tap on a cell.
    static constexpr float kDragThreshold = 5.0f;

    static RefPtr<TableView> create(TableViewDataSource* dataSource, Size viewSize);
    const char* typeName() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDelegate* getDelegate() const { return m_delegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }
    void setViewSize(Size size);
    Size getViewSize() const { return m_contentSize; }
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }

    void reloadData();
    // The visible cell of a row, or null.
    TableViewCell* cellAtIndex(int idx) const;
    // A cell that scrolled out, for the data source to fill again; null when there is none.
    RefPtr<TableViewCell> dequeueCell();
    int numberOfCells() const { return static_cast<int>(m_sizes.size()); }

    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    Node* getContainer() const { return m_container.get(); }
    bool isDragging() const { return m_dragging; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    TableView() = default;
    template <typename T>
    friend RefPtr<T> createNode();
    bool init() override;

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    Vec2 clampOffset(Vec2 offset) const;
    void applyOffset(Vec2 offset);
    void updateCells();
    float cellBottom(int idx) const; // in container space
    void stopScrolling();
    void decelerate(float dt);
    void animateOffset(float dt);

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::TopDown;
    RefPtr<Node> m_container;
    RefPtr<EventListenerTouchOneByOne> m_listener;
    std::vector<Size> m_sizes;
    std::vector<float> m_starts; // running sum of heights, from the first row
    std::map<int, RefPtr<TableViewCell>> m_cellsUsed;
    std::vector<RefPtr<TableViewCell>> m_cellsFreed;
    bool m_touchEnabled = true;
    bool m_loaded = false;
    bool m_updatingCells = false;
    bool m_tracking = false;
    bool m_dragging = false;
    float m_velocity = 0;     // units per second, while decelerating
    double m_lastMoveTime = 0;
    Vec2 m_animFrom, m_animTo;
    float m_animElapsed = 0;
};

} // namespace engine
