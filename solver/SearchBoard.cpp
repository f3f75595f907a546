/*
 * Keeps a board that a search can change and take back cheaply. moveRun() and deal() record a
 * step, move the cards and then settle the columns touched, which logs events; undo() pops the
 * step and reverses its events newest first before returning the cards. Cards enter a column
 * through push(), which extends running hashes by height, so shortening a column needs no rehash.
 * key() mixes those hashes per column and caches the results, with m_dirty marking the columns to
 * redo.
 */
#include "solver/SearchBoard.h"

namespace solver {

namespace {

uint64_t mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A column's hash is a sum of one random word per card, turned by the card's height: a card put on or taken
// off costs an addition. The column's sum is mixed once for the board's key, where the columns add up.
struct CardWords {
    // A card byte uses seven bits, so 128 words cover every value, and a face-down card has a
    // different word from the same card face up.
    uint64_t a[128];
    uint64_t b[128];
    CardWords()
    {
        for (uint64_t i = 0; i < 128; ++i) {
            a[i] = mix(i * 2 + 1);
            b[i] = mix((i + 1000) * 0xD6E8FEB86659FD93ull);
        }
    }
};
const CardWords kWords;

// A shift by 64 is undefined, so a turn of zero returns x as it is.
uint64_t rotl(uint64_t x, int r) { return r ? (x << r) | (x >> (64 - r)) : x; }
uint64_t wordA(uint8_t card, int height) { return rotl(kWords.a[card & 0x7F], height & 63); }
uint64_t wordB(uint8_t card, int height) { return rotl(kWords.b[card & 0x7F], (height * 7 + 3) & 63); }

uint8_t toByte(const Card& c)
{
    return static_cast<uint8_t>((c.suit << 4) | c.rank | (c.open ? 0 : SearchBoard::kDown));
}

} // namespace

SearchBoard::SearchBoard(const Position& position)
    : m_runsLeft(position.cells - position.completedRuns), m_emptyDeal(position.emptyDeal)
{
    for (int c = 0; c < kColumns; ++c) {
        for (const Card& card : position.columns[static_cast<size_t>(c)]) {
            if (m_len[c] < kCapacity)
                push(c, toByte(card));
            m_hidden[c] += !card.open;
        }
    }
    // Walked backwards because the last non-empty pile deals first; empty piles are left out so
    // that dealsLeft() counts real deals.
    for (auto pile = position.stock.rbegin(); pile != position.stock.rend(); ++pile) {
        if (pile->empty())
            continue;
        m_piles.emplace_back();
        for (const Card& card : *pile)
            m_piles.back().push_back(toByte({card.suit, card.rank, true}));
    }
    // The game settles a board as soon as it lies on the table.
    for (int c = 0; c < kColumns; ++c)
        settle(c);
    // This first settling belongs to no step and cannot be taken back, so its events are dropped.
    m_events.clear();
}

int SearchBoard::hiddenTotal() const
{
    int n = 0;
    for (int c = 0; c < kColumns; ++c)
        n += m_hidden[c];
    return n;
}

int SearchBoard::topRun(int column) const
{
    const int n = m_len[column];
    if (n == 0 || !open(m_cards[column][n - 1]))
        return 0;
    int i = n - 1;
    while (i > 0 && linked(m_cards[column][i - 1], m_cards[column][i]))
        --i;
    return n - i;
}

bool SearchBoard::hasEmptyColumn() const
{
    for (int c = 0; c < kColumns; ++c) {
        if (m_len[c] == 0)
            return true;
    }
    return false;
}

bool SearchBoard::canDeal() const
{
    return m_dealt < static_cast<int>(m_piles.size()) && (m_emptyDeal || !hasEmptyColumn());
}

SearchBoard::Key SearchBoard::key(bool ordered) const
{
    // A sum of column hashes: the same for every order of the columns, unless each is tied to its place.
    Key k;
    for (int c = 0; c < kColumns; ++c) {
        if (m_dirty & (1u << c)) {
            // Mixed before summing: the raw hashes are plain sums, so adding them up would not
            // notice two cards of equal height swapped between columns.
            m_mixedA[c] = mix(m_hashA[c][m_len[c]] ^ 0x6A09E667F3BCC909ull);
            m_mixedB[c] = mix(m_hashB[c][m_len[c]] + 0xBB67AE8584CAA73Bull);
        }
    }
    m_dirty = 0;
    if (ordered && dealsLeft() > 0) {
        for (int c = 0; c < kColumns; ++c) {
            k.a += mix(m_mixedA[c] + uint64_t(c) * 0x9E3779B97F4A7C15ull);
            k.b += mix(m_mixedB[c] ^ (uint64_t(c) + 1) * 0xC2B2AE3D27D4EB4Full);
        }
    } else {
        for (int c = 0; c < kColumns; ++c) {
            k.a += m_mixedA[c];
            k.b += m_mixedB[c];
        }
    }
    k.a += mix(uint64_t(m_dealt) + 0x1234);
    k.b += mix(uint64_t(m_dealt) * 7 + 0x777);
    return k;
}

void SearchBoard::push(int column, uint8_t card)
{
    const int n = m_len[column];
    m_cards[column][n] = card;
    m_hashA[column][n + 1] = m_hashA[column][n] + wordA(card, n);
    m_hashB[column][n + 1] = m_hashB[column][n] + wordB(card, n);
    m_len[column] = static_cast<uint8_t>(n + 1);
    m_dirty |= 1u << column;
}

void SearchBoard::rehashTop(int column)
{
    // Only the top entry is redone, so the column must hold a card and no card below it may have
    // changed.
    const int n = m_len[column];
    m_hashA[column][n] = m_hashA[column][n - 1] + wordA(m_cards[column][n - 1], n - 1);
    m_hashB[column][n] = m_hashB[column][n - 1] + wordB(m_cards[column][n - 1], n - 1);
    m_dirty |= 1u << column;
}

bool SearchBoard::completedOnTop(int column) const
{
    const int n = m_len[column];
    // The top must be a face-up Ace, whose rank bits are zero; twelve links below it then make the
    // run King to Ace.
    if (n < Position::kRunLength || (m_cards[column][n - 1] & (kDown | 0x0F)) != 0)
        return false;
    for (int i = n - Position::kRunLength; i < n - 1; ++i) {
        if (!linked(m_cards[column][i], m_cards[column][i + 1]))
            return false;
    }
    return true;
}

void SearchBoard::settle(int column)
{
    // Loops because a run that leaves can uncover a face-down card, which must turn in the same
    // step.
    for (;;) {
        const int n = m_len[column];
        if (completedOnTop(column)) {
            // The suit is enough for undo() to rebuild the run, since its ranks are King to Ace.
            m_events.push_back({EventKind::RunRemoved, static_cast<uint8_t>(column),
                                static_cast<uint8_t>(suit(m_cards[column][n - 1]))});
            m_len[column] = static_cast<uint8_t>(n - Position::kRunLength);
            m_dirty |= 1u << column;
            --m_runsLeft;
        } else if (n > 0 && !open(m_cards[column][n - 1])) {
            m_events.push_back({EventKind::Turn, static_cast<uint8_t>(column), 0});
            m_cards[column][n - 1] &= static_cast<uint8_t>(~kDown);
            --m_hidden[column];
            rehashTop(column);
        } else {
            return;
        }
    }
}

void SearchBoard::moveRun(int from, int count, int to)
{
    m_steps.push_back({false, static_cast<uint8_t>(from), static_cast<uint8_t>(count), static_cast<uint8_t>(to),
                       static_cast<uint32_t>(m_events.size())});
    // With 9 cards and a count of 3, cards 6 to 8 go and 6 stay. The two columns must differ, as
    // the loop reads the length of one while pushing onto the other.
    const int start = m_len[from] - count;
    for (int i = start; i < m_len[from]; ++i)
        push(to, m_cards[from][i]);
    m_len[from] = static_cast<uint8_t>(start);
    m_dirty |= 1u << from;
    settle(to);
    settle(from);
}

void SearchBoard::deal()
{
    m_steps.push_back({true, 0, 0, 0, static_cast<uint32_t>(m_events.size())});
    // The caller must have checked canDeal(), or there may be no pile at this index.
    const auto& pile = m_piles[static_cast<size_t>(m_dealt)];
    ++m_dealt;
    for (size_t i = 0; i < pile.size(); ++i)
        push(static_cast<int>(i), pile[i]);
    for (size_t i = 0; i < pile.size(); ++i)
        settle(static_cast<int>(i));
}

void SearchBoard::undo()
{
    const Step step = m_steps.back();
    m_steps.pop_back();
    // Settling is undone first, so the moved or dealt cards are back on top of their columns
    // before they are taken off.
    while (m_events.size() > step.events) {
        const Event e = m_events.back();
        m_events.pop_back();
        if (e.kind == EventKind::Turn) {
            m_cards[e.column][m_len[e.column] - 1] |= kDown;
            ++m_hidden[e.column];
            rehashTop(e.column);
        } else {
            // Pushed from King to Ace, the order they lay in; suit 1 gives bytes 28 down to 16.
            for (int r = Position::kRunLength - 1; r >= 0; --r)
                push(e.column, static_cast<uint8_t>((e.suit << 4) | r));
            ++m_runsLeft;
        }
    }
    if (step.deal) {
        --m_dealt;
        const auto& pile = m_piles[static_cast<size_t>(m_dealt)];
        for (size_t i = 0; i < pile.size(); ++i)
            --m_len[i];
        m_dirty = kAllColumns;
        return;
    }
    const int start = m_len[step.to] - step.count;
    for (int i = start; i < m_len[step.to]; ++i)
        push(step.from, m_cards[step.to][i]);
    m_len[step.to] = static_cast<uint8_t>(start);
    m_dirty |= 1u << step.to;
}

SearchBoard::Snapshot SearchBoard::snapshot() const
{
    Snapshot s;
    // Columns are packed end to end and told apart by len: lengths of 3 and 5 put the second
    // column's cards at 3 to 7.
    int at = 0;
    for (int c = 0; c < kColumns; ++c) {
        s.len[c] = m_len[c];
        for (int i = 0; i < m_len[c] && at < kCapacity; ++i)
            s.cards[at++] = m_cards[c][i];
    }
    s.dealt = static_cast<uint8_t>(m_dealt);
    s.runsLeft = static_cast<int8_t>(m_runsLeft);
    return s;
}

void SearchBoard::restore(const Snapshot& s)
{
    // The old steps describe another board, so undo() must not be called until a new move or deal
    // is made.
    m_steps.clear();
    m_events.clear();
    int at = 0;
    for (int c = 0; c < kColumns; ++c) {
        m_len[c] = 0;
        m_hidden[c] = 0;
        for (int i = 0; i < s.len[c] && at < kCapacity; ++i) {
            const uint8_t card = s.cards[at++];
            m_hidden[c] += !open(card);
            push(c, card);
        }
    }
    m_dealt = s.dealt;
    m_runsLeft = s.runsLeft;
}

} // namespace solver
