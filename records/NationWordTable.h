#pragma once
// The texts of the localized messages, one per language, as UTF-8.
#include "records/NationWord.h"

class NationWordTable {
public:
    // Null for a word without text; an index outside 0..15 reads as English.
    static const char* text(int word, int languageIndex);
};
