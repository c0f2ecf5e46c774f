// The device manager's state operations with their caches, and the operations of the cursors,
// the gamma, the glow and the screenshot.

#include <cstring>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/gamma.h"
#include "platform/input.h"

namespace {

std::uint32_t FloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

} // namespace

void CDxMgr::SetInitialRenderStates()
{
    using namespace Platform;
    IRenderDevice* device = m_pDevice.get();
    if (device == nullptr)
        return;
    device->SetRenderState(D3DRS_LIGHTING, 0);
    if (m_Settings.anisotropy != 0 && m_Caps.anisotropy) {
        const std::uint32_t anisotropy = std::min<std::uint32_t>(m_Caps.maxAnisotropy, 4);
        for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
            device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
            device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            device->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, anisotropy);
        }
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
    case 0:
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        break;
    case 1:
    case 2:
        m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        m_pDevice->SetRenderState(D3DRS_ALPHAREF, kind == 1 ? 240 : 1);
        m_pDevice->SetRenderState(D3DRS_SRCBLEND, source);
        m_pDevice->SetRenderState(D3DRS_DESTBLEND, destination);
        break;
    default: break;
    }
}

void CDxMgr::SetWireframe(std::uint32_t on)
{
    using namespace Platform;
    if (m_pDevice == nullptr || (on != 0) == m_bWireframe)
        return;
    if (on != 0) {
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
    m_bWireframe = on != 0;
}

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

void CDxMgr::UnbindAll()
{
    if (m_pDevice == nullptr)
        return;
    m_pDevice->SetDepthStencilSurface(nullptr);
    for (std::uint32_t stage = 0; stage < kStageCount; ++stage)
        m_pDevice->SetTexture(stage, nullptr);
}

std::uint32_t CDxMgr::GetDefaultColorOp(std::uint32_t stage) const
{
    return stage < kStageCount ? m_dwDefaultColorOp[stage] : Platform::D3DTOP_DISABLE;
}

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

void CDxMgr::UpdateCursor(std::int32_t, std::int32_t, const std::string&) {}

void CDxMgr::GlowBlur() {}

void CDxMgr::GlowComposite() {}

bool CDxMgr::SaveScreenshot(const std::string&) { return false; }

void CDxMgr::Measure(int, const char*, int&, int&) {}
