/*
 * Turns a sprite's centre, half size and angle or matrix into four corners, collects the quads in
 * batches and draws each batch with one indexed call. The corner functions share one order: lower
 * left, upper left, upper right, lower right before any turn. The texture coordinates, the index
 * pattern and the width correction rely on it. A BillboardRun is used in sequence: construct,
 * Begin, any number of SetProjection and Draw calls, End.
 */
#include "module/renderer/rendercontext/spritequad.h"

#include <cmath>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/dynamicgeometry.h"
#include "module/renderer/resource/geometrybuffermanager.h"


SpriteTurn TurnOf(float halfHeight, float angle)
{
    if (angle == 0.0f)
        return {halfHeight, 0.0f};
    return {halfHeight * std::cos(angle), halfHeight * std::sin(angle)};
}

// Turns the square's corners (±h, ±h) by the angle with the products already in c and s: corner 2,
// (h, h), becomes (c - s, s + c). For h = 1 and a quarter turn, c is about 0 and s is 1, so it
// lands at (-1, 1).
SpriteCorners FacingCorners(const Platform::Vector3& p, const SpriteTurn& turn)
{
    const float c = turn.c, s = turn.s;
    return {Platform::Vector3{p.x - c + s, p.y - s - c, p.z}, Platform::Vector3{p.x - c - s, p.y - s + c, p.z},
            Platform::Vector3{p.x + c - s, p.y + s + c, p.z}, Platform::Vector3{p.x + c + s, p.y + s - c, p.z}};
}

SpriteCorners FlatCorners(const Platform::Vector3& p, const SpriteTurn& turn)
{
    const float c = turn.c, s = turn.s;
    return {Platform::Vector3{p.x - c + s, p.y, p.z - s - c}, Platform::Vector3{p.x - c - s, p.y, p.z - s + c},
            Platform::Vector3{p.x + c - s, p.y, p.z + s + c}, Platform::Vector3{p.x + s + c, p.y, p.z + s - c}};
}

SpriteCorners MatrixCorners(const Platform::Vector3& p, float halfHeight, const Platform::Matrix& matrix)
{
    const float h = halfHeight;
    // The matrix works about the sprite's own centre because the translation comes last; the other
    // way round, a rotation would swing the sprite about the origin.
    const Platform::Matrix placed = matrix * Platform::MatrixTranslation(p.x, p.y, p.z);
    return {Platform::Vec3TransformCoord({-h, 0.0f, -h}, placed), Platform::Vec3TransformCoord({-h, 0.0f, h}, placed),
            Platform::Vec3TransformCoord({h, 0.0f, h}, placed), Platform::Vec3TransformCoord({h, 0.0f, -h}, placed)};
}

void WidenCorners(SpriteCorners& corners, float halfWidth, float halfHeight)
{
    // A half height of 0 has collapsed the quad to a point, which leaves no edge direction to
    // scale and would divide by zero.
    if (halfWidth == halfHeight || halfHeight == 0.0f)
        return;
    // Scaling along the edges themselves keeps the correction right for a turned quad. With half
    // width 2 and half height 1 the scale is 2, and an edge from -1 to 1 becomes -2 to 2.
    const float scale = halfWidth / halfHeight;
    const auto widen = [scale](Platform::Vector3& a, Platform::Vector3& b) {
        const Platform::Vector3 middle = (a + b) * 0.5f;
        a = middle + (a - middle) * scale;
        b = middle + (b - middle) * scale;
    };
    widen(corners[0], corners[3]);
    widen(corners[1], corners[2]);
}

bool SpriteBatch::AppendQuad(const SpriteCorners& corners, std::uint32_t color, bool bothFaces)
{
    // The limit is on the highest index, not on the quad count: with 65532 vertices held, one more
    // quad still fits and uses index 65535.
    if (vertices.size() + 4 > 0x10000)
        return false;
    static constexpr float kU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr float kV[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const auto base = static_cast<std::uint16_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i].x, corners[i].y, corners[i].z, kU[i], kV[i], color});
    static constexpr std::uint16_t kFront[6] = {0, 1, 2, 0, 2, 3};
    // The front triangles with their winding reversed, so that one of the two sets survives
    // back-face culling from either side. They reuse the same four vertices.
    static constexpr std::uint16_t kBack[6] = {3, 2, 0, 2, 1, 0};
    for (std::uint16_t index : kFront)
        indices.push_back(static_cast<std::uint16_t>(base + index));
    if (bothFaces) {
        for (std::uint16_t index : kBack)
            indices.push_back(static_cast<std::uint16_t>(base + index));
    }
    return true;
}

bool DrawSpriteBatch(CDxMgr& dxMgr, CNormalBuffer* buffer, const SpriteBatch& batch)
{
    if (batch.indices.size() < 3)
        return false;
    const auto vertexCount = static_cast<std::uint32_t>(batch.vertices.size());
    const DynamicPlacement placement =
        AppendDynamic(dxMgr, buffer, batch.vertices.data(), sizeof(BillboardVertex), vertexCount, batch.indices.data(),
                      static_cast<std::uint32_t>(batch.indices.size()));
    if (!placement.placed)
        return false;
    // The batch's indices count from its own first vertex, so the place in the shared buffer goes
    // in as the base vertex and the indices need no rewriting.
    dxMgr.DrawIndexedPrimitive(Platform::D3DPT_TRIANGLELIST, static_cast<std::int32_t>(placement.firstVertex), 0,
                               vertexCount, placement.firstIndex,
                               static_cast<std::uint32_t>(batch.indices.size() / 3));
    return true;
}

BillboardRun::BillboardRun(CDxMgr& dxMgr) : m_DxMgr(dxMgr)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    EffectWrapper* wrapper = core != nullptr && core->GetEffects() != nullptr ? core->GetEffects()->GetEffect(kEffectBillboard)
                                                                              : nullptr;
    // The wrapper is stored only after all these checks pass, so the other methods need to test
    // nothing but m_pWrapper.
    if (wrapper == nullptr || wrapper->GetEffect() == nullptr || dxMgr.GetDevice() == nullptr)
        return;
    m_pWrapper = wrapper;
    dxMgr.SetVertexDeclaration(wrapper->GetDeclaration());
    Platform::IRenderEffect* effect = wrapper->GetEffect();
    effect->SetTechnique(effect->GetTechniqueByName("Billboard"));
}

void BillboardRun::SetProjection(const Platform::Matrix& matrix)
{
    if (m_pWrapper != nullptr)
        m_pWrapper->SetMatrix(BillboardParameter::kProjection, matrix);
}

void BillboardRun::Begin()
{
    if (m_pWrapper == nullptr || m_bBegun)
        return;
    std::uint32_t passes = 0;
    m_pWrapper->GetEffect()->Begin(&passes, 0);
    m_pWrapper->GetEffect()->BeginPass(0);
    m_bBegun = true;
}

void BillboardRun::End()
{
    if (m_pWrapper == nullptr || !m_bBegun)
        return;
    m_pWrapper->GetEffect()->EndPass();
    m_pWrapper->GetEffect()->End();
    m_bBegun = false;
}

bool BillboardRun::Draw(Framework::ResManager::IResource* texture, const SpriteBatch& batch)
{
    if (m_pWrapper == nullptr || batch.indices.size() < 3)
        return false;
    // The flag tells "nothing set yet" from "null set": m_pTexture starts as null, and without the
    // flag a first batch with a null texture would leave the effect's earlier texture in place.
    if (!m_bTextureSet || texture != m_pTexture) {
        m_DxMgr.SetEffectTexture(kEffectBillboard, BillboardParameter::kTexture, texture);
        m_pTexture = texture;
        m_bTextureSet = true;
    }
    // Needed even when the texture is unchanged, because SetProjection may have changed the matrix
    // inside the open pass, and such changes reach the device only when committed.
    m_pWrapper->GetEffect()->CommitChanges();
    CRenderCore* core = CRenderCore::ms_pInstance;
    GeometryBufferManager* buffers = core != nullptr ? core->GetGeometryBufferManager() : nullptr;
    return DrawSpriteBatch(m_DxMgr, buffers != nullptr ? buffers->GetNormalBuffer() : nullptr, batch);
}
