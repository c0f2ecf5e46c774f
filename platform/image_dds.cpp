// The DDS reader: a 4-byte magic "DDS ", a 124-byte header (little-endian 32-bit fields) and the
// levels of the top surface, largest first; a cube map repeats that for each of its six faces.
// Volumes and cube maps with missing faces are refused.

#include <algorithm>
#include <cstring>

#include "platform/image_formats.h"

namespace Platform {

namespace {

// Turns the bytes of a DDS file into an Image whose levels are views into those bytes, and
// separately unpacks single DXT blocks into texels. ReadDds checks the header, lets DdsFormat name
// the pixel layout, then walks the faces and their levels with one running offset. It never
// decodes texels; DecodeDxtBlock does that on its own, sharing only the little-endian reader
// DdsWord with the header code. Nothing is kept between calls.
constexpr std::size_t kDdsHeaderEnd = 128;  // magic and header
constexpr std::uint32_t kDdsHeaderSize = 124;
constexpr std::uint32_t kDdsMipMapCount = 0x20000;  // header flag: the level count is given
constexpr std::uint32_t kPixelAlpha = 0x1;
constexpr std::uint32_t kPixelFourCC = 0x4;
constexpr std::uint32_t kPixelRgb = 0x40;
constexpr std::uint32_t kCaps2Cube = 0x200;
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;
constexpr std::uint32_t kCaps2Volume = 0x200000;

// Assembles the value byte by byte, so neither alignment nor the host's byte order matters. It
// checks no bounds: the caller must ensure that offset + 3 lies inside the data.
std::uint32_t DdsWord(const std::uint8_t* bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// One row of the layout table. DdsFormat needs all five numbers to match exactly, and no two rows
// share all five, so the order of the rows decides nothing.
struct MaskedFormat {
    std::uint32_t bits, red, green, blue, alpha;
    D3DFORMAT format;
};

// The uncompressed layouts by their bit count and masks; a layout without alpha mask is also
// matched by its X form.
constexpr MaskedFormat kMaskedFormats[] = {
    {32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u, D3DFMT_A8R8G8B8},
    {32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0, D3DFMT_X8R8G8B8},
    {24, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0, D3DFMT_R8G8B8},
    {16, 0xF800u, 0x07E0u, 0x001Fu, 0, D3DFMT_R5G6B5},
    {16, 0x7C00u, 0x03E0u, 0x001Fu, 0x8000u, D3DFMT_A1R5G5B5},
    {16, 0x7C00u, 0x03E0u, 0x001Fu, 0, D3DFMT_X1R5G5B5},
    {16, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u, D3DFMT_A4R4G4B4},
    {16, 0x0F00u, 0x00F0u, 0x000Fu, 0, D3DFMT_X4R4G4B4},
};

D3DFORMAT DdsFormat(const std::uint8_t* bytes)
{
    // Offsets here count from the start of the file, hence the 4 for the magic.
    constexpr std::size_t pixel = 4 + 72;  // the pixel format within the file
    const std::uint32_t flags = DdsWord(bytes, pixel + 4);
    // A four-character code settles the matter: one outside these three is refused without trying
    // the masks.
    if (flags & kPixelFourCC) {
        const D3DFORMAT fourCC = DdsWord(bytes, pixel + 8);
        return fourCC == D3DFMT_DXT1 || fourCC == D3DFMT_DXT3 || fourCC == D3DFMT_DXT5 ? fourCC : D3DFMT_UNKNOWN;
    }
    if ((flags & kPixelRgb) == 0)
        return D3DFMT_UNKNOWN;
    const std::uint32_t bits = DdsWord(bytes, pixel + 12);
    const std::uint32_t red = DdsWord(bytes, pixel + 16);
    const std::uint32_t green = DdsWord(bytes, pixel + 20);
    const std::uint32_t blue = DdsWord(bytes, pixel + 24);
    // The alpha mask counts only when its flag is set. Otherwise it reads as 0, which selects the
    // X form of a layout whatever the field holds.
    const std::uint32_t alpha = (flags & kPixelAlpha) ? DdsWord(bytes, pixel + 28) : 0;
    for (const MaskedFormat& candidate : kMaskedFormats) {
        if (candidate.bits == bits && candidate.red == red && candidate.green == green && candidate.blue == blue &&
            candidate.alpha == alpha)
            return candidate.format;
    }
    return D3DFMT_UNKNOWN;
}

std::uint32_t Expand565(std::uint16_t color)
{
    // Repeating the top bits in the freed low bits makes the full range reachable: red 31 becomes
    // 255 and red 16 becomes 128 | 4 = 132, where a plain shift would stop at 248.
    const std::uint32_t r = (color >> 11) & 31, g = (color >> 5) & 63, b = color & 31;
    return 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

// A third or a half of the way between two colours, channel by channel.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weightA, std::uint32_t weightB)
{
    std::uint32_t out = 0;
    // Only the three colour bytes are mixed, and the division rounds down: 255 and 0 at weights 2
    // and 1 give 170. Alpha is forced to 255 afterwards.
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel =
            (((a >> shift) & 0xFF) * weightA + ((b >> shift) & 0xFF) * weightB) / (weightA + weightB);
        out |= channel << shift;
    }
    return out | 0xFF000000u;
}

void DecodeColorBlock(const std::uint8_t* block, bool fourColors, std::uint32_t texels[16])
{
    const auto c0 = static_cast<std::uint16_t>(block[0] | block[1] << 8);
    const auto c1 = static_cast<std::uint16_t>(block[2] | block[3] << 8);
    std::uint32_t palette[4];
    palette[0] = Expand565(c0);
    palette[1] = Expand565(c1);
    // For DXT1 the order of the two stored colours picks the mode: c0 > c1 gives four opaque
    // colours, otherwise index 3 means transparent black. The other formats carry their own alpha,
    // so they pass fourColors and ignore the order.
    if (fourColors || c0 > c1) {
        palette[2] = Blend(palette[0], palette[1], 2, 1);
        palette[3] = Blend(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = Blend(palette[0], palette[1], 1, 1);
        palette[3] = 0;
    }
    // Two bits per texel, with the first texel in the lowest bits.
    const std::uint32_t indices = DdsWord(block, 4);
    for (int i = 0; i < 16; ++i)
        texels[i] = palette[(indices >> (2 * i)) & 3];
}

} // namespace

void DecodeDxtBlock(D3DFORMAT format, const std::uint8_t* block, std::uint32_t texels[16])
{
    if (format == D3DFMT_DXT1) {
        DecodeColorBlock(block, false, texels);
        return;
    }
    // In DXT3 and DXT5 blocks the first 8 bytes hold alpha and the colour half follows.
    DecodeColorBlock(block + 8, true, texels);
    if (format == D3DFMT_DXT3) {
        for (int i = 0; i < 16; ++i) {
            // Even texels take the low half of a byte, odd ones the high half. Multiplying by 17
            // spreads 0..15 over 0..255, so 8 becomes 136.
            const std::uint32_t alpha = (block[i / 2] >> (4 * (i % 2))) & 0xF;
            texels[i] = (texels[i] & 0x00FFFFFFu) | (alpha * 17) << 24;
        }
        return;
    }
    const std::uint32_t a0 = block[0], a1 = block[1];
    std::uint32_t alphas[8] = {a0, a1};
    // The order of the end points picks the ramp. With a0 = 210 and a1 = 0 the six steps between
    // run 180, 150, down to 30; with a0 = 0 and a1 = 100 only four steps fit, 20 to 80, and the
    // last two entries are fixed at 0 and 255.
    if (a0 > a1) {
        for (std::uint32_t k = 1; k < 7; ++k)
            alphas[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    } else {
        for (std::uint32_t k = 1; k < 5; ++k)
            alphas[k + 1] = ((5 - k) * a0 + k * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // Sixteen 3-bit indices fill 48 bits, too many for a 32-bit word, and some straddle bytes.
    std::uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        texels[i] = (texels[i] & 0x00FFFFFFu) | alphas[(indices >> (3 * i)) & 7] << 24;
}

bool ReadDds(const std::uint8_t* bytes, std::size_t size, Image& image, ImageInfo& info)
{
    // The size test must come first, since the later header reads are unchecked.
    if (size < kDdsHeaderEnd || std::memcmp(bytes, "DDS ", 4) != 0 || DdsWord(bytes, 4) != kDdsHeaderSize)
        return false;
    const std::uint32_t flags = DdsWord(bytes, 8);
    const std::uint32_t height = DdsWord(bytes, 12);
    const std::uint32_t width = DdsWord(bytes, 16);
    const std::uint32_t caps2 = DdsWord(bytes, 4 + 108);
    const bool cube = (caps2 & kCaps2Cube) != 0;
    if (width == 0 || height == 0 || width > kLargestImageSide || height > kLargestImageSide ||
        (caps2 & kCaps2Volume) != 0 || (cube && ((caps2 & kCaps2AllFaces) != kCaps2AllFaces || width != height)))
        return false;
    const D3DFORMAT format = DdsFormat(bytes);
    if (format == D3DFMT_UNKNOWN)
        return false;
    // Length of a full chain down to 1 x 1: a 256 x 64 image has 9 levels.
    std::uint32_t chain = 1;
    for (std::uint32_t side = std::max(width, height); side > 1; side /= 2)
        ++chain;
    const std::uint32_t claimed = (flags & kDdsMipMapCount) ? DdsWord(bytes, 28) : 1;
    // A claim of 0 counts as one level, and one beyond the full chain is cut to it.
    const std::uint32_t levels = std::clamp<std::uint32_t>(claimed, 1, chain);

    // Filled locally, so a file that ends too early leaves the caller's image and info untouched.
    Image read;
    read.format = format;
    read.width = width;
    read.height = height;
    read.faces = cube ? kCubeFaceCount : 1;
    std::size_t offset = kDdsHeaderEnd;
    for (std::uint32_t face = 0; face < read.faces; ++face) {
        std::uint32_t w = width, h = height;
        for (std::uint32_t level = 0; level < levels; ++level) {
            const std::size_t length = LevelSize(format, w, h);
            // offset never exceeds size, so the subtraction cannot wrap. A level that ends exactly
            // at the end of the file is accepted.
            if (length > size - offset)
                return false;
            read.levels.emplace_back(bytes + offset, length);
            offset += length;
            // Each side halves but stays at least 1, so 8 x 2 goes on to 4 x 1 and 2 x 1.
            w = std::max<std::uint32_t>(w / 2, 1);
            h = std::max<std::uint32_t>(h / 2, 1);
        }
    }
    image = std::move(read);
    info = ImageInfo{width, height, 1, levels, format, cube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE, D3DXIFF_DDS};
    return true;
}

} // namespace Platform
