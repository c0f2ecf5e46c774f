#pragma once
// The painted mesh of the effects: a mesh, its texture pack and an optional skeleton animation,
// which adds one mesh part to a mesh instance of the frame. The mesh units and the mesh particles
// draw through it.

#include <cstdint>
#include <memory>
#include <string>

#include "module/dollstage/framedescription.h"
#include "platform/math/math3d.h"

namespace Framework::ResManager {
class IResource;
}
namespace Framework::DollStage::Doll {
class CAnimateSystem;
}

namespace Framework::DollStage::Effect::Unit {

// What a paint is made of: the flag byte (two-sided), the mesh and texture pack, and the skeleton
// and animation (both or neither).
struct PaintDesc {
    std::uint8_t flag = 0;
    std::string mesh;
    std::string texturePack;
    std::string skeleton;
    std::string animation;
};

namespace TMesh {

class Paint {
public:
    Paint();
    // Gives the mesh and the texture pack back and frees the animate system.
    ~Paint();
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;

    // Copies the description, colour -1 and colour factor 1; requests the mesh and the texture
    // pack (false when either cannot be had); with both a skeleton and an animation name, makes
    // the animate system of them.
    bool Init(const PaintDesc& desc);
    // Once both the mesh and the texture pack have loaded: marks the instance static without an
    // animate system, clears its shadow, kind and fade, exempts it from fog, and appends one body
    // with one part (the world matrix, the bone pose, the mesh, the pack, the flag, the colour and
    // the colour factor, the render mode as its shadow mode). Nothing before.
    void Collect(const Platform::Matrix& world, SFrameDescription& frame, SMeshInstance& instance);
    void SetColor(std::uint32_t colour, float factor)
    {
        m_dwColour = colour;
        m_fFactor = factor;
    }
    void SetRenderMode(std::uint32_t mode) { m_dwRenderMode = mode; }
    // Poses the animation at the position (0 to 1); nothing without an animate system.
    void Animate(float position);

    bool IsReady();
    std::uint32_t GetColor() const { return m_dwColour; }
    float GetColorFactor() const { return m_fFactor; }
    std::uint32_t GetRenderMode() const { return m_dwRenderMode; }
    const PaintDesc& GetDesc() const { return m_Desc; }
    const Framework::DollStage::Doll::CAnimateSystem* GetAnimateSystem() const { return m_pAnimate.get(); }

private:
    void Release();

    PaintDesc m_Desc;
    std::uint32_t m_dwColour = 0xFFFFFFFFu;
    float m_fFactor = 1.0f;
    std::uint32_t m_dwRenderMode = 3;
    Framework::ResManager::IResource* m_pMesh = nullptr;
    Framework::ResManager::IResource* m_pPack = nullptr;
    std::unique_ptr<Framework::DollStage::Doll::CAnimateSystem> m_pAnimate;
    bool m_bReady = false;
};

} // namespace TMesh

} // namespace Framework::DollStage::Effect::Unit
