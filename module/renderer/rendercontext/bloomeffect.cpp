/*
 * Adds a glow to the finished frame: the back buffer is copied into a small square target,
 * filtered there by an effect and added over the screen. Provider picks one of two paths by the
 * adapter's pixel shader support and passes the frame's settings, target handling and drawing on
 * to it. The higher path runs three passes through four targets, the lower one a single pass
 * through two targets and a depth surface of its own. Both share the target store, the back buffer
 * copy and the final blend in Path.
 */
#include "module/renderer/rendercontext/bloomeffect.h"

#include "module/dollstage/framedescription.h"
#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/rendercore.h"

namespace {

// The parameter numbers of "BloomEffect.fx" and "BloomLow.fx".
constexpr std::uint32_t kHighPower = 110;
constexpr std::uint32_t kHighWidth = 111;
constexpr std::uint32_t kHighHeight = 112;
constexpr std::uint32_t kHighWeight = 113;
constexpr std::uint32_t kHighTextures = 114;  // OrgTex, PowTex, BlurTex, AddTex
constexpr std::uint32_t kLowPower = 118;
constexpr std::uint32_t kLowWidth = 119;
constexpr std::uint32_t kLowHeight = 120;
constexpr std::uint32_t kLowWeight = 121;
constexpr std::uint32_t kLowTexture = 122;

constexpr std::uint8_t kHighTargetCount = 4;
constexpr std::uint8_t kLowTargetCount = 2;

// The power and weight of the lower path, by the adapter's maker.
constexpr float kNvidiaPower = 5.294f;
constexpr float kNvidiaWeight = 1.01f;
constexpr float kOtherPower = 2.5f;
constexpr float kOtherWeight = 1.176f;

// A pre-transformed textured vertex (XYZRHW | TEX1) and a clip-space one (XYZ | TEX1).
struct TargetVertex {
    float x, y, z, rhw, u, v;
};
// The size is the stride of the draw call and must match the vertex format set beside it: four
// position floats and two texture coordinates.
static_assert(sizeof(TargetVertex) == 24);
struct ClipVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(ClipVertex) == 20);

} // namespace

namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect {

Provider::Provider()
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    CDxMgr* dxMgr = core != nullptr ? core->GetDxMgr() : nullptr;
    // Without a device no path is made, and the other methods then do nothing.
    if (dxMgr == nullptr || dxMgr->GetDevice() == nullptr)
        return;
    // The 2.0 path is preferred and the 1.1 path is the fallback; an adapter with neither gets no
    // bloom.
    if (dxMgr->GetCaps().pixelShader20)
        m_pRender = std::make_unique<Render::HighRenderer>(*dxMgr);
    else if (dxMgr->GetCaps().pixelShader11)
        m_pRender = std::make_unique<Render::LowerRenderer>(*dxMgr);
}

Provider::~Provider() = default;

void Provider::Update(const SBloomBlock& block)
{
    if (m_pRender == nullptr)
        return;
    // Writes straight into the path's own block, so the values hold until the next Update. The
    // target size and the clear grey are not touched here.
    BloomParameters& parameters = *m_pRender->GetParameters();
    parameters.enabled = block.enabled;
    parameters.power = block.power;
    parameters.weight = block.weight;
    parameters.third = block.third;
}

void Provider::ReleaseTargets()
{
    // The targets live in the default pool, which Direct3D 9 requires to be released before the
    // device is reset; CreateTargets makes them again afterwards.
    if (m_pRender != nullptr)
        m_pRender->ReleaseTargets();
}

void Provider::CreateTargets()
{
    if (m_pRender != nullptr)
        m_pRender->CreateTargets();
}

void Provider::Pass1()
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (m_pRender == nullptr || m_pRender->GetParameters()->enabled == 0 || core == nullptr ||
        core->GetDxMgr()->GetSwitches().bloom == 0)
        return;
    Platform::IRenderDevice& device = *core->GetDxMgr()->GetDevice();
    // The path opens scenes of its own, and Direct3D 9 does not allow one scene inside another.
    // The caller's scene is therefore closed first and opened again afterwards, also when Render
    // returns early.
    device.EndScene();
    m_pRender->Render();
    device.BeginScene();
}

} // namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect

namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect::Render {

void Path::ReleaseTargets() { m_Targets.clear(); }

Platform::IRenderTexture* Path::GetTargetTexture(std::uint8_t number) const
{
    const auto found = m_Targets.find(number);
    return found != m_Targets.end() ? found->second.texture.get() : nullptr;
}

Platform::IRenderSurface* Path::TargetSurface(std::uint8_t number) const
{
    const auto found = m_Targets.find(number);
    return found != m_Targets.end() ? found->second.surface : nullptr;
}

void Path::CreateTarget(std::uint8_t number)
{
    using namespace Platform;
    const auto size = static_cast<std::uint32_t>(m_Parameters.size);
    Target target;
    // A failed creation leaves no entry under the number, which HasTargets later notices, so
    // Render then skips the effect.
    if (!Succeeded(m_DxMgr.GetDevice()->CreateTexture(size, size, 0, D3DUSAGE_RENDERTARGET,
                                                      m_DxMgr.GetPresentParameters().backBufferFormat,
                                                      D3DPOOL_DEFAULT, target.texture)) ||
        target.texture == nullptr)
        return;
    target.surface = target.texture->GetSurfaceLevel(0);
    m_Targets[number] = std::move(target);
}

bool Path::HasTargets(std::uint8_t count) const
{
    for (std::uint8_t number = 0; number < count; ++number) {
        if (m_Targets.count(number) == 0)
            return false;
    }
    return true;
}

std::uint32_t Path::ClearColor() const
{
    // The mask keeps a larger value from spilling into the neighbouring channels. A grey of 0x20
    // gives 0xFF202020, opaque.
    const std::uint32_t grey = m_Parameters.clearGrey & 0xFF;
    return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

EffectWrapper* Path::Effect(std::uint32_t number) const
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    // Both the wrapper and the effect inside it must exist, so a caller that gets a pointer can
    // use its GetEffect without a further test.
    EffectWrapper* effect = core != nullptr && core->GetEffects() != nullptr ? core->GetEffects()->GetEffect(number)
                                                                            : nullptr;
    return effect != nullptr && effect->GetEffect() != nullptr ? effect : nullptr;
}

void Path::CopyBackBuffer()
{
    using namespace Platform;
    IRenderDevice& device = *m_DxMgr.GetDevice();
    IRenderSurface* backBuffer = nullptr;
    // Shrinks or stretches the whole frame into the square target 0. Render has checked by then
    // that this target exists.
    if (Succeeded(device.GetBackBuffer(0, 0, backBuffer)))
        device.StretchRect(backBuffer, TargetSurface(0), D3DTEXF_LINEAR);
}

void Path::DrawTargetQuad(float width, float height, Platform::IRenderTexture* texture)
{
    using namespace Platform;
    // The corners are moved by half a pixel because Direct3D 9 puts pixel centres at whole
    // coordinates, and without this the texture would be blurred by half a texel. A 256 by 256
    // quad runs from -0.5 to 255.5.
    const TargetVertex quad[4] = {{-0.5f, height - 0.5f, 0.0f, 1.0f, 0.0f, 1.0f},
                                  {-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
                                  {width - 0.5f, height - 0.5f, 0.0f, 1.0f, 1.0f, 1.0f},
                                  {width - 0.5f, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f}};
    m_DxMgr.GetDevice()->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    m_DxMgr.SetTargetTexture(0, texture);
    m_DxMgr.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TargetVertex));
}

// Draws into whatever target is set, so the caller must put the screen's target back first. It
// opens its own scene, so none may be open, and it needs the saved colour operations filled in.
void Path::Composite(Platform::IRenderTexture* texture, bool secondStage)
{
    using namespace Platform;
    IRenderDevice& device = *m_DxMgr.GetDevice();
    device.BeginScene();
    m_DxMgr.SetDepthTest(false);
    m_DxMgr.SetMipMapping(false);
    m_DxMgr.SetFog(false);
    m_DxMgr.SetAddressMode(0, D3DTADDRESS_CLAMP);
    // Takes the texture's colour alone, since the quad's vertices carry no colour to modulate
    // with.
    m_DxMgr.SetColorOp(0, D3DTOP_SELECTARG1);
    if (secondStage)
        m_DxMgr.SetColorOp(1, D3DTOP_DISABLE);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // One plus one adds the glow to the picture: 0.5 on the screen and 0.3 in the texture give
    // 0.8, and sums above 1 are held at 1 in an ordinary colour format.
    m_DxMgr.SetBlendMode(2, D3DBLEND_ONE, D3DBLEND_ONE);
    device.SetRenderState(D3DRS_LIGHTING, 0);
    device.SetRenderState(D3DRS_SPECULARENABLE, 0);
    const DeviceSettings& settings = m_DxMgr.GetSettings();
    DrawTargetQuad(static_cast<float>(settings.width), static_cast<float>(settings.height), texture);

    // From here the states are set to fixed values, not to what was in force before; only the
    // colour operations come from what Render stored.
    m_DxMgr.SetAddressMode(0, D3DTADDRESS_WRAP);
    m_DxMgr.SetDepthTest(false);
    m_DxMgr.SetMipMapping(true);
    m_DxMgr.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    m_DxMgr.SetColorOp(0, m_dwSavedColorOp[0]);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Only the lower path asks for this, and only that path stores the operation of stage 1 before
    // calling.
    if (secondStage) {
        m_DxMgr.SetColorOp(1, m_dwSavedColorOp[1]);
        device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        m_DxMgr.SetTargetTexture(1, nullptr);
    }
    device.EndScene();
}

HighRenderer::HighRenderer(CDxMgr& dxMgr) : Path(dxMgr) { CreateTargets(); }

void HighRenderer::CreateTargets()
{
    // One existing target is enough to skip the work, so ReleaseTargets has to come first when
    // they are to be rebuilt.
    if (!m_Targets.empty())
        return;
    for (std::uint8_t number = 0; number < kHighTargetCount; ++number)
        CreateTarget(number);
}

void HighRenderer::SetParameters()
{
    EffectWrapper* effect = Effect(kEffectBloom);
    if (effect == nullptr)
        return;
    effect->SetFloat(kHighPower, m_Parameters.power);
    effect->SetFloat(kHighWidth, m_Parameters.size);
    effect->SetFloat(kHighHeight, m_Parameters.size);
    effect->SetFloat(kHighWeight, m_Parameters.weight);
    // The four textures take consecutive parameter numbers, 114 to 117, in the order of the
    // targets.
    for (std::uint8_t number = 0; number < kHighTargetCount; ++number)
        effect->SetTexture(kHighTextures + number, GetTargetTexture(number));
}

void HighRenderer::Render()
{
    using namespace Platform;
    EffectWrapper* effect = Effect(kEffectBloom);
    // Tested before any device state is changed, so leaving here needs no clean-up.
    if (m_Parameters.enabled == 0 || effect == nullptr || !HasTargets(kHighTargetCount))
        return;
    IRenderDevice& device = *m_DxMgr.GetDevice();
    m_dwSavedColorOp[0] = m_DxMgr.GetDefaultColorOp(0);
    CopyBackBuffer();
    IRenderSurface* held = nullptr;
    IRenderSurface* heldDepth = nullptr;
    device.GetRenderTarget(0, held);
    device.GetDepthStencilSurface(heldDepth);
    // The square targets draw without a depth surface, which could be smaller than they are.
    device.SetDepthStencilSurface(nullptr);
    IRenderEffect& fx = *effect->GetEffect();
    struct Stage {
        std::uint32_t pass;
        std::uint8_t source, destination;
    };
    // A chain: pass 0 reads target 0 and fills 1, pass 1 turns 1 into 2, and pass 2 turns 2 into
    // 3. The order matters because a stage draws from what the one before it left.
    for (const Stage stage : {Stage{0, 0, 1}, Stage{1, 1, 2}, Stage{2, 2, 3}}) {
        device.SetRenderTarget(0, TargetSurface(stage.destination));
        device.BeginScene();
        device.Clear(D3DCLEAR_TARGET, ClearColor(), 1.0f, 0);
        SetParameters();
        m_DxMgr.SetVertexDeclaration(effect->GetDeclaration());
        fx.SetTechnique(fx.GetTechniqueByName("TBloomEffect"));
        // EndPass and End are called only for a start that succeeded, while the scene below is
        // closed in either case.
        if (Succeeded(fx.Begin(nullptr, 0))) {
            if (Succeeded(fx.BeginPass(stage.pass))) {
                DrawTargetQuad(m_Parameters.size, m_Parameters.size, GetTargetTexture(stage.source));
                fx.EndPass();
            }
            fx.End();
        }
        device.EndScene();
    }
    // Direct3D 9 does not accept null for render target 0, hence the test. A null depth surface is
    // allowed and means there is none, so that one is set back untested.
    if (held != nullptr)
        device.SetRenderTarget(0, held);
    device.SetDepthStencilSurface(heldDepth);
    Composite(GetTargetTexture(3), false);
}

LowerRenderer::LowerRenderer(CDxMgr& dxMgr) : Path(dxMgr) { CreateTargets(); }

void LowerRenderer::CreateTargets()
{
    using namespace Platform;
    if (!m_Targets.empty())
        return;
    const auto size = static_cast<std::uint32_t>(m_Parameters.size);
    // The path has its own depth surface, made as large as the targets because Direct3D 9 does not
    // allow one smaller than the render target. Render draws nothing while it is null.
    m_pDepth.reset();
    m_DxMgr.GetDevice()->CreateDepthStencilSurface(size, size, m_DxMgr.GetPresentParameters().autoDepthStencilFormat,
                                                   D3DMULTISAMPLE_NONE, 0, false, m_pDepth);
    for (std::uint8_t number = 0; number < kLowTargetCount; ++number)
        CreateTarget(number);
}

// Extends the base version because the depth surface must go together with the targets.
void LowerRenderer::ReleaseTargets()
{
    Path::ReleaseTargets();
    m_pDepth.reset();
}

void LowerRenderer::SetParameters()
{
    // These constants replace the power and weight that Provider::Update stored, so on this path
    // the frame's block decides only whether the effect is on.
    const bool nvidia = m_DxMgr.GetSwitches().nvidia != 0;
    m_Parameters.power = nvidia ? kNvidiaPower : kOtherPower;
    m_Parameters.weight = nvidia ? kNvidiaWeight : kOtherWeight;
    EffectWrapper* effect = Effect(kEffectBloomLow);
    if (effect == nullptr)
        return;
    effect->SetFloat(kLowPower, m_Parameters.power);
    effect->SetFloat(kLowWidth, m_Parameters.size);
    effect->SetFloat(kLowHeight, m_Parameters.size);
    effect->SetFloat(kLowWeight, m_Parameters.weight);
    effect->SetTexture(kLowTexture, GetTargetTexture(0));
}

void LowerRenderer::Render()
{
    using namespace Platform;
    EffectWrapper* effect = Effect(kEffectBloomLow);
    if (m_Parameters.enabled == 0 || effect == nullptr || !HasTargets(kLowTargetCount) || m_pDepth == nullptr)
        return;
    IRenderDevice& device = *m_DxMgr.GetDevice();
    CopyBackBuffer();
    device.BeginScene();
    IRenderSurface* held = nullptr;
    IRenderSurface* heldDepth = nullptr;
    device.GetRenderTarget(0, held);
    device.GetDepthStencilSurface(heldDepth);
    // Both stages are stored because the final blend is called with the second stage included.
    m_dwSavedColorOp[0] = m_DxMgr.GetDefaultColorOp(0);
    m_dwSavedColorOp[1] = m_DxMgr.GetDefaultColorOp(1);
    device.SetRenderTarget(0, TargetSurface(1));
    device.SetDepthStencilSurface(m_pDepth.get());
    device.Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ClearColor(), 1.0f, 0);
    SetParameters();
    m_DxMgr.SetVertexDeclaration(effect->GetDeclaration());
    IRenderEffect& fx = *effect->GetEffect();
    fx.SetTechnique(fx.GetTechniqueByName("TBloomLower"));
    if (Succeeded(fx.Begin(nullptr, 0))) {
        if (Succeeded(fx.BeginPass(0))) {
            // Clip-space corners, clockwise from the top left. Y points up while v runs down, so y
            // = 1 goes with v = 0. The depth of 0.1 lies within the 0 to 1 range and in front of
            // the cleared 1.0.
            const ClipVertex quad[4] = {{-1.0f, 1.0f, 0.1f, 0.0f, 0.0f},
                                        {1.0f, 1.0f, 0.1f, 1.0f, 0.0f},
                                        {1.0f, -1.0f, 0.1f, 1.0f, 1.0f},
                                        {-1.0f, -1.0f, 0.1f, 0.0f, 1.0f}};
            device.SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
            m_DxMgr.SetTargetTexture(0, GetTargetTexture(0));
            m_DxMgr.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ClipVertex));
            fx.EndPass();
        }
        fx.End();
    }
    // Closed before the blend, which begins a scene of its own on the restored target.
    device.EndScene();
    if (held != nullptr)
        device.SetRenderTarget(0, held);
    device.SetDepthStencilSurface(heldDepth);
    Composite(GetTargetTexture(1), true);
}

} // namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect::Render
