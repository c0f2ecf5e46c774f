// Image decoding, texel conversion, textures from file bytes and JPEG files from surfaces.

#include "platform/image.h"

#include <stb/stb_dxt.h>
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/filesystem.h"
#include "platform/image_formats.h"

namespace Platform {

namespace {

bool IsBlockFormat(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

// Widens a channel to 0..255 with rounding: 5-bit 16 gives (16 * 255 + 15) / 31 = 132. A width of
// 0 would divide by zero, so callers must not pass one.
std::uint32_t Scale(std::uint32_t value, std::uint32_t bits)
{
    const std::uint32_t top = (1u << bits) - 1;
    return (value * 255 + top / 2) / top;
}

// The inverse of Scale, rounded to nearest: 132 at 5 bits gives (132 * 31 + 127) / 255 = 16 again.
std::uint32_t Reduce(std::uint32_t channel, std::uint32_t bits)
{
    const std::uint32_t top = (1u << bits) - 1;
    return (channel * top + 127) / 255;
}

// A 16-bit texel of a packed format with channels of the given widths, alpha first.
struct PackedLayout {
    D3DFORMAT format;
    // The widths of an entry add up to 16. For the X formats alphaBits counts the unused top bits,
    // which PackTexel still has to fill.
    std::uint32_t alphaBits, redBits, greenBits, blueBits;
    bool alphaRead;  // false: alpha reads 255
};

constexpr PackedLayout kPackedLayouts[] = {
    {D3DFMT_R5G6B5, 0, 5, 6, 5, false},   {D3DFMT_X1R5G5B5, 1, 5, 5, 5, false}, {D3DFMT_A1R5G5B5, 1, 5, 5, 5, true},
    {D3DFMT_A4R4G4B4, 4, 4, 4, 4, true},  {D3DFMT_X4R4G4B4, 4, 4, 4, 4, false},
};

// Null means the format is not a packed one, and the callers go on to their other cases. A found
// pointer leads into the constant table, so it stays valid.
const PackedLayout* FindPacked(D3DFORMAT format)
{
    for (const PackedLayout& layout : kPackedLayouts) {
        if (layout.format == format)
            return &layout;
    }
    return nullptr;
}

// Channels are peeled off from the low end, blue first: R5G6B5 0xF800 leaves blue 0, green 0 and
// red 31, giving 0xFFFF0000.
std::uint32_t UnpackTexel(const PackedLayout& layout, std::uint32_t value)
{
    const std::uint32_t blue = value & ((1u << layout.blueBits) - 1);
    value >>= layout.blueBits;
    const std::uint32_t green = value & ((1u << layout.greenBits) - 1);
    value >>= layout.greenBits;
    const std::uint32_t red = value & ((1u << layout.redBits) - 1);
    value >>= layout.redBits;
    // Testing alphaRead first also keeps R5G6B5, which has 0 alpha bits, away from the division in
    // Scale.
    const std::uint32_t alpha = layout.alphaRead ? Scale(value & ((1u << layout.alphaBits) - 1), layout.alphaBits) : 255;
    return alpha << 24 | Scale(red, layout.redBits) << 16 | Scale(green, layout.greenBits) << 8 |
           Scale(blue, layout.blueBits);
}

// Shifts the channels in from alpha down to blue, the reverse of UnpackTexel: opaque red
// 0xFFFF0000 in A1R5G5B5 goes 1, 63, 2016, then 0xFC00.
std::uint32_t PackTexel(const PackedLayout& layout, std::uint32_t argb)
{
    // Alpha bits that are not read are filled with ones; R5G6B5 has none and gets 0. With one bit,
    // alpha from 128 up gives 1.
    const std::uint32_t alpha = layout.alphaRead ? Reduce(argb >> 24, layout.alphaBits) : (1u << layout.alphaBits) - 1;
    std::uint32_t value = alpha;
    value = value << layout.redBits | Reduce((argb >> 16) & 0xFF, layout.redBits);
    value = value << layout.greenBits | Reduce((argb >> 8) & 0xFF, layout.greenBits);
    value = value << layout.blueBits | Reduce(argb & 0xFF, layout.blueBits);
    return value;
}

// True when a TGA or BMP header claims more texels than the bytes can hold: the uncompressed
// kinds need the bits of every texel, and a run-length TGA holds at most 128 texels in a packet of
// at least two bytes. stb_image would read such a file as if zeros followed it, so a few bytes
// could claim an image of 8192 x 8192. JPG and PNG compress without such a bound.
bool ClaimsMoreThanItHolds(const std::uint8_t* bytes, std::size_t size, std::uint32_t fileFormat, int width,
                           int height)
{
    const std::uint64_t texels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // A header cut short claims what it lacks.
    if ((fileFormat == D3DXIFF_BMP && size < 30) || (fileFormat == D3DXIFF_TGA && size < 18))
        return true;
    if (fileFormat == D3DXIFF_BMP) {
        // The bit count follows the planes: at 24 in the 12-byte core header, at 28 in the others.
        const std::size_t at = bytes[14] == 12 ? 24 : 28;
        const std::uint64_t bits = bytes[at] | bytes[at + 1] << 8;
        // Header and row padding are left out, so this is the least a file needs: 100 x 100 at 24
        // bits takes 30000 bytes.
        return (texels * bits + 7) / 8 > size;
    }
    if (fileFormat == D3DXIFF_TGA) {
        const std::uint8_t type = bytes[2];
        // Types from 9 up are the run-length kinds. A claim of 8192 x 8192 means at least 524288
        // packets, so 1048576 bytes.
        if (type >= 9)
            return (texels + 127) / 128 * 2 > size;
        return (texels * bytes[16] + 7) / 8 > size;
    }
    return false;
}

// The texels of an image file that stb_image reads (TGA, BMP, JPG, PNG).
bool ReadStbImage(const std::uint8_t* bytes, std::size_t size, Image& image, ImageInfo& info)
{
    // stb_image takes the length as an int, which a larger size would not fit.
    if (size > static_cast<std::size_t>(0x7FFFFFFF))
        return false;
    const auto length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    // Only the header is read here, so sides beyond kLargestImageSide are refused before memory
    // for the texels is taken.
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0 || width <= 0 || height <= 0 ||
        static_cast<std::uint32_t>(width) > kLargestImageSide || static_cast<std::uint32_t>(height) > kLargestImageSide)
        return false;
    // Only these four; stb_image would read other kinds too.
    std::uint32_t fileFormat = D3DXIFF_TGA;
    // A TGA has no signature at its start, so it is what remains when none of the others matches.
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        fileFormat = D3DXIFF_JPG;
    else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        fileFormat = D3DXIFF_BMP;
    else if (size >= 4 && std::memcmp(bytes, "\x89PNG", 4) == 0)
        fileFormat = D3DXIFF_PNG;
    // Only a file still taken for a TGA is tested against these openings; a match is refused
    // instead of being reported as a TGA.
    for (const char* other : {"GIF8", "8BPS", "#?", "\x53\x80\xF6\x34", "P5", "P6", "PF", "Pf"}) {
        const std::size_t magic = std::strlen(other);
        if (fileFormat == D3DXIFF_TGA && size >= magic && std::memcmp(bytes, other, magic) == 0)
            return false;
    }
    // Has to come before the load below, which would allocate and fill the claimed size.
    if (ClaimsMoreThanItHolds(bytes, size, fileFormat, width, height))
        return false;
    // The last argument asks for four channels in memory, but channels still reports the file's
    // own count, so 2 (grey and alpha) or 4 tells that the file has alpha.
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (pixels == nullptr)
        return false;
    const bool alpha = channels == 2 || channels == 4;
    std::vector<std::uint8_t> level(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < level.size(); i += 4) {
        // RGBA bytes to the B, G, R, A bytes of an A8R8G8B8 texel.
        level[i] = pixels[i + 2];
        level[i + 1] = pixels[i + 1];
        level[i + 2] = pixels[i];
        level[i + 3] = alpha ? pixels[i + 3] : 0xFF;
    }
    stbi_image_free(pixels);
    image.format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.faces = 1;
    image.store = std::move(level);
    // The level is a view of image.store, so it is made after the move; resizing store later could
    // leave it dangling.
    image.levels.assign(1, std::span<const std::uint8_t>(image.store));
    info = ImageInfo{image.width, image.height, 1, 1, image.format, D3DRTYPE_TEXTURE, fileFormat};
    return true;
}

// Counts the halvings of the longer side down to 1: 256 x 64 gives 9 levels, 5 x 3 gives 3 (5, 2,
// 1).
std::uint32_t ChainLength(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    for (std::uint32_t side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    return levels;
}

// 0 and both D3DX markers mean the file's side, taken as it is, without rounding to a power of
// two.
std::uint32_t RequestedSide(std::uint32_t requested, std::uint32_t file)
{
    return requested == 0 || requested == D3DX_DEFAULT || requested == D3DX_FROM_FILE ? file : requested;
}

// Texels of a w x h image resized to nw x nh: filtered, or (filter none) kept at the top left.
std::vector<std::uint32_t> Resize(const std::vector<std::uint32_t>& texels, std::uint32_t w, std::uint32_t h,
                                  std::uint32_t nw, std::uint32_t nh, bool filtered)
{
    // Zero-filled, so texels that an unfiltered copy does not reach are transparent black.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(nw) * nh, 0);
    if (!filtered) {
        // Copies just the overlap: 2 x 2 into 4 x 4 fills the top left quarter, while 4 x 4 into 2
        // x 2 is cropped.
        for (std::uint32_t y = 0; y < std::min(h, nh); ++y)
            std::copy_n(texels.begin() + static_cast<std::ptrdiff_t>(y) * w, std::min(w, nw),
                        out.begin() + static_cast<std::ptrdiff_t>(y) * nw);
        return out;
    }
    // Strides of 0 mean tightly packed rows. The four bytes of a texel are filtered as separate
    // channels, so their order does not matter.
    stbir_resize_uint8(reinterpret_cast<const unsigned char*>(texels.data()), static_cast<int>(w), static_cast<int>(h), 0,
                       reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(nw), static_cast<int>(nh), 0, 4);
    return out;
}

// The line must already hold 3 * width bytes. Alpha is dropped, as the JPEG is written from three
// components.
void PutJpegRow(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t row,
                std::vector<std::uint8_t>& line)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(row) * width + x];
        line[3 * x] = static_cast<std::uint8_t>(pixel >> 16);
        line[3 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
        line[3 * x + 2] = static_cast<std::uint8_t>(pixel);
    }
}

} // namespace

// Whatever does not open with the DDS signature goes to ReadStbImage, which has its own checks.
// Null or empty input fails before a byte is read.
bool DecodeImage(const void* bytes, std::size_t size, Image& image, ImageInfo& info)
{
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    if (data == nullptr || size == 0)
        return false;
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
        return ReadDds(data, size, image, info);
    return ReadStbImage(data, size, image, info);
}

// Turns one level of a stored format into 0xAARRGGBB values, row by row, so that the keying and
// resizing in FillFace work on a single form.
bool DecodeTexels(D3DFORMAT format, std::uint32_t width, std::uint32_t height, const std::uint8_t* bytes,
                  std::size_t size, std::vector<std::uint32_t>& texels)
{
    // The exact match keeps the reads below inside bytes, and the test for 0 turns away a level
    // without data.
    if (LevelSize(format, width, height) != size || size == 0)
        return false;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    texels.assign(count, 0);
    if (IsBlockFormat(format)) {
        const std::size_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
        const std::uint32_t across = (width + 3) / 4;
        for (std::uint32_t by = 0; by < (height + 3) / 4; ++by) {
            for (std::uint32_t bx = 0; bx < across; ++bx) {
                std::uint32_t block[16];
                DecodeDxtBlock(format, bytes + (static_cast<std::size_t>(by) * across + bx) * blockBytes, block);
                for (std::uint32_t i = 0; i < 16; ++i) {
                    const std::uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    // A block decodes to 16 texels even at the edge: a 2 x 2 level keeps 4 of
                    // them, and the rest would fall outside the image.
                    if (x < width && y < height)
                        texels[static_cast<std::size_t>(y) * width + x] = block[i];
                }
            }
        }
        return true;
    }
    if (const PackedLayout* layout = FindPacked(format)) {
        for (std::size_t i = 0; i < count; ++i)
            texels[i] = UnpackTexel(*layout, static_cast<std::uint32_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
        return true;
    }
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t texel = 0;
            // Copied with memcpy because bytes need not be aligned for 32-bit reads. The order in
            // memory is B, G, R, A, which a little-endian machine reads as 0xAARRGGBB.
            std::memcpy(&texel, bytes + 4 * i, 4);
            texels[i] = format == D3DFMT_X8R8G8B8 ? texel | 0xFF000000u : texel;
        }
        return true;
    case D3DFMT_R8G8B8:
        for (std::size_t i = 0; i < count; ++i)
            texels[i] = 0xFF000000u | static_cast<std::uint32_t>(bytes[3 * i + 2]) << 16 |
                        static_cast<std::uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i];
        return true;
    default: texels.clear(); return false;
    }
}

// The reverse of DecodeTexels, except that R8G8B8 has no case here and fails. On a format it
// cannot write, bytes is left empty.
bool EncodeTexels(D3DFORMAT format, std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& texels,
                  std::vector<std::uint8_t>& bytes)
{
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (texels.size() != count)
        return false;
    // The zero fill matters for DXT3, whose alpha values are ORed into the block.
    bytes.assign(LevelSize(format, width, height), 0);
    if (IsBlockFormat(format)) {
        const std::size_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
        const std::uint32_t across = (width + 3) / 4;
        for (std::uint32_t by = 0; by < (height + 3) / 4; ++by) {
            for (std::uint32_t bx = 0; bx < across; ++bx) {
                unsigned char rgba[64];
                std::uint8_t* block = bytes.data() + (static_cast<std::size_t>(by) * across + bx) * blockBytes;
                for (std::uint32_t i = 0; i < 16; ++i) {
                    // Texels past the edge repeat the last row and column.
                    const std::uint32_t x = std::min(bx * 4 + i % 4, width - 1);
                    const std::uint32_t y = std::min(by * 4 + i / 4, height - 1);
                    const std::uint32_t texel = texels[static_cast<std::size_t>(y) * width + x];
                    rgba[4 * i] = static_cast<unsigned char>(texel >> 16);
                    rgba[4 * i + 1] = static_cast<unsigned char>(texel >> 8);
                    rgba[4 * i + 2] = static_cast<unsigned char>(texel);
                    rgba[4 * i + 3] = static_cast<unsigned char>(texel >> 24);
                    // DXT3 keeps 4 bits of alpha per texel, the even one in the low half of a
                    // byte: an opaque texel 5 puts 15 << 4 = 0xF0 into byte 2.
                    if (format == D3DFMT_DXT3)
                        block[i / 2] |= static_cast<std::uint8_t>(Reduce(texel >> 24, 4) << (4 * (i % 2)));
                }
                // The colour half of a DXT3 block follows the 8 alpha bytes written above, so
                // stb_dxt fills only the second half. For DXT5 it writes alpha and colour, 16
                // bytes; for DXT1 it writes 8 bytes and takes no alpha.
                if (format == D3DFMT_DXT3)
                    stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_HIGHQUAL);
                else
                    stb_compress_dxt_block(block, rgba, format == D3DFMT_DXT5 ? 1 : 0, STB_DXT_HIGHQUAL);
            }
        }
        return true;
    }
    if (const PackedLayout* layout = FindPacked(format)) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t value = PackTexel(*layout, texels[i]);
            bytes[2 * i] = static_cast<std::uint8_t>(value);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        return true;
    }
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t texel = format == D3DFMT_X8R8G8B8 ? texels[i] | 0xFF000000u : texels[i];
            std::memcpy(bytes.data() + 4 * i, &texel, 4);
        }
        return true;
    }
    bytes.clear();
    return false;
}

namespace {

// What a texture made from an image is: its format, size and levels after the requests.
struct TextureRequest {
    D3DFORMAT format;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t levels;
};

TextureRequest ResolveRequest(const Image& image, const ImageInfo& read, std::uint32_t width, std::uint32_t height,
                              std::uint32_t mipLevels, D3DFORMAT format)
{
    TextureRequest request;
    // An R8G8B8 image with no format requested becomes X8R8G8B8, since EncodeTexels cannot write
    // R8G8B8.
    request.format = format == D3DFMT_UNKNOWN || format == D3DX_FROM_FILE
                         ? (image.format == D3DFMT_R8G8B8 ? D3DFMT_X8R8G8B8 : image.format)
                         : format;
    request.width = RequestedSide(width, image.width);
    request.height = RequestedSide(height, image.height);
    // The chain follows the final size, not the file's, and caps the level count: 64 x 64 with 10
    // levels asked for gives 7.
    const std::uint32_t chain = ChainLength(request.width, request.height);
    const std::uint32_t levels = mipLevels == 0 || mipLevels == D3DX_DEFAULT ? chain
                                 : mipLevels == D3DX_FROM_FILE              ? read.mipLevels
                                                                            : mipLevels;
    request.levels = std::min(levels, chain);
    return request;
}

// Writes the levels of one face of the image into the surfaces of a new texture: as filed when
// format, size and levels allow it, else converted (resized, keyed, mip levels filtered).
bool FillFace(const Image& image, std::uint32_t face, const TextureRequest& request, std::uint32_t filter,
              std::uint32_t colorKey, const std::function<IRenderSurface*(std::uint32_t)>& surfaceOf)
{
    // Bytes go over unchanged only when nothing has to be altered, which spares DXT data a second
    // lossy compression. A colour key rules this out because keying works on decoded texels.
    const bool asFiled = request.format == image.format && request.width == image.width &&
                         request.height == image.height && request.levels <= image.LevelCount() && colorKey == 0;
    if (asFiled) {
        for (std::uint32_t level = 0; level < request.levels; ++level) {
            const std::span<const std::uint8_t> bytes = image.Level(face, level);
            if (!surfaceOf(level)->WriteTexels(bytes.data(), bytes.size()))
                return false;
        }
        return true;
    }
    std::vector<std::uint32_t> texels;
    // A conversion starts from the top level alone; the smaller levels are made from it even when
    // the file has its own.
    const std::span<const std::uint8_t> top = image.Level(face, 0);
    if (!DecodeTexels(image.format, image.width, image.height, top.data(), top.size(), texels))
        return false;
    // The key is compared over all 32 bits, alpha included: 0xFFFF00FF clears opaque magenta,
    // 0x00FF00FF does not. Keying has to precede resizing, because filtering blends key texels
    // with their neighbours and they would no longer match.
    if (colorKey != 0)
        std::replace(texels.begin(), texels.end(), colorKey, 0u);
    if (request.width != image.width || request.height != image.height)
        texels = Resize(texels, image.width, image.height, request.width, request.height, filter != D3DX_FILTER_NONE);
    std::uint32_t lw = request.width, lh = request.height;
    std::vector<std::uint8_t> packed;
    for (std::uint32_t level = 0; level < request.levels; ++level) {
        if (level > 0) {
            // Halves round down but stop at 1: 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1, the 4 levels
            // that ChainLength counts.
            const std::uint32_t nw = std::max<std::uint32_t>(lw / 2, 1), nh = std::max<std::uint32_t>(lh / 2, 1);
            // Filtered even when the caller asks for no filter. The source is the uncompressed
            // level above, so compression losses do not add up along the chain.
            texels = Resize(texels, lw, lh, nw, nh, true);
            lw = nw;
            lh = nh;
        }
        if (!EncodeTexels(request.format, lw, lh, texels, packed) ||
            !surfaceOf(level)->WriteTexels(packed.data(), packed.size()))
            return false;
    }
    return true;
}

} // namespace

// Fills the texture from face 0 of the image. The caller's texture and info are set only at the
// end, so a failure leaves both untouched. The unnamed parameter is ignored.
HRESULT CreateTextureFromFileInMemoryEx(IRenderDevice& device, const void* bytes, std::size_t size,
                                        std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                        std::uint32_t usage, D3DFORMAT format, std::uint32_t pool,
                                        std::uint32_t filter, std::uint32_t, std::uint32_t colorKey,
                                        ImageInfo* info, std::unique_ptr<IRenderTexture>& texture)
{
    Image image;
    ImageInfo read;
    if (!DecodeImage(bytes, size, image, read))
        return D3DERR_INVALIDCALL;
    const TextureRequest request = ResolveRequest(image, read, width, height, mipLevels, format);
    std::unique_ptr<IRenderTexture> made;
    const HRESULT created =
        device.CreateTexture(request.width, request.height, request.levels, usage, request.format, pool, made);
    if (!Succeeded(created))
        return created;
    if (!FillFace(image, 0, request, filter, colorKey, [&](std::uint32_t level) { return made->GetSurfaceLevel(level); }))
        return D3DERR_INVALIDCALL;
    if (info != nullptr)
        *info = read;
    texture = std::move(made);
    return D3D_OK;
}

HRESULT CreateCubeTextureFromFileInMemoryEx(IRenderDevice& device, const void* bytes, std::size_t size,
                                            std::uint32_t edge, std::uint32_t mipLevels, std::uint32_t usage,
                                            D3DFORMAT format, std::uint32_t pool, std::uint32_t filter,
                                            std::uint32_t, std::uint32_t colorKey, ImageInfo* info,
                                            std::unique_ptr<IRenderCubeTexture>& texture)
{
    Image image;
    ImageInfo read;
    // A different face count is refused, so the one-face images from ReadStbImage cannot become
    // cubes.
    if (!DecodeImage(bytes, size, image, read) || image.faces != kCubeFaceCount)
        return D3DERR_INVALIDCALL;
    const TextureRequest request = ResolveRequest(image, read, edge, edge, mipLevels, format);
    std::unique_ptr<IRenderCubeTexture> made;
    const HRESULT created = device.CreateCubeTexture(request.width, request.levels, usage, request.format, pool, made);
    if (!Succeeded(created))
        return created;
    for (std::uint32_t face = 0; face < kCubeFaceCount; ++face) {
        if (!FillFace(image, face, request, filter, colorKey,
                      [&](std::uint32_t level) { return made->GetCubeMapSurface(face, level); }))
            return D3DERR_INVALIDCALL;
    }
    if (info != nullptr)
        *info = read;
    texture = std::move(made);
    return D3D_OK;
}

HRESULT SaveSurfaceToFile(const std::string& path, std::uint32_t fileFormat, IRenderSurface& surface)
{
    const std::uint32_t width = surface.GetWidth(), height = surface.GetHeight();
    std::vector<std::uint32_t> pixels;
    if (fileFormat != D3DXIFF_JPG || width == 0 || height == 0 ||
        !surface.ReadPixels(Rect{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)}, pixels))
        return D3DERR_INVALIDCALL;
    // Compressed in memory: the library's own error exit would end the program on a failed write.
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    // The error handlers go in before jpeg_create_compress, which can itself report errors, and
    // must live as long as compress uses them.
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    // Starting from null and 0 makes the library allocate the buffer itself and leave it to the
    // caller, hence the std::free at the end.
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    jpeg_mem_dest(&compress, &encoded, &encodedSize);
    compress.image_width = width;
    compress.image_height = height;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before them; the quality comes after,
    // since the defaults would overwrite it.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 90, TRUE);
    jpeg_start_compress(&compress, TRUE);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 3);
    for (std::uint32_t row = 0; row < height; ++row) {
        PutJpegRow(pixels, width, row, line);
        JSAMPROW rows[1] = {line.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    // Finishing stores the final address and length in encoded and encodedSize, so neither is to
    // be used earlier. Destroying the compressor does not free that buffer.
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    std::FILE* file = std::fopen(ResolvePath(path).c_str(), "wb");
    bool written = file != nullptr && std::fwrite(encoded, 1, encodedSize, file) == encodedSize;
    // fclose writes out what is still buffered, so its failure counts too. It stands first in the
    // expression so that the file is closed even after a short write.
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    std::free(encoded);
    return written ? D3D_OK : D3DERR_INVALIDCALL;
}

} // namespace Platform
