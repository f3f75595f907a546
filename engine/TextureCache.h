#pragma once
// Pictures by asset name, decoded once and shared.
#include "engine/Ref.h"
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
    // Registers a texture under a name (e.g. a downloaded picture).
    void addTexture(const std::string& name, RefPtr<Texture> texture);
    void removeTextureForKey(const std::string& name);
    // Forgets everything, including which names were already reported missing.
    void removeAllTextures();
    // Drops textures nobody but the cache holds.
    void removeUnusedTextures();

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    std::set<std::string> m_reportedMissing;
};

} // namespace engine
