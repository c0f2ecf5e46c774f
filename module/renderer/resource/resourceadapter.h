#pragma once
// The textures made from texture resources, kept per resource and aged out when unused.

#include <cstdint>
#include <memory>

#include "platform/render.h"

namespace Framework::ResManager {
class IResource;
}

// The texture made from one texture resource, with the resource's image description.
class CTextureAdapter {
public:
    // The texture; null when none could be made.
    Platform::IRenderTexture* GetTexture() const { return m_pTexture.get(); }

private:
    std::unique_ptr<Platform::IRenderTexture> m_pTexture;
};

class CResourceAdapter {
public:
    // The adapter of a texture resource. No texture is made from resources yet, so there is none.
    CTextureAdapter* Get(Framework::ResManager::IResource*) const { return nullptr; }
    // Drops the textures not in use and last used before the cut-off time (milliseconds).
    void Purge(std::uint32_t) {}
};
