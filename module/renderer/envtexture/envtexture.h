#pragma once
// The environment cube textures of the water and of the mesh shading, loaded on first use and kept
// for the renderer's lifetime.

#include "framework/common/singleton.h"
#include "module/dollstage/framedescription.h"

namespace Framework::Renderer {

class IEnvTexture : public Framework::Common::Singleton<IEnvTexture> {
public:
    // Gives back every cube texture it loaded.
    virtual ~IEnvTexture() = default;
    // The texture key of the fixed cube of the mesh shading; null while it cannot be had.
    virtual TextureKey GetMeshEnvMap() = 0;
    // The key of the environment cube the water reflects; null while there is none.
    virtual TextureKey GetEnvMap() = 0;
};

namespace EnvTexture {

class EnvTextureImpl final : public IEnvTexture {
public:
    EnvTextureImpl() { Register(this); }
    ~EnvTextureImpl() override { Unregister(); }
    // No cube is loaded yet: the mesh shading draws without its reflection, the water reflects
    // white.
    TextureKey GetMeshEnvMap() override { return nullptr; }
    TextureKey GetEnvMap() override { return nullptr; }
};

} // namespace EnvTexture

// Makes the singleton when there is none.
inline void CreateEnvTexture() { Framework::Common::CreateIfAbsent<IEnvTexture, EnvTexture::EnvTextureImpl>(); }
// Deletes the singleton when there is one.
inline void DestroyEnvTexture() { Framework::Common::DestroyIfPresent<IEnvTexture>(); }

} // namespace Framework::Renderer
