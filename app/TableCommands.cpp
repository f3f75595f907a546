/*
 * Lets a script tap and drag cards on the game table by card index and column. Points are worked
 * out from the images' world boxes, then sent as touches through the director's queue, so the
 * game's own touch handling decides what they do. Each touch also steps one frame, so a gesture
 * advances the game clock. A successful command means the touches were sent, not that the game
 * accepted a move.
 */
#include "app/TableCommands.h"

#include "app/Application.h"
#include "engine/Director.h"
#include "table/SpiderGameScene.h"

#include <algorithm>
#include <charconv>

namespace app {

std::optional<engine::Vec2> tableCardCentre(int cardIdx)
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    ImgInfo* img = table ? table->imgFor(cardIdx) : nullptr;
    if (!img)
        return std::nullopt;
    engine::Rect box = img->m_CCardImg->getWorldBoundingBox();
    return engine::Vec2(box.midX(), box.midY());
}

// Picks a spot where the card itself shows. Only a card in a field column is checked for a cover,
// the next card in its row; elsewhere the centre is used. With the card from y 100 to 200 and its
// cover from 70 to 170, the strip from 170 to 200 is free and the touch goes to 185, while the
// centre at 150 would hit the cover.
std::optional<engine::Vec2> tableCardTouchPoint(int cardIdx)
{
    auto centre = tableCardCentre(cardIdx);
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (!centre)
        return std::nullopt;
    // Needs no null check: a centre exists only when both the table and this image were found.
    ImgInfo* img = table->imgFor(cardIdx);
    const PosData& pos = *img->m_CPosIdx;
    const CardRowInfo* row = pos.m_tPosKind == ePosData_Field
                                 ? table->m_CPosInfo->m_CFieldCell[static_cast<size_t>(pos.m_nPosX)].get()
                                 : nullptr;
    const CardInfo* above = row ? row->getCardInfo(pos.m_nPosY + 1) : nullptr;
    ImgInfo* cover = above ? table->imgFor(above->m_nIdxNumber) : nullptr;
    if (!cover)
        return centre;
    // The centre lies under the next card: touch the strip of this card that still shows.
    engine::Rect own = img->m_CCardImg->getWorldBoundingBox();
    engine::Rect over = cover->m_CCardImg->getWorldBoundingBox();
    if (over.maxY() >= own.maxY())
        return centre;
    // The max keeps the strip inside the card: a cover ending at 80, below a card from 100 to 200,
    // gives 150, the plain centre.
    return engine::Vec2(own.midX(), (std::max(over.maxY(), own.minY()) + own.maxY()) / 2);
}

// Aims at the last card of the column, or at the empty-cell marker when the column holds none.
std::optional<engine::Vec2> tableColumnDropPoint(int column)
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (!table || column < 0 || column >= PosInfo::kFieldCount)
        return std::nullopt;
    const CardInfo* top = table->m_CPosInfo->m_CFieldCell[static_cast<size_t>(column)]->lastCardInfo();
    if (top)
        return tableCardCentre(top->m_nIdxNumber);
    engine::Node* marker = table->m_pEmptyCell[static_cast<size_t>(column)].get();
    if (!marker)
        return std::nullopt;
    engine::Rect box = marker->getWorldBoundingBox();
    return engine::Vec2(box.midX(), box.midY());
}

// Stepping a frame after each touch keeps the phases of a gesture in separate frames.
void tableTouch(int phase, engine::Vec2 point)
{
    auto& director = engine::Director::getInstance();
    director.queueTouch(static_cast<engine::TouchPhase>(phase), point);
    director.stepFrame(Application::kFrameInterval);
}

bool tapTableCard(int cardIdx)
{
    auto centre = tableCardTouchPoint(cardIdx);
    if (!centre)
        return false;
    tableTouch(static_cast<int>(engine::TouchPhase::Began), *centre);
    tableTouch(static_cast<int>(engine::TouchPhase::Ended), *centre);
    return true;
}

// All points are taken before the first touch, since the card's image may move during the drag. A
// finger that starts 35 above the card's centre ends 35 above the drop point. The gesture takes
// moves + 2 frames.
bool dragTableCard(int cardIdx, int column, int moves)
{
    auto from = tableCardTouchPoint(cardIdx);
    auto centre = tableCardCentre(cardIdx);
    auto drop = tableColumnDropPoint(column);
    if (!from || !centre || !drop || moves < 1)
        return false;
    // The card keeps its offset from the finger: end where its centre lands on the drop point.
    auto to = std::optional<engine::Vec2>(*drop + (*from - *centre));
    tableTouch(static_cast<int>(engine::TouchPhase::Began), *from);
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves t is 0.25, 0.5, 0.75 and 1, so the last move already reaches the target and
        // the release happens on the same spot.
        float t = static_cast<float>(i) / static_cast<float>(moves);
        tableTouch(static_cast<int>(engine::TouchPhase::Moved), *from + (*to - *from) * t);
    }
    tableTouch(static_cast<int>(engine::TouchPhase::Ended), *to);
    return true;
}

} // namespace app

namespace {

// The whole text must be one decimal integer: "12" passes, while "12x", "+5", an empty text and an
// overflowing number fail. A minus sign is accepted, so callers check the range themselves.
bool parseIndex(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

} // namespace

// Each command holds its own copy of fail, so it can outlive this call; what fail returns becomes
// the command's result.
void registerTableCommands(std::map<std::string, app::TableCommand>& commands,
                           std::function<bool(const std::string&)> fail)
{
    commands["tapcard"] = [fail](const std::vector<std::string>& a) {
        int idx = -1;
        if (a.size() != 1 || !parseIndex(a[0], idx))
            return fail("tapcard IDX");
        if (!SpiderGameScene::existingInstance())
            return fail("no game table");
        if (idx < 0 || idx > 103 || !app::tapTableCard(idx))
            return fail("tapcard: no card " + a[0] + " on the table");
        return true;
    };
    commands["dragcard"] = [fail](const std::vector<std::string>& a) {
        int idx = -1, column = -1;
        if (a.size() != 2 || !parseIndex(a[0], idx) || !parseIndex(a[1], column))
            return fail("dragcard IDX COL");
        if (!SpiderGameScene::existingInstance())
            return fail("no game table");
        if (column < 0 || column >= PosInfo::kFieldCount)
            return fail("dragcard: no column " + a[1]);
        if (idx < 0 || idx > 103 || !app::dragTableCard(idx, column))
            return fail("dragcard: no card " + a[0] + " on the table");
        return true;
    };
}
