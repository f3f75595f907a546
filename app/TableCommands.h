#pragma once
// The headless runner's card commands: `tapcard IDX` and `dragcard IDX COL`, real touches aimed at the
// table's card sprites.
#include "engine/Geometry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

using TableCommand = std::function<bool(const std::vector<std::string>&)>;

// The centre of the sprite of card identity idx; null when no table or no such card.
std::optional<engine::Vec2> tableCardCentre(int cardIdx);
// Where a touch takes that card: its centre, or the middle of its uncovered strip when the next card of its
// column lies over the centre.
std::optional<engine::Vec2> tableCardTouchPoint(int cardIdx);
// Where a run dropped on column col lands: its top card's centre, or its empty marker's.
std::optional<engine::Vec2> tableColumnDropPoint(int column);
// One touch phase at a point, then one frame.
void tableTouch(int phase, engine::Vec2 point);
// Down on the card (tableCardTouchPoint), up one frame later. False when there is no such card.
bool tapTableCard(int cardIdx);
// Down on the card (tableCardTouchPoint), `moves` moves on the line to the column's drop point, up there.
bool dragTableCard(int cardIdx, int column, int moves = 10);

} // namespace app

// Puts the two commands into the runner's command table; `fail` reports why a line failed.
void registerTableCommands(std::map<std::string, app::TableCommand>& commands,
                           std::function<bool(const std::string&)> fail);
