#pragma once
// The shadow target: a square render-target texture that the shadow casters are drawn into and
// the map and mesh shading samples. The device manager owns it, makes it with the device and
// again after every reset, and deletes it before a reset.

#include <cstdint>
#include <memory>

#include "platform/render.h"

class CShadowTarget {
public:
    // No texture yet; nominalSize: 1024 with the high-shadow option, else 512.
    explicit CShadowTarget(std::uint32_t nominalSize);
    ~CShadowTarget();
    CShadowTarget(const CShadowTarget&) = delete;
    CShadowTarget& operator=(const CShadowTarget&) = delete;

    // Makes the texture of the nominal size in the back-buffer format (X8R8G8B8 when the
    // back-buffer format cannot be a render target), printing which on the console. When that
    // fails, one of 256 x 256 (the smaller side of the display below 512) or 512 x 512; the nominal
    // size stays. False when no texture could be made.
    bool Create(Platform::IRenderSystem& system, Platform::IRenderDevice& device, std::uint32_t adapter,
                Platform::D3DFORMAT backBufferFormat, std::uint32_t deviceType, std::uint32_t smallerSide);
    // Gives back everything it holds.
    void Release();
    // Draws into the texture from now on: keeps the device's render target, sets the texture's top
    // level (without the device's depth surface where that is smaller), begins a scene and clears
    // it to white.
    void Begin(Platform::IRenderDevice& device);
    // Ends that scene and gives the device its render target (and depth surface) back.
    void End(Platform::IRenderDevice& device);

    // The texture; null before Create or when it failed.
    Platform::IRenderTexture* GetTexture() const { return m_pTexture.get(); }
    std::uint32_t GetNominalSize() const { return m_dwSize; }

private:
    std::unique_ptr<Platform::IRenderTexture> m_pTexture;
    std::uint32_t m_dwSize;
    Platform::IRenderSurface* m_pSavedTarget = nullptr;  // the device's, while drawing into the texture
    Platform::IRenderSurface* m_pSavedDepth = nullptr;   // the device's, when it was taken off meanwhile
};
