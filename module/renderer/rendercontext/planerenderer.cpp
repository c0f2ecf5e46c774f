/*
 * Draws flat screen images with their items, sprites and text in two layers. During a frame the
 * update calls copy planes into two multimaps sorted by order; Pass1 walks the interface list,
 * puts the shadow map on screen if asked, then walks the overlay list, so the overlay lands on
 * top. DrawPlane works from back to front: solid background, texture, items and sprites, text. The
 * plane images are drawn without depth testing, so this order alone decides what covers what.
 * EndFrame has to follow, or the lists keep growing and old planes are drawn again.
 */
#include "module/renderer/rendercontext/planerenderer.h"

#include <algorithm>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercontext/itemmeshdrawer.h"
#include "module/renderer/rendercontext/panelspritebatcher.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/dynamicgeometry.h"
#include "module/renderer/resource/geometrybuffermanager.h"

namespace {

ScreenVertex PlaneVertex(float x, float y, std::uint32_t color, float u, float v)
{
    // Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves. Moving each
    // corner back half a pixel lines the two up, so an unscaled image is not blurred: a left edge
    // at 10 becomes 9.5.
    return {x - 0.5f, y - 0.5f, 0.0f, 1.0f, color, u, v};
}

// Half of a colour channel or more counts as light.
bool IsDarkColor(std::uint32_t color)
{
    // Alpha plays no part, and one bright channel is enough to make a colour light: 0xFF7F7F7F is
    // dark, 0xFF800000 is not.
    const auto dark = [color](int shift) { return ((color >> shift) & 0xFF) < 128; };
    return dark(16) && dark(8) && dark(0);
}

} // namespace

CPlaneRenderer::CPlaneRenderer()
    : m_pItems(std::make_unique<ItemMeshDrawer>()), m_pSprites(std::make_unique<PanelSpriteBatcher>())
{
}

// Defined here because the unique_ptr members need the complete types of the item drawer and
// sprite batcher, which the header only declares.
CPlaneRenderer::~CPlaneRenderer() = default;

void CPlaneRenderer::UpdateInterface(const std::vector<SPlaneInstance>& planes)
{
    // Planes with the same order number are all kept and drawn in the order they were added. A
    // second call within a frame adds to the list rather than replacing it.
    for (const SPlaneInstance& plane : planes)
        m_Interface.emplace(plane.order, plane);
}

void CPlaneRenderer::UpdateOverlay(const SFrameDescription& frame)
{
    for (const SPlaneInstance& plane : frame.overlayPlanes)
        m_Overlay.emplace(plane.order, plane);
}

void CPlaneRenderer::EndFrame()
{
    // The shadow map switch and the measured text extents are not reset here; they carry over to
    // the next frame.
    m_Interface.clear();
    m_Overlay.clear();
    m_pSprites->Clear();
}

std::pair<float, float> CPlaneRenderer::PlaneSize(const SPlaneInstance& plane, float textureWidth, float textureHeight)
{
    // Width and height are decided separately, and 0 counts as a real size. A plane of -1 x 50
    // with a 256 x 128 texture becomes 256 x 50.
    return {plane.width < 0 ? textureWidth : static_cast<float>(plane.width),
            plane.height < 0 ? textureHeight : static_cast<float>(plane.height)};
}

std::vector<ScreenVertex> CPlaneRenderer::BuildPlain(const SPlaneInstance& plane, float textureWidth,
                                                     float textureHeight)
{
    const auto [width, height] = PlaneSize(plane, textureWidth, textureHeight);
    float u0 = static_cast<float>(plane.sourceLeft) / textureWidth;
    float v0 = static_cast<float>(plane.sourceTop) / textureHeight;
    float u1 = static_cast<float>(plane.sourceRight) / textureWidth;
    float v1 = static_cast<float>(plane.sourceBottom) / textureHeight;
    // A source rectangle reversed on both axes means the whole texture. Reversed on one axis only,
    // it keeps its coordinates and mirrors the image. An ordinary source of 64 to 128 on a 256
    // texel wide texture gives u from 0.25 to 0.5.
    if (plane.sourceLeft > plane.sourceRight && plane.sourceTop > plane.sourceBottom) {
        u0 = v0 = 0.0f;
        u1 = v1 = 1.0f;
    }
    const float x = static_cast<float>(plane.x);
    const float y = static_cast<float>(plane.y);
    std::vector<ScreenVertex> vertices = {
        PlaneVertex(x, y, plane.color, u0, v0), PlaneVertex(x + width, y, plane.color, u1, v0),
        PlaneVertex(x, y + height, plane.color, u0, v1), PlaneVertex(x + width, y + height, plane.color, u1, v1)};
    // Only the positions turn, about the middle of the plane; the texture coordinates stay with
    // their corners, so the image turns too.
    if (plane.rotated != 0)
        RotateScreenVertices(vertices.data(), vertices.size(), x + width / 2.0f, y + height / 2.0f, plane.angle);
    return vertices;
}

std::vector<ScreenVertex> CPlaneRenderer::BuildNineSlice(const SPlaneInstance& plane, float textureWidth,
                                                         float textureHeight)
{
    const auto [width, height] = PlaneSize(plane, textureWidth, textureHeight);
    std::vector<ScreenVertex> vertices;
    if (width == 0.0f && height == 0.0f)
        return vertices;
    const auto f = [](std::int32_t value) { return static_cast<float>(value); };
    // Mode 1 has borders at the left and right only, mode 2 at the top and bottom only, and mode 3
    // on all sides. An unused border is 0, which collapses its cells to nothing while the grid
    // keeps its 16 vertices.
    const float p = plane.borderMode == 1 || plane.borderMode == 3 ? f(plane.border) : 0.0f;
    const float b = plane.borderMode == 2 || plane.borderMode == 3 ? f(plane.border) : 0.0f;
    const float x = f(plane.x), y = f(plane.y);
    // The border has the same size in pixels as in texels, so corners keep their scale and only
    // the middle stretches. With x 0, width 100 and border 8 the columns lie at 0, 8, 92 and 100.
    const float xs[4] = {x, x + p, x + width - p, x + width};
    const float ys[4] = {y, y + b, y + height - b, y + height};
    const float us[4] = {f(plane.sourceLeft), f(plane.sourceLeft) + p, f(plane.sourceRight) - p, f(plane.sourceRight)};
    const float vs[4] = {f(plane.sourceTop), f(plane.sourceTop) + b, f(plane.sourceBottom) - b, f(plane.sourceBottom)};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            vertices.push_back(
                PlaneVertex(xs[column], ys[row], plane.color, us[column] / textureWidth, vs[row] / textureHeight));
    }
    return vertices;
}

std::array<CPlaneRenderer::ShadowCopy, 2> CPlaneRenderer::ShadowCopies(std::uint32_t color)
{
    // The copy furthest from the text comes first, so the nearer one and then the text itself
    // cover it.
    if (IsDarkColor(color))
        return {ShadowCopy{0xFFC0C0C0u, 2, 1}, ShadowCopy{0xFF909090u, 1, 0}};
    return {ShadowCopy{0xFF404040u, 2, 1}, ShadowCopy{0xFFC0C0C0u, 1, 0}};
}

void CPlaneRenderer::Pass1()
{
    using namespace Platform;
    CRenderCore* core = CRenderCore::ms_pInstance;
    // The drawing helpers below use the core and device without checking them again, so this test
    // has to stay ahead of them.
    if (core == nullptr || core->GetDxMgr() == nullptr || core->GetDxMgr()->GetDevice() == nullptr)
        return;
    CDxMgr& dxMgr = *core->GetDxMgr();
    IRenderDevice& device = *dxMgr.GetDevice();
    // Shared set-up for both layers. It runs again before the overlay because drawing items,
    // sprites or the shadow map changes these states.
    const auto begin = [&dxMgr, &device]() {
        device.SetFVF(kScreenVertexFormat);
        dxMgr.SetMipMapping(false);
        dxMgr.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        dxMgr.SetDepthTest(false);
        dxMgr.SetZWrite(false);
        dxMgr.SetAddressMode(0, D3DTADDRESS_WRAP);
        dxMgr.SetPointSampling(false);
    };
    begin();
    dxMgr.SetFog(false);
    DrawList(dxMgr, m_Interface);
    if (m_bShadowTexture)
        DrawShadowMap(dxMgr);
    begin();
    DrawList(dxMgr, m_Overlay);
    dxMgr.SetDepthTest(true);
    dxMgr.SetZWrite(true);
    dxMgr.SetAddressMode(0, D3DTADDRESS_WRAP);
    dxMgr.SetPointSampling(false);
    dxMgr.SetMipMapping(true);
    device.SetFVF(0);
}

void CPlaneRenderer::DrawList(CDxMgr& dxMgr, const std::multimap<std::uint32_t, SPlaneInstance>& planes)
{
    // A multimap iterates by ascending key, so planes with higher order numbers cover lower ones.
    for (const auto& [order, plane] : planes)
        DrawPlane(dxMgr, plane);
}

void CPlaneRenderer::DrawStrip(CDxMgr& dxMgr, const std::vector<ScreenVertex>& vertices)
{
    GeometryBufferManager* buffers = CRenderCore::ms_pInstance->GetGeometryBufferManager();
    const DynamicPlacement placement =
        AppendDynamic(dxMgr, buffers != nullptr ? buffers->GetNormalBuffer() : nullptr, vertices.data(),
                      kScreenVertexSize, static_cast<std::uint32_t>(vertices.size()), nullptr, 0);
    // Two triangles use exactly four vertices, the number BuildPlain returns. When the buffer
    // cannot take them, the strip is left out.
    if (placement.placed)
        dxMgr.DrawPrimitive(Platform::D3DPT_TRIANGLESTRIP, placement.firstVertex, 2);
}

void CPlaneRenderer::DrawPlane(CDxMgr& dxMgr, const SPlaneInstance& plane)
{
    using namespace Platform;
    // Without a texture the size reads 1 x 1, so the divisions by it still work and a negative
    // plane size comes out as one pixel.
    const auto [textureWidth, textureHeight] = TextureSize(plane.texture);
    if (plane.solid != 0) {
        SPlaneInstance solid = plane;
        // The background stays upright even when the image on top of it is rotated, hence the
        // changed copy.
        solid.rotated = 0;
        dxMgr.SetTexture(0, nullptr);
        DrawStrip(dxMgr, BuildPlain(solid, textureWidth, textureHeight));
    }
    if (plane.texture != nullptr) {
        dxMgr.SetBlendMode(2, D3DBLEND_SRCALPHA, IsAdditiveTexture(plane.texture) ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        dxMgr.SetTexture(0, plane.texture);
        if (plane.borderMode >= 1 && plane.borderMode <= 3) {
            const std::vector<ScreenVertex> vertices = BuildNineSlice(plane, textureWidth, textureHeight);
            // The top left vertex of each cell in the 4 x 4 grid. 3 and 7 are missing because they
            // end a row and have no cell to their right. Cell 5, the middle, uses vertices 5, 6, 9
            // and 10.
            static constexpr std::uint16_t kCells[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
            for (std::uint16_t k : kCells) {
                if (vertices.empty())
                    break;
                const std::uint16_t cell[4] = {k, static_cast<std::uint16_t>(k + 1), static_cast<std::uint16_t>(k + 4),
                                               static_cast<std::uint16_t>(k + 5)};
                dxMgr.DrawIndexedPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, 16, 2, cell, D3DFMT_INDEX16, vertices.data(),
                                             kScreenVertexSize);
            }
        } else {
            DrawStrip(dxMgr, BuildPlain(plane, textureWidth, textureHeight));
        }
    }
    DrawPanelContents(dxMgr, *m_pItems, *m_pSprites, plane.x, plane.y, plane.items, plane.sprites);
    DrawTexts(dxMgr, plane);
}

void CPlaneRenderer::DrawShadowMap(CDxMgr& dxMgr)
{
    dxMgr.SetShadowTexture(0);
    // Always 256 x 256 pixels, whatever the size of the shadow texture, with the same half pixel
    // shift as the planes.
    const std::vector<ScreenVertex> vertices = {{-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                                {255.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f},
                                                {-0.5f, 255.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f},
                                                {255.5f, 255.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f}};
    dxMgr.DrawPrimitiveUP(Platform::D3DPT_TRIANGLESTRIP, 2, vertices.data(), kScreenVertexSize);
}

void CPlaneRenderer::DrawTexts(CDxMgr& dxMgr, const SPlaneInstance& plane)
{
    for (const PanelTextLine& line : plane.texts) {
        if (line.text.empty())
            continue;
        Platform::IRenderFont* font = dxMgr.GetFont(line.font);
        const auto [textWidth, textHeight] = m_TextExtents.Get(dxMgr, line.font, line.text);
        // Compared as unsigned numbers: a negative size sets no limit.
        const std::uint32_t width = std::min(textWidth, static_cast<std::uint32_t>(plane.width));
        const std::uint32_t height = std::min(textHeight, static_cast<std::uint32_t>(plane.height));
        // The sum is made in 64 bits so that extreme positions cannot overflow; ScreenRect brings
        // the edges back into range.
        const std::int64_t left = std::int64_t{plane.x} + line.x;
        const std::int64_t top = std::int64_t{plane.y} + line.y;
        if (font == nullptr)
            continue;
        const auto draw = [&](std::uint32_t color, std::int32_t dx, std::int32_t dy) {
            font->DrawText(line.text.c_str(), -1, ScreenRect(left + dx, top + dy, left + dx + width, top + dy + height),
                           Platform::DT_LEFT | Platform::DT_TOP, color);
        };
        if (dxMgr.GetFontShadow(line.font) != 0) {
            // The copies go first so that the text in its own colour ends up on top.
            for (const ShadowCopy& copy : ShadowCopies(line.color))
                draw(copy.color, copy.dx, copy.dy);
        }
        draw(line.color, 0, 0);
    }
}
