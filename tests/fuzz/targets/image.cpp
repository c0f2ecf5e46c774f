// Image files as the device layer reads them: the decoder (DDS by the layer itself; TGA, BMP, JPG
// and PNG through stb_image), the texels of every level it decodes, and a texture made from the
// file bytes on the recording device with one of the requests the program makes (a cursor frame,
// the file's own size and levels, another format with a full chain, a colour key). The first byte
// of the input picks the request; the rest is the file. A cube map is also made into a cube texture,
// as the texture adapters make one.

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "platform/image.h"
#include "tests/fuzz/harness/device.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"

namespace Fuzz::ImageFile {

namespace {

using namespace Platform;

struct Request {
    std::uint32_t width, height, levels;
    D3DFORMAT format;
    std::uint32_t filter, mipFilter, colorKey;
};

constexpr Request kRequests[] = {
    {32, 32, 1, D3DFMT_A8R8G8B8, D3DX_DEFAULT, D3DX_FILTER_TRIANGLE, 0},
    {D3DX_DEFAULT, D3DX_DEFAULT, D3DX_FROM_FILE, D3DFMT_UNKNOWN, D3DX_FILTER_NONE, D3DX_DEFAULT, 0},
    {0, 0, 0, D3DFMT_A4R4G4B4, D3DX_DEFAULT, D3DX_DEFAULT, 0},
    {D3DX_FROM_FILE, D3DX_FROM_FILE, D3DX_DEFAULT, D3DX_FROM_FILE, D3DX_FILTER_TRIANGLE, D3DX_DEFAULT, 0xFF000000u},
};

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The texels of a width x height gradient in the format, levels of it largest first, as the
// texel encoder writes them.
std::string Texels(D3DFORMAT format, std::uint32_t width, std::uint32_t height, std::uint32_t levels)
{
    std::string bytes;
    for (std::uint32_t level = 0; level < levels; ++level) {
        const std::uint32_t w = std::max(1u, width >> level), h = std::max(1u, height >> level);
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(w) * h);
        for (std::size_t i = 0; i < texels.size(); ++i)
            texels[i] = 0x80000000u | static_cast<std::uint32_t>(i * 0x010203u);
        std::vector<std::uint8_t> encoded;
        if (!EncodeTexels(format, w, h, texels, encoded))
            Fail("the texel encoder refuses a seed's format");
        bytes.append(encoded.begin(), encoded.end());
    }
    return bytes;
}

// A DDS file: its header with the size, levels and pixel format (a four-character code, or the
// bit count and masks of an uncompressed one), then the texels.
std::string Dds(std::uint32_t width, std::uint32_t height, std::uint32_t levels, D3DFORMAT format,
                std::initializer_list<std::uint32_t> masks = {})
{
    std::string bytes(128, '\0');
    std::memcpy(bytes.data(), "DDS ", 4);
    PutWord(bytes, 4, 124);
    PutWord(bytes, 8, 0x1007 | (levels > 1 ? 0x20000 : 0));
    PutWord(bytes, 12, height);
    PutWord(bytes, 16, width);
    PutWord(bytes, 28, levels);
    PutWord(bytes, 76, 32);
    if (masks.size() == 0) {
        PutWord(bytes, 80, 0x4);
        PutWord(bytes, 84, format);
    } else {
        const std::vector<std::uint32_t> m(masks);
        PutWord(bytes, 80, 0x40 | (m[4] != 0 ? 1 : 0));
        for (std::size_t i = 0; i < 5; ++i)
            PutWord(bytes, 88 + 4 * i, m[i]);
    }
    return bytes + Texels(format, width, height, levels);
}

// A DDS cube map of six faces of the edge, each with its levels.
std::string DdsCube(std::uint32_t edge, std::uint32_t levels, D3DFORMAT format)
{
    std::string bytes = Dds(edge, edge, levels, format);
    PutWord(bytes, 108, 0x1008);          // complex, texture
    PutWord(bytes, 112, 0x200 | 0xFC00);  // a cube map with all six faces
    for (int face = 1; face < 6; ++face)
        bytes += Texels(format, edge, edge, levels);
    return bytes;
}

// A 2 x 2 uncompressed 32-bit TGA file, rows top first.
std::string Tga()
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (const std::uint32_t texel : {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(texel >> shift);
    }
    return bytes;
}

// A JPEG file of an 8 x 8 texture, as the screenshot writer writes it.
std::string Jpeg()
{
    IRenderDevice& device = RecordingDevice();
    std::unique_ptr<IRenderTexture> texture;
    const std::string texels = Texels(D3DFMT_X8R8G8B8, 8, 8, 1);
    if (device.CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, texture) != D3D_OK ||
        !texture->GetSurfaceLevel(0)->WriteTexels(texels.data(), texels.size()))
        Fail("no texture for the JPEG seed");
    const std::string path = Installation::Get().Root() + "seed.jpg";
    if (SaveSurfaceToFile(path, D3DXIFF_JPG, *texture->GetSurfaceLevel(0)) != D3D_OK)
        Fail("the JPEG seed was not written");
    return Installation::Get().Read("seed.jpg");
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const Request& request = kRequests[static_cast<std::uint8_t>(input[0]) % std::size(kRequests)];
    const std::string_view file = input.substr(1);

    Image image;
    ImageInfo info;
    const bool decoded = DecodeImage(file.data(), file.size(), image, info);
    if (decoded) {
        if (image.levels.empty() || image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192)
            Fail("a decoded image without levels or of a size the decoder refuses");
        if (image.faces != 1 && (image.faces != 6 || image.width != image.height))
            Fail("a decoded cube map that is not six square faces");
        if (image.levels.size() % image.faces != 0)
            Fail("the faces of a decoded cube map have different level counts");
        std::vector<std::uint32_t> texels;
        for (std::uint32_t face = 0; face < image.faces; ++face) {
            for (std::uint32_t level = 0; level < image.LevelCount(); ++level) {
                const std::uint32_t width = std::max(1u, image.width >> level);
                const std::uint32_t height = std::max(1u, image.height >> level);
                const std::span<const std::uint8_t> bytes = image.Level(face, level);
                if (bytes.size() != LevelSize(image.format, width, height))
                    Fail("a decoded level's bytes are not its size");
                DecodeTexels(image.format, width, height, bytes.data(), bytes.size(), texels);
            }
        }
    }

    if (decoded && image.faces == 6) {
        std::unique_ptr<IRenderCubeTexture> cube;
        const HRESULT made = CreateCubeTextureFromFileInMemoryEx(
            RecordingDevice(), file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, 0, request.format, D3DPOOL_MANAGED,
            D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE, 0, nullptr, cube);
        if ((made == D3D_OK) != (cube != nullptr))
            Fail("a cube texture from file bytes and its result disagree");
    }

    std::unique_ptr<IRenderTexture> texture;
    ImageInfo textureInfo;
    const HRESULT made = CreateTextureFromFileInMemoryEx(
        RecordingDevice(), file.data(), file.size(), request.width, request.height, request.levels, 0, request.format,
        D3DPOOL_MANAGED, request.filter, request.mipFilter, request.colorKey, &textureInfo, texture);
    if ((made == D3D_OK) != (texture != nullptr))
        Fail("a texture from file bytes and its result disagree");
    return decoded && made == D3D_OK;
}

Seeds MakeSeeds()
{
    return {
        '\0' + Dds(4, 2, 3, D3DFMT_A8R8G8B8, {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u}),
        '\1' + Dds(8, 8, 2, D3DFMT_DXT1),
        '\2' + Dds(4, 4, 1, D3DFMT_DXT5),
        '\3' + Dds(4, 4, 3, D3DFMT_R5G6B5, {16, 0xF800, 0x7E0, 0x1F, 0}),
        '\0' + Tga(),
        '\1' + Jpeg(),
        '\1' + DdsCube(4, 3, D3DFMT_DXT1),
    };
}

} // namespace Fuzz::ImageFile
