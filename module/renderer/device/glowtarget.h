#pragma once
// The glow target: three square render-target textures with a depth surface of their own, into
// which glowing things are drawn and blurred before the result is laid over the frame. The device
// manager owns it, makes it with the device and again after every reset, and deletes it before a
// reset.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/math/math3d.h"
#include "platform/render.h"

class CDxMgr;
class CNormalBuffer;
class EffectWrapper;

class CGlowTarget {
public:
    static constexpr int kTextureCount = 3;

    // Nothing made; the first capture clears.
    CGlowTarget();
    ~CGlowTarget();
    CGlowTarget(const CGlowTarget&) = delete;
    CGlowTarget& operator=(const CGlowTarget&) = delete;

    // Keeps the device's current render target and depth surface, makes the three textures of
    // size x size in the colour format, cleared to black, and a depth surface of that size in the
    // depth format (what cannot be made stays missing), sets the texel offsets k / size and prints
    // "RenderGlow created".
    void Create(Platform::IRenderDevice& device, std::uint32_t size, Platform::D3DFORMAT colorFormat,
                Platform::D3DFORMAT depthFormat);
    // Gives back everything it holds.
    void Release();
    // The next capture clears the glow image first.
    void SetClearFlag() { m_bClear = true; }
    // Draws into texture 0 with the own depth surface (cleared first when the clear flag is set),
    // and back into the kept target and depth surface.
    void BeginCapture(Platform::IRenderDevice& device);
    void EndCapture(Platform::IRenderDevice& device);
    // The two blur stages of the effect ("BlurGlow.fx", technique "BlurGlow") over the quad written
    // into the shared buffer: passes 0 and 1 from texture 0 into texture 1, passes 2 on from
    // texture 1 into texture 2, each target cleared to black first; then the kept target and depth
    // surface again. Nothing without the effect, the buffer or the three textures.
    void Blur(CDxMgr& dxMgr, EffectWrapper* effect, CNormalBuffer* buffer);

    bool IsClearPending() const { return m_bClear; }
    std::uint32_t GetSize() const { return m_dwWidth; }
    // Texture 0 receives the glowing image, 1 the first blur stage, 2 the result; null when missing.
    Platform::IRenderTexture* GetTexture(int index) const { return m_Textures[static_cast<std::size_t>(index)].get(); }
    Platform::IRenderSurface* GetDepthSurface() const { return m_pDepth.get(); }
    const std::array<float, 4>& GetTexelOffsets() const { return m_TexelOffsets; }
    const std::array<Platform::Vector4, 4>& GetWeights() const { return m_Weights; }

private:
    Platform::IRenderSurface* m_pSavedTarget = nullptr;  // the device's, not owned
    Platform::IRenderSurface* m_pSavedDepth = nullptr;   // the device's, not owned
    std::uint32_t m_dwWidth = 0;
    std::uint32_t m_dwHeight = 0;
    std::array<std::unique_ptr<Platform::IRenderTexture>, kTextureCount> m_Textures;
    std::unique_ptr<Platform::IRenderSurface> m_pDepth;
    Platform::D3DFORMAT m_ColorFormat = Platform::D3DFMT_UNKNOWN;
    Platform::D3DFORMAT m_DepthFormat = Platform::D3DFMT_UNKNOWN;
    bool m_bClear = true;
    std::array<float, 4> m_TexelOffsets{};
    std::array<Platform::Vector4, 4> m_Weights{Platform::Vector4{0.45f, 0.45f, 0.45f, 1.0f},
                                               Platform::Vector4{0.3f, 0.3f, 0.3f, 1.0f},
                                               Platform::Vector4{0.25f, 0.25f, 0.25f, 1.0f},
                                               Platform::Vector4{0.2f, 0.2f, 0.2f, 1.0f}};
};
