#pragma once
// Pictures by asset name, decoded once and shared.
#include "engine/Ref.h"
#include "engine/Geometry.h"
#include "engine/Texture.h"

#include <set>
#include <string>
#include <unordered_map>

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    // The picture for an asset name (resolved through the search path) or an absolute path; null when it
    // cannot be loaded, logged once per name as "missing picture NAME".
    RefPtr<Texture> addImage(const std::string& name);
    // The same picture drawn at twice the resolution ("2x/NAME" beside the file the picture was loaded from),
    // for windows that show a design unit with two or more pixels; null when there is none. Its size is
    // exactly twice the picture's or it is refused (logged once).
    // factor 4: the quadruple set ("4x/NAME"), which only the pictures a layout enlarges come in.
    RefPtr<Texture> sharperImage(const Texture& texture, int factor = 2);
    static constexpr const char* kSharperFolder = "2x/";
    static constexpr const char* kFinestFolder = "4x/";
    // Output pixels a design unit from which the double set is drawn.
    static constexpr float kSharperFrom = 1.25f;
    // What a renderer at pixelScale draws for a piece of texture shown at `enlarged` times its own size in
    // design units: the double set's picture (source doubled) where it shows sharper there; the quadruple set's
    // (source times four) where an enlarged picture would be drawn larger than the double one; else null (draw
    // the texture itself).
    RefPtr<Texture> sharperSource(const Texture& texture, float pixelScale, Rect& source, float enlarged = 1);
    // Registers a texture under a name (e.g. a downloaded picture).
    void addTexture(const std::string& name, RefPtr<Texture> texture);
    void removeTextureForKey(const std::string& name);
    // Forgets everything, including which names were already reported missing.
    void removeAllTextures();
    // Drops textures nobody but the cache holds.
    void removeUnusedTextures();

private:
    TextureCache() = default;
    void forgetSharper(const std::string& name);
    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    std::set<std::string> m_reportedMissing;
    std::unordered_map<std::string, RefPtr<Texture>> m_sharper; // the double set's; null: looked for, none
    std::unordered_map<std::string, RefPtr<Texture>> m_finest;  // the quadruple set's
    std::unordered_map<std::string, std::string> m_paths;      // where each picture was loaded from
};

} // namespace engine
