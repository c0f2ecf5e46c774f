#pragma once
// DDS files: a header with the layout and level count, and the bytes of the
// levels (of each face of a cube map).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render.h"

namespace Writers {

// The pixel format of the header: flags (0x40 masks, 0x4 four-character code; alpha adds 0x1),
// the code, and the bit count and masks.
struct DdsPixelFormat {
    std::uint32_t flags = 0x40;
    std::uint32_t fourCC = 0;
    std::uint32_t bits = 0, red = 0, green = 0, blue = 0, alpha = 0;
};

// The header claiming width x height and levels (more than 1 sets the level-count flag) in the
// layout, then the bytes as given. caps2 0xFE00 marks a cube map of all six faces.
std::string DdsFile(std::uint32_t width, std::uint32_t height, std::uint32_t levels, const DdsPixelFormat& format,
                    const std::string& bytes, std::uint32_t caps2 = 0);

// The header's layout of a format (DXT1, DXT3, DXT5, A8R8G8B8, X8R8G8B8, A4R4G4B4, A1R5G5B5,
// R5G6B5).
DdsPixelFormat DdsLayout(Platform::D3DFORMAT format);

// A file of texels (0xAARRGGBB, rows top first) packed in the format, with levels mip levels, each
// sampling every other texel of the one above.
std::string DdsOf(Platform::D3DFORMAT format, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint32_t>& texels, std::uint32_t levels = 1);

// A cube map whose faces (in the device's face order) are each of one colour.
std::string DdsCube(Platform::D3DFORMAT format, std::uint32_t edge, const std::array<std::uint32_t, 6>& colors,
                    std::uint32_t levels = 1);

} // namespace Writers
