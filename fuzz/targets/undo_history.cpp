// The undo file ("SaveUndo.plist"), read with a valid unfinished game beside it, as at start and on resume:
// any bytes give a whole history or none, a history accepted undoes to the end with every card once and ends
// on a board a Classic deal makes (unless it says it was cut short), and a history read writes back (whole or step by step) the same. The seed
// undo_game.plist is the history of the game beside it.
#include "fuzz/FuzzSupport.h"
#include "records/SavedBoardCodec.h"
#include "records/UndoDictionaryCache.h"
#include "records/hGameControl.h"
#include "rules/HistoryRules.h"
#include "rules/RandomLayout.h"
#include "rules/UndoRules.h"
#include "tests/support/RandomPlay.h"

namespace {

// A whole unfinished game (all 104 cards, so the game offers it) whose history the input stands for.
const engine::Dictionary& unfinishedGame()
{
    static const engine::Dictionary game = [] {
        engine::Dictionary d;
        SavedBoardCodec::writeBoard(*undoHistoryFuzzGame().board, false, d);
        d.insert({{"score", "480"}, {"time", "95"}, {"move", "20"}, {"lv", "1"}});
        return d;
    }();
    return game;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    hGameControl::shareInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::clearWritableFolder();
    fuzz::writeFile(hGameControl::kUndoFile, bytes);
    fuzz::writeFile(hGameControl::kNowClassicFile, engine::PropertyList::serialize(unfinishedGame()));

    auto steps = hGameControl::loadUndoInfo();
    hGameControl& control = *hGameControl::shareInstance();
    control.m_CNowClassicPosInfo.reset();
    control.loadPosInfo(eSaveKind_NowClassicMode);
    if (!control.m_CNowClassicPosInfo)
        fuzz::broken("a whole unfinished game was not offered because of its history");
    // As on resume: the history must fit the board, or the game goes on without it. What is accepted can be
    // undone to the end, every step leaving all 104 cards on the table once each.
    if (auto accepted = control.loadNowClassicUndo()) {
        auto board = PosInfo::create();
        board->setPosInfo(control.m_CNowClassicPosInfo.get());
        const bool takesBack = !accepted->empty();
        while (UndoRules::undo(*board, *accepted).undone) {
            if (!SavedBoardCodec::holdsEveryCard(*board))
                fuzz::broken("undoing an accepted history left a card twice or lost one");
        }
        // Only a history cut to its file's size (or begun on a resumed board) may start elsewhere, and it says
        // so; an empty one takes nothing back, so it stands on any board.
        auto dictionary = engine::PropertyList::parseDictionary(bytes);
        const bool cut = dictionary && dictionary->count(SavedBoardCodec::kStepsLeftOutKey);
        if (!cut && takesBack && !HistoryRules::dealProblem(*board, RandomLayout::classicDescription(1)).empty())
            fuzz::broken("an accepted history undoes to a board no deal makes");
    }

    if (steps) {
        engine::Dictionary whole;
        SavedBoardCodec::writeUndo(*steps, whole);
        auto again = SavedBoardCodec::readUndo(whole);
        if (!again || again->size() != steps->size())
            fuzz::broken("a history read back from what it wrote differs in length");
        engine::Dictionary rewritten;
        SavedBoardCodec::writeUndo(*again, rewritten);
        if (rewritten != whole)
            fuzz::broken("a history written twice gave two texts");
        UndoDictionaryCache cache;
        if (cache.update(*steps) != engine::PropertyList::serialize(whole))
            fuzz::broken("the autosave's step-by-step text differs from the whole one");
        control.saveUndoInfo(&*steps);
        if (hGameControl::loadUndoInfo()->size() != steps->size())
            fuzz::broken("a saved history loaded back with another length");
    }
    control.removeDataFile();
    return 0;
}
