#pragma once
// Fits a popup's text into the box its frame leaves for it. Translations run longer than the English the
// frames were sized for: a line too wide is broken at spaces, and where the lines still do not fit (a word
// wider than the box, more lines than the box is high, or a box that takes no second line) the font shrinks.
#include "engine/Geometry.h"

#include <string>

namespace engine {
class Label;
class Font;
}

class TextFit {
public:
    static constexpr float kSmallestSize = 10;

    // Rewrites the label's text and size so that its content fits box; breaks is false where the box holds
    // one line only. The text keeps every character but the spaces it breaks at.
    static void fit(engine::Label* label, engine::Size box, bool breaks = true);
    // The text with each line wider than width broken at spaces (greedily), measured in font.
    static std::string breakLines(const std::string& text, const engine::Font& font, float width);
};
