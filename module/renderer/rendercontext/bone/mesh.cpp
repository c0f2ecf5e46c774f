// The draw queues and the edge overlays of the skinned-mesh renderer.

#include "module/renderer/rendercontext/bone/mesh.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/envtexture/envtexture.h"
#include "module/renderer/rendercontext/bone/shader.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/renderer/resource/resourceadapter.h"
#include "module/resmanager/resource/units/mesh.h"

namespace Renderer::RenderCore::RenderContext::Bone::Mesh {

namespace {

using namespace Platform;
using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::MeshSubset;

// "BoneAnimation.fx" parameter numbers.
enum : std::uint32_t {
    // The values are positions in the effect's parameter list, so they must match it. The gaps (3,
    // 6 to 9 and 20) are numbers this code does not set.
    kModelViewProj = 0,
    kViewProjTexture = 1,
    kModelView = 2,
    kShininess = 4,
    kEyePos = 5,
    kBoneMatrix = 10,
    kGlobalColor = 11,
    kSpecularColor = 12,
    kDiffuseTex1 = 13,
    kDiffuseTex2 = 14,
    kEnvTexture = 15,
    kUV = 16,
    kNoFog = 17,
    kFogValue = 18,
    kFogCenterPos = 19,
    kScale = 21,
};

// What a draw of the queues needs of the render core; valid only when the effect, the device and
// the mesh buffers are there.
struct DrawContext {
    CRenderCore* core = nullptr;
    CDxMgr* dxMgr = nullptr;
    EffectWrapper* effect = nullptr;
    IMeshBuffer* buffers = nullptr;

    DrawContext()
    {
        // Leaving early keeps the device manager, effect and buffers null even when the core was
        // found, so callers must ask Valid() before using any member, core included.
        core = CRenderCore::ms_pInstance;
        if (core == nullptr || core->GetEffects() == nullptr || core->GetGeometryBufferManager() == nullptr)
            return;
        dxMgr = core->GetDxMgr();
        effect = core->GetEffects()->GetEffect(kEffectBoneAnimation);
        buffers = core->GetGeometryBufferManager()->GetMeshBuffers();
    }
    bool Valid() const
    {
        return dxMgr != nullptr && dxMgr->GetDevice() != nullptr && effect != nullptr && effect->GetEffect() != nullptr &&
               buffers != nullptr && IShader::ms_pInstance != nullptr;
    }
    // Dereferences without a check, so it may be called only once Valid() has returned true.
    IRenderEffect& Fx() const { return *effect->GetEffect(); }

    // The shared buffers (bound again at the first placement) and the effect's declaration.
    void BindBuffers() const
    {
        // Needed before the first PlaceSubMesh of a queue, since whatever drew earlier may have
        // left other buffers or another declaration on the device.
        buffers->Rebind();
        dxMgr->SetVertexDeclaration(effect->GetDeclaration());
    }

    void SetCulling(std::uint32_t mode) const { dxMgr->GetDevice()->SetRenderState(D3DRS_CULLMODE, mode); }

    // The parameters of one sub-mesh, the commit and the draw of its ranges.
    void DrawObject(const SBoneMeshData& data, const MeshSubset& subset, const IMeshBuffer::Placement& placement) const
    {
        // The record must have a body. The caller has already begun the technique and its pass,
        // set the colour, scale and UV offset, and placed the sub-mesh.
        const SBoneAnimParameter& body = *data.body;
        effect->SetMatrix(kModelViewProj, data.worldViewProjection);
        effect->SetMatrix(kViewProjTexture, data.lightTexture);
        effect->SetMatrix(kModelView, data.worldView);
        effect->SetFloat3(kEyePos, data.eyePosition);
        if (core->GetLights() != nullptr)
            core->GetLights()->ApplyToBoneEffect(*core->GetEffects(), body.lightDirection, body.shadePosition,
                                                 body.shadeDistance);
        const CRenderCore::FogBlock& fog = core->GetFog();
        effect->SetFloat3(kFogCenterPos, body.fogCenter);
        // The frame's fog distances are in world units while the fog centre is in the body's own
        // space; the body's fog scale relates the two.
        effect->SetFloat2(kFogValue, SceneDraw::FogValue(fog.start, fog.end, body.fogScale));
        effect->SetFloat(kNoFog, static_cast<float>(data.fogExempt));
        SetBonePalette(*effect, kBoneMatrix, body, subset);
        // Parameters set while a pass is open reach the device only with this call. Without it the
        // ranges would be drawn with the previous sub-mesh's matrices and bones.
        Fx().CommitChanges();
        DrawRanges(*dxMgr, subset, placement);
    }
};

// Walks the groups of equal keys of sorted entries: begin(first entry of the group), then each
// entry of the group.
template <typename Entry, typename Less, typename OnKey, typename OnEntry>
void ForEachGroup(const std::vector<Entry>& entries, Less less, OnKey onKey, OnEntry onEntry)
{
    // Entries must be sorted by the same less. Then no later key is below the first of its group,
    // so "first not less than it" already means equal. With keys A, A, B the groups are 0 to 1 and
    // 2 alone. When onKey returns false the entries of that group are skipped and the walk goes
    // on.
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first + 1;
        while (end < entries.size() && !less(entries[first].key, entries[end].key))
            ++end;
        if (onKey(entries[first]))
            for (std::size_t i = first; i < end; ++i)
                onEntry(entries[i]);
        first = end;
    }
}

// Orders by diffuse texture, then overlay kind, then the rest of the batch key, so that Draw
// changes textures and blending as seldom as it can. Addresses are compared as integers; their
// order has no meaning beyond bringing equal ones together.
bool StatusLess(const StatusKey& a, const StatusKey& b)
{
    const auto diffuseA = reinterpret_cast<std::uintptr_t>(a.batch.diffuse);
    const auto diffuseB = reinterpret_cast<std::uintptr_t>(b.batch.diffuse);
    if (diffuseA != diffuseB)
        return diffuseA < diffuseB;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    return BatchLess(a.batch, b.batch);
}

// A null texture, or one without an adapter, counts as not additive and so gets ordinary alpha
// blending.
bool IsAdditive(const CRenderCore& core, IResource* texture)
{
    const CTextureAdapter* adapter =
        texture != nullptr && core.GetResourceAdapter() != nullptr ? core.GetResourceAdapter()->Get(texture) : nullptr;
    return adapter != nullptr && adapter->IsAdditive();
}

IResource* MeshEnvironmentCube()
{
    using Framework::Renderer::IEnvTexture;
    return IEnvTexture::ms_pInstance != nullptr ? IEnvTexture::ms_pInstance->GetMeshEnvMap() : nullptr;
}

} // namespace

// ---- MeshImpl ----

void MeshImpl::AddMesh(std::uint32_t kind, const BatchKey& key, SBoneMeshData* data)
{
    // The kind indexes the table array, so anything from 15 up is refused. The record stays the
    // caller's and must outlive the queue's contents, because Draw reads through the pointer.
    if (kind >= kTechniqueKinds || data == nullptr)
        return;
    m_Maps[kind].Add(key, data);
    ++m_dwCount;
}

void MeshImpl::Clear()
{
    for (auto& map : m_Maps)
        map.Clear();
    // The count has to fall together with the tables, since Draw uses it alone to decide whether
    // there is work.
    m_dwCount = 0;
}

void MeshImpl::Draw()
{
    const DrawContext context;
    if (m_dwCount == 0 || !context.Valid())
        return;
    CDxMgr& dx = *context.dxMgr;
    EffectWrapper& effect = *context.effect;
    const RenderSwitches& switches = dx.GetSwitches();
    const bool shadows = switches.shadow != 0;
    const bool specularMaps = switches.specularMap != 0;
    const bool pixelShader11 = dx.GetCaps().pixelShader11;

    // Opaque and alpha-tested queues keep this blend mode for the whole draw; the translucent and
    // late ones set theirs again in the loop as textures change.
    switch (m_Kind) {
    case kOpaque: dx.SetBlendMode(0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA); break;
    case kAlphaTested: dx.SetBlendMode(1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA); break;
    default: dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA); break;
    }
    dx.SetFog(true);
    dx.SetSpecular(true);
    dx.SetDepthTest(true);
    dx.SetTwoSided(false);
    effect.SetFloat2(kUV, {0.0f, 0.0f});
    context.BindBuffers();
    effect.SetTexture(kDiffuseTex2, nullptr);

    // Sampler 1's addressing as last set here: none yet, wrapping or clamping.
    enum class Address { kUnset, kWrap, kClamp } address = Address::kUnset;
    for (std::uint32_t kind = 0; kind < kTechniqueKinds; ++kind) {
        auto& map = m_Maps[kind];
        if (map.Empty())
            continue;
        // The technique must be chosen before Begin, which starts whichever one is current.
        IShader::ms_pInstance->SetTechnique(kind);
        context.Fx().Begin(nullptr, 0);
        context.Fx().BeginPass(0);
        // Only the specular-map kinds, 0 and 2, get the environment cube; for the others the
        // parameter is cleared so that no cube lingers from an earlier kind.
        dx.SetEffectTexture(kEffectBoneAnimation, kEnvTexture, kind <= 2 ? MeshEnvironmentCube() : nullptr);

        // Starts null for each technique, so its first group always binds textures. The addressing
        // above is remembered across techniques instead, as it belongs to the device's sampler.
        const BatchKey* previous = nullptr;
        const MeshSubset* subset = nullptr;
        IMeshBuffer::Placement placement;
        ForEachGroup(
            map.Sorted(BatchLess), BatchLess,
            [&](const auto& entry) {
                const BatchKey& key = entry.key;
                if (previous == nullptr || previous->diffuse != key.diffuse || previous->specular != key.specular) {
                    // Additive textures add their colour to the frame and leave depth alone. One
                    // translucent queue can mix both sorts, so the other branch must turn depth
                    // writing on again.
                    if (m_Kind == kTranslucent && IsAdditive(*context.core, key.diffuse)) {
                        dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
                        dx.SetZWrite(false);
                    } else if (m_Kind == kTranslucent || m_Kind == kLate) {
                        dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
                        dx.SetZWrite(true);
                    }
                    dx.SetEffectTexture(kEffectBoneAnimation, kDiffuseTex1, key.diffuse);
                    // The second texture slot is shared: it holds the shadow texture here and the
                    // specular map below. Clamping keeps the shadow from repeating outside its
                    // edges, while a specular map tiles with the mesh and needs wrapping.
                    if (shadows && key.shadowed != 0) {
                        if (address != Address::kClamp)
                            dx.SetAddressMode(1, D3DTADDRESS_CLAMP);
                        address = Address::kClamp;
                        dx.SetEffectShadowTexture(kEffectBoneAnimation, kDiffuseTex2);
                    } else {
                        if (address != Address::kWrap)
                            dx.SetAddressMode(1, D3DTADDRESS_WRAP);
                        address = Address::kWrap;
                        // Clears the slot first, so it stays empty when specular maps are off or
                        // the device lacks pixel shader 1.1; in the latter case only the shininess
                        // is set.
                        effect.SetTexture(kDiffuseTex2, nullptr);
                        if (specularMaps && pixelShader11) {
                            effect.SetFloat(kShininess, 30.0f);
                            dx.SetEffectTexture(kEffectBoneAnimation, kDiffuseTex2, key.specular);
                        } else if (specularMaps) {
                            effect.SetFloat(kShininess, 35.0f);
                        }
                    }
                }
                previous = &key;
                // Fills the placement that every entry of the group is drawn with. A null subset
                // skips the group.
                subset = PlaceSubMesh(*context.buffers, key, placement);
                return subset != nullptr;
            },
            [&](const auto& entry) {
                const SBoneMeshData& data = *entry.data;
                effect.SetVector(kGlobalColor, DrawColor(data));
                effect.SetFloat(kScale, data.scale);
                effect.SetFloat2(kUV, data.body->uvOffset);
                effect.SetVector(kSpecularColor, data.specularColor);
                // Culling is switched only when it differs from the current state, which carries
                // over between groups and techniques.
                if ((data.twoSided != 0) != dx.IsTwoSided())
                    dx.SetTwoSided(data.twoSided != 0);
                context.DrawObject(data, *subset, placement);
            });
        context.Fx().EndPass();
        context.Fx().End();
    }
    effect.SetTexture(kEnvTexture, nullptr);
}

// ---- Status ----

void Status::AddOverlay(std::uint32_t map, const StatusKey& key, StatusMeshData* data)
{
    // The sub-mesh is checked here because Draw follows overlay.mesh without testing it.
    if (map >= m_Maps.size() || data == nullptr || data->mesh == nullptr)
        return;
    m_Maps[map].Add(key, data);
    ++m_dwCount;
}

void Status::Clear()
{
    for (auto& map : m_Maps)
        map.Clear();
    m_dwCount = 0;
}

void Status::Draw()
{
    const DrawContext context;
    if (m_dwCount == 0 || !context.Valid())
        return;
    CDxMgr& dx = *context.dxMgr;
    EffectWrapper& effect = *context.effect;
    IRenderDevice& device = *dx.GetDevice();

    dx.SetSpecular(false);
    dx.SetDepthTest(true);
    // Overlays lie over sub-meshes and are blended, so they test against the depth buffer without
    // changing it.
    dx.SetZWrite(false);
    dx.SetAddressMode(1, D3DTADDRESS_WRAP);
    // Held for the whole overlay draw and put back to the texture after the loop.
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    context.BindBuffers();
    effect.SetTexture(kDiffuseTex2, nullptr);

    for (std::uint32_t index = 0; index < m_Maps.size(); ++index) {
        auto& map = m_Maps[index];
        if (map.Empty())
            continue;
        IShader::ms_pInstance->SetEdgeTechnique(index);
        context.Fx().Begin(nullptr, 0);
        context.Fx().BeginPass(0);

        // A null texture would compare equal to the initial null in bound and never be sent; this
        // flag forces the first drawn group of each technique to set everything.
        bool firstKey = true;
        IResource* bound = nullptr;
        std::uint32_t kind = 0;
        const MeshSubset* subset = nullptr;
        IMeshBuffer::Placement placement;
        ForEachGroup(
            map.Sorted(StatusLess), StatusLess,
            [&](const auto& entry) {
                const StatusKey& key = entry.key;
                // Kinds 10 and up take the diffuse texture, 0 to 9 the specular map. A group of
                // the lower kinds without a specular map is skipped before any state is touched,
                // so the next group still counts as first.
                IResource* texture = key.kind > 9 ? key.batch.diffuse : key.batch.specular;
                if (texture == nullptr && key.kind <= 9)
                    return false;
                if (firstKey || texture != bound)
                    dx.SetEffectTexture(kEffectBoneAnimation, kDiffuseTex1, texture);
                bound = texture;
                // These states are read from the group's first overlay and kept until the kind
                // changes, even across diffuse textures: for (A, 3), (A, 4), (B, 4) they are set
                // twice. Overlays of one kind must therefore agree on texture, outline, blend and
                // UV offset.
                if (firstKey || key.kind != kind) {
                    const StatusMeshData& lead = *entry.data;
                    dx.SetEffectTexture(kEffectBoneAnimation, kDiffuseTex2, lead.texture);
                    // Culling clockwise faces drops the front ones, leaving an outline just the
                    // back faces; other overlays draw the front.
                    context.SetCulling(lead.outline != 0 ? D3DCULL_CW : D3DCULL_CCW);
                    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, lead.blend == 1 ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
                    effect.SetFloat2(kUV, lead.uvOffset);
                }
                firstKey = false;
                kind = key.kind;
                subset = PlaceSubMesh(*context.buffers, key.batch, placement);
                return subset != nullptr;
            },
            [&](const auto& entry) {
                const StatusMeshData& overlay = *entry.data;
                const SBoneMeshData& data = *overlay.mesh;
                // A late sub-mesh lends the overlay its own draw colour; otherwise the overlay's
                // colour is used. The scale is the overlay's in both cases.
                effect.SetVector(kGlobalColor, data.late != 0 ? DrawColor(data) : ColorOf(overlay.color));
                effect.SetFloat(kScale, overlay.scale);
                context.DrawObject(data, *subset, placement);
            });
        context.Fx().EndPass();
        context.Fx().End();
    }
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dx.SetTwoSided(false);
    dx.SetFog(false);
}

} // namespace Renderer::RenderCore::RenderContext::Bone::Mesh
