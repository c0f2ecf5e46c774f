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
    // The key of the environment cube the water reflects; null while there is none.
    virtual TextureKey GetEnvMap() { return nullptr; }
};

namespace EnvTexture {

class EnvTextureImpl final : public IEnvTexture {
public:
    EnvTextureImpl() { Register(this); }
    ~EnvTextureImpl() override { Unregister(); }
};

} // namespace EnvTexture

// Makes the singleton when there is none.
inline void CreateEnvTexture() { Framework::Common::CreateIfAbsent<IEnvTexture, EnvTexture::EnvTextureImpl>(); }
// Deletes the singleton when there is one.
inline void DestroyEnvTexture() { Framework::Common::DestroyIfPresent<IEnvTexture>(); }

} // namespace Framework::Renderer
