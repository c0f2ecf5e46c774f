#include "module/renderer/device/glowtarget.h"

#include "module/renderer/kernelservices.h"

CGlowTarget::CGlowTarget() = default;

CGlowTarget::~CGlowTarget() { Release(); }

void CGlowTarget::Create(Platform::IRenderDevice& device, std::uint32_t size, Platform::D3DFORMAT colorFormat,
                         Platform::D3DFORMAT depthFormat)
{
    using namespace Platform;
    m_dwWidth = m_dwHeight = size;
    m_ColorFormat = colorFormat;
    m_DepthFormat = depthFormat;
    for (std::size_t k = 0; k < m_TexelOffsets.size(); ++k)
        m_TexelOffsets[k] = static_cast<float>(k) / static_cast<float>(size);
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
    device.GetRenderTarget(0, m_pSavedTarget);
    device.GetDepthStencilSurface(m_pSavedDepth);
    for (auto& texture : m_Textures) {
        texture.reset();
        device.CreateTexture(m_dwWidth, m_dwHeight, 1, D3DUSAGE_RENDERTARGET, colorFormat, D3DPOOL_DEFAULT, texture);
    }
    m_pDepth.reset();
    device.CreateDepthStencilSurface(m_dwWidth, m_dwHeight, depthFormat, D3DMULTISAMPLE_NONE, 0, false, m_pDepth);
    Framework::Renderer::Kernel::Print("RenderGlow created");
}

void CGlowTarget::Release()
{
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
    for (auto& texture : m_Textures)
        texture.reset();
    m_pDepth.reset();
}
