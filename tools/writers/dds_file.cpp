/*
 * Builds DDS textures in memory, a 128-byte header followed by the texel bytes. DdsOf and DdsCube
 * pack their texels level by level through PackedLevels, take the matching header fields from
 * DdsLayout and pass both to DdsFile, which joins them. DdsFile does not compare the claimed size
 * and level count with the bytes, so a direct caller decides whether they agree.
 */
#include "dds_file.h"

#include <algorithm>
#include <cstring>

#include "platform/image.h"

namespace Writers {

namespace {

// Overwrites four bytes, lowest first on any host: 124 becomes 7C 00 00 00. The string must
// already reach offset + 4, since nothing here grows it.
void PutDdsWord(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The levels of the texels packed in the format, largest first.
std::string PackedLevels(Platform::D3DFORMAT format, std::uint32_t width, std::uint32_t height,
                         const std::vector<std::uint32_t>& texels, std::uint32_t levels)
{
    std::string out;
    for (std::uint32_t level = 0; level < levels; ++level) {
        // A side stops at 1 while the other keeps halving: 8x2 gives 8x2, 4x1, 2x1, 1x1.
        const std::uint32_t w = std::max<std::uint32_t>(width >> level, 1), h = std::max<std::uint32_t>(height >> level, 1);
        std::vector<std::uint32_t> sampled(static_cast<std::size_t>(w) * h);
        // Each level picks texels straight from the full image without averaging. Level 1 of a row
        // 5 wide has 2 texels, from columns 0 and 2.
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x)
                sampled[y * w + x] = texels[std::min(y << level, height - 1) * width + std::min(x << level, width - 1)];
        }
        std::vector<std::uint8_t> bytes;
        Platform::EncodeTexels(format, w, h, sampled, bytes);
        out.append(bytes.begin(), bytes.end());
    }
    return out;
}

} // namespace

std::string DdsFile(std::uint32_t width, std::uint32_t height, std::uint32_t levels, const DdsPixelFormat& format,
                    const std::string& bytes, std::uint32_t caps2)
{
    // 4 bytes of magic and 124 of header; fields not set below stay 0.
    std::string file(128, '\0');
    std::memcpy(file.data(), "DDS ", 4);
    PutDdsWord(file, 4, 124);
    PutDdsWord(file, 8, 0x1007 | (levels > 1 ? 0x20000 : 0));
    PutDdsWord(file, 12, height);
    PutDdsWord(file, 16, width);
    PutDdsWord(file, 28, levels);
    PutDdsWord(file, 76, 32);
    // The alpha bit follows the mask, so A8R8G8B8 writes 0x41 and R5G6B5 0x40.
    PutDdsWord(file, 80, format.flags | (format.alpha != 0 ? 1 : 0));
    PutDdsWord(file, 84, format.fourCC);
    PutDdsWord(file, 88, format.bits);
    PutDdsWord(file, 92, format.red);
    PutDdsWord(file, 96, format.green);
    PutDdsWord(file, 100, format.blue);
    PutDdsWord(file, 104, format.alpha);
    PutDdsWord(file, 112, caps2);
    return file + bytes;
}

DdsPixelFormat DdsLayout(Platform::D3DFORMAT format)
{
    using namespace Platform;
    switch (format) {
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    // The enum value itself serves as the four-character code; bit count and masks stay 0.
    case D3DFMT_DXT5: return {0x4, format};
    case D3DFMT_A8R8G8B8: return {0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    case D3DFMT_A4R4G4B4: return {0x40, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    case D3DFMT_A1R5G5B5: return {0x40, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    case D3DFMT_R5G6B5: return {0x40, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
    default: return {0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};  // X8R8G8B8
    }
}

std::string DdsOf(Platform::D3DFORMAT format, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint32_t>& texels, std::uint32_t levels)
{
    return DdsFile(width, height, levels, DdsLayout(format), PackedLevels(format, width, height, texels, levels));
}

std::string DdsCube(Platform::D3DFORMAT format, std::uint32_t edge, const std::array<std::uint32_t, 6>& colors,
                    std::uint32_t levels)
{
    std::string faces;
    // A face's whole level chain comes before the next face.
    for (std::uint32_t color : colors)
        faces += PackedLevels(format, edge, edge, std::vector<std::uint32_t>(std::size_t{edge} * edge, color), levels);
    return DdsFile(edge, edge, levels, DdsLayout(format), faces, 0xFE00);
}

} // namespace Writers
