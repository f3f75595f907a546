#pragma once
// One player of a match: the name shown on the table and the nation code that picks the flag.
#include "engine/Ref.h"

#include <string>

class MultiPlayerInfo : public engine::Ref {
public:
    static engine::RefPtr<MultiPlayerInfo> create();
    bool init(); // clears both

    std::string m_CName;
    std::string m_CNation;

private:
    MultiPlayerInfo() = default;
};
