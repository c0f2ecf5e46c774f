/*
 * Redirects drawing into a square texture and puts the device's own surfaces back afterwards.
 * Create picks a format and size, then Begin and End bracket the drawing of each pass. Between
 * those two the saved surface pointers hold what has to be restored, so the calls must be paired
 * on the same device, with no Create or Release in between. Without a texture both do nothing.
 */
#include "module/renderer/device/shadowtarget.h"

#include "module/renderer/kernelservices.h"

CShadowTarget::CShadowTarget(std::uint32_t nominalSize) : m_dwSize(nominalSize) {}

CShadowTarget::~CShadowTarget() { Release(); }

bool CShadowTarget::Create(Platform::IRenderSystem& system, Platform::IRenderDevice& device, std::uint32_t adapter,
                           Platform::D3DFORMAT backBufferFormat, std::uint32_t deviceType, std::uint32_t smallerSide)
{
    using namespace Platform;
    namespace Kernel = Framework::Renderer::Kernel;
    Release();
    D3DFORMAT format = backBufferFormat;
    if (Succeeded(system.CheckDeviceFormat(adapter, deviceType, backBufferFormat, D3DUSAGE_RENDERTARGET,
                                           D3DRTYPE_TEXTURE, backBufferFormat))) {
        Kernel::Print("backbuffer render to surface created");
    } else {
        format = D3DFMT_X8R8G8B8;
        system.CheckDeviceFormat(adapter, deviceType, backBufferFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                 format);
        Kernel::Print("D3DFMT_X8R8G8B8 render to surface created");
    }
    if (Succeeded(device.CreateTexture(m_dwSize, m_dwSize, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                       m_pTexture)))
        return true;
    // On a 640 x 480 display 480 is below 512 and gives 256; on 1024 x 768 it gives 512. m_dwSize
    // is not updated, so a caller needing the real size must ask the texture.
    const std::uint32_t fallback = smallerSide < 512 ? 256 : 512;
    const bool made = Succeeded(
        device.CreateTexture(fallback, fallback, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, m_pTexture));
    Kernel::Print(fallback == 256 ? "size: 256 x 256" : "size: 512 x 512");
    return made;
}

void CShadowTarget::Release()
{
    // The saved surfaces are plain pointers that are just forgotten; the texture is the one thing
    // owned here.
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
    m_pTexture.reset();
}

void CShadowTarget::Begin(Platform::IRenderDevice& device)
{
    using namespace Platform;
    if (m_pTexture == nullptr)
        return;
    // Cleared first so that End cannot restore a surface left from an earlier pass.
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
    device.GetRenderTarget(0, m_pSavedTarget);
    IRenderSurface* target = m_pTexture->GetSurfaceLevel(0);
    // A depth surface smaller than the target would cut what is drawn into it: the casters go
    // without one then.
    IRenderSurface* depth = nullptr;
    // One short side is enough: a 1280 x 720 depth surface is taken off for a 1024 x 1024 target,
    // as 720 is below 1024. An equal size stays.
    if (Succeeded(device.GetDepthStencilSurface(depth)) && depth != nullptr &&
        (depth->GetWidth() < target->GetWidth() || depth->GetHeight() < target->GetHeight())) {
        m_pSavedDepth = depth;
        device.SetDepthStencilSurface(nullptr);
    }
    device.SetRenderTarget(0, target);
    device.BeginScene();
    // Clears colour alone; a depth surface left on the device keeps its contents.
    device.Clear(D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
}

void CShadowTarget::End(Platform::IRenderDevice& device)
{
    if (m_pTexture == nullptr)
        return;
    device.EndScene();
    if (m_pSavedTarget != nullptr)
        device.SetRenderTarget(0, m_pSavedTarget);
    // Null when Begin left the depth surface in place, and then there is nothing to put back.
    if (m_pSavedDepth != nullptr)
        device.SetDepthStencilSurface(m_pSavedDepth);
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
}
