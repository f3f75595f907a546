#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

TextureCache& TextureCache::getInstance()
{
    static TextureCache cache;
    return cache;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto found = m_textures.find(name);
    if (found != m_textures.end())
        return found->second;

    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    RefPtr<Texture> texture = path.empty() ? nullptr : Texture::createFromFile(path);
    if (!texture) {
        if (m_reportedMissing.insert(name).second)
            logf("missing picture %s", name.c_str());
        return nullptr;
    }
    texture->setName(name);
    m_textures[name] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& name, RefPtr<Texture> texture)
{
    if (!texture)
        return;
    m_textures[name] = std::move(texture);
    m_reportedMissing.erase(name);
}

void TextureCache::removeTextureForKey(const std::string& name) { m_textures.erase(name); }

void TextureCache::removeAllTextures()
{
    m_textures.clear();
    m_reportedMissing.clear();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->referenceCount() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

} // namespace engine
