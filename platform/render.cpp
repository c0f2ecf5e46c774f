#include "platform/render_defaults.h"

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
    if (primitives == 0)
        return 0;
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return std::size_t{2} * primitives;
    case D3DPT_LINESTRIP: return std::size_t{primitives} + 1;
    case D3DPT_TRIANGLELIST: return std::size_t{3} * primitives;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return std::size_t{primitives} + 2;
    default: return 0;
    }
}

std::size_t LevelSize(D3DFORMAT format, std::uint32_t width, std::uint32_t height)
{
    const std::size_t texels = static_cast<std::size_t>(width) * height;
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
