#pragma once
// Shared by the solver's tests: boards as the game keeps them, an exhaustive search of tiny boards through
// the game's own rules (the judge of the solver's answers), and the rules' legal moves in the solver's terms.
#include "rules/MoveRules.h"
#include "rules/PosInfo.h"
#include "rules/RunRules.h"
#include "rules/StockRules.h"
#include "solver/Move.h"
#include "solver/Position.h"
#include "solver/Replay.h"
#include "solver/SearchBoard.h"
#include "table/SolverLink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace solvertest {

// Hooks that search until told to stop (ten seconds at most) and say whether they were.
struct EndlessHooks {
    static inline std::atomic<int> cancelled{0};

    static bool waitForCancel(const std::atomic<bool>& cancel)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!cancel.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (cancel.load())
            ++cancelled;
        return cancel.load();
    }
    static void link()
    {
        SolverLink::link({[](const std::vector<int>&) { return 2; },
                          [](std::vector<DealLayout> layouts, int, bool, const std::atomic<bool>& cancel) {
                              waitForCancel(cancel);
                              return std::move(layouts.back());
                          },
                          [](const PosInfo&, bool, const std::atomic<bool>& cancel) {
                              return !waitForCancel(cancel);
                          },
                          [](const PosInfo& board, bool, uint64_t, const std::atomic<bool>& cancel) {
                              waitForCancel(cancel);
                              return SolverLine{SolverLine::Verdict::Unknown, {}, {}, SolverLine::keyOf(board)};
                          }});
        SolverLink::setForced(true);
    }
};


inline engine::RefPtr<PosInfo> copyOf(const PosInfo& board)
{
    auto copy = PosInfo::create();
    copy->setPosInfo(&board);
    return copy;
}

inline solver::Position positionOf(const PosInfo& board, bool emptyDeal = true)
{
    return *solver::Position::fromBoard(board, emptyDeal);
}

// The columns as suit/rank/face text, for comparing the solver's board with the game's.
inline std::string columnsOf(const PosInfo& board)
{
    std::string out;
    for (const auto& column : board.m_CFieldCell) {
        for (const auto& c : column->m_aCardInfo)
            out += std::to_string(c->m_nColor) + "." + std::to_string(c->m_nNumber) + (c->m_bOpen ? "u " : "d ");
        out += "|";
    }
    return out;
}

inline std::string columnsOf(const solver::SearchBoard& board)
{
    std::string out;
    for (int c = 0; c < solver::SearchBoard::kColumns; ++c) {
        for (int i = 0; i < board.length(c); ++i) {
            const uint8_t card = board.card(c, i);
            out += std::to_string(solver::SearchBoard::suit(card)) + "." + std::to_string(solver::SearchBoard::rank(card)) +
                   (solver::SearchBoard::open(card) ? "u " : "d ");
        }
        out += "|";
    }
    return out;
}

// Every move the game allows on the board: each face-up card whose cards above follow it, onto every
// other column whose top card is one rank higher or which is empty; and the deal when the stock allows it.
inline solver::MoveList legalMoves(const PosInfo& board, bool emptyDeal)
{
    solver::MoveList moves;
    for (int from = 0; from < PosInfo::kFieldCount; ++from) {
        const CardRowInfo& column = *board.m_CFieldCell[static_cast<size_t>(from)];
        for (int index = 0; index < column.count(); ++index) {
            const CardInfo* card = column.getCardInfo(index);
            if (!card->m_bOpen || MoveRules::liftCount(column, index) == 0)
                continue;
            for (int to = 0; to < PosInfo::kFieldCount; ++to) {
                const CardInfo* top = board.m_CFieldCell[static_cast<size_t>(to)]->lastCardInfo();
                if (to != from && (!top || top->isNextCard(card)))
                    moves.push_back(solver::Move::run(from, column.count() - index, to));
            }
        }
    }
    if (StockRules::canDeal(board, emptyDeal) == DealCheck::Ok)
        moves.push_back(solver::Move::deal());
    return moves;
}

// The board and the stock left, with its columns in sorted order once the stock is gone: equal for boards
// the player cannot tell apart in play (while stock is left a deal puts its i-th card on column i).
inline std::string canonical(const PosInfo& board)
{
    std::vector<std::string> columns;
    for (const auto& column : board.m_CFieldCell) {
        std::string text;
        for (const auto& c : column->m_aCardInfo)
            text += std::to_string(c->m_nColor * 13 + c->m_nNumber) + (c->m_bOpen ? "u" : "d");
        columns.push_back(text);
    }
    if (StockRules::pileToDeal(board) < 0)
        std::sort(columns.begin(), columns.end());
    std::string out = std::to_string(StockRules::pileToDeal(board)) + "#";
    for (const auto& c : columns)
        out += c + "|";
    return out;
}

enum class Judged { Won, Lost, TooBig };

// Tries every line of play from the board through the game's rules, up to `limit` distinct boards.
inline Judged judge(const PosInfo& start, bool emptyDeal, size_t limit = 200000)
{
    std::unordered_set<std::string> seen;
    std::vector<engine::RefPtr<PosInfo>> stack;
    auto first = copyOf(start);
    StackGameDataArray undo;
    solver::Replay::settle(*first, undo);
    stack.push_back(first);
    seen.insert(canonical(*first));
    while (!stack.empty()) {
        auto board = stack.back();
        stack.pop_back();
        if (RunRules::allCellsFilled(*board))
            return Judged::Won;
        for (const solver::Move& m : legalMoves(*board, emptyDeal)) {
            auto next = copyOf(*board);
            if (!solver::Replay::play(*next, emptyDeal, {m}).legal)
                continue;
            if (seen.insert(canonical(*next)).second) {
                if (seen.size() > limit)
                    return Judged::TooBig;
                stack.push_back(next);
            }
        }
    }
    return Judged::Lost;
}

} // namespace solvertest
