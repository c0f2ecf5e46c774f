#pragma once
// What the panel and plane renderers share: the pre-transformed screen vertex, the turning of a
// rectangle about its centre, the texel of a clipped edge, the cache of text extents, and the
// drawing of the items and sprites that lie on a panel or plane.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "platform/math/math3d.h"
#include "platform/render.h"

class CDxMgr;
class ItemMeshDrawer;
class PanelSpriteBatcher;

// A screen vertex of the XYZRHW | DIFFUSE | TEX1 format (28 bytes): pixels, 0xAARRGGBB, texture
// coordinates.
struct ScreenVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    std::uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(ScreenVertex) == 28);

constexpr std::uint32_t kScreenVertexFormat = Platform::D3DFVF_XYZRHW | Platform::D3DFVF_DIFFUSE | Platform::D3DFVF_TEX1;
constexpr std::uint32_t kScreenVertexSize = sizeof(ScreenVertex);

// Turns the positions about (cx, cy) by the angle in radians: x' = cx + dx cos a + dy sin a,
// y' = cy - dx sin a + dy cos a.
void RotateScreenVertices(ScreenVertex* vertices, std::size_t count, float cx, float cy, float angle);

// The texel of a position on the piecewise-linear map through count (position, texel) knots: a
// position in [knots[i], knots[i + 1]) interpolates between texels[i] and texels[i + 1] (empty
// segments are skipped), exactly the last knot gives the last texel, anything else 0.
float TexelAt(float position, const float* knots, const float* texels, std::size_t count);

// The measured extents of texts per font (0 to 13), measured once until more than 300 are held:
// the next text not held then empties every font's list first.
class TextExtentCache {
public:
    static constexpr std::size_t kLimit = 300;

    // The width and height of the text in the font, measured through the device manager on a miss.
    std::pair<std::uint32_t, std::uint32_t> Get(CDxMgr& dxMgr, std::int32_t font, const std::string& text);
    std::size_t GetCount() const { return m_nCount; }

private:
    std::array<std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>, 14> m_Fonts;
    std::size_t m_nCount = 0;
};

// Draws the items and then the sprites of a panel or plane at the origin (pixels): depth on and
// the depth buffer alone cleared to 1, linear filtering, wrap, no mip-mapping; afterwards depth off,
// counter-clockwise culling, point filtering, wrap, mip-mapping on, the screen vertex format again,
// and the sprite batches emptied. Nothing when there are neither items nor sprites.
void DrawPanelContents(CDxMgr& dxMgr, ItemMeshDrawer& items, PanelSpriteBatcher& sprites, std::int32_t originX,
                       std::int32_t originY, const std::vector<SPanelItemInstance>& itemList,
                       const std::vector<SPanelEffectElement>& spriteList);

// The centre of the rectangle (left, right, top, bottom from the origin, pixels) in normalised
// device coordinates of a back buffer of width x height.
Platform::Vector2 AreaCentre(std::int32_t originX, std::int32_t originY, std::int32_t left, std::int32_t right,
                             std::int32_t top, std::int32_t bottom, float width, float height);
// The back buffer's width and height.
std::pair<float, float> BackBufferSize(const CDxMgr& dxMgr);

// A rectangle of pixels with each edge held to the 32-bit range.
Platform::Rect ScreenRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

// The texture adapter's size of a key (1 x 1 without texture or adapter).
std::pair<float, float> TextureSize(TextureKey texture);
// Whether the key's texture name asks for additive drawing ('#').
bool IsAdditiveTexture(TextureKey texture);
