#pragma once
// The renderer front: IRenderer over the render core, which it makes and takes down with the
// skinned-mesh record pools and the environment cube textures.

#include "module/renderer/renderer.h"

class CRenderCore;

class CRenderMgr final : public IRenderer {
public:
    // Registers the instance; nothing is built before Init.
    CRenderMgr() = default;
    // Shuts down, then clears the instance.
    ~CRenderMgr() override;

    // Fills the device settings from the current options and the properties "WindowHandle",
    // "buffer_count", "texture_depth", "z_depth" and "anisotropy_filtering", makes the three record
    // pools, the render core (initialised with the settings) and the environment cube textures,
    // each only when absent.
    void Init() override;
    // Deletes the environment cube textures, the render core and the pools, each when present.
    void Shutdown() override;
    void Update(const SFrameDescription& frame) override;
    void Render() override;
    bool IsAvailable() override { return true; }
    bool OnMessage(Framework::System::IMessage* message) override;
    bool GetTextureInfo(const std::string& name, TextureInfo& info) override;
    IRenderDevice* GetDevice() override;
    void SetCursorPosition(int, int) override {}
    bool OnWindowEvent(std::uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam) override;
    // The render core's camera and device size; false without a render core.
    bool GetView(Platform::Matrix& viewProjection, std::uint32_t& width, std::uint32_t& height) override;

    // The render core; null while none exists.
    static CRenderCore* GetRenderCore();
};
