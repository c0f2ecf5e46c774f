// Screen vertices, clipped texels, text extents and the contents of panels and planes.

#include "module/renderer/rendercontext/screenquad.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercontext/itemmeshdrawer.h"
#include "module/renderer/rendercontext/panelspritebatcher.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/resourceadapter.h"
#include "module/resmanager/resource.h"

void RotateScreenVertices(ScreenVertex* vertices, std::size_t count, float cx, float cy, float angle)
{
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    for (std::size_t i = 0; i < count; ++i) {
        const float dx = vertices[i].x - cx;
        const float dy = vertices[i].y - cy;
        // Screen y grows downwards, so a positive angle turns counter-clockwise as seen. At a
        // quarter turn, a point 10 to the right of the centre moves to 10 above it.
        vertices[i].x = cx + dx * cosine + dy * sine;
        vertices[i].y = cy - dx * sine + dy * cosine;
    }
}

float TexelAt(float position, const float* knots, const float* texels, std::size_t count)
{
    if (count == 0)
        return 0.0f;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const float from = knots[i];
        const float to = knots[i + 1];
        // Skipping empty segments also keeps the division below from dividing by zero.
        if (to <= from || position < from || position >= to)
            continue;
        // With knots 0, 10, 90, 100 and texels 0, 10, 54, 64, position 50 falls in the second
        // segment and gives 10 + 44 x 40 / 80 = 32.
        return texels[i] + (texels[i + 1] - texels[i]) * (position - from) / (to - from);
    }
    // The segments leave out their upper end, so the last knot needs its own test.
    return position == knots[count - 1] ? texels[count - 1] : 0.0f;
}

std::pair<std::uint32_t, std::uint32_t> TextExtentCache::Get(CDxMgr& dxMgr, std::int32_t font, const std::string& text)
{
    // A font number outside 0 to 13 measures with font 0, as the device manager draws it.
    const std::size_t index = font >= 0 && font < CDxMgr::kFontCount ? static_cast<std::size_t>(font) : 0;
    auto& extents = m_Fonts[index];
    const auto found = extents.find(text);
    if (found != extents.end())
        return found->second;
    // The count covers all fonts together and is tested before adding, so up to 301 texts are
    // held. Everything is dropped at once, which needs no record of when a text was last used.
    if (m_nCount > kLimit) {
        for (auto& list : m_Fonts)
            list.clear();
        m_nCount = 0;
    }
    int width = 0, height = 0;
    dxMgr.MeasureText(static_cast<int>(index), text.c_str(), width, height);
    // A negative measurement is stored as 0, since as an unsigned number it would become huge.
    const std::pair<std::uint32_t, std::uint32_t> extent{static_cast<std::uint32_t>(std::max(width, 0)),
                                                         static_cast<std::uint32_t>(std::max(height, 0))};
    extents.emplace(text, extent);
    ++m_nCount;
    return extent;
}

void DrawPanelContents(CDxMgr& dxMgr, ItemMeshDrawer& items, PanelSpriteBatcher& sprites, std::int32_t originX,
                       std::int32_t originY, const std::vector<SPanelItemInstance>& itemList,
                       const std::vector<SPanelEffectElement>& spriteList)
{
    using namespace Platform;
    if (itemList.empty() && spriteList.empty())
        return;
    dxMgr.SetDepthTest(true);
    dxMgr.SetZWrite(true);
    // Each panel starts with an empty depth buffer, so its items sort among themselves and are not
    // hidden by what an earlier panel or the scene left there. Colour is untouched.
    if (IRenderDevice* device = dxMgr.GetDevice())
        device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    dxMgr.SetPointSampling(false);
    dxMgr.SetAddressMode(0, D3DTADDRESS_WRAP);
    dxMgr.SetMipMapping(false);
    items.DrawItems(originX, originY, itemList);
    sprites.Draw(originX, originY, spriteList);
    dxMgr.SetDepthTest(false);
    dxMgr.SetZWrite(false);
    dxMgr.SetTwoSided(false);
    dxMgr.SetPointSampling(true);
    dxMgr.SetAddressMode(0, D3DTADDRESS_WRAP);
    dxMgr.SetMipMapping(true);
    if (IRenderDevice* device = dxMgr.GetDevice())
        device->SetFVF(kScreenVertexFormat);
    // The batches hold this panel's sprites only; left in place, they would be drawn again with
    // the next panel.
    sprites.Clear();
}

namespace {

const CTextureAdapter* AdapterOf(TextureKey texture)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (texture == nullptr || core == nullptr || core->GetResourceAdapter() == nullptr)
        return nullptr;
    return core->GetResourceAdapter()->Get(texture);
}

} // namespace

std::pair<float, float> TextureSize(TextureKey texture)
{
    const CTextureAdapter* adapter = AdapterOf(texture);
    // Callers divide by this size, so it is never 0.
    if (adapter == nullptr || adapter->GetWidth() == 0 || adapter->GetHeight() == 0)
        return {1.0f, 1.0f};
    return {static_cast<float>(adapter->GetWidth()), static_cast<float>(adapter->GetHeight())};
}

bool IsAdditiveTexture(TextureKey texture)
{
    return texture != nullptr && texture->GetStock().strName.find('#') != std::string::npos;
}

Platform::Vector2 AreaCentre(std::int32_t originX, std::int32_t originY, std::int32_t left, std::int32_t right,
                             std::int32_t top, std::int32_t bottom, float width, float height)
{
    // Adding in 64 bits avoids overflow when origin and offset are both large.
    const auto f = [](std::int32_t a, std::int32_t b) { return static_cast<float>(std::int64_t{a} + b); };
    // Each edge adds its fraction of the width minus a half, and the sum is the centre on the -1
    // to 1 scale. Edges 100 and 300 on a width of 800 give -0.375 - 0.125 = -0.5.
    const float x = f(originX, left) / width - 0.5f + f(originX, right) / width - 0.5f;
    // Device y points up while pixels count down, so each edge is first measured from the bottom.
    // Edges 0 and 300 on a height of 600 give 0.5.
    const float y = (height - f(originY, top)) / height - 0.5f + (height - f(originY, bottom)) / height - 0.5f;
    return {x, y};
}

std::pair<float, float> BackBufferSize(const CDxMgr& dxMgr)
{
    const Platform::PresentParameters& parameters = dxMgr.GetPresentParameters();
    // At least 1, because AreaCentre divides by these numbers.
    return {static_cast<float>(std::max<std::uint32_t>(parameters.backBufferWidth, 1)),
            static_cast<float>(std::max<std::uint32_t>(parameters.backBufferHeight, 1))};
}

Platform::Rect ScreenRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    const auto hold = [](std::int64_t value) {
        // An edge beyond the range stops at the limit; a plain cast could wrap it round to the
        // opposite side of the screen.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    };
    return {hold(left), hold(top), hold(right), hold(bottom)};
}
