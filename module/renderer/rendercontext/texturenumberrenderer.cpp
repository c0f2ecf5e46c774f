/*
 * Draws damage numbers and fixed word images as camera-facing quads cut from one texture. Update
 * takes ownership of the records in m_vecNumbers and sorts the same pointers by view depth in
 * m_Order. Pass2 turns them into view space triangles through BuildVertices, which looks up the
 * texel edges in the glyph tables, and sends all of them through the billboard effect in one draw
 * per pass. EndFrame deletes the records, so pointers from GetOrder must not be kept past it.
 */
#include "module/renderer/rendercontext/texturenumberrenderer.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/dynamicgeometry.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"

namespace {

// Appends the quad (view space, x to the right and y up) with the glyph's left and top texel
// edges at its left and top, as two triangles.
void AppendNumberQuad(std::vector<BillboardVertex>& out, float left, float right, float bottom, float top, float z,
                      const CTextureNumberRenderer::Glyph& glyph, std::uint32_t color)
{
    // The tables hold texels, the vertices need 0 to 1: the left edge of digit 1, texel 37,
    // becomes 37 / 512, about 0.072.
    const float size = CTextureNumberRenderer::kSheetSize;
    const BillboardVertex topLeft{left, top, z, glyph.left / size, glyph.top / size, color};
    const BillboardVertex topRight{right, top, z, glyph.right / size, glyph.top / size, color};
    const BillboardVertex bottomLeft{left, bottom, z, glyph.left / size, glyph.bottom / size, color};
    const BillboardVertex bottomRight{right, bottom, z, glyph.right / size, glyph.bottom / size, color};
    // Both triangles run clockwise as seen with y up, so culling treats the two halves of a quad
    // alike.
    out.insert(out.end(), {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight});
}

} // namespace

CTextureNumberRenderer::CTextureNumberRenderer() : m_pSheet(Framework::ResManager::LoadTexture(kSheetName)) {}

CTextureNumberRenderer::~CTextureNumberRenderer()
{
    DeleteNumbers();
    using Framework::ResManager::IResource;
    // The repository may already be gone when the renderer is destroyed, and then there is nothing
    // to give the texture back to.
    if (m_pSheet != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(m_pSheet);
}

bool CTextureNumberRenderer::GlyphRows(std::int32_t kind, float& top, float& bottom)
{
    // The kind indexes the table directly, so it is checked first. On failure top and bottom keep
    // the caller's values.
    if (kind < 0 || kind > 9)
        return false;
    top = kGlyphRows[kind][0];
    bottom = kGlyphRows[kind][1];
    return true;
}

bool CTextureNumberRenderer::FixedImage(std::int32_t kind, float& left, float& right)
{
    left = kFixedLeft;
    for (const auto& [fixed, edge] : kFixedImages) {
        // The table stores the kinds as floats; 0, 1 and 4 are exact in a float, so comparing for
        // equality works.
        if (static_cast<float>(kind) == fixed) {
            right = edge;
            return true;
        }
    }
    return false;
}

bool CTextureNumberRenderer::DigitColumns(std::int32_t digit, float& left, float& right)
{
    // Set before the check, so that a refused digit leaves an empty column range instead of old
    // values.
    left = right = 0.0f;
    if (digit < 0 || digit > 9)
        return false;
    left = kDigitColumns[digit][0];
    right = kDigitColumns[digit][1];
    return true;
}

std::vector<BillboardVertex> CTextureNumberRenderer::BuildVertices(const SDamageNumberInstance& number,
                                                                   const Platform::Matrix& view)
{
    std::vector<BillboardVertex> vertices;
    Glyph glyph;
    if (!GlyphRows(number.kind, glyph.top, glyph.bottom))
        return vertices;
    // The centre alone goes through the view matrix. The corners are laid out around it in view
    // space, which keeps the quad facing the camera however it turns.
    const Platform::Vector3 centre = Platform::Vec3TransformCoord({number.x, number.y, number.z}, view);
    // The digits start at this edge and are not centred again, so the record's width should be the
    // sum of its digit widths. With width 3 and three digits of 1, they start at -1.5, -0.5 and
    // 0.5 from the centre.
    const float left = centre.x - number.width / 2.0f;
    const float bottom = centre.y - number.height / 2.0f;
    const float top = centre.y + number.height / 2.0f;
    if (FixedImage(number.kind, glyph.left, glyph.right)) {
        AppendNumberQuad(vertices, left, centre.x + number.width / 2.0f, bottom, top, centre.z, glyph, number.color);
        return vertices;
    }
    // Most significant digit first, from the left.
    float offset = 0.0f;
    // The digits are stored from the least significant up: 125 is {5, 2, 1} and is read from the
    // back. Testing before the decrement keeps the unsigned index from wrapping on an empty list.
    for (std::size_t i = number.digits.size(); i-- > 0;) {
        // A digit without a width gets a quad of no width, and the next digit starts at the same
        // place.
        const float width = i < number.digitWidths.size() ? number.digitWidths[i] : 0.0f;
        Glyph digit = glyph;
        if (!DigitColumns(number.digits[i], digit.left, digit.right))
            digit = Glyph{};  // a digit outside 0 to 9 has an empty glyph
        AppendNumberQuad(vertices, left + offset, left + offset + width, bottom, top, centre.z, digit, number.color);
        offset += width;
    }
    return vertices;
}

void CTextureNumberRenderer::Update(const std::vector<SDamageNumberInstance*>& numbers)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    for (SDamageNumberInstance* number : numbers) {
        if (number == nullptr)
            continue;
        // Recorded before the camera is checked, so that a record that never gets sorted is still
        // deleted. Each record must come from new and be handed over once.
        m_vecNumbers.push_back(number);
        if (core == nullptr || core->GetCamera() == nullptr)
            continue;
        // The depth is taken at a point 2.5 above the record's position, while BuildVertices
        // places the quad at the position itself.
        const Platform::Vector4 view =
            Platform::Vec4Transform({number->x, number->y + 2.5f, number->z, 1.0f}, core->GetCamera()->GetView());
        m_Order.emplace(view.z, number);
    }
}

void CTextureNumberRenderer::Pass2()
{
    using namespace Platform;
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (m_Order.empty() || core == nullptr || core->GetDxMgr() == nullptr || core->GetCamera() == nullptr)
        return;
    CDxMgr& dxMgr = *core->GetDxMgr();
    const CameraState& camera = *core->GetCamera();
    std::vector<BillboardVertex> vertices;
    // The order in the vertex list is the order of drawing, so nearer numbers blend over farther
    // ones.
    for (const auto& [depth, number] : m_Order) {
        const std::vector<BillboardVertex> quads = BuildVertices(*number, camera.GetView());
        vertices.insert(vertices.end(), quads.begin(), quads.end());
    }
    if (vertices.empty())
        return;
    BillboardRun run(dxMgr);
    if (!run.IsReady())
        return;
    GeometryBufferManager* buffers = core->GetGeometryBufferManager();
    // No indices are passed, as AppendNumberQuad writes out all six vertices of a quad.
    const DynamicPlacement placement =
        AppendDynamic(dxMgr, buffers != nullptr ? buffers->GetNormalBuffer() : nullptr, vertices.data(),
                      sizeof(BillboardVertex), static_cast<std::uint32_t>(vertices.size()), nullptr, 0);
    if (!placement.placed)
        return;
    dxMgr.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // The projection is enough here, because BuildVertices has already applied the view.
    run.SetProjection(camera.GetProjection());
    dxMgr.SetEffectTexture(kEffectBillboard, BillboardParameter::kTexture, m_pSheet);
    IRenderEffect* effect = run.GetWrapper()->GetEffect();
    std::uint32_t passes = 0;
    effect->Begin(&passes, 0);
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        // Three vertices make a triangle: a number of two digits has 12 vertices and 4 triangles.
        dxMgr.DrawPrimitive(D3DPT_TRIANGLELIST, placement.firstVertex, static_cast<std::uint32_t>(vertices.size() / 3));
        effect->EndPass();
    }
    effect->End();
}

void CTextureNumberRenderer::EndFrame() { DeleteNumbers(); }

void CTextureNumberRenderer::DeleteNumbers()
{
    // Deletes through m_vecNumbers, since m_Order lacks the records that came without a camera.
    // Clearing both lists leaves no dangling pointers and lets the destructor call this again
    // after EndFrame.
    for (SDamageNumberInstance* number : m_vecNumbers)
        delete number;
    m_vecNumbers.clear();
    m_Order.clear();
}
