#pragma once
// The renderer: draws the frame description that the doll stage fills each frame, on its device.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"

// The drawing device of the renderer.
class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;
    // Shows or hides the device's own cursor; returns whether it was shown before.
    virtual bool ShowCursor(bool show) = 0;
};

class IRenderer : public ISingleton<IRenderer> {
public:
    // The image description of a texture file (the 28 bytes of the original's image information).
    struct TextureInfo {
        std::uint32_t dwWidth = 0;
        std::uint32_t dwHeight = 0;
        std::uint32_t dwDepth = 0;
        std::uint32_t dwMipLevels = 0;
        std::uint32_t dwFormat = 0;
        std::uint32_t dwResourceType = 0;
        std::uint32_t dwImageFileFormat = 0;
    };

    // The device; null while none exists. The renderer keeps it.
    virtual IRenderDevice* GetDevice() = 0;
    // Told the cursor position, in client coordinates, on every mouse move; does nothing.
    virtual void SetCursorPosition(int x, int y) = 0;
    // Loads the texture resource of the name, copies its image description into info and gives the
    // texture back; false, with info all 0, when the texture cannot be had. A stand-in until the
    // renderer exists: it has no texture to describe.
    virtual bool GetTextureInfo(const std::string& name, TextureInfo& info)
    {
        static_cast<void>(name);
        info = TextureInfo{};
        return false;
    }
};
