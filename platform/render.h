#pragma once
// The drawing device layer: the program's own interface, shaped like the calls of a
// Direct3D 9 device. Constants keep that device's well-known
// names and values (formats, render states, result codes), so that the renderer's tables read
// unchanged. Two back ends stand below it: OpenGL 3.3 on the main window for the program, and a
// recording one in memory for tests (platform/render_recording.h).
//
// Conventions settled once here, whatever the back end:
// - texture and target rows run top first (v = 0 is the top row), as do read pixels;
// - a clear ignores the colour and depth write masks;
// - the back buffer is the layer's own surface and keeps the last frame until it is drawn over;
//   Present shows it upright in the window.
//
// Objects: the render system makes the device; the device makes textures, depth surfaces, vertex
// and index buffers, vertex declarations and effects, which the caller owns and must delete before
// the device. Surfaces of a texture live as long as it; the back buffer and the device's own depth
// surface live as long as the device. An object still set on the device (or on an effect) when it
// is deleted is unset.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace Platform {

// Result codes: 0 is success, negative values are failures.
using HRESULT = std::int32_t;
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = static_cast<HRESULT>(0x88760818u);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr bool Succeeded(HRESULT result) { return result >= 0; }

// Surface formats.
using D3DFORMAT = std::uint32_t;
constexpr D3DFORMAT D3DFMT_UNKNOWN = 0;
constexpr D3DFORMAT D3DFMT_R8G8B8 = 20;
constexpr D3DFORMAT D3DFMT_A8R8G8B8 = 21;
constexpr D3DFORMAT D3DFMT_X8R8G8B8 = 22;
constexpr D3DFORMAT D3DFMT_R5G6B5 = 23;
constexpr D3DFORMAT D3DFMT_X1R5G5B5 = 24;
constexpr D3DFORMAT D3DFMT_A1R5G5B5 = 25;
constexpr D3DFORMAT D3DFMT_A4R4G4B4 = 26;
constexpr D3DFORMAT D3DFMT_X4R4G4B4 = 30;
constexpr D3DFORMAT D3DFMT_D32 = 71;
constexpr D3DFORMAT D3DFMT_D15S1 = 73;
constexpr D3DFORMAT D3DFMT_D24S8 = 75;
constexpr D3DFORMAT D3DFMT_D24X8 = 77;
constexpr D3DFORMAT D3DFMT_D24X4S4 = 79;
constexpr D3DFORMAT D3DFMT_D16 = 80;
constexpr D3DFORMAT D3DFMT_INDEX16 = 101;
constexpr D3DFORMAT D3DFMT_INDEX32 = 102;
constexpr D3DFORMAT MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}
// Block-compressed formats: 4 x 4 texels in 8 (DXT1) or 16 bytes.
constexpr D3DFORMAT D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1');
constexpr D3DFORMAT D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3');
constexpr D3DFORMAT D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5');

// Device types and creation flags.
constexpr std::uint32_t D3DDEVTYPE_HAL = 1;
constexpr std::uint32_t D3DDEVTYPE_REF = 2;
constexpr std::uint32_t D3DCREATE_PUREDEVICE = 0x10;
constexpr std::uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr std::uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

// Presentation.
constexpr std::uint32_t D3DSWAPEFFECT_DISCARD = 1;
constexpr std::uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr std::uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
constexpr std::uint32_t D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 2;
constexpr std::uint32_t D3DMULTISAMPLE_NONE = 0;

// Resources.
constexpr std::uint32_t D3DUSAGE_RENDERTARGET = 1;
constexpr std::uint32_t D3DUSAGE_DEPTHSTENCIL = 2;
constexpr std::uint32_t D3DUSAGE_WRITEONLY = 8;
constexpr std::uint32_t D3DUSAGE_SOFTWAREPROCESSING = 0x10;
constexpr std::uint32_t D3DUSAGE_DYNAMIC = 0x200;
constexpr std::uint32_t D3DRTYPE_SURFACE = 1;
constexpr std::uint32_t D3DRTYPE_TEXTURE = 3;
constexpr std::uint32_t D3DRTYPE_CUBETEXTURE = 5;
constexpr std::uint32_t D3DPOOL_DEFAULT = 0;
constexpr std::uint32_t D3DPOOL_MANAGED = 1;

// Buffer locks: discard hands out a fresh store (what was in the buffer is gone); no-overwrite
// promises not to touch what pending draws read, so the lock never waits.
constexpr std::uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
constexpr std::uint32_t D3DLOCK_DISCARD = 0x2000;

// The faces of a cube texture.
constexpr std::uint32_t D3DCUBEMAP_FACE_POSITIVE_X = 0;
constexpr std::uint32_t D3DCUBEMAP_FACE_NEGATIVE_X = 1;
constexpr std::uint32_t D3DCUBEMAP_FACE_POSITIVE_Y = 2;
constexpr std::uint32_t D3DCUBEMAP_FACE_NEGATIVE_Y = 3;
constexpr std::uint32_t D3DCUBEMAP_FACE_POSITIVE_Z = 4;
constexpr std::uint32_t D3DCUBEMAP_FACE_NEGATIVE_Z = 5;
constexpr std::uint32_t kCubeFaceCount = 6;

// Clear flags.
constexpr std::uint32_t D3DCLEAR_TARGET = 1;
constexpr std::uint32_t D3DCLEAR_ZBUFFER = 2;
constexpr std::uint32_t D3DCLEAR_STENCIL = 4;

// Render states.
constexpr std::uint32_t D3DRS_ZENABLE = 7;
constexpr std::uint32_t D3DRS_FILLMODE = 8;
constexpr std::uint32_t D3DRS_ZWRITEENABLE = 14;
constexpr std::uint32_t D3DRS_ALPHATESTENABLE = 15;
constexpr std::uint32_t D3DRS_SRCBLEND = 19;
constexpr std::uint32_t D3DRS_DESTBLEND = 20;
constexpr std::uint32_t D3DRS_CULLMODE = 22;
constexpr std::uint32_t D3DRS_ZFUNC = 23;
constexpr std::uint32_t D3DRS_ALPHAREF = 24;
constexpr std::uint32_t D3DRS_ALPHAFUNC = 25;
constexpr std::uint32_t D3DRS_ALPHABLENDENABLE = 27;
constexpr std::uint32_t D3DRS_FOGENABLE = 28;
constexpr std::uint32_t D3DRS_SPECULARENABLE = 29;
constexpr std::uint32_t D3DRS_FOGCOLOR = 34;
constexpr std::uint32_t D3DRS_FOGTABLEMODE = 35;
constexpr std::uint32_t D3DRS_FOGSTART = 36;  // a float's bits
constexpr std::uint32_t D3DRS_FOGEND = 37;    // a float's bits
constexpr std::uint32_t D3DRS_LIGHTING = 137;
constexpr std::uint32_t D3DRS_FOGVERTEXMODE = 140;
constexpr std::uint32_t D3DRS_COLORWRITEENABLE = 168;
constexpr std::uint32_t D3DRS_BLENDOP = 171;
constexpr std::uint32_t kRenderStateCount = 256;

// Render-state values.
constexpr std::uint32_t D3DFILL_WIREFRAME = 2;
constexpr std::uint32_t D3DFILL_SOLID = 3;
constexpr std::uint32_t D3DCULL_NONE = 1;
constexpr std::uint32_t D3DCULL_CW = 2;
constexpr std::uint32_t D3DCULL_CCW = 3;
constexpr std::uint32_t D3DCMP_NEVER = 1;
constexpr std::uint32_t D3DCMP_LESS = 2;
constexpr std::uint32_t D3DCMP_EQUAL = 3;
constexpr std::uint32_t D3DCMP_LESSEQUAL = 4;
constexpr std::uint32_t D3DCMP_GREATER = 5;
constexpr std::uint32_t D3DCMP_NOTEQUAL = 6;
constexpr std::uint32_t D3DCMP_GREATEREQUAL = 7;
constexpr std::uint32_t D3DCMP_ALWAYS = 8;
constexpr std::uint32_t D3DBLEND_ZERO = 1;
constexpr std::uint32_t D3DBLEND_ONE = 2;
constexpr std::uint32_t D3DBLEND_SRCCOLOR = 3;
constexpr std::uint32_t D3DBLEND_INVSRCCOLOR = 4;
constexpr std::uint32_t D3DBLEND_SRCALPHA = 5;
constexpr std::uint32_t D3DBLEND_INVSRCALPHA = 6;
constexpr std::uint32_t D3DBLEND_DESTALPHA = 7;
constexpr std::uint32_t D3DBLEND_INVDESTALPHA = 8;
constexpr std::uint32_t D3DBLEND_DESTCOLOR = 9;
constexpr std::uint32_t D3DBLEND_INVDESTCOLOR = 10;
constexpr std::uint32_t D3DFOG_NONE = 0;
constexpr std::uint32_t D3DFOG_LINEAR = 3;

// Sampler states and their values.
constexpr std::uint32_t D3DSAMP_ADDRESSU = 1;
constexpr std::uint32_t D3DSAMP_ADDRESSV = 2;
constexpr std::uint32_t D3DSAMP_ADDRESSW = 3;
constexpr std::uint32_t D3DSAMP_BORDERCOLOR = 4;
constexpr std::uint32_t D3DSAMP_MAGFILTER = 5;
constexpr std::uint32_t D3DSAMP_MINFILTER = 6;
constexpr std::uint32_t D3DSAMP_MIPFILTER = 7;
constexpr std::uint32_t D3DSAMP_MIPMAPLODBIAS = 8;  // a float's bits
constexpr std::uint32_t D3DSAMP_MAXMIPLEVEL = 9;
constexpr std::uint32_t D3DSAMP_MAXANISOTROPY = 10;
constexpr std::uint32_t kSamplerStateCount = 14;
constexpr std::uint32_t kSamplerCount = 16;
constexpr std::uint32_t D3DTEXF_NONE = 0;
constexpr std::uint32_t D3DTEXF_POINT = 1;
constexpr std::uint32_t D3DTEXF_LINEAR = 2;
constexpr std::uint32_t D3DTEXF_ANISOTROPIC = 3;
constexpr std::uint32_t D3DTADDRESS_WRAP = 1;
constexpr std::uint32_t D3DTADDRESS_MIRROR = 2;
constexpr std::uint32_t D3DTADDRESS_CLAMP = 3;
constexpr std::uint32_t D3DTADDRESS_BORDER = 4;

// Texture-stage states and their values.
constexpr std::uint32_t D3DTSS_COLOROP = 1;
constexpr std::uint32_t D3DTSS_COLORARG1 = 2;
constexpr std::uint32_t D3DTSS_COLORARG2 = 3;
constexpr std::uint32_t D3DTSS_ALPHAOP = 4;
constexpr std::uint32_t D3DTSS_ALPHAARG1 = 5;
constexpr std::uint32_t D3DTSS_ALPHAARG2 = 6;
constexpr std::uint32_t kTextureStageStateCount = 33;
constexpr std::uint32_t kTextureStageCount = 8;
constexpr std::uint32_t D3DTOP_DISABLE = 1;
constexpr std::uint32_t D3DTOP_SELECTARG1 = 2;
constexpr std::uint32_t D3DTOP_SELECTARG2 = 3;
constexpr std::uint32_t D3DTOP_MODULATE = 4;
constexpr std::uint32_t D3DTOP_MODULATE2X = 5;
constexpr std::uint32_t D3DTOP_MODULATE4X = 6;
constexpr std::uint32_t D3DTOP_ADD = 7;
constexpr std::uint32_t D3DTA_DIFFUSE = 0;
constexpr std::uint32_t D3DTA_CURRENT = 1;
constexpr std::uint32_t D3DTA_TEXTURE = 2;

// Primitive types.
constexpr std::uint32_t D3DPT_POINTLIST = 1;
constexpr std::uint32_t D3DPT_LINELIST = 2;
constexpr std::uint32_t D3DPT_LINESTRIP = 3;
constexpr std::uint32_t D3DPT_TRIANGLELIST = 4;
constexpr std::uint32_t D3DPT_TRIANGLESTRIP = 5;
constexpr std::uint32_t D3DPT_TRIANGLEFAN = 6;

// Vertex formats of the fixed-stage draws, as bits of the flexible vertex format: a position (XYZ or
// XYZRHW) with an optional DIFFUSE and an optional TEX1, in that order, e.g. XYZRHW | DIFFUSE | TEX1
// (28 bytes), XYZRHW | TEX1 (24) and XYZ | TEX1 (20). Pre-transformed (XYZRHW) positions are pixels
// of the render target with pixel centres on whole numbers; XYZ positions are clip coordinates
// (the layer keeps no transforms). DIFFUSE is a 0xAARRGGBB colour stored as the bytes B, G, R, A.
constexpr std::uint32_t D3DFVF_XYZ = 0x002;
constexpr std::uint32_t D3DFVF_XYZRHW = 0x004;
constexpr std::uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr std::uint32_t D3DFVF_TEX1 = 0x100;

// Vertex declarations: the elements of one vertex in stream 0, each a type at a byte offset
// feeding a usage (and its index). FLOAT1 to FLOAT4 are 32-bit floats; D3DCOLOR is a 0xAARRGGBB
// colour stored as the bytes B, G, R, A and read as four values of 0 to 1 (red, green, blue,
// alpha). Usages: POSITION (index 0), POSITIONT (a pre-transformed position as with XYZRHW),
// BLENDWEIGHT, BLENDINDICES and NORMAL (index 0), COLOR (0 and 1), TEXCOORD (0 to 3).
constexpr std::uint8_t D3DDECLTYPE_FLOAT1 = 0;
constexpr std::uint8_t D3DDECLTYPE_FLOAT2 = 1;
constexpr std::uint8_t D3DDECLTYPE_FLOAT3 = 2;
constexpr std::uint8_t D3DDECLTYPE_FLOAT4 = 3;
constexpr std::uint8_t D3DDECLTYPE_D3DCOLOR = 4;
constexpr std::uint8_t D3DDECLTYPE_UNUSED = 17;
constexpr std::uint8_t D3DDECLMETHOD_DEFAULT = 0;
constexpr std::uint8_t D3DDECLUSAGE_POSITION = 0;
constexpr std::uint8_t D3DDECLUSAGE_BLENDWEIGHT = 1;
constexpr std::uint8_t D3DDECLUSAGE_BLENDINDICES = 2;
constexpr std::uint8_t D3DDECLUSAGE_NORMAL = 3;
constexpr std::uint8_t D3DDECLUSAGE_TEXCOORD = 5;
constexpr std::uint8_t D3DDECLUSAGE_POSITIONT = 9;
constexpr std::uint8_t D3DDECLUSAGE_COLOR = 10;

struct VertexElement {
    std::uint16_t stream = 0;
    std::uint16_t offset = 0;
    std::uint8_t type = D3DDECLTYPE_FLOAT3;
    std::uint8_t method = D3DDECLMETHOD_DEFAULT;
    std::uint8_t usage = D3DDECLUSAGE_POSITION;
    std::uint8_t usageIndex = 0;
    bool operator==(const VertexElement&) const = default;
};
// The element that ends a declaration's list.
constexpr VertexElement D3DDECL_END{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};

// Text formats of IRenderFont::DrawText.
constexpr std::uint32_t DT_LEFT = 0;
constexpr std::uint32_t DT_TOP = 0;
constexpr std::uint32_t DT_NOCLIP = 0x100;

// Cursor position flags.
constexpr std::uint32_t D3DCURSOR_IMMEDIATE_UPDATE = 1;

// Gamma-ramp flags.
constexpr std::uint32_t D3DSGR_NO_CALIBRATION = 0;

// Capability bits.
constexpr std::uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr std::uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x80000;
constexpr std::uint32_t D3DDEVCAPS_PUREDEVICE = 0x100000;
constexpr std::uint32_t D3DPMISCCAPS_COLORWRITEENABLE = 0x80;
constexpr std::uint32_t D3DPRASTERCAPS_MIPMAPLODBIAS = 0x2000;
constexpr std::uint32_t D3DPRASTERCAPS_ANISOTROPY = 0x20000;
constexpr std::uint32_t D3DPTEXTURECAPS_MIPMAP = 0x4000;
constexpr std::uint32_t D3DPTADDRESSCAPS_BORDER = 0x10;
constexpr std::uint32_t D3DCURSORCAPS_COLOR = 1;

// Shader versions as the capability record gives them.
constexpr std::uint32_t VertexShaderVersion(std::uint32_t major, std::uint32_t minor)
{
    return 0xFFFE0000u | (major << 8) | minor;
}
constexpr std::uint32_t PixelShaderVersion(std::uint32_t major, std::uint32_t minor)
{
    return 0xFFFF0000u | (major << 8) | minor;
}

// A gamma ramp: 256 16-bit entries of red, then green, then blue (1536 bytes).
struct GammaRamp {
    std::uint16_t red[256] = {};
    std::uint16_t green[256] = {};
    std::uint16_t blue[256] = {};
};

struct AdapterIdentifier {
    char description[512] = {};  // the adapter's name, zero-terminated
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

struct PresentParameters {
    std::uint32_t backBufferWidth = 0;
    std::uint32_t backBufferHeight = 0;
    D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
    std::uint32_t backBufferCount = 0;
    std::uint32_t multiSampleType = D3DMULTISAMPLE_NONE;
    std::uint32_t multiSampleQuality = 0;
    std::uint32_t swapEffect = 0;
    WindowHandle deviceWindow = 0;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    D3DFORMAT autoDepthStencilFormat = D3DFMT_UNKNOWN;
    std::uint32_t flags = 0;
    std::uint32_t fullScreenRefreshRateInHz = 0;
    std::uint32_t presentationInterval = 0;
};

struct DeviceCaps {
    std::uint32_t deviceType = 0;
    std::uint32_t adapterOrdinal = 0;
    std::uint32_t cursorCaps = 0;
    std::uint32_t devCaps = 0;
    std::uint32_t primitiveMiscCaps = 0;
    std::uint32_t rasterCaps = 0;
    std::uint32_t textureCaps = 0;
    std::uint32_t textureAddressCaps = 0;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxTextureRepeat = 0;
    std::uint32_t maxAnisotropy = 0;
    std::uint32_t textureOpCaps = 0;
    std::uint32_t maxTextureBlendStages = 0;
    std::uint32_t maxSimultaneousTextures = 0;
    std::uint32_t maxPrimitiveCount = 0;
    std::uint32_t maxVertexIndex = 0;
    std::uint32_t maxStreams = 0;
    std::uint32_t vertexShaderVersion = 0;
    std::uint32_t pixelShaderVersion = 0;
};

// A rectangle of pixels: a level of a texture, a depth surface, or the back buffer.
class IRenderSurface {
public:
    virtual ~IRenderSurface() = default;
    virtual std::uint32_t GetWidth() const = 0;
    virtual std::uint32_t GetHeight() const = 0;
    virtual D3DFORMAT GetFormat() const = 0;
    // Copies the colour pixels of the rectangle (within the surface) as 0xAARRGGBB, rows top first;
    // false for a depth surface or a rectangle outside it.
    virtual bool ReadPixels(const Rect& rect, std::vector<std::uint32_t>& pixels) = 0;
    // Replaces every texel of a level of a texture that is no render target with bytes in the
    // surface's format: rows top first, tightly packed (block formats in rows of 4 x 4 blocks).
    // False when the size is not the level's or the surface cannot take texels.
    virtual bool WriteTexels(const void* bytes, std::size_t size) = 0;
};

// Bytes of one level of a width x height surface in the format, tightly packed; 0 for a format that
// holds no texels (depth, unknown).
std::size_t LevelSize(D3DFORMAT format, std::uint32_t width, std::uint32_t height);

// The description of a font as the window system's font records give it.
struct FontDescription {
    std::int32_t height = 0;   // positive: the cell height in pixels; negative: the character height
    std::int32_t width = 0;    // average character width; 0: the face's own proportions
    std::int32_t weight = 400; // 700 and more: bold
    bool italic = false;
    std::string faceName;      // the family name
};

// A font on the device: text is UTF-8; measuring and drawing lay glyphs out the same way.
class IRenderFont {
public:
    virtual ~IRenderFont() = default;
    // The text's extent: the advance of its widest line and the cell height times its lines; an
    // empty text is 0 wide and one cell high.
    virtual void MeasureText(const char* text, std::int32_t& width, std::int32_t& height) = 0;
    // Draws the text (count bytes, or up to its terminator when negative) into the rectangle of the
    // render target, from its left and top, clipped to it unless DT_NOCLIP, in one 0xAARRGGBB
    // colour; '\n' begins a new line. One draw; every device state is left as it was. Returns the
    // height drawn.
    virtual std::int32_t DrawText(const char* text, std::int32_t count, const Rect& rect, std::uint32_t format,
                                  std::uint32_t color) = 0;
    // Around a device reset: the font gives up what the device held for it, then makes it again;
    // its description and glyphs stay.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

// What samplers read: a plain texture or a cube texture.
class IRenderBaseTexture {
public:
    virtual ~IRenderBaseTexture() = default;
    // D3DRTYPE_TEXTURE or D3DRTYPE_CUBETEXTURE.
    virtual std::uint32_t GetType() const = 0;
    virtual std::uint32_t GetLevelCount() const = 0;
};

class IRenderTexture : public IRenderBaseTexture {
public:
    std::uint32_t GetType() const final { return D3DRTYPE_TEXTURE; }
    // The surface of a mip level, owned by the texture; null past the last level.
    virtual IRenderSurface* GetSurfaceLevel(std::uint32_t level) = 0;
};

// Six square faces (D3DCUBEMAP_FACE_*) of the same size and levels.
class IRenderCubeTexture : public IRenderBaseTexture {
public:
    std::uint32_t GetType() const final { return D3DRTYPE_CUBETEXTURE; }
    // The surface of a level of a face, owned by the texture; null past the last level or face.
    virtual IRenderSurface* GetCubeMapSurface(std::uint32_t face, std::uint32_t level) = 0;
};

// A vertex or index buffer: a store of bytes that draws read. A lock hands out memory for bytes
// from an offset (size 0: up to the end) which the caller only writes; the unlock hands them to
// the device. One lock at a time.
class IRenderBuffer {
public:
    virtual ~IRenderBuffer() = default;
    // The size in bytes.
    virtual std::uint32_t GetSize() const = 0;
    // D3DERR_INVALIDCALL for a range outside the buffer or while locked.
    virtual HRESULT Lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) = 0;
    // D3DERR_INVALIDCALL when not locked.
    virtual HRESULT Unlock() = 0;
};

class IRenderVertexBuffer : public IRenderBuffer {};

class IRenderIndexBuffer : public IRenderBuffer {
public:
    // D3DFMT_INDEX16 or D3DFMT_INDEX32.
    virtual D3DFORMAT GetFormat() const = 0;
};

// The layout of the vertices of stream 0.
class IRenderVertexDeclaration {
public:
    virtual ~IRenderVertexDeclaration() = default;
    // The elements, without the end element.
    virtual const std::vector<VertexElement>& GetElements() const = 0;
};

class IRenderEffect;

// The device of one window. Every operation answers D3D_OK on success.
class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;

    // D3D_OK while the device can draw; D3DERR_DEVICELOST while it cannot, and
    // D3DERR_DEVICENOTRESET once it can again after a Reset.
    virtual HRESULT TestCooperativeLevel() = 0;
    // Makes the back buffer and depth surface again for the parameters and sets every state to
    // its default. Textures and depth surfaces made before must be deleted first.
    virtual HRESULT Reset(PresentParameters& parameters) = 0;
    // Shows the back buffer in the window; D3DERR_DEVICELOST when the device was lost.
    virtual HRESULT Present() = 0;

    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Clears the whole render target (D3DCLEAR_TARGET, to the colour 0xAARRGGBB) and the depth
    // surface (D3DCLEAR_ZBUFFER, to the depth; D3DCLEAR_STENCIL, to the stencil value).
    virtual HRESULT Clear(std::uint32_t flags, std::uint32_t color, float depth, std::uint32_t stencil) = 0;

    virtual HRESULT SetRenderState(std::uint32_t state, std::uint32_t value) = 0;
    virtual HRESULT GetRenderState(std::uint32_t state, std::uint32_t& value) = 0;
    virtual HRESULT SetSamplerState(std::uint32_t sampler, std::uint32_t state, std::uint32_t value) = 0;
    virtual HRESULT SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) = 0;
    // Binds a texture to a sampler for the fixed-stage draws; null unbinds. (Effects bind their
    // own textures.)
    virtual HRESULT SetTexture(std::uint32_t sampler, IRenderBaseTexture* texture) = 0;

    // A texture of levels mip levels (0: the whole chain); render targets need D3DUSAGE_RENDERTARGET,
    // D3DPOOL_DEFAULT and one level (0 asks for the chain, of which a render target gets its one
    // level, complete so that sampling it works).
    virtual HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t usage, D3DFORMAT format, std::uint32_t pool,
                                  std::unique_ptr<IRenderTexture>& texture) = 0;
    // A cube texture of edge x edge faces and levels mip levels (0: the whole chain).
    virtual HRESULT CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage, D3DFORMAT format,
                                      std::uint32_t pool, std::unique_ptr<IRenderCubeTexture>& texture) = 0;
    virtual HRESULT CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                              std::uint32_t multiSample, std::uint32_t quality, bool discard,
                                              std::unique_ptr<IRenderSurface>& surface) = 0;
    // A vertex buffer of length bytes (usage D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY for buffers
    // refilled every frame, in D3DPOOL_DEFAULT; managed ones are filled once); the vertex format is
    // not kept.
    virtual HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, std::uint32_t pool,
                                       std::unique_ptr<IRenderVertexBuffer>& buffer) = 0;
    // An index buffer of length bytes of D3DFMT_INDEX16 or D3DFMT_INDEX32 indices.
    virtual HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format, std::uint32_t pool,
                                      std::unique_ptr<IRenderIndexBuffer>& buffer) = 0;
    // A declaration of the elements up to D3DDECL_END; D3DERR_INVALIDCALL for an element of
    // another stream, type or usage than those named above, or a usage given twice.
    virtual HRESULT CreateVertexDeclaration(const VertexElement* elements,
                                            std::unique_ptr<IRenderVertexDeclaration>& declaration) = 0;
    // An effect from the bytes of an effect file (platform/render_effect.h). On failure (a file
    // that does not read) errors (when given) receives the reasons as text, one line each; a pass
    // whose program the device cannot build is refused when it is begun.
    virtual HRESULT CreateEffect(const void* bytes, std::size_t size, std::unique_ptr<IRenderEffect>& effect,
                                 std::string* errors) = 0;

    // The surface drawn into (target 0 only); the back buffer unless another was set.
    virtual HRESULT GetRenderTarget(std::uint32_t index, IRenderSurface*& surface) = 0;
    // Draws into a level of a render-target texture, or the back buffer; never null.
    virtual HRESULT SetRenderTarget(std::uint32_t index, IRenderSurface* surface) = 0;
    // The depth surface in use; null when none is.
    virtual HRESULT GetDepthStencilSurface(IRenderSurface*& surface) = 0;
    // Uses a depth surface (the device's own or one made by CreateDepthStencilSurface); null: none.
    virtual HRESULT SetDepthStencilSurface(IRenderSurface* surface) = 0;
    // The back buffer (swap chain 0, buffer 0).
    virtual HRESULT GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, IRenderSurface*& surface) = 0;
    // Copies the whole colour surface source (the back buffer or a level of a texture) over the
    // whole render-target surface destination, stretched with the filter (D3DTEXF_POINT or
    // D3DTEXF_LINEAR); rows keep their order. D3DERR_INVALIDCALL for a null or depth surface, a
    // destination that is no render target, or one surface for both.
    virtual HRESULT StretchRect(IRenderSurface* source, IRenderSurface* destination, std::uint32_t filter) = 0;

    // The layout of the vertices drawn: a flexible vertex format or a declaration; the one set last
    // is used.
    virtual HRESULT SetFVF(std::uint32_t fvf) = 0;
    virtual HRESULT SetVertexDeclaration(IRenderVertexDeclaration* declaration) = 0;
    // The vertices of the draws from buffers: stream 0 only, vertex 0 at offset bytes, stride bytes
    // apart; null unsets.
    virtual HRESULT SetStreamSource(std::uint32_t stream, IRenderVertexBuffer* buffer, std::uint32_t offset,
                                    std::uint32_t stride) = 0;
    // The indices of the indexed draws from buffers; null unsets.
    virtual HRESULT SetIndices(IRenderIndexBuffer* buffer) = 0;

    // Every draw goes through the pass of an effect that is begun (IRenderEffect::BeginPass) or,
    // without one, through the fixed stages: the texture-stage colour and alpha operations of
    // stages 0 to 3 (MODULATE, MODULATE2X, MODULATE4X, ADD, SELECTARG1, SELECTARG2, DISABLE over
    // TEXTURE, DIFFUSE and CURRENT) on the position, COLOR0 and TEXCOORD0 of the vertices. Both
    // apply the alpha test, the fog and the blend, depth, cull and fill states. A draw that would
    // read past a buffer, or whose layout is missing or does not fit the stride, is refused with
    // D3DERR_INVALIDCALL and draws nothing.
    //
    // Draws primitives of the vertices of stream 0 from startVertex on.
    virtual HRESULT DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) = 0;
    // Draws primitives of the indices from startIndex on, each index counting from baseVertex;
    // every index lies in minIndex .. minIndex + vertexCount - 1.
    virtual HRESULT DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t minIndex,
                                         std::uint32_t vertexCount, std::uint32_t startIndex,
                                         std::uint32_t primitiveCount) = 0;
    // Draws primitives of vertices in memory (stride bytes apart).
    virtual HRESULT DrawPrimitiveUP(std::uint32_t type, std::uint32_t primitiveCount, const void* vertices,
                                    std::uint32_t stride) = 0;
    // The same with 16- or 32-bit indices into the vertices from minIndex on.
    virtual HRESULT DrawIndexedPrimitiveUP(std::uint32_t type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                           std::uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                           const void* vertices, std::uint32_t stride) = 0;

    // The draws the device has handed to its rasteriser since it was made: each draw call that
    // drew and each text drawn with glyphs.
    virtual std::uint64_t GetDrawCount() const = 0;

    // Makes a font of the description: the face of that family among the fonts registered with the
    // platform, else a stock face of the system.
    virtual HRESULT CreateFont(const FontDescription& description, std::unique_ptr<IRenderFont>& font) = 0;

    // The device's cursor image: a 32 x 32 A8R8G8B8 surface, copied now, and its hot spot;
    // D3DERR_NOTAVAILABLE where the display shows no cursor images.
    virtual HRESULT SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, IRenderSurface* image) = 0;
    // Moves the cursor to a point of the window's client area.
    virtual void SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags) = 0;
    // Shows or hides the device's cursor (its image once one was set, else the system's); returns
    // whether it was shown before.
    virtual bool ShowCursor(bool show) = 0;

    // Sets the display's gamma ramp while the device is full screen; D3DERR_NOTAVAILABLE (not
    // applied, nothing reported) where the display has no ramp.
    virtual HRESULT SetGammaRamp(std::uint32_t swapChain, std::uint32_t flags, const GammaRamp& ramp) = 0;
};

// The adapters, their formats and capabilities, and the making of the device.
class IRenderSystem {
public:
    virtual ~IRenderSystem() = default;

    virtual std::uint32_t GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(std::uint32_t adapter, AdapterIdentifier& identifier) = 0;
    // The mode the desktop runs in.
    virtual HRESULT GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) = 0;
    // The full-screen modes of one format, enumerated by index.
    virtual std::uint32_t GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format) = 0;
    virtual HRESULT EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t index,
                                     DisplayMode& mode) = 0;
    // Whether a device can show the back-buffer format on the display format, windowed or not.
    virtual HRESULT CheckDeviceType(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, bool windowed) = 0;
    // Whether a resource of the type and usage can have the format.
    virtual HRESULT CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT adapterFormat,
                                      std::uint32_t usage, std::uint32_t resourceType, D3DFORMAT format) = 0;
    // Whether the depth format can be used with the render-target format.
    virtual HRESULT CheckDepthStencilMatch(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) = 0;
    // Whether the multisample type can be used with the surface format; quality may be null.
    virtual HRESULT CheckDeviceMultiSampleType(std::uint32_t adapter, std::uint32_t deviceType, D3DFORMAT format,
                                               bool windowed, std::uint32_t multiSample, std::uint32_t* quality) = 0;
    virtual HRESULT GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, DeviceCaps& caps) = 0;
    // Makes the device for the window with its back buffer and, when asked, its depth surface.
    virtual HRESULT CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowHandle window,
                                 std::uint32_t behaviorFlags, PresentParameters& parameters,
                                 std::unique_ptr<IRenderDevice>& device) = 0;
};

// The render system of the installed back end over the main window; null when the platform has no
// device for it (the program cannot draw).
std::unique_ptr<IRenderSystem> CreateRenderSystem();

// The window's gamma ramp (the desktop's ramp while the window shows): false (not read, not
// applied, nothing reported) where the display has none. Setting never allocates.
bool GetWindowGammaRamp(WindowHandle window, GammaRamp& ramp);
bool SetWindowGammaRamp(WindowHandle window, const GammaRamp& ramp);

} // namespace Platform
