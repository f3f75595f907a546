/*
 * Scrolls a column of rows by moving one container node inside a clipped view, keeping cells just
 * for rows that overlap the view. reloadData() asks the data source for count and sizes and must
 * run before any row shows. From then on drags, gliding, animation and setContentOffset() end in
 * applyOffset(), which moves the container, lets updateCells() recycle and request cells, and then
 * tells the delegate. Touches arrive through a listener held from onEnter() to onExit(); a touch
 * becomes either a drag, which may glide on, or a tap on a cell.
 */
#include "engine/TableView.h"

#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TableViewDataSource.h"
#include "engine/TableViewDelegate.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr const char* kDecelerateKey = "engine.tableview.decelerate";
constexpr const char* kAnimateKey = "engine.tableview.animate";
constexpr float kAnimateSeconds = 0.15f;
constexpr float kStopSpeed = 15.0f;     // units per second
// Applied as a power of the frame time: 1000 units per second falls to 50 after one second.
constexpr float kFrictionPerSecond = 0.05f; // speed left after one second of gliding
constexpr size_t kMaxFreedCells = 8;
} // namespace

RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, Size viewSize)
{
    auto table = createNode<TableView>();
    if (!table)
        return nullptr;
    table->m_dataSource = dataSource;
    table->setViewSize(viewSize);
    return table;
}

bool TableView::init()
{
    m_container = Node::create();
    addChild(m_container);
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (order == m_fillOrder)
        return;
    m_fillOrder = order;
    if (m_loaded)
        reloadData();
}

void TableView::setViewSize(Size size)
{
    setContentSize(size);
    if (m_loaded)
        applyOffset(clampOffset(getContentOffset()));
}

void TableView::onEnter()
{
    Node::onEnter();
    if (!m_listener->isRegistered())
        Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(m_listener, this);
}

void TableView::onExit()
{
    Director::getInstance().getEventDispatcher().removeEventListener(m_listener.get());
    // With the listener gone no end or cancel would arrive, and a stale m_tracking would refuse
    // the next touch after re-entry.
    m_tracking = m_dragging = false;
    stopScrolling();
    Node::onExit();
}

void TableView::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                      Color3B parentColor)
{
    if (!m_visible)
        return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    renderer.pushClip(world.applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height)));
    Node::visit(renderer, parentWorld, parentOpacity, parentColor);
    renderer.popClip();
}

void TableView::reloadData()
{
    // updateCells() is walking the row tables while the data source runs; rebuilding them here
    // would pull them from under it.
    if (m_updatingCells) {
        logf("TableView: reloadData from inside a data source call is ignored");
        return;
    }
    for (auto& [idx, cell] : m_cellsUsed) {
        cell->removeFromParent(true);
        cell->reset();
    }
    m_cellsUsed.clear();
    m_cellsFreed.clear();
    m_sizes.clear();
    m_starts.clear();
    int count = m_dataSource ? std::max(0, m_dataSource->numberOfCellsInTableView(this)) : 0;
    float total = 0, width = m_contentSize.width;
    for (int i = 0; i < count; ++i) {
        Size size = m_dataSource->tableCellSizeForIndex(this, i);
        // m_starts gets one entry more than there are rows. Heights 40, 60 and 50 give 0, 40, 100
        // and 150, the last being the total.
        m_starts.push_back(total);
        m_sizes.push_back(size);
        total += std::max(0.0f, size.height);
        width = std::max(width, size.width);
    }
    m_starts.push_back(total);
    m_container->setContentSize(Size(width, total));
    Vec2 offset = getContentOffset();
    if (!m_loaded) {
        // Open on the first row.
        offset = m_fillOrder == VerticalFillOrder::TopDown ? minContainerOffset() : maxContainerOffset();
        m_loaded = true;
    }
    applyOffset(clampOffset(offset));
}

// Container space grows upwards. With starts 0, 40, 100, 150, row 0 has its bottom at 0 when
// filling bottom up, and at 150 - 40 = 110 when filling top down.
float TableView::cellBottom(int idx) const
{
    auto i = static_cast<size_t>(idx);
    if (m_fillOrder == VerticalFillOrder::BottomUp)
        return m_starts[i];
    return m_starts.back() - m_starts[i + 1];
}

TableViewCell* TableView::cellAtIndex(int idx) const
{
    auto it = m_cellsUsed.find(idx);
    return it == m_cellsUsed.end() ? nullptr : it->second.get();
}

RefPtr<TableViewCell> TableView::dequeueCell()
{
    if (m_cellsFreed.empty())
        return nullptr;
    RefPtr<TableViewCell> cell = m_cellsFreed.back();
    m_cellsFreed.pop_back();
    return cell;
}

Vec2 TableView::getContentOffset() const { return m_container->getPosition(); }

Vec2 TableView::minContainerOffset() const
{
    Size content = m_container->getContentSize();
    // A view 400 high with content 1000 high gives y = -600. Content 150 high gives 250, above the
    // maximum of 0, a case clampOffset() treats apart.
    return Vec2(std::min(0.0f, m_contentSize.width - content.width), m_contentSize.height - content.height);
}

Vec2 TableView::maxContainerOffset() const { return Vec2(0, 0); }

Vec2 TableView::clampOffset(Vec2 offset) const
{
    Vec2 low = minContainerOffset(), high = maxContainerOffset();
    float x = std::clamp(offset.x, low.x, high.x);
    float y;
    // std::clamp needs low <= high. That holds for x, since its minimum is never above 0, but not
    // for y.
    if (low.y > high.y) // content shorter than the view: it sits at the side the rows start from
        y = m_fillOrder == VerticalFillOrder::TopDown ? low.y : high.y;
    else
        y = std::clamp(offset.y, low.y, high.y);
    return Vec2(x, y);
}

void TableView::setContentOffset(Vec2 offset, bool animated)
{
    stopScrolling();
    offset = clampOffset(offset);
    if (!animated) {
        applyOffset(offset);
        return;
    }
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animElapsed = 0;
    schedule(kAnimateKey, [this](float dt) { animateOffset(dt); }, 0);
}

void TableView::animateOffset(float dt)
{
    m_animElapsed += dt;
    // Capped at 1 so that a long frame cannot overshoot the target; 0.05 s of 0.15 gives a third
    // of the way.
    float t = std::min(1.0f, m_animElapsed / kAnimateSeconds);
    applyOffset(m_animFrom + (m_animTo - m_animFrom) * t);
    if (t >= 1)
        unschedule(kAnimateKey);
}

void TableView::stopScrolling()
{
    m_velocity = 0;
    unschedule(kDecelerateKey);
    unschedule(kAnimateKey);
}

void TableView::applyOffset(Vec2 offset)
{
    // Moved first, because updateCells() works out the visible band from the container's position.
    m_container->setPosition(offset);
    updateCells();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void TableView::updateCells()
{
    // Guards against re-entry: a data source that scrolls the table from its callback still moves
    // the container, but starts no nested pass over the cells.
    if (m_updatingCells || !m_loaded)
        return;
    m_updatingCells = true;
    // The visible band in container space: offset -600 in a view 400 high shows 600 to 1000.
    float viewLow = -m_container->getPositionY();
    float viewHigh = viewLow + m_contentSize.height;
    auto inView = [&](int idx) {
        float bottom = cellBottom(idx);
        float top = bottom + m_sizes[static_cast<size_t>(idx)].height;
        return top > viewLow && bottom < viewHigh;
    };
    // Rows that left go first, so that their cells are in the pool when the data source calls
    // dequeueCell() below.
    for (auto it = m_cellsUsed.begin(); it != m_cellsUsed.end();) {
        if (it->first < numberOfCells() && inView(it->first)) {
            ++it;
            continue;
        }
        // This reference keeps the cell alive once erase() drops the map's own.
        RefPtr<TableViewCell> cell = it->second;
        it = m_cellsUsed.erase(it);
        cell->removeFromParent(true);
        cell->reset();
        if (m_cellsFreed.size() < kMaxFreedCells)
            m_cellsFreed.push_back(cell);
    }
    for (int idx = 0; idx < numberOfCells() && m_dataSource; ++idx) {
        if (!inView(idx) || m_cellsUsed.count(idx))
            continue;
        RefPtr<TableViewCell> cell = m_dataSource->tableCellAtIndex(this, idx);
        if (!cell) {
            logf("TableView: no cell for row %d", idx);
            continue;
        }
        if (cell->getParent())
            cell->removeFromParent(false);
        // Takes the cell out of the pool in case the source returned one that is still there;
        // otherwise it could be handed out for a second row.
        std::erase(m_cellsFreed, cell);
        Size size = m_sizes[static_cast<size_t>(idx)];
        cell->setIdx(idx);
        cell->setAnchorPoint(Vec2(0, 0));
        cell->setContentSize(size);
        cell->setPosition(0, cellBottom(idx));
        m_container->addChild(cell);
        m_cellsUsed[idx] = cell;
    }
    m_updatingCells = false;
}

bool TableView::onTouchBegan(Touch* touch, Event*)
{
    // m_tracking keeps a second finger from taking over a running touch.
    if (!m_touchEnabled || m_tracking || !isRunning() || !isVisibleInTree())
        return false;
    if (!getWorldBoundingBox().containsPoint(touch->getLocation()))
        return false;
    stopScrolling();
    m_tracking = true;
    m_dragging = false;
    m_lastMoveTime = Director::getInstance().getTotalTime();
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event*)
{
    if (!m_tracking)
        return;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    if (!m_dragging) {
        Vec2 start = convertToNodeSpace(touch->getStartLocation());
        if (local.distance(start) <= kDragThreshold)
            return;
        m_dragging = true;
        previous = start; // the finger's whole travel so far moves the list
    }
    float dy = local.y - previous.y;
    Vec2 before = getContentOffset();
    Vec2 after = clampOffset(before + Vec2(0, dy));
    if (!(after == before))
        applyOffset(after);
    double now = Director::getInstance().getTotalTime();
    // Two moves may see the same total time; the floor avoids dividing by zero, and 10 units then
    // count as 1200 per second.
    double dt = std::max(now - m_lastMoveTime, 1.0 / 120);
    m_lastMoveTime = now;
    m_velocity = static_cast<float>(dy / dt);
}

void TableView::onTouchEnded(Touch* touch, Event*)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_dragging) {
        m_dragging = false;
        if (std::fabs(m_velocity) > kStopSpeed)
            schedule(kDecelerateKey, [this](float dt) { decelerate(dt); }, 0);
        else
            m_velocity = 0;
        return;
    }
    if (!m_delegate || !getWorldBoundingBox().containsPoint(touch->getLocation()))
        return;
    // Rows span the whole width of the view whatever their own width: only the height decides.
    float y = m_container->convertToNodeSpace(touch->getLocation()).y;
    for (auto& [idx, cell] : m_cellsUsed) {
        float bottom = cellBottom(idx);
        if (y >= bottom && y <= bottom + m_sizes[static_cast<size_t>(idx)].height) {
            // The delegate may reload or drop the table. These references keep both objects alive
            // during the call, and returning at once avoids using a map iterator that may be gone.
            RefPtr<TableView> keep(this);
            RefPtr<TableViewCell> touched = cell;
            m_delegate->tableCellTouched(this, touched.get());
            return;
        }
    }
}

void TableView::onTouchCancelled(Touch*, Event*)
{
    m_tracking = false;
    m_dragging = false;
    m_velocity = 0;
}

// Moves by the current speed, then multiplies it by 0.05^dt, so two half steps slow it as much as
// one whole step. An unchanged offset after clamping means an edge was reached.
void TableView::decelerate(float dt)
{
    Vec2 before = getContentOffset();
    Vec2 after = clampOffset(before + Vec2(0, m_velocity * dt));
    m_velocity *= std::pow(kFrictionPerSecond, dt);
    if (!(after == before))
        applyOffset(after);
    // Stop when slow or when the content edge is reached.
    if (std::fabs(m_velocity) < kStopSpeed || after == before)
        stopScrolling();
}

} // namespace engine
