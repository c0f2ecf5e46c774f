/*
 * Builds the list of full-screen modes once, in the constructor, and registers the instance when
 * the list is complete. Modes are gathered per colour depth, freed of duplicates and, if too many,
 * thinned by shape; nothing alters the list afterwards.
 */
#include "module/renderer/device/displaymode.h"

#include <algorithm>
#include <utility>

#include "platform/render.h"

namespace Framework::Renderer::DisplayMode {

namespace {

constexpr std::size_t kMostModesOfAnyShape = 12;

// Exactly 4:3, 16:9 or 16:10.
bool IsWideOrStandard(const DisplayModeEntry& mode)
{
    const std::uint32_t w = mode.width;
    const std::uint32_t h = mode.height;
    // The remainders are tested first because the divisions would round: 1366 x 768 fails both
    // width tests and is dropped, while 1920 x 1080 passes as 16:9 with 120 on both sides.
    if (w % 4 == 0 && h % 3 == 0 && w / 4 == h / 3)
        return true;
    if (w % 16 != 0)
        return false;
    return (h % 9 == 0 && w / 16 == h / 9) || (h % 10 == 0 && w / 16 == h / 10);
}

} // namespace

DisplayModeImpl::DisplayModeImpl(Platform::IRenderSystem& system)
{
    using namespace Platform;
    const D3DFORMAT format16 = system.GetAdapterModeCount(0, D3DFMT_R5G6B5) > 0 ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
    const std::pair<D3DFORMAT, std::uint8_t> formats[] = {{format16, 16}, {D3DFMT_X8R8G8B8, 32}};
    for (const auto& [format, depth] : formats) {
        const std::uint32_t count = system.GetAdapterModeCount(0, format);
        for (std::uint32_t i = 0; i < count; ++i) {
            Platform::DisplayMode mode;
            if (!Succeeded(system.EnumAdapterModes(0, format, i, mode)) || mode.width < 1024 || mode.height < 768)
                continue;
            const DisplayModeEntry entry{mode.width, mode.height, depth};
            // An adapter lists a size once per refresh rate, which the entry does not hold.
            if (std::find(m_vecModes.begin(), m_vecModes.end(), entry) == m_vecModes.end())
                m_vecModes.push_back(entry);
        }
    }
    if (m_vecModes.size() > kMostModesOfAnyShape)
        std::erase_if(m_vecModes, [](const DisplayModeEntry& mode) { return !IsWideOrStandard(mode); });
    Register(this);
}

DisplayModeImpl::~DisplayModeImpl() { Unregister(); }

} // namespace Framework::Renderer::DisplayMode
