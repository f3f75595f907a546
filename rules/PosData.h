#pragma once
// One place on the table: area, column/cell/pile, and the card's index in it (0 = bottom).
#include "engine/Ref.h"

enum _posData {
    ePosData_None = -1,
    ePosData_Deck = 0,
    ePosData_Field = 11,
    ePosData_Home = 21,
};

class PosData : public engine::Ref {
public:
    static engine::RefPtr<PosData> create(); // the empty position
    static engine::RefPtr<PosData> createWithPosData(_posData kind, int x, int y);

    bool init();
    bool initWithPosData(_posData kind, int x, int y);
    PosData* setPosInfoZero();
    void setPosData(const PosData* other); // null: the empty position

    bool isPosData() const;
    bool isEqualInfo(const PosData* other) const;

    _posData m_tPosKind = ePosData_None;
    int m_nPosX = -1;
    int m_nPosY = -1;

private:
    PosData() = default;
};
