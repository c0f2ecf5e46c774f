/*
 * Draws item meshes into their panel rectangles. DrawItems checks the device, effect and mesh
 * once, and DrawItem and DrawEdge then use them unchecked. For each item DrawItem sets matrix,
 * light and color, then sends the mesh parts through the effect in two rounds; DrawEdge may follow
 * with an enlarged, additive copy. The light's orientation lives in the drawer and is shared by
 * all items, and so are the two scratch vectors that each part's vertices and indices pass
 * through.
 */
#include "module/renderer/rendercontext/itemmeshdrawer.h"

#include <algorithm>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercontext/meshpartdraw.h"
#include "module/renderer/rendercontext/screenquad.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/resourceadapter.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"

namespace {

using Framework::ResManager::Resource::Units::MeshSubset;
using Framework::ResManager::Resource::Units::TexturePack;

// The parameter numbers of "ItemMesh.fx".
constexpr std::uint32_t kItemMatrix = 99;
constexpr std::uint32_t kItemShininess = 100;
constexpr std::uint32_t kItemEyePosition = 101;
constexpr std::uint32_t kItemGlobalColor = 102;
constexpr std::uint32_t kItemAmbient = 103;
constexpr std::uint32_t kItemLightDirection = 104;
constexpr std::uint32_t kItemLightColor = 105;
constexpr std::uint32_t kItemDiffuse = 106;
constexpr std::uint32_t kItemMask = 107;

constexpr Platform::Vector3 kItemAmbientColor{0.8f, 0.8f, 0.8f};
constexpr Platform::Vector3 kItemLightColorValue{1.0f, 1.0f, 1.0f};

// Unpacks a color with alpha in the top byte into red, green, blue, alpha order, each 0 to 1:
// 0x80FF4000 becomes about (1.0, 0.25, 0.0, 0.5).
Platform::Vector4 ColorOf(std::uint32_t color)
{
    const auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

// The part's texture index into the item's pack (below 0: none).
std::int32_t TextureIndexOf(const MeshSubset& part) { return static_cast<std::int32_t>(part.dwTailValue); }

// The pack's texture at the index; null for none or beyond the list.
TextureKey PartTexture(const TexturePack* pack, std::int32_t index)
{
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index. The
    // callers compare the index with the texture count beforehand.
    return pack != nullptr && index >= 0 ? pack->GetTexture(static_cast<std::uint32_t>(index)) : nullptr;
}

// Null without a texture or without the resource adapter; DrawItem then treats the part as having
// no alpha and draws it in the first round. The core itself must exist, which DrawItems has
// checked.
const CTextureAdapter* AdapterFor(TextureKey texture)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    return texture != nullptr && core->GetResourceAdapter() != nullptr ? core->GetResourceAdapter()->Get(texture) : nullptr;
}

} // namespace

Platform::Matrix ItemMeshDrawer::PlaceItem(const SPanelItemInstance& item, std::int32_t originX, std::int32_t originY,
                                           float width, float height, const Platform::Vector3& scale)
{
    const Platform::Vector2 centre =
        AreaCentre(originX, originY, item.left, item.right, item.top, item.bottom, width, height);
    // Scaling comes before the translation, so changing the scale resizes the item about its own
    // origin without shifting it from the rectangle's centre. DrawEdge depends on this to keep the
    // outline centred on the item.
    return item.transform * Platform::MatrixScaling(scale.x, scale.y, scale.z) *
           Platform::MatrixTranslation(centre.x, centre.y, 0.5f);
}

// DrawItem calls this for each item, yet the interval lets only the first one past it turn the
// light. After a step at 1000, time 1100 does nothing and 1101 turns it. A long pause still gives
// a single step, and the unsigned difference stays right when the clock wraps past its maximum.
void ItemMeshDrawer::StepLight(std::uint32_t serverTime)
{
    if (serverTime - m_dwLastStep <= kStepInterval)
        return;
    // Each step turns by about 4.5 degrees (0.0785 radians) about x and then about z.
    const Platform::Quaternion aboutX = Platform::QuaternionRotationAxis({1.0f, 0.0f, 0.0f}, kStepAngle);
    const Platform::Quaternion aboutZ = Platform::QuaternionRotationAxis({0.0f, 0.0f, 1.0f}, kStepAngle);
    // Normalised at every step because rounding errors would otherwise add up over many products,
    // and the rotation matrix would begin to change the light's length.
    m_Orientation = Platform::QuaternionNormalize(m_Orientation * aboutX * aboutZ);
    m_dwLastStep = serverTime;
}

// A rotation keeps the length, so the result is as long as kLightBase, about 0.93, and not a unit
// vector.
Platform::Vector3 ItemMeshDrawer::GetLightDirection() const
{
    return Platform::Vec3TransformNormal(kLightBase, Platform::MatrixRotationQuaternion(m_Orientation));
}

void ItemMeshDrawer::DrawItems(std::int32_t originX, std::int32_t originY, const std::vector<SPanelItemInstance>& items)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (core == nullptr || core->GetDxMgr() == nullptr || core->GetEffects() == nullptr || items.empty())
        return;
    EffectWrapper* wrapper = core->GetEffects()->GetEffect(kEffectItemMesh);
    if (wrapper == nullptr || wrapper->GetEffect() == nullptr)
        return;
    CDxMgr& dxMgr = *core->GetDxMgr();
    // One declaration serves all items, as both passes draw through the same effect.
    dxMgr.SetVertexDeclaration(wrapper->GetDeclaration());
    const auto [width, height] = BackBufferSize(dxMgr);
    for (const SPanelItemInstance& item : items) {
        // Both passes dereference the mesh, so an item without one is dropped here, outline
        // included.
        if (item.mesh == nullptr)
            continue;
        DrawItem(originX, originY, item, width, height);
        // The outline must come after DrawItem: it sets neither the culling mode nor the shininess
        // and works with the values left by the item pass.
        if (item.edge != 0)
            DrawEdge(originX, originY, item, width, height);
    }
}

void ItemMeshDrawer::DrawItem(std::int32_t originX, std::int32_t originY, const SPanelItemInstance& item, float width,
                              float height)
{
    CRenderCore& core = *CRenderCore::ms_pInstance;
    CDxMgr& dxMgr = *core.GetDxMgr();
    EffectWrapper& wrapper = *core.GetEffects()->GetEffect(kEffectItemMesh);
    dxMgr.SetTwoSided(item.twoSided != 0);
    // One mesh unit becomes 1/width of device space, which is two units wide, so it covers half a
    // pixel: at width 1024 an extent of 100 units spans 50 pixels. The depth factor 0.001 keeps z
    // values within 500 units either side of the centre depth 0.5 inside the 0..1 range.
    const Platform::Matrix matrix = PlaceItem(item, originX, originY, width, height, {1.0f / width, 1.0f / height, 0.001f});
    wrapper.SetMatrix(kItemMatrix, matrix);
    StepLight(Framework::Renderer::Kernel::ServerTime());
    wrapper.SetFloat3(kItemLightDirection, GetLightDirection());
    Platform::Matrix inverse;
    // A matrix flattened along an axis has no inverse; the identity then stands in so that the
    // vector below stays defined.
    if (!Platform::MatrixInverse(matrix, inverse))
        inverse = Platform::MatrixIdentity();
    // Carries a fixed direction back into the mesh's own space; as a normal transform it ignores
    // the translation.
    wrapper.SetFloat3(kItemEyePosition, Platform::Vec3TransformNormal(kLightBase, inverse));
    wrapper.SetFloat3(kItemAmbient, kItemAmbientColor);
    wrapper.SetFloat3(kItemLightColor, kItemLightColorValue);
    wrapper.SetVector(kItemGlobalColor, ColorOf(item.color));
    wrapper.SetFloat(kItemShininess, 30.0f);

    const TexturePack* pack = item.textures;
    // Signed, so that the comparison with a negative part index below isn't made in unsigned
    // arithmetic.
    const std::int32_t textureCount = pack != nullptr ? static_cast<std::int32_t>(pack->GetTextureCount()) : 0;
    const bool specularMaps = dxMgr.GetSwitches().specularMap != 0;
    const bool translucent = (item.color >> 24) < 0xFF;
    MeshPartDraw draw(dxMgr, wrapper);
    // Parts without full alpha first, so that blended parts lie over them.
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t i = 0; i < item.mesh->GetSubsetCount(); ++i) {
            const MeshSubset& part = *item.mesh->GetSubset(i);
            const std::int32_t index = TextureIndexOf(part);
            const TextureKey texture = index < textureCount ? PartTexture(pack, index) : nullptr;
            const CTextureAdapter* adapter = AdapterFor(texture);
            // Round 0 takes the parts whose texture has no alpha or is missing, round 1 the rest,
            // so each part is drawn exactly once.
            const bool fullAlpha = adapter != nullptr && adapter->HasAlpha();
            if (fullAlpha != (round == 1))
                continue;
            const char* technique = "ItemMeshRender";
            if (index < 0) {
                dxMgr.SetEffectTexture(kEffectItemMesh, kItemDiffuse, nullptr);
                // Cleared explicitly, or the mask of the part drawn before would stay bound.
                dxMgr.SetEffectTexture(kEffectItemMesh, kItemMask, nullptr);
            } else {
                dxMgr.SetEffectTexture(kEffectItemMesh, kItemDiffuse, texture);
                if (IsAdditiveTexture(texture)) {
                    // Additive parts leave the depth buffer alone, so they don't hide what is
                    // drawn behind them later.
                    dxMgr.SetBlendMode(2, Platform::D3DBLEND_SRCALPHA, Platform::D3DBLEND_ONE);
                    dxMgr.SetZWrite(false);
                } else if (adapter != nullptr && adapter->HasAlphaMask()) {
                    dxMgr.SetBlendMode(1, Platform::D3DBLEND_SRCALPHA, Platform::D3DBLEND_INVSRCALPHA);
                } else {
                    dxMgr.SetBlendMode(2, Platform::D3DBLEND_SRCALPHA, Platform::D3DBLEND_INVSRCALPHA);
                    dxMgr.SetZWrite(true);
                }
                // The mask decides the technique: with one, the specular version that fits the
                // pixel shader level is used; without one, or with specular maps switched off, the
                // plain one.
                const TextureKey mask =
                    specularMaps && pack != nullptr ? pack->GetMask(static_cast<std::uint32_t>(index)) : nullptr;
                if (mask != nullptr) {
                    dxMgr.SetEffectTexture(kEffectItemMesh, kItemMask, mask);
                    technique = dxMgr.GetCaps().pixelShader20 ? "ItemMeshSpecular" : "ItemMeshSpecularLow";
                } else {
                    dxMgr.SetEffectTexture(kEffectItemMesh, kItemMask, nullptr);
                }
            }
            // Comes after the texture's own choice on purpose: an item faded by its color replaces
            // additive and alpha-mask blending with ordinary blending, while the depth write
            // setting stays as chosen.
            if (translucent)
                dxMgr.SetBlendMode(2, Platform::D3DBLEND_SRCALPHA, Platform::D3DBLEND_INVSRCALPHA);
            draw.Run(part, technique, m_vecVertexBytes, m_vecIndices);
        }
    }
}

void ItemMeshDrawer::DrawEdge(std::int32_t originX, std::int32_t originY, const SPanelItemInstance& item, float width,
                              float height)
{
    CRenderCore& core = *CRenderCore::ms_pInstance;
    CDxMgr& dxMgr = *core.GetDxMgr();
    EffectWrapper& wrapper = *core.GetEffects()->GetEffect(kEffectItemMesh);
    // Added to each scale factor instead of multiplied: at width 1024 a value of 0.0001 raises the
    // horizontal factor from 0.00098 to 0.00108, about a tenth larger. The same amount makes a
    // relatively larger change in depth or on a smaller back buffer.
    const float grow = item.edgeWidth;
    wrapper.SetMatrix(kItemMatrix, PlaceItem(item, originX, originY, width, height,
                                             {1.0f / width + grow, 1.0f / height + grow, 0.001f + grow}));
    wrapper.SetFloat3(kItemAmbient, kItemAmbientColor);
    // The unturned light, so the outline doesn't shimmer as the item's light moves.
    wrapper.SetFloat3(kItemLightDirection, kLightBase);
    wrapper.SetFloat3(kItemLightColor, kItemLightColorValue);
    wrapper.SetVector(kItemGlobalColor, ColorOf(item.edgeColor));
    // Additive and without depth writes, the enlarged copy glows over the item and its
    // surroundings. Since every part uses this one mode, a single round is enough.
    dxMgr.SetBlendMode(2, Platform::D3DBLEND_SRCALPHA, Platform::D3DBLEND_ONE);
    dxMgr.SetZWrite(false);
    // The mask parameter carries the outline's texture here, in place of a specular mask.
    dxMgr.SetEffectTexture(kEffectItemMesh, kItemMask, item.edgeTexture);
    const TexturePack* pack = item.textures;
    const std::int32_t textureCount = pack != nullptr ? static_cast<std::int32_t>(pack->GetTextureCount()) : 0;
    MeshPartDraw draw(dxMgr, wrapper);
    for (std::uint32_t i = 0; i < item.mesh->GetSubsetCount(); ++i) {
        const MeshSubset& part = *item.mesh->GetSubset(i);
        const std::int32_t index = TextureIndexOf(part);
        dxMgr.SetEffectTexture(kEffectItemMesh, kItemDiffuse, index < textureCount ? PartTexture(pack, index) : nullptr);
        draw.Run(part, "EdgeItem", m_vecVertexBytes, m_vecIndices);
    }
}
