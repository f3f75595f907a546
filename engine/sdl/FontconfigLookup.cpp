/*
 * Answers FontFinder's requests for a family with a font file and face index from fontconfig.
 * install() registers find(), which lets fontconfig choose its best match and then checks that the
 * match really bears the requested name.
 */
#include "engine/sdl/FontconfigLookup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <strings.h>

namespace engine {

void FontconfigLookup::install()
{
    // Repeated calls set the lookup again but register the exit handler just once.
    static bool once = false;
    if (!once) {
        once = true;
        // Lets fontconfig free its parsed configuration at exit.
        std::atexit([] { FcFini(); });
    }
    FontFinder::setLookup(&FontconfigLookup::find);
}

std::optional<FontFinder::FontFile> FontconfigLookup::find(const std::string& family)
{
    std::optional<FontFinder::FontFile> found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch() expects both substitutions to have been applied to the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        bool named = false;
        FcChar8* name = nullptr;
        // A font can carry several family names, so they are tried in turn, ignoring case, until
        // one fits or none is left.
        for (int i = 0; !named && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            named = strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
        FcChar8* file = nullptr;
        if (named && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // Stays 0 when the match gives no face index.
            int index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = FontFinder::FontFile{reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

} // namespace engine
