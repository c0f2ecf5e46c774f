#pragma once
// The draw of one part of a mesh resource through an effect, as the item meshes and the mesh
// after-images draw it: the part's 56-byte vertices and its indices go to the shared dynamic
// buffers, then every index group is drawn with every pass of a technique.

#include <cstdint>
#include <vector>

class CDxMgr;
class EffectWrapper;
namespace Framework::ResManager::Resource::Units {
struct MeshSubset;
}

class MeshPartDraw {
public:
    MeshPartDraw(CDxMgr& dxMgr, EffectWrapper& wrapper) : m_DxMgr(dxMgr), m_Wrapper(wrapper) {}

    // Uploads the part's vertices and indices (bytes and indices are scratch room kept by the
    // caller) and draws every group with every pass of the technique; nothing when the part is
    // empty, the effect is missing or the part does not fit the shared buffers.
    void Run(const Framework::ResManager::Resource::Units::MeshSubset& part, const char* technique,
             std::vector<std::uint8_t>& bytes, std::vector<std::uint16_t>& indices);

private:
    CDxMgr& m_DxMgr;
    EffectWrapper& m_Wrapper;
};
