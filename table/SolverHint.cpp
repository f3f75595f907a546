/*
 * Answers a hint press at once from the remembered line when that covers the board, and otherwise
 * starts a search that a scheduled poll on the table watches. Both ways end in answer(), which
 * shows the next step, offers the undo notice or falls back on the table's ordinary hint. A
 * search's result is used only if the board is still the one it started from.
 */
#include "table/SolverHint.h"

#include "records/hGameControl.h"
#include "rules/HintRules.h"
#include "rules/StockRules.h"
#include "table/LostLineNotice.h"
#include "table/SpiderGameScene.h"

namespace {

constexpr const char* kPoll = "solverHint";

} // namespace

bool SolverHint::press(SpiderGameScene& table)
{
    if (!SolverLink::hintEnabled() || hGameControl::shareInstance()->m_tNowPlayGameKind == eGameKind_Multi)
        return false;
    m_shown.reset();
    const PosInfo& board = *table.m_CPosInfo;
    const SolverLine& known = SolverLine::known();
    if (known.verdictFor(board) != SolverLine::Verdict::Unknown) {
        answer(table, known);
        return true;
    }
    if (m_search)
        return true; // the answer comes when the search ends
    m_search = SolverLink::startLine(board, hGameControl::shareInstance()->m_bEmptyDeal, kNodes);
    if (!m_search)
        return false;
    // The callback holds `this` and the table by reference, so both must outlive the poll;
    // cancel() ends it early.
    table.schedulePoll(kPoll, [this, &table](float) {
        if (!m_search || !m_search->done())
            return;
        table.unschedule(kPoll);
        // Taken by value, as the search is destroyed on the next line.
        SolverLine line = m_search->line();
        m_search.reset();
        if (line.start != SolverLine::keyOf(*table.m_CPosInfo))
            return; // the board moved on meanwhile
        // An undecided result is not remembered: it would replace a line that may still serve
        // other positions, and a later press can search again.
        if (line.verdict != SolverLine::Verdict::Unknown)
            SolverLine::known() = line;
        answer(table, line);
    });
    return true;
}

void SolverHint::cancel(SpiderGameScene& table)
{
    table.unschedule(kPoll);
    m_search.reset();
    m_shown.reset();
}

void SolverHint::answer(SpiderGameScene& table, const SolverLine& line)
{
    const PosInfo& board = *table.m_CPosInfo;
    switch (line.verdictFor(board)) {
    case SolverLine::Verdict::Won:
        m_shown = line.stepFrom(board);
        show(table, *m_shown);
        return;
    case SolverLine::Verdict::Lost:
        // The tag keeps repeated presses from stacking notices.
        if (!table.getChildByTag(SpiderGameScene::kTagLostLineNotice)) {
            if (auto notice = LostLineNotice::create([&table] { table.UndoButtonCallback(); }))
                table.addChild(notice, SpiderGameScene::kZWarning, SpiderGameScene::kTagLostLineNotice);
        }
        return;
    case SolverLine::Verdict::Unknown:
        break;
    }
    table.ordinaryHint();
}

void SolverHint::show(SpiderGameScene& table, const SolverLine::Step& step)
{
    const PosInfo& board = *table.m_CPosInfo;
    // The old hint goes first, so the early returns below leave none on the table.
    table.removeHintSprites();
    table.m_aHintCardInfo.clear();
    if (step.deal) {
        const int pile = StockRules::pileToDeal(board);
        if (pile >= 0)
            table.HintCardDeckChoice({pile});
        return;
    }
    if (step.from < 0 || step.from >= PosInfo::kFieldCount || step.to < 0 || step.to >= PosInfo::kFieldCount)
        return;
    CardMoveInfoArray run = HintRules::topRun(board, BoardLook(), step.from);
    if (static_cast<int>(run.size()) < step.count || step.count < 1)
        return;
    // With a run of 5 and a count of 3, entries 0 to 2 stay, and back() is then the deepest moved
    // card, the one that lands on the target.
    run.resize(static_cast<size_t>(step.count)); // top first: the moved cards
    const CardRowInfo& target = *board.m_CFieldCell[static_cast<size_t>(step.to)];
    // The row of the target's last card; -1 when the column is empty.
    auto pos = PosData::createWithPosData(ePosData_Field, step.to, target.count() - 1);
    CardMoveInfoArray b{CardMoveInfo::createWithCardMoveInfo(run.back()->m_CCardInfo.get(), pos.get(), true)};
    auto hint = StackGameData::createWithUndoData(nullptr, &b);
    hint->m_aACardPostionInfo = run;
    table.m_aHintCardInfo.push_back(hint);
    table.HintCardMove();
}
