#pragma once
// The rules of Spider in a few short lines, in each of the game's languages, for the second page of the
// desktop's help card.
namespace app {

class HowToPlayText {
public:
    static constexpr int kLanguageCount = 16;
    static constexpr int kLineCount = 6;
    struct Page {
        const char* title;
        const char* lines[kLineCount]; // columns, runs, the stock, completed runs, empty columns, undo
    };
    // The page in the language of the message tables' index; English for an index outside them.
    static const Page& forLanguage(int languageIndex);
};

} // namespace app
