// The device manager's state operations with their caches, and the operations of the gamma, the
// glow and the screenshot.

#include <algorithm>
#include <cstring>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/device/glowtarget.h"
#include "module/renderer/device/shadowtarget.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/gamma.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/renderer/resource/resourceadapter.h"
#include "module/system/runtime.h"
#include "platform/debug.h"
#include "platform/image.h"
#include "platform/input.h"

namespace {

// Direct3D takes float-valued sampler states as 32-bit integers holding the same bits, so a
// numeric cast would pass the wrong value. Copying the bytes avoids illegal pointer aliasing; for
// example, -0.5f becomes 0xBF000000, while a cast would lose the fraction.
std::uint32_t FloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

} // namespace

// Resets only the cached values and sends nothing to the device. The blend, fill, culling and
// colour-write values are those a fresh Direct3D 9 device starts with. Calling this while the
// device holds other states would make the setters that compare against the cache skip calls that
// are needed.
void CDxMgr::ResetCaches()
{
    m_dwBlendKind = 0;
    m_dwBlendSource = Platform::D3DBLEND_ONE;
    m_dwBlendDestination = Platform::D3DBLEND_ZERO;
    m_bWireframe = false;
    m_bTwoSided = false;
    m_bDepthTest = true;
    m_bColorWrite = true;
    // An empty slot means the binding is unknown, which differs from a stored null meaning nothing
    // is bound. An empty optional never equals a key, so the next SetTexture on each stage reaches
    // the device, even with a null key.
    m_BoundKeys.fill(std::nullopt);
}

// Writes straight to the device without touching the cached members, so it relies on the settings,
// capabilities, switches and default colour operations being filled in beforehand.
void CDxMgr::SetInitialRenderStates()
{
    using namespace Platform;
    IRenderDevice* device = m_pDevice.get();
    if (device == nullptr)
        return;
    device->SetRenderState(D3DRS_LIGHTING, 0);
    if (m_Settings.anisotropy != 0 && m_Caps.anisotropy) {
        // The level is the smaller of 4 and what the device supports: a maximum of 16 gives 4, a
        // maximum of 2 gives 2. SetPointSampling repeats this rule when it restores filtering, so
        // the two have to change together.
        const std::uint32_t anisotropy = std::min<std::uint32_t>(m_Caps.maxAnisotropy, 4);
        for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
            device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
            device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            device->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, anisotropy);
        }
        // Samplers 2 and 3 stay linear even with anisotropy on; SetPointSampling likewise leaves
        // them alone.
        for (std::uint32_t sampler = 2; sampler < 4; ++sampler) {
            device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        }
    } else {
        for (std::uint32_t sampler = 0; sampler < 4; ++sampler) {
            device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        }
    }
    for (std::uint32_t sampler = 0; sampler < 4; ++sampler)
        device->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    // Sampler 3 clamps on all three axes. SetAddressMode later changes only U and V, so W keeps
    // this value.
    device->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(3, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetSamplerState(3, D3DSAMP_ADDRESSW, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, FloatBits(m_Switches.mipBias));
    device->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, 0);
    device->SetSamplerState(1, D3DSAMP_MAXMIPLEVEL, 0);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, m_dwDefaultColorOp[0]);
    device->SetTextureStageState(1, D3DTSS_COLOROP, m_dwDefaultColorOp[1]);
}

// Skips the device when kind and both factors match the cache. While wireframe is on, a request is
// dropped without being cached, so a caller has to ask again after wireframe ends. A kind above 2
// is cached but changes no device state.
void CDxMgr::SetBlendMode(std::uint32_t kind, std::uint32_t source, std::uint32_t destination)
{
    using namespace Platform;
    if (m_pDevice == nullptr || m_bWireframe ||
        (kind == m_dwBlendKind && source == m_dwBlendSource && destination == m_dwBlendDestination))
        return;
    m_dwBlendKind = kind;
    m_dwBlendSource = source;
    m_dwBlendDestination = destination;
    switch (kind) {
    // The opaque case leaves the factors on the device as they were; the cached factors then serve
    // only for comparison. Any later change to kind 1 or 2 differs in kind and therefore writes
    // both factors afresh.
    case 0:
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        break;
    case 1:
    case 2:
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        // With the GREATER comparison the reference itself fails: kind 1 keeps alpha 241 to 255, a
        // near cut-out, while kind 2 keeps 2 to 255 and drops only almost transparent pixels.
        m_pDevice->SetRenderState(D3DRS_ALPHAREF, kind == 1 ? 240 : 1);
        m_pDevice->SetRenderState(D3DRS_SRCBLEND, source);
        m_pDevice->SetRenderState(D3DRS_DESTBLEND, destination);
        break;
    default: break;
    }
}

// Switches the fill mode and forces blending off on the way in. Leaving wireframe restores only
// solid fill, not the earlier blend mode, so the next SetBlendMode decides it.
void CDxMgr::SetWireframe(std::uint32_t on)
{
    using namespace Platform;
    if (m_pDevice == nullptr || (on != 0) == m_bWireframe)
        return;
    if (on != 0) {
        // This writes the states itself and records them as kind 0 with the usual alpha factors,
        // so the cache still tells the truth about blending being off when wireframe ends.
        if (m_dwBlendKind != 0 || m_dwBlendSource != D3DBLEND_SRCALPHA || m_dwBlendDestination != D3DBLEND_INVSRCALPHA) {
            m_dwBlendKind = 0;
            m_dwBlendSource = D3DBLEND_SRCALPHA;
            m_dwBlendDestination = D3DBLEND_INVSRCALPHA;
            m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        }
        m_pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    } else {
        m_pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    }
    // The flag changes last and from then on blocks SetBlendMode, which keeps blending off for as
    // long as wireframe lasts.
    m_bWireframe = on != 0;
}

// Turning it off sets the bias to zero on all four samplers and the mip filter to NONE on samplers
// 0 and 1, which makes those two read only the top level. Samplers 2 and 3 keep their mip filter.
// SetPointSampling writes the same filter on samplers 0 and 1, so the later call wins.
void CDxMgr::SetMipMapping(bool on)
{
    using namespace Platform;
    if (m_pDevice == nullptr)
        return;
    const std::uint32_t bias = FloatBits(on ? m_Switches.mipBias : 0.0f);
    for (std::uint32_t sampler = 0; sampler < 4; ++sampler)
        m_pDevice->SetSamplerState(sampler, D3DSAMP_MIPMAPLODBIAS, bias);
    for (std::uint32_t sampler = 0; sampler < 2; ++sampler)
        m_pDevice->SetSamplerState(sampler, D3DSAMP_MIPFILTER, on ? D3DTEXF_POINT : D3DTEXF_NONE);
}

// Writes the state on each call, without comparing against the flag. CCW culling drops triangles
// whose vertices run counterclockwise on screen, so one-sided meshes need clockwise front faces.
void CDxMgr::SetTwoSided(bool on)
{
    if (m_pDevice == nullptr)
        return;
    m_pDevice->SetRenderState(Platform::D3DRS_CULLMODE, on ? Platform::D3DCULL_NONE : Platform::D3DCULL_CCW);
    m_bTwoSided = on;
}

// Sets testing, writing and comparison together, so it overrides an earlier SetZWrite. To test
// depth without writing it, call SetDepthTest(true) first and SetZWrite(false) after it.
void CDxMgr::SetDepthTest(bool on)
{
    using namespace Platform;
    if (m_pDevice == nullptr)
        return;
    m_pDevice->SetRenderState(D3DRS_ZENABLE, on ? 1 : 0);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, on ? 1 : 0);
    m_pDevice->SetRenderState(D3DRS_ZFUNC, on ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS);
    m_bDepthTest = on;
}

// Not recorded in the depth flag: m_bDepthTest may be true while writes are off. The setting lasts
// until the next SetDepthTest or other write of this state.
void CDxMgr::SetZWrite(bool on)
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(Platform::D3DRS_ZWRITEENABLE, on ? 1 : 0);
}

void CDxMgr::SetSpecular(bool on)
{
    if (m_pDevice != nullptr)
        m_pDevice->SetRenderState(Platform::D3DRS_SPECULARENABLE, on ? 1 : 0);
}

// Fog needs both the request and the switch; with the switch at 0 even a request for fog turns it
// off. The colour is read from the render core at this moment, so a later colour change reaches
// the device only through another call.
void CDxMgr::SetFog(bool on)
{
    using namespace Platform;
    if (m_pDevice == nullptr)
        return;
    if (!on || m_Switches.fog == 0) {
        m_pDevice->SetRenderState(D3DRS_FOGENABLE, 0);
        return;
    }
    m_pDevice->SetRenderState(D3DRS_FOGENABLE, 1);
    const CRenderCore* core = CRenderCore::ms_pInstance;
    m_pDevice->SetRenderState(D3DRS_FOGCOLOR,
                              CRenderCore::OpaqueColor(core != nullptr ? core->GetFog().color : Vector3{}));
}

// The mask 15 is red 1, green 2, blue 4 and alpha 8 together. Without the capability nothing is
// sent and the flag stays as it was, so the flag does not claim a state the device never received.
void CDxMgr::SetColorWrite(bool on)
{
    if (m_pDevice == nullptr || !m_Caps.colorWriteEnable || on == m_bColorWrite)
        return;
    m_pDevice->SetRenderState(Platform::D3DRS_COLORWRITEENABLE, on ? 15 : 0);
    m_bColorWrite = on;
}

void CDxMgr::SetBlendOp(std::uint32_t) {}

// Affects samplers 0 and 1 only. Switching off does not bring back saved values but works the
// filters out again from the settings and capabilities, including a linear mip filter when
// trilinear is set.
void CDxMgr::SetPointSampling(bool on)
{
    using namespace Platform;
    if (m_pDevice == nullptr)
        return;
    if (on) {
        for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
            m_pDevice->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            m_pDevice->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            m_pDevice->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        }
        return;
    }
    const bool anisotropic = m_Settings.anisotropy != 0 && m_Caps.anisotropy;
    for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
        m_pDevice->SetSamplerState(sampler, D3DSAMP_MINFILTER, anisotropic ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR);
        m_pDevice->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        if (anisotropic)
            m_pDevice->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, std::min<std::uint32_t>(m_Caps.maxAnisotropy, 4));
        m_pDevice->SetSamplerState(sampler, D3DSAMP_MIPFILTER, m_Settings.trilinear != 0 ? D3DTEXF_LINEAR : D3DTEXF_POINT);
    }
}

void CDxMgr::SetAddressMode(std::uint32_t sampler, std::uint32_t mode)
{
    if (m_pDevice == nullptr)
        return;
    m_pDevice->SetSamplerState(sampler, Platform::D3DSAMP_ADDRESSU, mode);
    m_pDevice->SetSamplerState(sampler, Platform::D3DSAMP_ADDRESSV, mode);
}

void CDxMgr::SetBorderColor(std::uint32_t sampler, std::uint32_t color)
{
    if (m_pDevice != nullptr)
        m_pDevice->SetSamplerState(sampler, Platform::D3DSAMP_BORDERCOLOR, color);
}

void CDxMgr::SetColorOp(std::uint32_t stage, std::uint32_t operation)
{
    if (m_pDevice != nullptr)
        m_pDevice->SetTextureStageState(stage, Platform::D3DTSS_COLOROP, operation);
}

// Binds by resource key and skips both the adapter lookup and the device call when the stage
// already holds that key. The stage check has to come before the cache is indexed.
void CDxMgr::SetTexture(std::uint32_t stage, Framework::ResManager::IResource* key)
{
    if (m_pDevice == nullptr || stage >= kStageCount || m_BoundKeys[stage] == key)
        return;
    // The key is recorded before it is resolved. If no adapter or texture is found, null is bound
    // and the same key is still remembered, so repeating the call does nothing until the slot is
    // cleared, for instance by ForgetTextureKey.
    m_BoundKeys[stage] = key;
    Platform::IRenderBaseTexture* texture = nullptr;
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (key != nullptr && core != nullptr && core->GetResourceAdapter() != nullptr) {
        if (const CTextureAdapter* adapter = core->GetResourceAdapter()->Get(key))
            texture = adapter->GetTexture();
    }
    m_pDevice->SetTexture(stage, texture);
}

// Sets the parameter on each call, without a cache. A null key clears it quietly, whereas a key
// without an adapter also clears it but leaves a trace message; an unknown effect is ignored.
void CDxMgr::SetEffectTexture(std::uint32_t effect, std::uint32_t parameter, Framework::ResManager::IResource* key)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    EffectWrapper* wrapper = core != nullptr && core->GetEffects() != nullptr ? core->GetEffects()->GetEffect(effect)
                                                                              : nullptr;
    if (wrapper == nullptr)
        return;
    Platform::IRenderBaseTexture* texture = nullptr;
    if (key != nullptr) {
        const CTextureAdapter* adapter =
            core->GetResourceAdapter() != nullptr ? core->GetResourceAdapter()->Get(key) : nullptr;
        if (adapter != nullptr)
            texture = adapter->GetTexture();
        else
            System::NullTrace("Wrong Texture Adapter");
    }
    wrapper->SetTexture(parameter, texture);
}

void CDxMgr::SetEffectShadowTexture(std::uint32_t effect, std::uint32_t parameter)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    EffectWrapper* wrapper = core != nullptr && core->GetEffects() != nullptr ? core->GetEffects()->GetEffect(effect)
                                                                              : nullptr;
    if (wrapper != nullptr)
        wrapper->SetTexture(parameter, GetShadowTexture());
}

// Makes matching slots unknown without unbinding anything on the device. It is needed when a key's
// texture changes or the resource goes away: a new resource at the same address would otherwise
// pass for the one already bound.
void CDxMgr::ForgetTextureKey(Framework::ResManager::IResource* key)
{
    for (std::optional<Framework::ResManager::IResource*>& bound : m_BoundKeys) {
        if (bound.has_value() && *bound == key)
            bound.reset();
    }
}

// Binds a texture that has no resource key. The slot must become unknown: if key A was cached,
// then the shadow texture bound here, a following SetTexture with A would otherwise return early
// and leave the shadow texture in place.
void CDxMgr::SetTargetTexture(std::uint32_t stage, Platform::IRenderBaseTexture* texture)
{
    if (m_pDevice == nullptr || stage >= kStageCount)
        return;
    m_pDevice->SetTexture(stage, texture);
    m_BoundKeys[stage].reset();
}

void CDxMgr::SetShadowTexture(std::uint32_t stage) { SetTargetTexture(stage, GetShadowTexture()); }

void CDxMgr::SetGlowTexture(std::uint32_t stage)
{
    SetTargetTexture(stage, m_pGlowTarget != nullptr ? m_pGlowTarget->GetTexture(2) : nullptr);
}

Platform::IRenderTexture* CDxMgr::GetShadowTexture() const
{
    return m_pShadowTarget != nullptr ? m_pShadowTarget->GetTexture() : nullptr;
}

// Ends the scene in progress before handing the device to the shadow target, so a scene must be
// open at the call. Each call needs a matching EndShadowScene, even without a shadow target,
// because the scene is closed either way.
void CDxMgr::BeginShadowScene()
{
    if (m_pDevice == nullptr)
        return;
    if (Platform::Succeeded(m_pDevice->EndScene()) && m_pShadowTarget != nullptr)
        m_pShadowTarget->Begin(*m_pDevice);
}

void CDxMgr::EndShadowScene()
{
    if (m_pDevice == nullptr)
        return;
    if (m_pShadowTarget != nullptr)
        m_pShadowTarget->End(*m_pDevice);
    // Reopens the scene that BeginShadowScene closed, after the target has finished, so normal
    // drawing can go on.
    m_pDevice->BeginScene();
}

// Direct3D 9 clears the binding of stream 0 after drawing from user memory, so a later
// DrawPrimitive needs SetStreamSource again; the indexed variant below clears the index buffer as
// well.
void CDxMgr::DrawPrimitiveUP(std::uint32_t type, std::uint32_t primitiveCount, const void* vertices,
                             std::uint32_t stride)
{
    if (m_pDevice != nullptr)
        m_pDevice->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

void CDxMgr::DrawIndexedPrimitiveUP(std::uint32_t type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                    std::uint32_t primitiveCount, const void* indices, Platform::D3DFORMAT indexFormat,
                                    const void* vertices, std::uint32_t stride)
{
    if (m_pDevice != nullptr)
        m_pDevice->DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, indices, indexFormat, vertices,
                                          stride);
}

// Unlike the neighbouring forwarders, a missing device raises a debug trap here before the call is
// dropped.
void CDxMgr::SetIndices(Platform::IRenderIndexBuffer* indices)
{
    if (m_pDevice == nullptr) {
        Platform::DebugTrap("m_pDevice");
        return;
    }
    m_pDevice->SetIndices(indices);
}

void CDxMgr::SetVertexDeclaration(Platform::IRenderVertexDeclaration* declaration)
{
    if (m_pDevice != nullptr)
        m_pDevice->SetVertexDeclaration(declaration);
}

void CDxMgr::SetStreamSource(std::uint32_t stream, Platform::IRenderVertexBuffer* buffer, std::uint32_t offset,
                             std::uint32_t stride)
{
    if (m_pDevice != nullptr)
        m_pDevice->SetStreamSource(stream, buffer, offset, stride);
}

void CDxMgr::DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount)
{
    if (m_pDevice != nullptr)
        m_pDevice->DrawPrimitive(type, startVertex, primitiveCount);
}

void CDxMgr::DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t minIndex,
                                  std::uint32_t vertexCount, std::uint32_t startIndex, std::uint32_t primitiveCount)
{
    if (m_pDevice != nullptr)
        m_pDevice->DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
}

// Releases the device's hold on the depth surface, the index buffer, stream 0 and the textures of
// all stages. Drawing afterwards needs each of these set again; other streams are not touched.
void CDxMgr::UnbindAll()
{
    if (m_pDevice == nullptr)
        return;
    m_pDevice->SetDepthStencilSurface(nullptr);
    m_pDevice->SetIndices(nullptr);
    m_pDevice->SetStreamSource(0, nullptr, 0, 0);
    for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
        m_pDevice->SetTexture(stage, nullptr);
        // Marks the slot unknown rather than null, so the next SetTexture goes through whatever
        // its key.
        m_BoundKeys[stage].reset();
    }
}

std::uint32_t CDxMgr::GetDefaultColorOp(std::uint32_t stage) const
{
    return stage < kStageCount ? m_dwDefaultColorOp[stage] : Platform::D3DTOP_DISABLE;
}

// Hiding stores the handle of the cursor it replaces, and showing puts that handle back. The flag
// makes repeated calls harmless: a second hide would otherwise store 0 as the saved cursor, and a
// show without a hide does nothing.
void CDxMgr::ShowWindowsCursor(bool show)
{
    if (show) {
        if (m_bCursorSaved) {
            Platform::SetCursor(m_hSavedCursor);
            m_bCursorSaved = false;
        }
    } else if (!m_bCursorSaved) {
        m_hSavedCursor = Platform::SetCursor(0);
        m_bCursorSaved = true;
    }
}

void CDxMgr::ApplyGamma(bool windowed, float gamma)
{
    if (Framework::Renderer::IGamma::ms_pInstance != nullptr)
        Framework::Renderer::IGamma::ms_pInstance->Begin(windowed, gamma);
}

void CDxMgr::SetGamma(float gamma)
{
    if (Framework::Renderer::IGamma::ms_pInstance != nullptr)
        Framework::Renderer::IGamma::ms_pInstance->Apply(gamma);
}

// Runs after the glowing things are captured and before GlowComposite, which reads the texture the
// blur fills. The effect itself may still be null here; Blur checks for that.
void CDxMgr::GlowBlur()
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (m_pDevice == nullptr || !m_Caps.pixelShader11 || m_Switches.glow == 0 || m_pGlowTarget == nullptr ||
        core == nullptr || core->GetEffects() == nullptr || core->GetGeometryBufferManager() == nullptr)
        return;
    m_pGlowTarget->Blur(*this, core->GetEffects()->GetEffect(kEffectBlurGlow),
                        core->GetGeometryBufferManager()->GetNormalBuffer());
}

// Adds the blurred image over the whole frame. It leaves depth testing off, sampler 0 clamped,
// additive blending on and the glow texture on stage 0, so later drawing must set what it needs.
// It does nothing in wireframe, where SetBlendMode would ignore the additive mode.
void CDxMgr::GlowComposite()
{
    using namespace Platform;
    if (m_pDevice == nullptr || !m_Caps.pixelShader11 || m_Switches.glow == 0 || m_bWireframe)
        return;
    m_pDevice->SetFVF(kScreenVertexFormat);
    m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    // The depth states were written directly, so the flag is brought into line by hand.
    m_bDepthTest = false;
    SetAddressMode(0, D3DTADDRESS_CLAMP);
    // ONE and ONE add the glow to the frame, so black areas leave it unchanged. Kind 2 also turns
    // on the alpha test with reference 1.
    SetBlendMode(2, D3DBLEND_ONE, D3DBLEND_ONE);
    IRenderTexture* glow = m_pGlowTarget != nullptr ? m_pGlowTarget->GetTexture(2) : nullptr;
    const IRenderSurface* top = glow != nullptr ? glow->GetSurfaceLevel(0) : nullptr;
    // Shifts the image by 1.2 texels of the glow texture: a width of 256 gives 1.2 / 256 =
    // 0.0046875. The far edge then reaches just past 1, which is why sampler 0 is clamped;
    // wrapping would bring in the opposite edge.
    const float du = top != nullptr ? 1.2f / static_cast<float>(top->GetWidth()) : 0.0f;
    const float dv = top != nullptr ? 1.2f / static_cast<float>(top->GetHeight()) : 0.0f;
    const auto w = static_cast<float>(m_Settings.width), h = static_cast<float>(m_Settings.height);
    // Positions are in screen pixels, so 1024 x 768 settings give corners from (0, 0) to (1024,
    // 768). The order top left, top right, bottom left, bottom right makes the two triangles of
    // the strip.
    const ScreenVertex quad[4] = {{0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, du, dv},
                                  {w, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f + du, dv},
                                  {0.0f, h, 0.0f, 1.0f, 0xFFFFFFFFu, du, 1.0f + dv},
                                  {w, h, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f + du, 1.0f + dv}};
    SetGlowTexture(0);
    DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
}

// Saves whatever is bound as render target 0 at the time, so call it while the frame's own target
// is set. The format is JPG whatever extension the path has. It returns false without a device or
// target, or when the write fails.
bool CDxMgr::SaveScreenshot(const std::string& path)
{
    Platform::IRenderSurface* target = nullptr;
    if (m_pDevice == nullptr || !Platform::Succeeded(m_pDevice->GetRenderTarget(0, target)) || target == nullptr)
        return false;
    return Platform::Succeeded(Platform::SaveSurfaceToFile(path, Platform::D3DXIFF_JPG, *target));
}
