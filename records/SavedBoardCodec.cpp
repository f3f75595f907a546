/*
 * Translates boards and undo histories to and from flat dictionary entries, one per card or move
 * record, and judges whether what was read can be a real game. Reading a board narrows a set of
 * possible levels card by card, refuses duplicates, then compares the number of card keys with the
 * number consumed. Histories are first indexed by step and record, then decoded up to the first
 * gap. Whether a history belongs to a board is a separate question: one check looks at the newest
 * step alone, the other takes the steps back on a copy, using the undo and history rules.
 */
#include "records/SavedBoardCodec.h"

#include "engine/Log.h"
#include "records/RecordFiles.h"
#include "rules/BoardEdit.h"
#include "rules/HistoryRules.h"
#include "rules/UndoRules.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text up to the first '[' also identifies a key's family when reading, so each format needs
// that bracket. undoKeyPrefix spells the two undo prefixes out again: a change here must be made
// there too, or saved histories are no longer found.
constexpr const char* kFieldKey = "m_CFieldCell[%d][%d]";
constexpr const char* kHomeKey = "m_aHomeCell[%d][%d]";
constexpr const char* kDeckKey = "m_aDeckCell[%d][%d]";
constexpr const char* kUndoAKey = "m_aACardPostionInfo[%d][%d]";
constexpr const char* kUndoBKey = "m_aBCardPostionInfo[%d][%d]";

std::string key(const char* format, int a, int b)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

std::string cardValue(const CardInfo& card, bool open)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", card.m_nIdxNumber, card.m_nColor, card.m_nNumber, open ? 1 : 0);
    return buffer;
}

// A null row writes no keys. Within a row the indexes run from 0 without gaps, which readRow
// depends on because it stops at the first missing one.
void writeRows(const std::vector<engine::RefPtr<CardRowInfo>>& rows, const char* format, engine::Dictionary& out)
{
    for (size_t h = 0; h < rows.size(); ++h) {
        if (!rows[h])
            continue;
        for (int i = 0; i < rows[h]->count(); ++i) {
            const CardInfo* card = rows[h]->getCardInfo(i);
            out[key(format, static_cast<int>(h), i)] = cardValue(*card, card->m_bOpen);
        }
    }
}

// Which of the levels 1..3 a card's suit and rank agree with; empty for a card that fits none.
std::bitset<3> levelsFitting(int idx, int color, int number)
{
    std::bitset<3> fits;
    if (idx < 0 || idx > 103 || number != idx % 13)
        return fits;
    // Bit level - 1 stands for a level. The suit of one identity may agree with several levels, so
    // the callers intersect these sets over many cards until at most the common levels remain.
    for (int level = 1; level <= 3; ++level)
        fits[static_cast<size_t>(level - 1)] = CardInfo::suitFor(idx, level) == color;
    return fits;
}

// Level 0 leaves all three levels open and 1..3 leaves one. Another number gives an empty set,
// which readBoard refuses before reading a card.
std::bitset<3> levelMask(int level)
{
    if (level == 0)
        return std::bitset<3>("111");
    std::bitset<3> mask;
    if (level >= 1 && level <= 3)
        mask[static_cast<size_t>(level - 1)] = true;
    return mask;
}

bool positionInRange(int kind, int x, int y)
{
    // The pair -1,-1 names no place and is accepted with the four known kinds. ePosData_None is
    // valid with that pair alone: with real coordinates it falls to the default below.
    if (x == -1 && y == -1)
        return kind == ePosData_None || kind == ePosData_Deck || kind == ePosData_Field || kind == ePosData_Home;
    switch (kind) {
    case ePosData_Deck: return x >= 0 && x < PosInfo::kDeckCount && y >= 0 && y < 10;
    case ePosData_Field: return x >= 0 && x < PosInfo::kFieldCount && y >= 0 && y < 104;
    case ePosData_Home: return x >= 0 && x < PosInfo::kHomeCount && y >= 0 && y < 13;
    default: return false;
    }
}

bool hasPrefix(const std::string& text, const char* format)
{
    // The bracket is part of the comparison, so a longer key name that merely begins with the same
    // word does not count as this family.
    const char* bracket = std::strchr(format, '[');
    size_t length = static_cast<size_t>(bracket - format) + 1;
    return text.compare(0, length, format, length) == 0;
}

// State carried across all rows of one board: the levels still possible, the identities met and
// the number of card keys consumed. Once valid is false the remaining rows are not read.
struct BoardReader {
    const engine::Dictionary& dictionary;
    std::bitset<3> levels;
    std::bitset<104> seen;
    size_t keysRead = 0;
    bool valid = true;

    void readRow(CardRowInfo& row, const char* format, int rowIndex, int maxCards)
    {
        for (int i = 0; i < maxCards && valid; ++i) {
            auto it = dictionary.find(key(format, rowIndex, i));
            if (it == dictionary.end())
                return;
            ++keysRead;
            auto n = RecordFiles::parseNumbers(it->second, 4);
            // The intersection makes all cards agree on one level: two cards that each fit some
            // level, but none in common, are refused. An identity outside 0..103 empties the set
            // as well, so this test must stay ahead of the indexing into seen.
            levels &= levelsFitting(n[0], n[1], n[2]);
            if (levels.none()) {
                engine::logf("saved board: card %s = \"%s\" does not fit the card set", it->first.c_str(), it->second.c_str());
                valid = false;
                return;
            }
            if (seen[static_cast<size_t>(n[0])]) {
                engine::logf("saved board: card %d appears twice", n[0]);
                valid = false;
                return;
            }
            seen[static_cast<size_t>(n[0])] = true;
            auto card = CardInfo::createWithCardInfo(n[0], n[1], n[2], n[3] != 0);
            row.addCardInfo(card.get());
        }
    }
};

// Decodes identity, suit, rank, the A record's face state, position kind, x, y and the record's
// own face state. The set of levels belongs to the caller and shrinks across calls, so the cards
// of a whole history must share a level. On failure out is left as it was.
bool readUndoRecord(const std::string& value, std::bitset<3>& levels, engine::RefPtr<CardMoveInfo>& out)
{
    int n[8];
    RecordFiles::parseNumbers(value, n, 8);
    // Identity -1 is a record without a card, such as a turn record or marker; its suit and rank
    // must be -1 too, and it says nothing about the level.
    if (n[0] == -1) {
        if (n[1] != -1 || n[2] != -1)
            return false;
    } else {
        levels &= levelsFitting(n[0], n[1], n[2]);
        if (levels.none())
            return false;
    }
    if (!positionInRange(n[4], n[5], n[6]))
        return false;
    out = CardMoveInfo::create();
    out->m_CCardInfo->initWithCardInfo(n[0], n[1], n[2], n[3] != 0);
    out->m_CPosData->initWithPosData(static_cast<_posData>(n[4]), n[5], n[6]);
    out->m_bOpen = n[7] != 0;
    return true;
}

} // namespace

void SavedBoardCodec::writeBoard(PosInfo& board, bool turnTopsFaceUp, engine::Dictionary& out)
{
    for (size_t k = 0; k < board.m_CFieldCell.size(); ++k) {
        CardRowInfo* column = board.m_CFieldCell[k].get();
        if (!column)
            continue;
        // This changes the live board, which is why board is not const. It runs before the
        // column's cards are written, so the saved face state and the board agree.
        if (turnTopsFaceUp && column->lastCardInfo())
            column->lastCardInfo()->m_bOpen = true;
        for (int i = 0; i < column->count(); ++i) {
            const CardInfo* card = column->getCardInfo(i);
            out[key(kFieldKey, static_cast<int>(k), i)] = cardValue(*card, card->m_bOpen);
        }
    }
    writeRows(board.m_aHomeCell, kHomeKey, out);
    writeRows(board.m_aDeckCell, kDeckKey, out);
}

engine::RefPtr<PosInfo> SavedBoardCodec::readBoard(const engine::Dictionary& dictionary, int level)
{
    auto board = PosInfo::create();
    BoardReader reader{dictionary, levelMask(level), {}, 0, true};
    if (reader.levels.none()) {
        engine::logf("saved board: level %d is not 1..3", level);
        return nullptr;
    }
    // The limits bound the key search per row: 100 cards in a column, 13 in a completed-run cell,
    // 10 in a stock pile. A key beyond them is not consumed and makes the count comparison below
    // fail.
    for (int k = 0; k < PosInfo::kFieldCount && reader.valid; ++k)
        reader.readRow(*board->m_CFieldCell[static_cast<size_t>(k)], kFieldKey, k, 100);
    for (int h = 0; h < PosInfo::kHomeCount && reader.valid; ++h)
        reader.readRow(*board->m_aHomeCell[static_cast<size_t>(h)], kHomeKey, h, 13);
    for (int k = 0; k < PosInfo::kDeckCount && reader.valid; ++k)
        reader.readRow(*board->m_aDeckCell[static_cast<size_t>(k)], kDeckKey, k, 10);
    if (!reader.valid)
        return nullptr;

    // A card key that the rows above did not reach lies out of range or past a gap: its card would be lost.
    size_t cardKeys = 0;
    for (auto& [name, value] : dictionary) {
        (void)value;
        if (hasPrefix(name, kFieldKey) || hasPrefix(name, kHomeKey) || hasPrefix(name, kDeckKey))
            ++cardKeys;
    }
    // With "m_CFieldCell[0][0]" and "m_CFieldCell[0][2]" but no index 1, reading stops after one
    // key while two are counted, so the board is refused instead of losing a card.
    if (cardKeys != reader.keysRead) {
        engine::logf("saved board: %d card keys out of range", static_cast<int>(cardKeys - reader.keysRead));
        return nullptr;
    }
    return board;
}

bool SavedBoardCodec::holdsEveryCard(const PosInfo& board, int level)
{
    std::bitset<104> seen;
    size_t cards = 0;
    // Checks one row and adds its cards to the shared tally; a null row counts as empty.
    // Identities lie in 0..103 and repeats are refused, so a final tally of 104 proves that each
    // card is there once.
    auto count = [&](const CardRowInfo* row) {
        if (!row)
            return true;
        for (const auto& card : row->m_aCardInfo) {
            if (!card || card->m_nIdxNumber < 0 || card->m_nIdxNumber > 103 || seen[static_cast<size_t>(card->m_nIdxNumber)])
                return false;
            if (level > 0 && card->m_nColor != CardInfo::suitFor(card->m_nIdxNumber, level))
                return false;
            seen[static_cast<size_t>(card->m_nIdxNumber)] = true;
            ++cards;
        }
        return true;
    };
    for (const auto& column : board.m_CFieldCell)
        if (!count(column.get()))
            return false;
    for (const auto& pile : board.m_aDeckCell)
        if (!count(pile.get()))
            return false;
    // A completed-run cell is either empty or holds a full run of 13; a partly filled one makes
    // the board unplayable even if all cards are present.
    for (const auto& cell : board.m_aHomeCell) {
        if (cell && cell->count() != 0 && cell->count() != 13)
            return false;
        if (!count(cell.get()))
            return false;
    }
    return cards == 104;
}

namespace {

// The step ends where the board is: every card its after-records place lies at that place (a removed run's
// cards in a completed-run cell).
bool stepFits(const StackGameData& step, const PosInfo& board)
{
    const CardMoveInfoArray& after = step.m_aBCardPostionInfo;
    // A run removal keeps the run's column place in both arrays (closed by a marker): its cards now lie in a
    // completed-run cell.
    const bool runRemoval = std::any_of(after.begin(), after.end(), [](const auto& r) { return UndoRules::isMarker(r.get()); });
    for (const auto& record : after) {
        const PosData* pos = record ? record->m_CPosData.get() : nullptr;
        const int idx = record ? record->m_CCardInfo->m_nIdxNumber : -1;
        // Turn records and markers name no place.
        if (!pos || idx < 0 || pos->m_nPosX < 0 || pos->m_nPosY < 0)
            continue;
        // The recorded column place is out of date once a run has left, so for a removal it is
        // enough that each card is now in some completed-run cell. Which cell and which row are
        // not compared.
        if (runRemoval) {
            if (BoardEdit::locate(board, idx)->m_tPosKind != ePosData_Home)
                return false;
            continue;
        }
        const CardInfo* there = BoardEdit::cardAt(board, pos);
        if (!there || there->m_nIdxNumber != idx)
            return false;
    }
    return true;
}

// Before and after records name the same cards (a removed run lists them in opposite orders).
bool recordsPair(const StackGameData& step)
{
    // Collects the identities, -1 of markers and turn records included, and fails on a record
    // lacking its card or position. historyReplays calls this first because stepFits and cameBack
    // use those parts without checking them.
    auto cards = [](const CardMoveInfoArray& records, std::vector<int>& out) {
        for (const auto& r : records) {
            if (!r || !r->m_CCardInfo || !r->m_CPosData)
                return false;
            out.push_back(r->m_CCardInfo->m_nIdxNumber);
        }
        // Sorting removes the order but keeps repeats, so two lists match when they hold the same
        // identities equally often.
        std::sort(out.begin(), out.end());
        return true;
    };
    std::vector<int> a, b;
    return cards(step.m_aACardPostionInfo, a) && cards(step.m_aBCardPostionInfo, b) && a == b;
}

// After the step was taken back, each card its before-records place lies there. A run's records all name the
// column place of its first card: the run comes back from there up, in record order.
bool cameBack(const CardMoveInfoArray& before, const PosInfo& board)
{
    // Counts the records already seen for each named column place. Three records that all name
    // column 2, row 5 are expected at rows 5, 6 and 7; a place named once is expected exactly
    // where it says.
    std::map<std::pair<int, int>, int> runLength;
    for (const auto& record : before) {
        const PosData& pos = *record->m_CPosData;
        if (UndoRules::isMarker(record.get()) || pos.m_tPosKind == ePosData_None)
            continue;
        int y = pos.m_nPosY;
        if (pos.m_tPosKind == ePosData_Field)
            y += runLength[{ pos.m_nPosX, pos.m_nPosY }]++;
        auto at = BoardEdit::locate(board, record->m_CCardInfo->m_nIdxNumber);
        if (at->m_tPosKind != pos.m_tPosKind || at->m_nPosX != pos.m_nPosX || at->m_nPosY != y)
            return false;
    }
    return true;
}

} // namespace

bool SavedBoardCodec::historyFits(const StackGameDataArray& steps, const PosInfo& board)
{
    // A cheap check of the newest step alone. A null newest step counts as fitting here, whereas
    // historyReplays refuses a null step anywhere.
    return steps.empty() || !steps.back() || stepFits(*steps.back(), board);
}

bool SavedBoardCodec::historyReplays(const StackGameDataArray& steps, const PosInfo& board,
                                     const std::vector<int>& deal)
{
    // Nothing to take back: the game goes on from its board whatever came before it.
    if (steps.empty())
        return true;
    // The undo steps run on this copy, so the caller's board stays unchanged whether the history
    // passes or not.
    auto copy = PosInfo::create();
    copy->setPosInfo(&board);
    auto after = PosInfo::create();
    // Taking a step back empties its arrays: the steps are copied, their records shared (undo reads them only).
    StackGameDataArray stack;
    stack.reserve(steps.size());
    for (const auto& step : steps) {
        if (!step)
            return false;
        stack.push_back(StackGameData::createWithUndoData(&step->m_aACardPostionInfo, &step->m_aBCardPostionInfo));
    }
    while (!stack.empty()) {
        const StackGameData& step = *stack.back();
        // Steps leave the stack from its end, so this is also the step's index in the caller's
        // list, used below for the rule check and the log lines.
        const size_t s = stack.size() - 1;
        if (!recordsPair(step) || !stepFits(step, *copy)) {
            engine::logf("undo step %zu does not end where the board is", s);
            return false;
        }
        // A copy of the array, not a reference: the undo call empties the step it takes back, and
        // cameBack still needs these records afterwards.
        const CardMoveInfoArray before = step.m_aACardPostionInfo;
        // Keeps the position in which the step ended. After the undo, copy is where the step
        // began, and the rule check needs both ends.
        after->setPosInfo(copy.get());
        if (!UndoRules::undo(*copy, stack).undone || !cameBack(before, *copy) || !holdsEveryCard(*copy)) {
            engine::logf("undo step %zu does not take its cards back where they were", s);
            return false;
        }
        // Uses the caller's step, whose arrays are still filled, and asks whether the rules lead
        // from the restored position to the one kept in after. Records that merely undo neatly do
        // not pass without this.
        if (!HistoryRules::redoes(*steps[s], *copy, *after)) {
            engine::logf("undo step %zu is not a move, deal or completed run the rules make", s);
            return false;
        }
    }
    // By now copy is the position before the oldest step. An empty description skips the
    // comparison, since a shortened history starts in the middle of a game.
    const std::string problem = deal.empty() ? std::string() : HistoryRules::dealProblem(*copy, deal);
    if (!problem.empty()) {
        engine::logf("undo history does not start from a deal: %s", problem.c_str());
        return false;
    }
    return true;
}

namespace {

void appendInt(std::string& out, int value)
{
    // The longest int, "-2147483648", takes 11 characters, so 16 are enough and the conversion
    // result needs no error check.
    char buffer[16];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// Writes the eight numbers in the order readUndoRecord takes them apart. The fourth comes from the
// caller and the eighth from the record itself, so in a B value the two face states can differ.
std::string undoValue(const CardMoveInfo& record, bool aOpen)
{
    const CardInfo& card = *record.m_CCardInfo;
    const PosData& pos = *record.m_CPosData;
    std::string value;
    value.reserve(32);
    for (int n : { card.m_nIdxNumber, card.m_nColor, card.m_nNumber, aOpen ? 1 : 0, static_cast<int>(pos.m_tPosKind),
             pos.m_nPosX, pos.m_nPosY }) {
        appendInt(value, n);
        value += ',';
    }
    value += record.m_bOpen ? '1' : '0';
    return value;
}

// A canonical decimal index ("0", "17", never "017" or "+1") below limit, ending at `end`; -1 otherwise.
int parseIndex(std::string_view text, size_t& at, char end, int limit)
{
    size_t start = at;
    long value = 0;
    // Testing the limit at each digit stops a long number early. With end ']', "17]" returns 17
    // and leaves at just past the bracket; "017]", "]" and "17" without a bracket give -1. After
    // -1 the position may have moved, so the callers drop the key.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        if (value >= limit)
            return -1;
        ++at;
    }
    if (at == start || (text[start] == '0' && at - start > 1) || at >= text.size() || text[at] != end)
        return -1;
    ++at;
    return static_cast<int>(value);
}

using UndoIndex = std::vector<std::vector<std::pair<const std::string*, const std::string*>>>;

// Files the values of one key family ("...[s][g]") by step and record, in one pass over the dictionary.
void indexUndoKeys(const engine::Dictionary& dictionary, const char* format, bool isA, UndoIndex& index)
{
    const std::string prefix(format, std::strchr(format, '[') + 1);
    // A history without gaps cannot have an index as large as the number of dictionary entries.
    // Using that as the limit keeps one stray key with a huge index from making the resizes below
    // allocate far more than the file justifies.
    const int limit = static_cast<int>(std::min<size_t>(dictionary.size(), 1u << 30));
    // Relies on the dictionary being sorted: keys with the same prefix stand together, so the scan
    // starts at the first and ends at the first key outside the family.
    for (auto it = dictionary.lower_bound(prefix); it != dictionary.end(); ++it) {
        std::string_view name = it->first;
        if (name.compare(0, prefix.size(), prefix) != 0)
            break;
        size_t at = prefix.size();
        int s = parseIndex(name, at, ']', limit);
        if (s < 0 || at >= name.size() || name[at++] != '[')
            continue;
        int g = parseIndex(name, at, ']', limit);
        if (g < 0 || at != name.size())
            continue;
        if (index.size() <= static_cast<size_t>(s))
            index.resize(static_cast<size_t>(s) + 1);
        // Indexes skipped by the keys stay as empty steps or null pairs, which is how readUndo
        // recognizes a gap. The index points at the dictionary's own strings, so it may be used
        // only while the dictionary lives unchanged.
        auto& step = index[static_cast<size_t>(s)];
        if (step.size() <= static_cast<size_t>(g))
            step.resize(static_cast<size_t>(g) + 1, { nullptr, nullptr });
        (isA ? step[static_cast<size_t>(g)].first : step[static_cast<size_t>(g)].second) = &it->second;
    }
}

} // namespace

void SavedBoardCodec::writeUndo(const StackGameDataArray& steps, engine::Dictionary& out)
{
    // Step order, then A before B, then the order inside forEachUndoRecord together give sorted
    // keys. The hint at the end only speeds up insertion: a wrong order would cost time, not
    // correctness.
    const std::vector<int> stepOrder = undoKeyOrder(static_cast<int>(steps.size()));
    // Keys are made in the dictionary's own order so that each insertion lands at the end.
    for (bool isA : { true, false }) {
        const std::string prefix = undoKeyPrefix(isA);
        for (int s : stepOrder) {
            const StackGameData* step = steps[static_cast<size_t>(s)].get();
            if (!step)
                continue;
            forEachUndoRecord(*step, isA, [&](int g, const std::string& value) {
                std::string name = prefix;
                appendInt(name, s);
                name += "][";
                appendInt(name, g);
                name += ']';
                out.emplace_hint(out.end(), std::move(name), value);
            });
        }
    }
}

const char* SavedBoardCodec::undoKeyPrefix(bool isA) { return isA ? "m_aACardPostionInfo[" : "m_aBCardPostionInfo["; }

// The A array decides which records exist: without its A record a B record is skipped, since its
// value needs A's face state. An A value without a B partner is still visited, and readUndo ends
// the step at that record. The string passed to visit lives only for the call.
void SavedBoardCodec::forEachUndoRecord(const StackGameData& step, bool isA,
                                        const std::function<void(int g, const std::string& value)>& visit)
{
    const auto& a = step.m_aACardPostionInfo;
    const auto& b = step.m_aBCardPostionInfo;
    for (int g : undoKeyOrder(static_cast<int>(a.size()))) {
        size_t i = static_cast<size_t>(g);
        if (!a[i] || (!isA && (i >= b.size() || !b[i])))
            continue;
        // Position 4 carries the A record's face state in the B value too.
        visit(g, undoValue(isA ? *a[i] : *b[i], a[i]->m_bOpen));
    }
}

namespace {

// Appends the numbers that begin with the digits of number, then number itself, because the
// closing ']' sorts after the digits. The 64-bit arithmetic keeps number * 10 from overflowing
// when count is near the int limit.
void appendAfterExtensions(int64_t number, int64_t count, std::vector<int>& order)
{
    for (int64_t digit = 0; digit < 10 && number * 10 + digit < count; ++digit)
        appendAfterExtensions(number * 10 + digit, count, order);
    order.push_back(static_cast<int>(number));
}

} // namespace

std::vector<int> SavedBoardCodec::undoKeyOrder(int count)
{
    std::vector<int> order;
    if (count <= 0)
        return order;
    order.reserve(static_cast<size_t>(count));
    // Zero goes in by hand: no canonical index extends it, and starting the recursion there would
    // come back to 0 without end. For count 12 the order is 0, 10, 11, 1, 2 and so on up to 9.
    order.push_back(0);
    for (int64_t first = 1; first < 10 && first < count; ++first)
        appendAfterExtensions(first, count, order);
    return order;
}

std::optional<StackGameDataArray> SavedBoardCodec::readUndo(const engine::Dictionary& dictionary)
{
    UndoIndex index;
    indexUndoKeys(dictionary, kUndoAKey, true, index);
    indexUndoKeys(dictionary, kUndoBKey, false, index);

    StackGameDataArray steps;
    // One set for the whole history: a card that contradicts the levels left by earlier records
    // makes the reading fail, even if it would be valid alone.
    std::bitset<3> levels("111");
    // Steps are read up to the first one whose record 0 has no A value; later steps are not
    // reported. With steps 0, 1 and 3 present, two are returned.
    for (size_t s = 0; s < index.size() && !index[s].empty() && index[s][0].first; ++s) {
        CardMoveInfoArray a;
        CardMoveInfoArray b;
        // A step likewise ends at its first record lacking either value, so a and b stay equally
        // long and paired by index.
        for (size_t g = 0; g < index[s].size() && index[s][g].first && index[s][g].second; ++g) {
            engine::RefPtr<CardMoveInfo> ra;
            engine::RefPtr<CardMoveInfo> rb;
            const std::string& va = *index[s][g].first;
            const std::string& vb = *index[s][g].second;
            if (!readUndoRecord(va, levels, ra) || !readUndoRecord(vb, levels, rb)) {
                engine::logf("saved undo: step %d record %d (\"%s\" / \"%s\") is not a valid card and position",
                    static_cast<int>(s), static_cast<int>(g), va.c_str(), vb.c_str());
                return std::nullopt;
            }
            a.push_back(std::move(ra));
            b.push_back(std::move(rb));
        }
        // A step with no whole record undoes nothing and would vanish from the next save, taking the steps
        // after it along: the history is damaged.
        if (a.empty()) {
            // This happens when record 0 has its A value but no B value: the step was entered, yet
            // no pair could be read.
            engine::logf("saved undo: step %d has no record with both its values", static_cast<int>(s));
            return std::nullopt;
        }
        steps.push_back(StackGameData::createWithUndoData(&a, &b));
    }
    return steps;
}
