#pragma once
// Small boards written as text. A card is its rank (A 2 .. 9 T J Q K) and suit digit, e.g. "Q1"; a leading
// '-' lays it face down. Identities are handed out as the level allows, so every card stays unique.
#include "rules/CardInfo.h"
#include "rules/PosInfo.h"

#include <array>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tablerules {

inline const std::string kRanks = "A23456789TJQK";

class BoardText {
public:
    explicit BoardText(int level = 3) : m_level(level), m_board(PosInfo::create()) {}

    engine::RefPtr<CardInfo> card(const std::string& token)
    {
        bool open = token[0] != '-';
        std::string t = open ? token : token.substr(1);
        int rank = static_cast<int>(kRanks.find(t[0]));
        int suit = t[1] - '0';
        if (rank < 0 || suit < 0 || suit > 3)
            throw std::invalid_argument("bad card " + token);
        for (int row = 0; row < 8; ++row) {
            int idx = row * 13 + rank;
            if (CardInfo::suitFor(idx, m_level) == suit && !m_used.count(idx)) {
                m_used.insert(idx);
                return CardInfo::createWithCardInfo(idx, suit, rank, open);
            }
        }
        throw std::invalid_argument("no card left for " + token);
    }

    BoardText& column(int i, const std::string& cards) { return fill(*m_board->m_CFieldCell[static_cast<size_t>(i)], cards); }
    BoardText& pile(int p, const std::string& cards) { return fill(*m_board->m_aDeckCell[static_cast<size_t>(p)], cards); }
    // A completed-run cell holding Ace to King of one suit.
    BoardText& home(int j, int suit)
    {
        std::string cards;
        for (char r : kRanks)
            cards += std::string(1, r) + std::to_string(suit) + " ";
        return fill(*m_board->m_aHomeCell[static_cast<size_t>(j)], cards);
    }
    // Ten face-down cards for a stock pile, ranks as given, suit 0 unless the level runs out of them.
    BoardText& fullPile(int p, const std::string& ranks = "A23456789T")
    {
        std::string cards;
        for (char r : ranks)
            cards += "-" + std::string(1, r) + "0 ";
        return pile(p, cards);
    }

    PosInfo& board() { return *m_board; }
    engine::RefPtr<PosInfo> ptr() { return m_board; }

private:
    BoardText& fill(CardRowInfo& row, const std::string& cards)
    {
        std::istringstream in(cards);
        std::string token;
        while (in >> token)
            row.addCardInfo(card(token).get());
        return *this;
    }

    int m_level;
    engine::RefPtr<PosInfo> m_board;
    std::set<int> m_used;
};

inline std::string rowText(const CardRowInfo& row)
{
    std::string out;
    for (int i = 0; i < row.count(); ++i) {
        const CardInfo* c = row.getCardInfo(i);
        if (!out.empty())
            out += ' ';
        if (!c->m_bOpen)
            out += '-';
        out += kRanks[static_cast<size_t>(c->m_nNumber)];
        out += std::to_string(c->m_nColor);
    }
    return out;
}

inline std::string columnText(const PosInfo& board, int i) { return rowText(*board.m_CFieldCell[static_cast<size_t>(i)]); }

// Every row of the board, with identities, for whole-board comparisons.
inline std::string boardDump(const PosInfo& board)
{
    std::ostringstream out;
    auto dumpRow = [&](const char* name, size_t i, const CardRowInfo& row) {
        out << name << i << ':';
        for (auto& c : row.m_aCardInfo)
            out << ' ' << c->m_nIdxNumber << (c->m_bOpen ? "u" : "d");
        out << '\n';
    };
    for (size_t i = 0; i < board.m_CFieldCell.size(); ++i)
        dumpRow("F", i, *board.m_CFieldCell[i]);
    for (size_t i = 0; i < board.m_aHomeCell.size(); ++i)
        dumpRow("H", i, *board.m_aHomeCell[i]);
    for (size_t i = 0; i < board.m_aDeckCell.size(); ++i)
        dumpRow("D", i, *board.m_aDeckCell[i]);
    return out.str();
}

} // namespace tablerules
