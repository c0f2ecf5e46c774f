// The shadow pass of the skinned-mesh renderer.

#include "module/renderer/rendercontext/bone/shadow.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/device/shadowtarget.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/rendercontext/bone/shader.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"

namespace Renderer::RenderCore::RenderContext::Bone {

namespace {

using namespace Platform;

// "ShadowObject.fx" parameter numbers.
enum : std::uint32_t {
    kShadowModelViewProj = 77,
    kShadowColor = 78,
    kShadowBoneMatrix = 79,
    kColorKeyTexture = 80,
    kShadowUV = 81,
};

// A pre-transformed, coloured and textured corner of the mask (28 bytes).
struct MaskVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
// DrawMask hands these corners to Direct3D as XYZRHW, DIFFUSE and TEX1, which means 16 bytes of
// position, 4 of colour and 8 of texture coordinates, in that order and without padding.
static_assert(sizeof(MaskVertex) == 28);

} // namespace

// The repository singleton may already be gone at shutdown; the mask is then left alone rather
// than released through a null pointer.
ShadowPass::~ShadowPass()
{
    using Framework::ResManager::IResource;
    if (m_pMask != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(m_pMask);
}

void ShadowPass::Draw(ShadowTree& staticTree, ShadowTree& skinnedTree)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (core == nullptr || core->GetDxMgr() == nullptr)
        return;
    CDxMgr& dx = *core->GetDxMgr();
    if (staticTree.Empty() && skinnedTree.Empty()) {
        // The map's shading samples the target on every frame: without casters it is only
        // cleared, so that it never shows a former frame's shadows nor what a new target holds.
        if (dx.GetDevice() != nullptr && dx.GetShadowTarget() != nullptr && dx.GetShadowTarget()->GetTexture() != nullptr) {
            dx.BeginShadowScene();
            dx.EndShadowScene();
        }
        return;
    }
    if (core->GetEffects() == nullptr || core->GetGeometryBufferManager() == nullptr || core->GetLights() == nullptr ||
        core->GetCamera() == nullptr)
        return;
    EffectWrapper* effect = core->GetEffects()->GetEffect(kEffectShadowObject);
    IMeshBuffer* buffers = core->GetGeometryBufferManager()->GetMeshBuffers();
    const CShadowTarget* target = dx.GetShadowTarget();
    // Everything the pass needs is checked before the first state change, so a return here leaves
    // the device states and the main scene as they were.
    if (dx.GetDevice() == nullptr || effect == nullptr || effect->GetEffect() == nullptr || buffers == nullptr ||
        target == nullptr || target->GetTexture() == nullptr || IShader::ms_pInstance == nullptr)
        return;
    // The flag, not the pointer, records the attempt: a mask that fails to load stays null and is
    // not asked for again on every frame.
    if (!m_bMaskLoaded) {
        m_pMask = Framework::ResManager::LoadTexture("shmask.dds");
        m_bMaskLoaded = true;
    }
    IRenderEffect& fx = *effect->GetEffect();
    const LightSet& lights = *core->GetLights();
    const Matrix lightViewProjection = core->GetCamera()->GetShadowMatrix(lights.GetDirection());
    const float shade = ShadowShade(lights.GetDirection().y, lights.GetDirectionalIntensity());

    // With the depth test off, casters are painted in the order of the trees, static before
    // skinned, and two-sided drawing lets faces turned away from the light cast as well.
    dx.SetDepthTest(false);
    dx.SetTwoSided(true);
    dx.SetFog(false);
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    dx.SetVertexDeclaration(effect->GetDeclaration());
    buffers->Rebind();
    dx.BeginShadowScene();
    effect->SetTexture(kColorKeyTexture, nullptr);

    ShadowTree* trees[2] = {&staticTree, &skinnedTree};
    // The index picks both the tree and its technique: 0 for static casters, unskinned, and 1 for
    // skinned ones. An empty tree is skipped before Begin, so Begin and End stay paired.
    for (std::uint32_t index = 0; index < 2; ++index) {
        if (trees[index]->Empty())
            continue;
        IShader::ms_pInstance->SetShadowTechnique(index);
        fx.Begin(nullptr, 0);
        fx.BeginPass(0);
        const BatchKey* previous = nullptr;
        const Framework::ResManager::Resource::Units::MeshSubset* subset = nullptr;
        IMeshBuffer::Placement placement;
        for (const auto& entry : trees[index]->Sorted(BatchLess)) {
            // The entries come sorted, so a key differs from the one before exactly when that one
            // is less. For the keys A, A, B the sub-mesh is placed at the first A and at B, while
            // the second A reuses the placement. The texture is set even more rarely, only when
            // the diffuse part changes.
            if (previous == nullptr || BatchLess(*previous, entry.key)) {
                if (previous == nullptr || previous->diffuse != entry.key.diffuse)
                    dx.SetEffectTexture(kEffectShadowObject, kColorKeyTexture, entry.key.diffuse);
                previous = &entry.key;
                subset = PlaceSubMesh(*buffers, entry.key, placement);
            }
            // A sub-mesh that could not be placed leaves this null for its whole run of equal
            // keys, so all casters of that run are skipped.
            if (subset == nullptr)
                continue;
            const SBoneAnimParameter& body = *entry.data->body;
            effect->SetMatrix(kShadowModelViewProj, body.world * lightViewProjection);
            effect->SetVector(kShadowColor, {shade, shade, shade, 1.0f});
            effect->SetFloat2(kShadowUV, body.uvOffset);
            SetBonePalette(*effect, kShadowBoneMatrix, body, *subset);
            // Parameters changed between BeginPass and EndPass reach the device only through
            // CommitChanges; without it a caster would be drawn with the values of an earlier one.
            fx.CommitChanges();
            DrawRanges(dx, *subset, placement);
        }
        fx.EndPass();
        fx.End();
    }
    dx.SetDepthTest(true);
    dx.SetBlendMode(0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    dx.SetTwoSided(false);
    // The mask must be drawn before EndShadowScene, while the shadow target is still the one being
    // rendered to.
    DrawMask(target->GetNominalSize());
    dx.EndShadowScene();
}

void ShadowPass::DrawMask(std::uint32_t size)
{
    CRenderCore& core = *CRenderCore::ms_pInstance;
    CDxMgr& dx = *core.GetDxMgr();
    CNormalBuffer* normal = core.GetGeometryBufferManager()->GetNormalBuffer();
    if (normal == nullptr)
        return;
    // Direct3D 9 puts pixel centres on whole coordinates, so the quad is moved by half a pixel to
    // line texels up with pixels. For a size of 512 it runs from -0.5 to 511.5.
    const float edge = static_cast<float>(size) - 0.5f;
    const MaskVertex quad[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                {edge, -0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f},
                                {-0.5f, edge, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f},
                                {edge, edge, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f}};
    constexpr std::uint32_t kStride = sizeof(MaskVertex);
    // The room is checked before the lock: a full buffer starts over from its beginning.
    if (!normal->HasRoom(kStride, sizeof(quad)))
        normal->ResetVertices();
    const std::uint32_t first = normal->LockVertices(kStride, sizeof(quad));
    if (first == CBaseBuffer::kFailed)
        return;
    const std::uint32_t written = normal->WriteVertices(sizeof(quad), quad);
    normal->UnlockVertices();
    if (written == CBaseBuffer::kFailed)
        return;
    // The vertices are already in screen space, so they need a fixed vertex format, which replaces
    // the effect's vertex declaration set in Draw.
    dx.GetDevice()->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    dx.SetStreamSource(0, normal->GetVertexBuffer(), 0, kStride);
    dx.SetTexture(0, m_pMask);
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    dx.SetDepthTest(false);
    dx.SetPointSampling(true);
    dx.SetMipMapping(false);
    // The strip's four corners make two triangles, starting at the vertex where the lock placed
    // them.
    dx.DrawPrimitive(D3DPT_TRIANGLESTRIP, first, 2);
    dx.SetDepthTest(true);
    dx.SetPointSampling(false);
    dx.SetMipMapping(true);
    // The mesh buffers bound stream 0; their next placement binds them again.
    core.GetGeometryBufferManager()->GetMeshBuffers()->Rebind();
}

} // namespace Renderer::RenderCore::RenderContext::Bone
