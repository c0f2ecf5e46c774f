/*
 * Hands out cube texture keys, loading a cube through the resource manager when it is first asked
 * for and answering from its own store afterwards. The destructor gives the keys back through
 * SceneDraw.
 */
#include "module/renderer/envtexture/envtexture.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/resmanager/resmanager.h"

namespace Framework::Renderer::EnvTexture {

EnvTextureImpl::~EnvTextureImpl()
{
    for (const auto& [name, cube] : m_Cubes)
        SceneDraw::ReleaseTexture(cube);
    SceneDraw::ReleaseTexture(m_MeshCube);
    Unregister();
}

TextureKey EnvTextureImpl::GetMeshEnvMap()
{
    if (m_MeshCube == nullptr)
        m_MeshCube = Framework::ResManager::LoadTexture(kMeshCube);
    return m_MeshCube;
}

TextureKey EnvTextureImpl::GetEnvMap()
{
    // Without a device manager there is no name to look up; nothing is stored then, so a later
    // call can still load.
    const CRenderCore* core = CRenderCore::ms_pInstance;
    if (core == nullptr || core->GetDxMgr() == nullptr)
        return nullptr;
    const std::string& name = core->GetDxMgr()->GetEnvMapName();
    const auto found = m_Cubes.find(name);
    if (found != m_Cubes.end())
        return found->second;
    return m_Cubes[name] = Framework::ResManager::LoadTexture(name);
}

} // namespace Framework::Renderer::EnvTexture
