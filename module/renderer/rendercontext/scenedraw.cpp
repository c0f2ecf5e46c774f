/*
 * Small helpers for scene drawing that wrap the shared render core. A renderer calls UseEffect to
 * pick the declaration and technique, sets its parameters, and then hands its draw call to
 * EachPass, which keeps the begin and end calls paired. Core does not check for null, so the
 * render core must exist first.
 */
#include "module/renderer/rendercontext/scenedraw.h"

#include "module/renderer/device/dxmgr.h"
#include "module/resmanager/resmanager.h"

namespace SceneDraw {

CRenderCore& Core() { return *CRenderCore::ms_pInstance; }

Platform::Vector2 FogValue(float start, float end, float scale)
{
    const float range = end - start;
    if (range == 0.0f)
        return {1.0f, 0.0f};  // no range to fade over: no fog rather than a division by zero
    // A scale of 0 means unscaled here, which also keeps it out of the division below. Start 100
    // and end 300 give (1.5, -0.005); scale 2 gives -0.01, so fog is complete at 150.
    if (scale == 0.0f || scale == 1.0f)
        return {end / range, -1.0f / range};
    return {end / range, -1.0f / ((1.0f / scale) * range)};
}

Platform::Vector2 FogValue(const CRenderCore::FogBlock& fog) { return FogValue(fog.start, fog.end); }

EffectWrapper* UseEffect(std::uint32_t number, const char* technique)
{
    CRenderCore& core = Core();
    EffectWrapper* effect = core.GetEffects()->GetEffect(number);
    if (effect == nullptr || core.GetGeometryBufferManager() == nullptr)
        return nullptr;
    core.GetDxMgr()->SetVertexDeclaration(effect->GetDeclaration());
    if (Platform::IRenderEffect* fx = effect->GetEffect())
        fx->SetTechnique(fx->GetTechniqueByName(technique));
    return effect;
}

void EachPass(Platform::IRenderEffect* effect, const std::function<void()>& draw, bool firstPassOnly)
{
    if (effect == nullptr)
        return;
    std::uint32_t passes = 0;
    // End may only follow a Begin that succeeded, and likewise EndPass a BeginPass; a pass that
    // fails is skipped without stopping the others.
    if (!Platform::Succeeded(effect->Begin(&passes, 0)))
        return;
    if (firstPassOnly && passes > 1)
        passes = 1;
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        if (!Platform::Succeeded(effect->BeginPass(pass)))
            continue;
        draw();
        effect->EndPass();
    }
    effect->End();
}

void ReleaseTexture(TextureKey texture)
{
    using Framework::ResManager::IResource;
    if (texture != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(texture);
}

} // namespace SceneDraw
