#pragma once
// The techniques of the skinned-mesh effects, resolved by name once the effects are loaded: the
// main table of "BoneAnimation.fx" (kinds 0 to 14, the first three by whether the device has pixel
// shaders 1.1), its two edge techniques and the two techniques of "ShadowObject.fx".

#include <array>
#include <cstdint>

#include "framework/common/singleton.h"
#include "platform/render_effect.h"

class EffectWrapper;

namespace Renderer::RenderCore::RenderContext::Bone {

class IShader : public Framework::Common::Singleton<IShader> {
public:
    virtual ~IShader() = default;
    // Resolves the techniques of the loaded effects; an effect that is missing resolves none.
    virtual void Init() = 0;
    // Makes a technique the current one of its effect: the main table by kind (0 to 14), the edge
    // and shadow tables by index (0 unskinned, 1 skinned). Nothing for an index outside its table
    // or a technique that did not resolve.
    virtual void SetTechnique(std::uint32_t kind) = 0;
    virtual void SetEdgeTechnique(std::uint32_t index) = 0;
    virtual void SetShadowTechnique(std::uint32_t index) = 0;
};

namespace Shader {

class ShaderImpl final : public IShader {
public:
    static constexpr std::uint32_t kMainTechniques = 15;
    static constexpr std::uint32_t kEdgeTechniques = 2;
    static constexpr std::uint32_t kShadowTechniques = 2;

    ShaderImpl() { Register(this); }
    ~ShaderImpl() override { Unregister(); }
    void Init() override;
    void SetTechnique(std::uint32_t kind) override;
    void SetEdgeTechnique(std::uint32_t index) override;
    void SetShadowTechnique(std::uint32_t index) override;

private:
    EffectWrapper* m_pMain = nullptr;
    EffectWrapper* m_pEdge = nullptr;
    EffectWrapper* m_pShadow = nullptr;
    std::array<Platform::D3DXHANDLE, kMainTechniques> m_Main{};
    std::array<Platform::D3DXHANDLE, kEdgeTechniques> m_Edge{};
    std::array<Platform::D3DXHANDLE, kShadowTechniques> m_Shadow{};
};

} // namespace Shader

} // namespace Renderer::RenderCore::RenderContext::Bone
