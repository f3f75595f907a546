#pragma once
// The knowing hint's notice, once the solver has proved the position lost: "No winning line from here —
// undo?" in the player's language; Yes takes the last step back.
#include "widgets/NoticeLayer.h"

#include <functional>

class LostLineNotice {
public:
    static const char* text(int languageIndex); // an index outside 0..15 reads as English
    static engine::RefPtr<NoticeLayer> create(std::function<void()> undo);
};
