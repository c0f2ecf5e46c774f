#pragma once
// The full-screen display modes the options window offers.

#include <cstdint>
#include <vector>

#include "framework/common/singleton.h"

namespace Platform {
class IRenderSystem;
}

namespace Framework::Renderer {

struct DisplayModeEntry {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t depth = 0;  // 16 or 32

    bool operator==(const DisplayModeEntry&) const = default;
};

class IDisplayMode : public Framework::Common::Singleton<IDisplayMode> {
public:
    virtual ~IDisplayMode() = default;
    // A copy of the list.
    virtual std::vector<DisplayModeEntry> GetModes() const = 0;
};

} // namespace Framework::Renderer

namespace Framework::Renderer::DisplayMode {

class DisplayModeImpl final : public IDisplayMode {
public:
    // Registers the instance and lists the modes of adapter 0 of at least 1024 x 768: the 16-bit
    // modes (R5G6B5 when the adapter has any, else X1R5G5B5), then the 32-bit ones (X8R8G8B8), each
    // size and depth once, in enumeration order. Of more than 12 modes only those of exactly 4:3,
    // 16:9 or 16:10 stay.
    explicit DisplayModeImpl(Platform::IRenderSystem& system);
    ~DisplayModeImpl() override;

    std::vector<DisplayModeEntry> GetModes() const override { return m_vecModes; }

private:
    std::vector<DisplayModeEntry> m_vecModes;
};

} // namespace Framework::Renderer::DisplayMode
