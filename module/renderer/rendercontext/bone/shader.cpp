// The technique tables of the skinned-mesh effects.

#include "module/renderer/rendercontext/bone/shader.h"

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/rendercore.h"

namespace Renderer::RenderCore::RenderContext::Bone::Shader {

namespace {

// The main table by kind: the first three with pixel shaders 1.1 and, in the second column,
// without; the rest are the same on every device.
constexpr const char* kMainTable[ShaderImpl::kMainTechniques][2] = {
    {"Bone0AnimationEnv", "Bone0AnimationBlinn0"},
    {"Bone1AnimationEnv", "Bone1AnimationBlinn0"},
    {"Bone2AnimationEnv", "Bone2AnimationBlinn0"},
    {"Bone0AnimationBacklightShadow", "Bone0AnimationBacklightShadow"},
    {"Bone1AnimationBacklightShadow", "Bone1AnimationBacklightShadow"},
    {"Bone2AnimationBacklightShadow", "Bone2AnimationBacklightShadow"},
    {"Bone0AnimationDiffuse", "Bone0AnimationDiffuse"},
    {"Bone1AnimationDiffuse", "Bone1AnimationDiffuse"},
    {"Bone2AnimationDiffuse", "Bone2AnimationDiffuse"},
    {"Bone0AnimationMAXShadow", "Bone0AnimationMAXShadow"},
    {"Bone1AnimationMAXShadow", "Bone1AnimationMAXShadow"},
    {"Bone2AnimationMAXShadow", "Bone2AnimationMAXShadow"},
    {"Bone0AnimationMaxDirection", "Bone0AnimationMaxDirection"},
    {"Bone1AnimationMaxDirection", "Bone1AnimationMaxDirection"},
    {"Bone2AnimationMaxDirection", "Bone2AnimationMaxDirection"},
};
// In both tables index 0 is the static technique and index 1 the skinned one, the same numbering
// as the overlay maps.
constexpr const char* kEdgeTable[ShaderImpl::kEdgeTechniques] = {"EdgeBone0", "EdgeBone2"};
constexpr const char* kShadowTable[ShaderImpl::kShadowTechniques] = {"ShadowBone0", "ShadowBone2"};

// Gives 0 when the effect is not there; Select takes 0 as nothing to set.
Platform::D3DXHANDLE Resolve(const EffectWrapper* wrapper, const char* name)
{
    return wrapper != nullptr && wrapper->GetEffect() != nullptr ? wrapper->GetEffect()->GetTechniqueByName(name) : 0;
}

// When nothing can be set, the effect keeps the technique it had before.
void Select(const EffectWrapper* wrapper, Platform::D3DXHANDLE technique)
{
    if (technique != 0 && wrapper != nullptr && wrapper->GetEffect() != nullptr)
        wrapper->GetEffect()->SetTechnique(technique);
}

} // namespace

// Looks every technique up by name once, so that the draws only pass handles. The render core and
// its effects must exist by then: without them the handles are 0 and the setters do nothing.
// Calling it again looks everything up anew.
void ShaderImpl::Init()
{
    const CRenderCore* core = CRenderCore::ms_pInstance;
    EffectManager* effects = core != nullptr ? core->GetEffects() : nullptr;
    m_pMain = effects != nullptr ? effects->GetEffect(kEffectBoneAnimation) : nullptr;
    // Edge and main techniques live in the same effect, so setting one replaces the other. A queue
    // drawn after the overlays has to set its own technique again.
    m_pEdge = m_pMain;
    m_pShadow = effects != nullptr ? effects->GetEffect(kEffectShadowObject) : nullptr;
    // Without a device manager the second column is used: kind 0 then resolves to
    // "Bone0AnimationBlinn0" instead of "Bone0AnimationEnv".
    const bool pixelShader11 = core != nullptr && core->GetDxMgr() != nullptr && core->GetDxMgr()->GetCaps().pixelShader11;
    for (std::uint32_t kind = 0; kind < kMainTechniques; ++kind)
        m_Main[kind] = Resolve(m_pMain, kMainTable[kind][pixelShader11 ? 0 : 1]);
    for (std::uint32_t index = 0; index < kEdgeTechniques; ++index)
        m_Edge[index] = Resolve(m_pEdge, kEdgeTable[index]);
    for (std::uint32_t index = 0; index < kShadowTechniques; ++index)
        m_Shadow[index] = Resolve(m_pShadow, kShadowTable[index]);
}

void ShaderImpl::SetTechnique(std::uint32_t kind)
{
    // A kind of 15 or more is ignored, which keeps the read inside the table.
    if (kind < kMainTechniques)
        Select(m_pMain, m_Main[kind]);
}

void ShaderImpl::SetEdgeTechnique(std::uint32_t index)
{
    if (index < kEdgeTechniques)
        Select(m_pEdge, m_Edge[index]);
}

void ShaderImpl::SetShadowTechnique(std::uint32_t index)
{
    // Acts on the shadow effect, so the technique chosen for the main effect is left alone.
    if (index < kShadowTechniques)
        Select(m_pShadow, m_Shadow[index]);
}

} // namespace Renderer::RenderCore::RenderContext::Bone::Shader
