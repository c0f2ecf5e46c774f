#pragma once
// The renderer: draws the frame description that the doll stage fills each frame, on its device.
// Its one face towards the rest of the program.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"
#include "platform/render.h"
#include "platform/window.h"

namespace Framework::System {
class IMessage;
}
struct SFrameDescription;

// The drawing device of the renderer.
using IRenderDevice = Platform::IRenderDevice;

class IRenderer : public ISingleton<IRenderer> {
public:
    // The image description of a texture file: 28 bytes, in this order.
    struct TextureInfo {
        std::uint32_t dwWidth = 0;
        std::uint32_t dwHeight = 0;
        std::uint32_t dwDepth = 0;
        std::uint32_t dwMipLevels = 0;
        std::uint32_t dwFormat = 0;
        std::uint32_t dwResourceType = 0;
        std::uint32_t dwImageFileFormat = 0;
    };

    // Shuts the renderer down.
    ~IRenderer() override = default;
    // Reads the options and properties and builds the device and the render core.
    virtual void Init() = 0;
    // Takes down what Init built; nothing when it is down already.
    virtual void Shutdown() = 0;
    // Takes what it draws from one frame description, which the caller keeps.
    virtual void Update(const SFrameDescription& frame) = 0;
    // Draws and presents the frame last updated.
    virtual void Render() = 0;
    // Whether the renderer can draw; always true.
    virtual bool IsAvailable() = 0;
    // True when the renderer took the message (its console words and the mesh-deleted notice).
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Loads the texture resource of the name, copies its image description into info and gives the
    // texture back; false, with info all 0, when the texture cannot be had.
    virtual bool GetTextureInfo(const std::string& name, TextureInfo& info) = 0;
    // The device; null while none exists. The renderer keeps it.
    virtual IRenderDevice* GetDevice() = 0;
    // Told the cursor position, in client coordinates, on every mouse move; does nothing.
    virtual void SetCursorPosition(int x, int y) = 0;
    // For WM_MOVE re-reads the main window's rectangles and answers true; false for any other.
    virtual bool OnWindowEvent(std::uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam) = 0;
    // The camera's view times projection of the frame last updated and the screen's size in
    // pixels; false, leaving them alone, while there is nothing to draw with. Default: false.
    virtual bool GetView(Platform::Matrix& viewProjection, std::uint32_t& width, std::uint32_t& height)
    {
        (void)viewProjection, (void)width, (void)height;
        return false;
    }
};
