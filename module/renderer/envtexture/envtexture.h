#pragma once
// The environment cube textures of the water and of the mesh shading, loaded on first use and kept
// for the renderer's lifetime.

#include "framework/common/singleton.h"

namespace Framework::ResManager {
class IResource;
}

namespace Framework::Renderer {

class IEnvTexture : public Framework::Common::Singleton<IEnvTexture> {
public:
    // Gives back every cube texture it loaded.
    virtual ~IEnvTexture() = default;
    // The texture key of the fixed cube of the mesh shading; null while it cannot be had.
    virtual Framework::ResManager::IResource* GetMeshEnvMap() = 0;
};

namespace EnvTexture {

class EnvTextureImpl final : public IEnvTexture {
public:
    EnvTextureImpl() { Register(this); }
    ~EnvTextureImpl() override { Unregister(); }
    // No cube is loaded yet: the mesh shading draws without its reflection.
    Framework::ResManager::IResource* GetMeshEnvMap() override { return nullptr; }
};

} // namespace EnvTexture

// Makes the singleton when there is none.
inline void CreateEnvTexture() { Framework::Common::CreateIfAbsent<IEnvTexture, EnvTexture::EnvTextureImpl>(); }
// Deletes the singleton when there is one.
inline void DestroyEnvTexture() { Framework::Common::DestroyIfPresent<IEnvTexture>(); }

} // namespace Framework::Renderer
