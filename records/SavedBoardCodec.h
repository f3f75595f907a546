#pragma once
// The key/value layout of saved boards and undo histories, and the checks made when reading them back.
#include "engine/PropertyList.h"
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class SavedBoardCodec {
public:
    // One "m_CFieldCell[k][i]", "m_aHomeCell[h][i]" or "m_aDeckCell[k][i]" key per card, "idx,color,number,open".
    // With turnTopsFaceUp the top card of each column is written face up and turned face up in board too.
    static void writeBoard(PosInfo& board, bool turnTopsFaceUp, engine::Dictionary& out);
    // Null, with a log line, when any card is malformed: identity outside 0..103, suit or rank not matching the
    // identity under one level (level 1..3, or 0 for whichever level fits), a card twice, a key out of range.
    static engine::RefPtr<PosInfo> readBoard(const engine::Dictionary& dictionary, int level);
    // A playable board holds all 104 cards once each, in the columns, the stock and completed-run cells of 13;
    // with a level 1..3, every card in its suit at that level too.
    static bool holdsEveryCard(const PosInfo& board, int level = 0);
    // The history belongs to the board when its newest step ends where the board is: every card its
    // after-records place lies at that place (a removed run's cards in a completed-run cell). An empty history
    // fits every board.
    static bool historyFits(const StackGameDataArray& steps, const PosInfo& board);
    // Takes every step back, newest first, on a copy of the board: true when each one fits the board as it is
    // then (its before and after records name the same cards, its after-records lie where they place them),
    // brings its cards back where its before-records place them, leaves all 104 cards once each and is a move,
    // deal or completed run the rules make from there, and the history ends on a position the deal
    // description deals (an empty description: a history cut short, whose start is not a deal). An empty
    // history replays on every board.
    static bool historyReplays(const StackGameDataArray& steps, const PosInfo& board, const std::vector<int>& deal);
    // "m_aACardPostionInfo[s][g]" / "m_aBCardPostionInfo[s][g]" pairs, eight numbers each. A history too long
    // for its file keeps its newest steps and says how many went under this key (readers before it ignore it).
    static constexpr const char* kStepsLeftOutKey = "m_nUndoStepsLeftOut";
    static void writeUndo(const StackGameDataArray& steps, engine::Dictionary& out);
    // The same keys one step at a time: the family's key up to the step number, and each record g the step
    // writes in that family with its value, in key order.
    static const char* undoKeyPrefix(bool isA);
    static void forEachUndoRecord(const StackGameData& step, bool isA,
                                  const std::function<void(int g, const std::string& value)>& visit);
    // 0..count-1 in the order their keys sort: "10]" before "1]", so a number comes after those it begins.
    static std::vector<int> undoKeyOrder(int count);
    // Null, with a log line, when a record is malformed (identity, suit, rank, position kind or range) or a
    // step has no record with both its values.
    static std::optional<StackGameDataArray> readUndo(const engine::Dictionary& dictionary);
};
