/*
 * Fits text into a box by trial: fit sets a size and text on the label, reads back its content
 * size, and goes one size down until both width and height fit. When breaking is allowed,
 * breakLines first wraps the original text with the font for that size. No state is kept between
 * calls.
 */
#include "widgets/TextFit.h"

#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/Log.h"

#include <cmath>
#include <sstream>

std::string TextFit::breakLines(const std::string& text, const engine::Font& font, float width)
{
    std::string out;
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (!first)
            out += '\n';
        first = false;
        if (static_cast<float>(font.lineWidth(line)) <= width) {
            out += line;
            continue;
        }
        // A word joins the current line only if the result still fits. With one unit per character
        // and width 7, "one two three" becomes "one two" and "three". A word too wide by itself
        // still gets a line, so fit must shrink the font.
        std::string current;
        size_t start = 0;
        while (start <= line.size()) {
            size_t space = line.find(' ', start);
            if (space == std::string::npos)
                space = line.size();
            const std::string word = line.substr(start, space - start);
            const std::string candidate = current.empty() ? word : current + ' ' + word;
            if (current.empty() || static_cast<float>(font.lineWidth(candidate)) <= width) {
                current = candidate;
            } else {
                out += current + '\n';
                current = word;
            }
            start = space + 1;
        }
        out += current;
    }
    // getline gives no extra empty line after a final newline, so it is put back here.
    if (!text.empty() && text.back() == '\n')
        out += '\n';
    return out;
}

void TextFit::fit(engine::Label* label, engine::Size box, bool breaks)
{
    if (!label || label->getString().empty())
        return;
    const std::string original = label->getString();
    const std::string family = label->getSystemFontName();
    // Each pass starts again from the original, since breaks made for a larger size would be wrong
    // for a smaller one. From 12.5 the sizes tried are 12.5, 11.5 and 10.5.
    for (float size = label->getSystemFontSize(); size >= kSmallestSize; size -= 1) {
        std::string text = original;
        if (breaks) {
            engine::RefPtr<engine::Font> font =
                engine::FontCache::getInstance().fontFor(family, static_cast<int>(std::lround(size)), original);
            if (!font)
                return;
            text = breakLines(original, *font, box.width);
        }
        label->setSystemFontSize(size);
        label->setString(text);
        const engine::Size got = label->getContentSize();
        if (got.width <= box.width && got.height <= box.height)
            return;
    }
    // The label keeps the last size and text tried.
    engine::logf("text \"%s\" does not fit %.0f x %.0f even at size %.0f", original.c_str(), box.width, box.height,
                 label->getSystemFontSize());
}
