/*
 * Answers the questions about drawing that need no device: default states, vertex counts, byte
 * sizes, vertex layouts and whether a draw stays inside its buffers. A layout comes from
 * ReadDeclaration or FvfElements as a list of elements; ElementSpan measures it and StreamHolds
 * sets that span against a stream's stride and size. IndexRange finds the lowest and highest index
 * of an indexed draw, from which a range of vertices can be derived. The functions keep no state
 * between calls.
 */
#include "platform/render_defaults.h"

#include <algorithm>
#include <utility>

namespace Platform {

std::uint32_t DefaultRenderState(std::uint32_t state, bool depthBuffer)
{
    switch (state) {
    case D3DRS_ZENABLE: return depthBuffer ? 1 : 0;
    case D3DRS_FILLMODE: return D3DFILL_SOLID;
    case D3DRS_ZWRITEENABLE: return 1;
    case D3DRS_SRCBLEND: return D3DBLEND_ONE;
    case D3DRS_DESTBLEND: return D3DBLEND_ZERO;
    case D3DRS_CULLMODE: return D3DCULL_CCW;
    case D3DRS_ZFUNC: return D3DCMP_LESSEQUAL;
    case D3DRS_ALPHAFUNC: return D3DCMP_ALWAYS;
    case D3DRS_LIGHTING: return 1;
    case D3DRS_COLORWRITEENABLE: return 0xF;
    case D3DRS_BLENDOP: return 1;  // add
    // Zero also means off for the states not listed that are switches, such as alpha test, alpha
    // blending and fog.
    default: return 0;
    }
}

std::uint32_t DefaultSamplerState(std::uint32_t state)
{
    switch (state) {
    case D3DSAMP_ADDRESSU:
    case D3DSAMP_ADDRESSV:
    case D3DSAMP_ADDRESSW: return D3DTADDRESS_WRAP;
    case D3DSAMP_MAGFILTER:
    case D3DSAMP_MINFILTER: return D3DTEXF_POINT;
    case D3DSAMP_MAXANISOTROPY: return 1;
    default: return 0;
    }
}

std::uint32_t DefaultTextureStageState(std::uint32_t stage, std::uint32_t state)
{
    switch (state) {
    // Only stage 0 works by default; the later stages start disabled, so a plain draw multiplies
    // the texture's colour by CURRENT and takes its alpha from the texture alone.
    case D3DTSS_COLOROP: return stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    case D3DTSS_ALPHAOP: return stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    case D3DTSS_COLORARG1:
    case D3DTSS_ALPHAARG1: return D3DTA_TEXTURE;
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG2: return D3DTA_CURRENT;
    default: return 0;
    }
}

std::size_t PrimitiveVertexCount(std::uint32_t type, std::uint32_t primitives)
{
    // Without this, strips and fans of no primitives would still ask for 1 or 2 vertices.
    if (primitives == 0)
        return 0;
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return std::size_t{2} * primitives;
    case D3DPT_LINESTRIP: return std::size_t{primitives} + 1;
    case D3DPT_TRIANGLELIST: return std::size_t{3} * primitives;
    // Each triangle after the first adds one vertex: 5 triangles take 7 here but 15 as a list.
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return std::size_t{primitives} + 2;
    default: return 0;
    }
}

std::size_t LevelSize(D3DFORMAT format, std::uint32_t width, std::uint32_t height)
{
    const std::size_t texels = static_cast<std::size_t>(width) * height;
    // Partial blocks count as whole ones: 5 x 5 texels need 2 x 2 blocks, 32 bytes in DXT1, and a
    // 1 x 1 mip level still takes a full block.
    const std::size_t blocks = static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4);
    switch (format) {
    case D3DFMT_DXT1: return blocks * 8;
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return blocks * 16;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return texels * 4;
    case D3DFMT_R8G8B8: return texels * 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: return texels * 2;
    default: return 0;
    }
}

bool IsColorTargetFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

// The 0 for an unknown type doubles as the refusal test in ReadDeclaration.
std::uint32_t ElementSize(std::uint8_t type)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_D3DCOLOR: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    default: return 0;
    }
}

// Elements are gathered in a local list and moved to out only at the end, so a refused declaration
// leaves out as it was. A list holding just the end element succeeds with an empty result, which
// StreamHolds later refuses.
bool ReadDeclaration(const VertexElement* elements, std::vector<VertexElement>& out)
{
    // Bounds the walk over a list that lacks its end element; 64 elements followed by the end
    // element still pass.
    constexpr std::size_t kMostElements = 64;
    std::vector<VertexElement> read;
    for (std::size_t i = 0; elements != nullptr && !(elements[i] == D3DDECL_END); ++i) {
        const VertexElement& element = elements[i];
        if (i == kMostElements || element.stream != 0 || ElementSize(element.type) == 0 ||
            element.method != D3DDECLMETHOD_DEFAULT)
            return false;
        std::uint8_t mostIndex = 0;
        switch (element.usage) {
        case D3DDECLUSAGE_POSITION:
        case D3DDECLUSAGE_POSITIONT:
        case D3DDECLUSAGE_BLENDWEIGHT:
        case D3DDECLUSAGE_BLENDINDICES:
        case D3DDECLUSAGE_NORMAL: mostIndex = 0; break;
        case D3DDECLUSAGE_COLOR: mostIndex = 1; break;
        case D3DDECLUSAGE_TEXCOORD: mostIndex = 3; break;
        default: return false;
        }
        if (element.usageIndex > mostIndex)
            return false;
        // POSITION and POSITIONT are different usages but both supply the vertex position, so a
        // layout may hold only one of them; comparing usage and index alone would let the pair
        // through.
        const bool position = element.usage == D3DDECLUSAGE_POSITION || element.usage == D3DDECLUSAGE_POSITIONT;
        for (const VertexElement& earlier : read) {
            const bool earlierPosition =
                earlier.usage == D3DDECLUSAGE_POSITION || earlier.usage == D3DDECLUSAGE_POSITIONT;
            if ((earlier.usage == element.usage && earlier.usageIndex == element.usageIndex) ||
                (position && earlierPosition))
                return false;
        }
        read.push_back(element);
    }
    if (elements == nullptr)
        return false;
    out = std::move(read);
    return true;
}

bool FvfElements(std::uint32_t fvf, std::vector<VertexElement>& out, std::uint32_t& size)
{
    // Exactly one position kind must be set: with both bits or neither, the masked value equals
    // neither constant and the format is refused, as is any bit beyond DIFFUSE and TEX1.
    const std::uint32_t position = fvf & (D3DFVF_XYZ | D3DFVF_XYZRHW);
    if ((position != D3DFVF_XYZ && position != D3DFVF_XYZRHW) || (fvf & ~(position | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0)
        return false;
    out.clear();
    // Runs along the packed vertex in the fixed order position, colour, texture coordinates.
    // XYZRHW with DIFFUSE and TEX1 gives offsets 0, 16 and 20, and a size of 28.
    std::uint16_t offset = 0;
    if (position == D3DFVF_XYZRHW) {
        out.push_back({0, offset, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0});
        offset += 16;
    } else {
        out.push_back({0, offset, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0});
        offset += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        out.push_back({0, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0});
        offset += 4;
    }
    if (fvf & D3DFVF_TEX1) {
        out.push_back({0, offset, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0});
        offset += 8;
    }
    size = offset;
    return true;
}

std::uint32_t ElementSpan(const std::vector<VertexElement>& elements)
{
    std::uint32_t span = 0;
    // Takes the furthest end rather than a sum, because declared elements may come in any order
    // and leave gaps: FLOAT3 at 0 and FLOAT2 at 24 span 32 bytes.
    for (const VertexElement& element : elements)
        span = std::max<std::uint32_t>(span, element.offset + ElementSize(element.type));
    return span;
}

bool StreamHolds(const StreamSource& stream, const std::vector<VertexElement>& elements, std::int64_t first,
                 std::uint64_t count)
{
    const std::uint32_t span = ElementSpan(elements);
    // Refusing a negative first and a zero count here keeps the unsigned arithmetic below from
    // wrapping.
    if (stream.bufferSize == 0 || elements.empty() || stream.stride == 0 || span > stream.stride || first < 0 ||
        count == 0)
        return false;
    // The last vertex needs only its span, not a full stride. With offset 0, first 2, count 3,
    // stride 32 and span 28 the end is 4 * 32 + 28 = 156, so a buffer of 156 bytes is enough.
    const std::uint64_t end = std::uint64_t{stream.offset} + (static_cast<std::uint64_t>(first) + count - 1) * stream.stride + span;
    return end <= stream.bufferSize;
}

bool IndexRange(const std::uint8_t* bytes, std::size_t size, D3DFORMAT format, std::uint32_t start,
                std::uint64_t count, std::uint32_t& lowest, std::uint32_t& highest)
{
    const std::size_t width = format == D3DFMT_INDEX16 ? 2 : format == D3DFMT_INDEX32 ? 4 : 0;
    // The sum is taken in 64 bits so that a large start cannot wrap past the check; on refusal
    // lowest and highest are left untouched.
    if (width == 0 || bytes == nullptr || count == 0 || (std::uint64_t{start} + count) * width > size)
        return false;
    // Starting from the opposite extremes lets the first index replace both; count is not zero
    // here, so they never reach the caller.
    lowest = 0xFFFFFFFFu;
    highest = 0;
    const std::uint8_t* at = bytes + std::size_t{start} * width;
    for (std::uint64_t i = 0; i < count; ++i, at += width) {
        // Indices are put together from single bytes, low byte first, so the data needs no
        // alignment: 0x34 0x12 reads as 0x1234.
        std::uint32_t index = at[0] | static_cast<std::uint32_t>(at[1]) << 8;
        if (width == 4)
            index |= static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    }
    return true;
}

// LevelSize gives 0 for each of these formats, since they hold no texels to copy.
bool IsDepthFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D32: return true;
    default: return false;
    }
}

} // namespace Platform
