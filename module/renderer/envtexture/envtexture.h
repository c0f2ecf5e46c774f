#pragma once
// The environment cube textures of the water and of the mesh shading, loaded on first use and kept
// for the renderer's lifetime.

#include <map>
#include <string>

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
    // The cube of the mesh shading.
    static constexpr const char* kMeshCube = "environment/cube/test=.dds";

    EnvTextureImpl() { Register(this); }
    ~EnvTextureImpl() override;
    // Loaded on its first use; a cube that cannot be had is tried again at the next use.
    TextureKey GetMeshEnvMap() override;
    // The cube of the device manager's environment name: each name is loaded once and kept, one
    // that cannot be had as null.
    TextureKey GetEnvMap() override;

    const std::map<std::string, TextureKey>& GetCubes() const { return m_Cubes; }

private:
    std::map<std::string, TextureKey> m_Cubes;
    TextureKey m_MeshCube = nullptr;
};

} // namespace EnvTexture

// Makes the singleton when there is none.
inline void CreateEnvTexture() { Framework::Common::CreateIfAbsent<IEnvTexture, EnvTexture::EnvTextureImpl>(); }
// Deletes the singleton when there is one.
inline void DestroyEnvTexture() { Framework::Common::DestroyIfPresent<IEnvTexture>(); }

} // namespace Framework::Renderer
