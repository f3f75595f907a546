#pragma once
// A whole board: ten field columns, the completed-run cells and the stock piles.
#include "engine/Ref.h"
#include "rules/CardRowInfo.h"

#include <array>
#include <vector>

class PosInfo : public engine::Ref {
public:
    static constexpr int kFieldCount = 10;
    static constexpr int kHomeCount = 8;
    static constexpr int kDeckCount = 11;

    static engine::RefPtr<PosInfo> create();

    bool init();
    void resetPosInfo();
    // Deep copy: afterwards the two boards share no row or card objects.
    void setPosInfo(const PosInfo* source);

    std::array<engine::RefPtr<CardRowInfo>, kFieldCount> m_CFieldCell;
    std::vector<engine::RefPtr<CardRowInfo>> m_aHomeCell;
    std::vector<engine::RefPtr<CardRowInfo>> m_aDeckCell;

private:
    PosInfo() = default;
};
