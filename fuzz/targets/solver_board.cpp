// A saved board decided by the solver, as `spider-solve --board FILE` does: any bytes the board reader accepts
// are decided without a crash within a small budget, and every won answer plays to a win through the game's
// own rules.
#include "engine/PropertyList.h"
#include "fuzz/FuzzSupport.h"
#include "records/SavedBoardCodec.h"
#include "solver/Position.h"
#include "solver/Replay.h"
#include "solver/Solver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<engine::Dictionary> dictionary = engine::PropertyList::parseDictionary(fuzz::bytesOf(data, size));
    if (!dictionary)
        return 0;
    engine::RefPtr<PosInfo> board = SavedBoardCodec::readBoard(*dictionary, 0);
    if (!board)
        return 0;
    for (bool emptyDeal : {true, false}) {
        std::optional<solver::Position> position = solver::Position::fromBoard(*board, emptyDeal);
        if (!position)
            continue;
        solver::Budget budget;
        budget.nodes = 3000;
        const solver::Result result = solver::Solver::solve(*position, budget);
        if (result.outcome != solver::Outcome::Won)
            continue;
        auto copy = PosInfo::create();
        copy->setPosInfo(board.get());
        const solver::ReplayResult replay = solver::Replay::play(*copy, emptyDeal, result.moves);
        if (!replay.legal || !replay.won)
            fuzz::broken("a won answer does not play to a win through the game's rules");
    }
    return 0;
}
