/*
 * Catches glowing geometry in an off-screen texture and blurs it in two stages into another that
 * can be laid over the frame. Create comes first and remembers the render target and depth surface
 * bound at that moment; EndCapture and Blur return the device to them. Drawing between
 * BeginCapture and EndCapture lands in texture 0, and Blur then carries it through texture 1 into
 * texture 2. Three textures are used because a stage cannot read the texture it is drawing into.
 */
#include "module/renderer/device/glowtarget.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/resource/dynamicgeometry.h"

namespace {

// The parameter numbers of "BlurGlow.fx".
constexpr std::uint32_t kBlurOffsets = 27;  // uvoffset0 to uvoffset3
constexpr std::uint32_t kBlurWeights = 31;  // weight0 to weight3
// Follows directly on the four offsets, 27 to 30, and the four weights, 31 to 34, which Blur
// addresses as base plus k.
constexpr std::uint32_t kBlurTexture = 35;

// The blur quad in clip space (x, y, z, u, v), drawn as a strip.
struct BlurVertex {
    float x, y, z, u, v;
};
// The size is also the stride given to AppendDynamic, so padding would shift each vertex after the
// first.
static_assert(sizeof(BlurVertex) == 20);
// Clip space has y pointing up while v runs down, so y = -1 pairs with v = 1; otherwise the image
// would turn upside down at each stage.
constexpr BlurVertex kBlurQuad[4] = {{-1.0f, -1.0f, 0.5f, 0.0f, 1.0f},
                                     {-1.0f, 1.0f, 0.5f, 0.0f, 0.0f},
                                     {1.0f, -1.0f, 0.5f, 1.0f, 1.0f},
                                     {1.0f, 1.0f, 0.5f, 1.0f, 0.0f}};

} // namespace

CGlowTarget::CGlowTarget() = default;

CGlowTarget::~CGlowTarget() { Release(); }

// Call it with the frame's own target and depth surface bound, since these are what later calls
// return to. The size must not be zero, because the texel offsets divide by it.
void CGlowTarget::Create(Platform::IRenderDevice& device, std::uint32_t size, Platform::D3DFORMAT colorFormat,
                         Platform::D3DFORMAT depthFormat)
{
    using namespace Platform;
    m_dwWidth = m_dwHeight = size;
    m_ColorFormat = colorFormat;
    m_DepthFormat = depthFormat;
    // For a size of 256 the offsets are 0, 0.00390625, 0.0078125 and 0.01171875, that is zero to
    // three texels.
    for (std::size_t k = 0; k < m_TexelOffsets.size(); ++k)
        m_TexelOffsets[k] = static_cast<float>(k) / static_cast<float>(size);
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
    device.GetRenderTarget(0, m_pSavedTarget);
    device.GetDepthStencilSurface(m_pSavedDepth);
    // Nothing draws into the glow image yet: what the blur reads is black, not whatever a new
    // target holds. The clears go without the device's depth surface, which could be smaller.
    device.SetDepthStencilSurface(nullptr);
    for (auto& texture : m_Textures) {
        texture.reset();
        device.CreateTexture(m_dwWidth, m_dwHeight, 1, D3DUSAGE_RENDERTARGET, colorFormat, D3DPOOL_DEFAULT, texture);
        // A texture that could not be made is skipped and stays null, which BeginCapture and Blur
        // test before using it.
        if (texture != nullptr && device.SetRenderTarget(0, texture->GetSurfaceLevel(0)) == D3D_OK)
            device.Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    }
    // The colour target goes back before the depth surface, so the saved depth is not paired with
    // a glow texture of another size.
    if (m_pSavedTarget != nullptr)
        device.SetRenderTarget(0, m_pSavedTarget);
    device.SetDepthStencilSurface(m_pSavedDepth);
    m_pDepth.reset();
    device.CreateDepthStencilSurface(m_dwWidth, m_dwHeight, depthFormat, D3DMULTISAMPLE_NONE, 0, false, m_pDepth);
    Framework::Renderer::Kernel::Print("RenderGlow created");
}

// The saved pointers are only dropped, because the device owns those surfaces. Afterwards
// BeginCapture and Blur return early until Create runs again.
void CGlowTarget::Release()
{
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
    for (auto& texture : m_Textures)
        texture.reset();
    m_pDepth.reset();
}

// Without texture 0 or the depth surface the device keeps its current target and a pending clear
// stays pending.
void CGlowTarget::BeginCapture(Platform::IRenderDevice& device)
{
    using namespace Platform;
    if (m_Textures[0] == nullptr || m_pDepth == nullptr)
        return;
    device.SetRenderTarget(0, m_Textures[0]->GetSurfaceLevel(0));
    device.SetDepthStencilSurface(m_pDepth.get());
    // The flag is used up by one clear, so several captures add to the same image until
    // SetClearFlag is called again.
    if (m_bClear) {
        device.Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        m_bClear = false;
    }
}

void CGlowTarget::EndCapture(Platform::IRenderDevice& device)
{
    if (m_pSavedTarget != nullptr)
        device.SetRenderTarget(0, m_pSavedTarget);
    device.SetDepthStencilSurface(m_pSavedDepth);
}

void CGlowTarget::Blur(CDxMgr& dxMgr, EffectWrapper* effect, CNormalBuffer* buffer)
{
    using namespace Platform;
    IRenderDevice* device = dxMgr.GetDevice();
    if (device == nullptr || effect == nullptr || effect->GetEffect() == nullptr || buffer == nullptr)
        return;
    for (const auto& texture : m_Textures) {
        if (texture == nullptr)
            return;
    }
    IRenderEffect& fx = *effect->GetEffect();
    dxMgr.SetVertexDeclaration(effect->GetDeclaration());
    device->SetRenderTarget(0, m_Textures[1]->GetSurfaceLevel(0));
    device->SetDepthStencilSurface(nullptr);
    device->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    const DynamicPlacement placement = AppendDynamic(dxMgr, buffer, kBlurQuad, sizeof(BlurVertex), 4, nullptr, 0);
    const D3DXHANDLE technique = fx.GetTechniqueByName("BlurGlow");
    // A failed placement or technique does not return early: the passes are skipped, but the code
    // still reaches the end, where the saved surfaces are bound again. Texture 2 then keeps its
    // earlier image.
    const bool techniqueSet = placement.placed && technique != 0 && Succeeded(fx.SetTechnique(technique));
    for (std::uint32_t k = 0; k < 4; ++k) {
        effect->SetFloat(kBlurOffsets + k, m_TexelOffsets[k]);
        effect->SetVector(kBlurWeights + k, m_Weights[k]);
    }
    effect->SetTexture(kBlurTexture, m_Textures[0].get());
    std::uint32_t passes = 0;
    if (techniqueSet && Succeeded(fx.Begin(&passes, 0))) {
        // When BeginPass fails, both the draw and EndPass are skipped, keeping the pair balanced.
        const auto drawPass = [&](std::uint32_t pass) {
            if (!Succeeded(fx.BeginPass(pass)))
                return;
            dxMgr.DrawPrimitive(D3DPT_TRIANGLESTRIP, placement.firstVertex, 2);
            fx.EndPass();
        };
        // With four passes, 0 and 1 run here and 2 and 3 below; the second condition covers an
        // effect with fewer than two.
        for (std::uint32_t pass = 0; pass < 2 && pass < passes; ++pass)
            drawPass(pass);
        // The target and source change between passes, not inside one, so the next BeginPass picks
        // up the new texture without a separate commit.
        device->SetRenderTarget(0, m_Textures[2]->GetSurfaceLevel(0));
        device->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
        effect->SetTexture(kBlurTexture, m_Textures[1].get());
        for (std::uint32_t pass = 2; pass < passes; ++pass)
            drawPass(pass);
        fx.End();
    }
    if (m_pSavedTarget != nullptr)
        device->SetRenderTarget(0, m_pSavedTarget);
    device->SetDepthStencilSurface(m_pSavedDepth);
}
