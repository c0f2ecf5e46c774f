#pragma once
// Images from file bytes and image files from surfaces: the decoder that both device back ends
// share. DDS files are read by the layer itself (DXT1, DXT3, DXT5, A8R8G8B8, X8R8G8B8, R8G8B8,
// A4R4G4B4, X4R4G4B4, A1R5G5B5, X1R5G5B5 and R5G6B5, with their mip levels; plain textures and
// cube maps of all six square faces); TGA, BMP, JPG and PNG files are decoded by stb_image. Files
// claim their size and levels in a header; a header that claims more than the bytes hold, or more
// than 8192 texels a side, is refused.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render.h"

namespace Platform {

// Image-file formats, numbered as the texture functions of the device's helper library number them.
constexpr std::uint32_t D3DXIFF_BMP = 0;
constexpr std::uint32_t D3DXIFF_JPG = 1;
constexpr std::uint32_t D3DXIFF_TGA = 2;
constexpr std::uint32_t D3DXIFF_PNG = 3;
constexpr std::uint32_t D3DXIFF_DDS = 4;

// Size, level and format requests: the file's own value; 0 for a size or level count means the
// same, and for levels D3DX_DEFAULT is a full chain.
constexpr std::uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr std::uint32_t D3DX_FROM_FILE = 0xFFFFFFFDu;
constexpr std::uint32_t D3DX_FILTER_NONE = 1;
constexpr std::uint32_t D3DX_FILTER_TRIANGLE = 4;

// The 28-byte image information of a file: seven 32-bit fields in this order.
struct ImageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    std::uint32_t mipLevels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::uint32_t resourceType = 0;     // D3DRTYPE_TEXTURE or D3DRTYPE_CUBETEXTURE
    std::uint32_t imageFileFormat = 0;  // D3DXIFF_*
};

// A decoded image: its format and the bytes of each level, largest first, as LevelSize packs them;
// a cube map holds the levels of its six faces one face after another (D3DCUBEMAP_FACE_* order).
// The levels of a DDS file are the file's own bytes, which must outlive the image (a texture is
// filled from them without a copy); those of other files lie in the image's store. An image moves
// but is not copied.
struct Image {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t faces = 1;  // 6 for a cube map
    std::vector<std::span<const std::uint8_t>> levels;
    std::vector<std::uint8_t> store;

    Image() = default;
    Image(Image&&) = default;
    Image& operator=(Image&&) = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    std::uint32_t LevelCount() const { return static_cast<std::uint32_t>(levels.size()) / faces; }
    std::span<const std::uint8_t> Level(std::uint32_t face, std::uint32_t level) const
    {
        return levels[static_cast<std::size_t>(face) * LevelCount() + level];
    }
};

// Reads an image file. False, with the image and information untouched, for bytes that are no
// image this layer reads. The levels of a DDS file point into the bytes given.
bool DecodeImage(const void* bytes, std::size_t size, Image& image, ImageInfo& info);

// The texels of a level of a width x height image in the format as 0xAARRGGBB, rows top first
// (formats without alpha read alpha 255); false for a format this layer cannot read or bytes of the
// wrong size.
bool DecodeTexels(D3DFORMAT format, std::uint32_t width, std::uint32_t height, const std::uint8_t* bytes,
                  std::size_t size, std::vector<std::uint32_t>& texels);
// Packs 0xAARRGGBB texels into the format (A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4,
// X4R4G4B4, DXT1, DXT3, DXT5); false for another format.
bool EncodeTexels(D3DFORMAT format, std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& texels,
                  std::vector<std::uint8_t>& bytes);

// Makes a texture from file bytes: width and height (D3DX_DEFAULT, 0 or D3DX_FROM_FILE: the
// file's), mip levels (D3DX_DEFAULT or 0: a full chain; D3DX_FROM_FILE: the file's), usage, format
// (D3DFMT_UNKNOWN or D3DX_FROM_FILE: the file's, 24-bit files as X8R8G8B8), pool, a size filter
// (D3DX_FILTER_NONE keeps the file's texels at the top left and clears the rest), a mip filter, and
// a colour key (0xAARRGGBB texels of that colour become transparent black; 0: none). Fills the
// file's information when asked. A cube map gives its first face. D3DERR_INVALIDCALL for bytes
// that are no readable image; the device's answer when it cannot make the texture.
HRESULT CreateTextureFromFileInMemoryEx(IRenderDevice& device, const void* bytes, std::size_t size,
                                        std::uint32_t width, std::uint32_t height, std::uint32_t mipLevels,
                                        std::uint32_t usage, D3DFORMAT format, std::uint32_t pool,
                                        std::uint32_t filter, std::uint32_t mipFilter, std::uint32_t colorKey,
                                        ImageInfo* info, std::unique_ptr<IRenderTexture>& texture);
// The same for a cube texture from a cube-map file, with one edge size for width and height;
// D3DERR_INVALIDCALL also for an image that is no cube map.
HRESULT CreateCubeTextureFromFileInMemoryEx(IRenderDevice& device, const void* bytes, std::size_t size,
                                            std::uint32_t edge, std::uint32_t mipLevels, std::uint32_t usage,
                                            D3DFORMAT format, std::uint32_t pool, std::uint32_t filter,
                                            std::uint32_t mipFilter, std::uint32_t colorKey, ImageInfo* info,
                                            std::unique_ptr<IRenderCubeTexture>& texture);

// Writes the whole surface to an image file at the path (only D3DXIFF_JPG); D3DERR_INVALIDCALL when
// the surface cannot be read or the file cannot be written.
HRESULT SaveSurfaceToFile(const std::string& path, std::uint32_t fileFormat, IRenderSurface& surface);

} // namespace Platform
