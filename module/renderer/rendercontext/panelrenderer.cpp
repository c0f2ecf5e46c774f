/*
 * Collects the frame's panels in a map sorted by order key and draws them back to front without
 * depth, each one complete before the next begins. BuildRectangle does the geometry as a pure
 * function of the panel and the texture size; DrawRectangle picks the index strip that fits its
 * result and uploads both. Pass1 sets the shared device state around the loop, and EndFrame must
 * follow it, since Update only adds to the list.
 */
#include "module/renderer/rendercontext/panelrenderer.h"

#include <algorithm>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercontext/itemmeshdrawer.h"
#include "module/renderer/rendercontext/panelspritebatcher.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/dynamicgeometry.h"
#include "module/renderer/resource/geometrybuffermanager.h"

namespace {

float ClampToClip(std::int32_t value, std::int32_t low, std::int32_t high)
{
    // When the clip range is reversed (low above high), low wins.
    return static_cast<float>(std::max(low, std::min(value, high)));
}

ScreenVertex PanelVertex(float x, float y, float u, float v, std::uint32_t color, float width, float height)
{
    // Direct3D 9 has its pixel centres at whole coordinates, so the half pixel shift lines texels
    // up with pixels. Texel positions become fractions of the texture: texel 64 of 256 is 0.25.
    return {x - 0.5f, y - 0.5f, 0.0f, 1.0f, color, u / width, v / height};
}

} // namespace

const std::array<std::uint16_t, 4> PanelRenderer::kQuadStrip = {0, 1, 2, 3};
// The 16 vertices are numbered row by row, 0 to 3 at the top. One strip runs down the left column,
// up the middle and down the right. The triangles 12-13-14 and 1-2-3 at the turns lie on one line
// and cover nothing, which leaves 18 visible triangles of 20.
const std::array<std::uint16_t, 22> PanelRenderer::kNineSliceStrip = {0, 1,  4,  5, 8, 9, 12, 13, 14, 9,  10,
                                                                       5, 6, 1, 2, 3, 6, 7, 10, 11, 14, 15};

PanelRenderer::PanelRenderer() : m_pItems(std::make_unique<ItemMeshDrawer>()), m_pSprites(std::make_unique<PanelSpriteBatcher>())
{
}

PanelRenderer::~PanelRenderer() = default;

void PanelRenderer::Update(const std::vector<SPanelInstance>& panels)
{
    // The panel is copied, but its text lines are reached through pointers, so they have to live
    // until Pass1 has drawn them.
    for (const SPanelInstance& panel : panels)
        m_Panels.emplace(panel.order, panel);
}

void PanelRenderer::EndFrame()
{
    m_Panels.clear();
    m_pSprites->Clear();
}

std::vector<ScreenVertex> PanelRenderer::BuildRectangle(const SPanelInstance& panel, float textureWidth,
                                                        float textureHeight)
{
    std::vector<ScreenVertex> vertices;
    if (panel.visible == 0)
        return vertices;
    const auto f = [](std::int32_t value) { return static_cast<float>(value); };
    const std::uint32_t color = panel.color;
    // Rotation wins over nine slices: a rotated panel is always a plain quad.
    const bool quad = panel.nineSlice == 0 || panel.rotated != 0;
    vertices.reserve(quad ? 4 : 16);
    if (quad) {
        const float xKnots[2] = {f(panel.left), f(panel.right)};
        const float uKnots[2] = {f(panel.sourceLeft), f(panel.sourceRight)};
        const float yKnots[2] = {f(panel.top), f(panel.bottom)};
        const float vKnots[2] = {f(panel.sourceTop), f(panel.sourceBottom)};
        float xs[2] = {xKnots[0], xKnots[1]};
        float ys[2] = {yKnots[0], yKnots[1]};
        // Only an upright quad is cut, by pulling its edges to the clip rectangle. A panel from 0
        // to 50 with a clip from 100 to 200 gets both edges at 100 and so has no width; its four
        // vertices are still returned. A rotated quad keeps its full size.
        if (panel.rotated == 0) {
            xs[0] = ClampToClip(panel.left, panel.clipLeft, panel.clipRight);
            xs[1] = ClampToClip(panel.right, panel.clipLeft, panel.clipRight);
            ys[0] = ClampToClip(panel.top, panel.clipTop, panel.clipBottom);
            ys[1] = ClampToClip(panel.bottom, panel.clipTop, panel.clipBottom);
        }
        for (float y : ys) {
            for (float x : xs)
                vertices.push_back(PanelVertex(x, y, TexelAt(x, xKnots, uKnots, 2), TexelAt(y, yKnots, vKnots, 2),
                                               color, textureWidth, textureHeight));
        }
        // Turned after the texels are assigned, so the picture turns with the quad about the
        // panel's centre.
        if (panel.rotated != 0)
            RotateScreenVertices(vertices.data(), vertices.size(), (f(panel.left) + f(panel.right)) / 2.0f,
                                 (f(panel.top) + f(panel.bottom)) / 2.0f, panel.angle);
        return vertices;
    }
    // Borders take as many pixels on the screen as texels in the source, so only the middle
    // stretches. A panel from 10 to 110 with borders of 8 has knots 10, 18, 102 and 110; a source
    // from 0 to 32 has 0, 8, 24 and 32.
    const float xKnots[4] = {f(panel.left), f(panel.left) + f(panel.borderLeft), f(panel.right) - f(panel.borderRight),
                             f(panel.right)};
    const float uKnots[4] = {f(panel.sourceLeft), f(panel.sourceLeft) + f(panel.borderLeft),
                             f(panel.sourceRight) - f(panel.borderRight), f(panel.sourceRight)};
    const float yKnots[4] = {f(panel.top), f(panel.top) + f(panel.borderTop), f(panel.bottom) - f(panel.borderBottom),
                             f(panel.bottom)};
    const float vKnots[4] = {f(panel.sourceTop), f(panel.sourceTop) + f(panel.borderTop),
                             f(panel.sourceBottom) - f(panel.borderBottom), f(panel.sourceBottom)};
    const auto clamp = [](float value, std::int32_t low, std::int32_t high) {
        return std::max(static_cast<float>(low), std::min(value, static_cast<float>(high)));
    };
    // Clipping moves knots together but never removes one, so the count stays 16 and the fixed
    // index strip still fits.
    for (float yKnot : yKnots) {
        const float y = clamp(yKnot, panel.clipTop, panel.clipBottom);
        for (float xKnot : xKnots) {
            const float x = clamp(xKnot, panel.clipLeft, panel.clipRight);
            vertices.push_back(PanelVertex(x, y, TexelAt(x, xKnots, uKnots, 4), TexelAt(y, yKnots, vKnots, 4), color,
                                           textureWidth, textureHeight));
        }
    }
    return vertices;
}

void PanelRenderer::Pass1()
{
    using namespace Platform;
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (core == nullptr || core->GetDxMgr() == nullptr || core->GetDxMgr()->GetDevice() == nullptr || m_Panels.empty())
        return;
    CDxMgr& dxMgr = *core->GetDxMgr();
    IRenderDevice& device = *dxMgr.GetDevice();
    device.SetFVF(kScreenVertexFormat);
    dxMgr.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // With the depth test off, the drawing order alone decides what covers what.
    dxMgr.SetDepthTest(false);
    dxMgr.SetZWrite(false);
    dxMgr.SetAddressMode(0, D3DTADDRESS_WRAP);
    dxMgr.SetMipMapping(false);
    dxMgr.SetPointSampling(false);
    dxMgr.SetFog(false);
    // Ascending keys put a higher order on top; within a panel the contents cover the rectangle
    // and the texts cover both.
    for (const auto& [order, panel] : m_Panels) {
        DrawRectangle(dxMgr, panel);
        DrawPanelContents(dxMgr, *m_pItems, *m_pSprites, panel.left, panel.top, panel.items, panel.sprites);
        DrawTexts(dxMgr, panel);
    }
    // Gives depth, mip-mapping and vertex format settings back for whatever draws next.
    dxMgr.SetDepthTest(true);
    dxMgr.SetZWrite(true);
    dxMgr.SetAddressMode(0, D3DTADDRESS_WRAP);
    dxMgr.SetPointSampling(false);
    dxMgr.SetMipMapping(true);
    device.SetFVF(0);
}

void PanelRenderer::DrawRectangle(CDxMgr& dxMgr, const SPanelInstance& panel)
{
    const auto [width, height] = TextureSize(panel.texture);
    const std::vector<ScreenVertex> vertices = BuildRectangle(panel, width, height);
    // An invisible panel has no rectangle, but Pass1 still goes on to its contents and texts.
    if (vertices.empty())
        return;
    // Set for each panel, because the texture decides between adding to the background and
    // blending over it, and the sprites of the panel before may have changed the mode.
    dxMgr.SetBlendMode(2, Platform::D3DBLEND_SRCALPHA,
                       IsAdditiveTexture(panel.texture) ? Platform::D3DBLEND_ONE : Platform::D3DBLEND_INVSRCALPHA);
    dxMgr.SetTexture(0, panel.texture);
    // Only 4 or 16 vertices can arrive here, so the count tells the two shapes apart.
    const bool quad = vertices.size() == 4;
    const std::uint16_t* indices = quad ? kQuadStrip.data() : kNineSliceStrip.data();
    const auto indexCount = static_cast<std::uint32_t>(quad ? kQuadStrip.size() : kNineSliceStrip.size());
    GeometryBufferManager* buffers = CRenderCore::ms_pInstance->GetGeometryBufferManager();
    const DynamicPlacement placement =
        AppendDynamic(dxMgr, buffers != nullptr ? buffers->GetNormalBuffer() : nullptr, vertices.data(),
                      kScreenVertexSize, static_cast<std::uint32_t>(vertices.size()), indices, indexCount);
    if (!placement.placed)
        return;
    // A strip of n indices makes n - 2 triangles: 2 for the quad, 20 for the nine slices.
    dxMgr.DrawIndexedPrimitive(Platform::D3DPT_TRIANGLESTRIP, static_cast<std::int32_t>(placement.firstVertex), 0,
                               static_cast<std::uint32_t>(vertices.size()), placement.firstIndex, indexCount - 2);
}

void PanelRenderer::DrawTexts(CDxMgr& dxMgr, const SPanelInstance& panel)
{
    for (const PanelTextLine* line : panel.texts) {
        if (line == nullptr || line->text.empty())
            continue;
        Platform::IRenderFont* font = dxMgr.GetFont(line->font);
        const auto [textWidth, textHeight] = m_TextExtents.Get(dxMgr, line->font, line->text);
        // The size is capped at the panel's whole width and height, without taking off the line's
        // offset: a text 130 wide in a panel from 20 to 120 with x = 10 gets a rectangle from 30
        // to 130. The 64-bit sums keep extreme coordinates from overflowing.
        const std::int64_t width = std::min<std::int64_t>(textWidth, std::int64_t{panel.right} - panel.left);
        const std::int64_t height = std::min<std::int64_t>(textHeight, std::int64_t{panel.bottom} - panel.top);
        const std::int64_t left = std::int64_t{panel.left} + line->x;
        const std::int64_t top = std::int64_t{panel.top} + line->y;
        const Platform::Rect rect = ScreenRect(left, top, left + width, top + height);
        if (font != nullptr)
            font->DrawText(line->text.c_str(), -1, rect, Platform::DT_LEFT | Platform::DT_TOP, line->color);
    }
}
