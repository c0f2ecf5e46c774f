// The skinned-mesh renderer: collecting a frame's mesh instances into its queues and drawing them.

#include "module/renderer/rendercontext/bone/normal.h"

#include <algorithm>

#include "framework/common/factory/smallfactory.h"
#include "module/dollstage/framedescription.h"
#include "module/renderer/device/dxmgr.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/renderer/resource/resourceadapter.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/resmanager/resource/units/texturepack.h"
#include "module/system/util/util.h"

namespace Renderer::RenderCore::RenderContext::Bone {

namespace {

using namespace Platform;
using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::MeshGroup;
using Framework::ResManager::Resource::Units::MeshSubset;
using Framework::System::SmallFactory;

// Light-view projection into texture coordinates of the shadow target.
Matrix TextureBias()
{
    // For row vectors: x is halved and shifted, y is also flipped because texture rows run
    // downwards. At w = 1, x from -1 to 1 becomes about 0.001 to 1.001, and y = 1 lands at about
    // 0.001.
    Matrix bias;
    bias(0, 0) = 0.5f;
    bias(1, 1) = -0.5f;
    bias(3, 0) = 0.5009765625f;
    bias(3, 1) = 0.5009765625f;
    bias(3, 3) = 1.0f;
    return bias;
}

bool IsLoaded(const IResource* resource) { return resource != nullptr && resource->GetStock().bLoaded != 0; }

// Collect treats any result above 0 as skinned, so one group with a nonzero value is enough for
// the whole sub-mesh; a subset without groups gives 0.
std::uint32_t LargestInfluence(const MeshSubset& subset)
{
    std::uint32_t largest = 0;
    for (const MeshGroup& group : subset.vecGroup)
        largest = std::max(largest, group.dwFirstValue);
    return largest;
}

// What Collect reads of the render core once per frame.
struct CollectContext {
    // These are references into the render core, so the context must not be kept beyond the call
    // of Collect that builds it.
    const CameraState& camera;
    const LightSet& lights;
    CResourceAdapter& textures;
    bool specularMaps;
    bool specularMasks;  // specular maps on, and an adapter that draws them
    bool shadows;
    bool edges;
    Matrix lightTexture;  // light view-projection x bias, while specular maps are on
    // Read once, so that all the scrolling textures of a frame use the same time.
    std::uint32_t now;

    const CTextureAdapter* Adapter(IResource* texture) const
    {
        return texture != nullptr ? textures.Get(texture) : nullptr;
    }
};

// The queue of a sub-mesh: late; translucent for blended alpha or a colour not fully opaque;
// alpha-tested for a one-bit mask; else opaque.
std::uint32_t QueueOf(const CollectContext& context, const BatchKey& key, const SBoneMeshData& data)
{
    if (data.late != 0)
        return Mesh::MeshImpl::kLate;
    // The specular texture decides only when there is no diffuse one. Without either, the colour
    // alone chooses between translucent and opaque.
    const CTextureAdapter* texture = context.Adapter(key.diffuse != nullptr ? key.diffuse : key.specular);
    // Tested before the one-bit mask, so a masked texture drawn with colour 0x80FFFFFF is blended,
    // not alpha-tested.
    if ((texture != nullptr && texture->HasAlpha()) || (data.color >> 24) < 0xFF)
        return Mesh::MeshImpl::kTranslucent;
    if (texture != nullptr && texture->HasAlphaMask())
        return Mesh::MeshImpl::kAlphaTested;
    return Mesh::MeshImpl::kOpaque;
}

} // namespace

// The queues must stand in the order of the Kind values, because m_Queues is indexed by Kind.
Normal::Normal()
    : m_Queues{Mesh::MeshImpl(Mesh::MeshImpl::kOpaque), Mesh::MeshImpl(Mesh::MeshImpl::kAlphaTested),
               Mesh::MeshImpl(Mesh::MeshImpl::kTranslucent), Mesh::MeshImpl(Mesh::MeshImpl::kLate)}
{
}

Normal::~Normal() { ReleaseRecords(); }

void Normal::Pass1()
{
    // The shadow pass comes first because the queues drawn after it can sample the shadow map.
    const CRenderCore* core = CRenderCore::ms_pInstance;
    if (core != nullptr && core->GetDxMgr() != nullptr && core->GetDxMgr()->GetSwitches().shadow != 0)
        m_Shadow.Draw(m_StaticCasters, m_SkinnedCasters);
    m_Queues[Mesh::MeshImpl::kOpaque].Draw();
    m_Queues[Mesh::MeshImpl::kAlphaTested].Draw();
}

void Normal::Pass2()
{
    // Overlays go over sub-meshes that are already drawn, those of Pass1 included. Late sub-meshes
    // are not drawn yet at this point, and Collect files no overlay for them.
    m_Queues[Mesh::MeshImpl::kTranslucent].Draw();
    m_Overlays.Draw();
}

void Normal::DrawLate() { m_Queues[Mesh::MeshImpl::kLate].Draw(); }

void Normal::EndFrame()
{
    // The queues, overlays and casters hold bare pointers to the records, so they are emptied
    // before the records go back to their pools.
    for (Mesh::MeshImpl& queue : m_Queues)
        queue.Clear();
    m_Overlays.Clear();
    m_StaticCasters.Clear();
    m_SkinnedCasters.Clear();
    ReleaseRecords();
}

// Each record is released once, through the list it was added to on creation. A sub-mesh's record
// may also be held by a queue, an overlay and a caster list, none of which owns it.
void Normal::ReleaseRecords()
{
    // A pool that has gone took its blocks with it.
    if (auto* pool = SmallFactory<SBoneAnimParameter>::ms_pInstance)
        for (SBoneAnimParameter* record : m_vecBodies)
            pool->Release(record);
    if (auto* pool = SmallFactory<SBoneMeshData>::ms_pInstance)
        for (SBoneMeshData* record : m_vecMeshes)
            pool->Release(record);
    if (auto* pool = SmallFactory<StatusMeshData>::ms_pInstance)
        for (StatusMeshData* record : m_vecOverlays)
            pool->Release(record);
    // Emptied even when a pool has gone, so that a second call, such as the destructor's after
    // EndFrame, releases nothing twice.
    m_vecBodies.clear();
    m_vecMeshes.clear();
    m_vecOverlays.clear();
}

// Walks instance, body, part and subset, and computes each value at the outermost level where it
// is constant. Calls add to what is already filed until EndFrame. When a pool yields no record the
// collection stops there, and what was filed before is still drawn.
void Normal::Collect(const std::vector<SMeshInstance>& instances)
{
    auto* bodies = SmallFactory<SBoneAnimParameter>::ms_pInstance;
    auto* meshes = SmallFactory<SBoneMeshData>::ms_pInstance;
    auto* overlays = SmallFactory<StatusMeshData>::ms_pInstance;
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (bodies == nullptr || meshes == nullptr || overlays == nullptr || core == nullptr || core->GetDxMgr() == nullptr ||
        core->GetCamera() == nullptr || core->GetLights() == nullptr || core->GetResourceAdapter() == nullptr)
        return;
    const CDxMgr& dx = *core->GetDxMgr();
    const RenderSwitches& switches = dx.GetSwitches();
    // The values are given by position and must follow the order of the fields in CollectContext.
    CollectContext context{*core->GetCamera(),
                           *core->GetLights(),
                           *core->GetResourceAdapter(),
                           switches.specularMap != 0,
                           switches.specularMap != 0 && (switches.nvidia == 0 || dx.GetCaps().pixelShader11),
                           switches.shadow != 0,
                           core->IsEdgeOn(),
                           Matrix{},
                           Framework::Renderer::Kernel::Now()};
    if (context.specularMaps)
        context.lightTexture = context.camera.GetShadowMatrix(context.lights.GetDirection()) * TextureBias();
    const Matrix& viewProjection = context.camera.GetViewProjection();

    for (const SMeshInstance& instance : instances) {
        for (const SMeshBody& body : instance.bodies) {
            SBoneAnimParameter* anim = bodies->Create();
            if (anim == nullptr)
                return;
            // Listed straight after creation, so that the record is given back at the end of the
            // frame even if the collection stops early.
            m_vecBodies.push_back(anim);
            anim->position = instance.position;
            anim->rotation = instance.rotation;
            anim->scale = instance.scale;
            anim->isStatic = instance.isStatic;
            // Only the address is kept: the instances passed in must stay alive and unmoved until
            // the frame's last draw, when the palette is read from this pose.
            anim->bonePose = &body.bonePose;
            anim->bodyMatrix = body.matrix;
            // With row vectors the leftmost matrix acts first: body, scale, rotation, translation.
            // With an identity body and no rotation, a vertex at x = 1 under scale 2 and position
            // x = 10 ends at 12.
            anim->world = body.matrix * MatrixScaling(instance.scale, instance.scale, instance.scale) *
                          MatrixRotationQuaternion(instance.rotation) *
                          MatrixTranslation(instance.position.x, instance.position.y, instance.position.z);
            anim->worldView = anim->world * context.camera.GetView();
            anim->worldViewProjection = anim->world * viewProjection;
            if (context.specularMaps)
                anim->lightTexture = anim->world * context.lightTexture;
            anim->uvOffset = ScrollOffset(instance.scrollDirection, instance.scrollSpeed, context.now);
            // The lights and the fog in the body's own space; a body that cannot be turned back
            // (scale 0) keeps the world's values.
            Matrix inverse = MatrixIdentity();
            MatrixInverse(anim->world, inverse);
            // The inverse carries the reciprocal of the scale, so at scale 2 the direction would
            // come out half as long; normalising restores its length. It is transformed as a
            // normal, which leaves the translation out, whereas the positions below need it.
            anim->lightDirection = Vec3Normalize(Vec3TransformNormal(context.lights.GetDirection(), inverse));
            anim->shadePosition = Vec3TransformCoord(context.lights.GetShadePosition(), inverse);
            anim->fogScale = instance.scale;
            // Distances shrink as the body grows: 100 in the world is 50 in the space of a body of
            // scale 2. The test also avoids a division by zero.
            anim->shadeDistance = instance.scale > 0.0f ? context.lights.GetShadeDistance() / instance.scale
                                                        : context.lights.GetShadeDistance();
            anim->fogCenter = Vec3TransformCoord(context.camera.GetEye(), inverse);
            // An unposed body is drawn as static even if its mesh has bone influences.
            const bool posed = instance.isStatic == 0 && !body.bonePose.empty();
            // Mode 1 casts for every kind of instance, mode 3 only for instances of kind 1.
            const bool casts = context.shadows && (body.shadowMode == 1 || (body.shadowMode == 3 && instance.kind == 1));

            for (const SMeshPart& part : body.parts) {
                if (!IsLoaded(part.mesh) || !IsLoaded(part.texturePack))
                    continue;
                // A part with its own matrix needs the inverse of the combined transform, part
                // first and then body. If that cannot be inverted, the identity stays and the eye
                // keeps its world position.
                Matrix partInverse = inverse;
                if (part.hasMatrix != 0) {
                    partInverse = MatrixIdentity();
                    MatrixInverse(part.matrix * anim->world, partInverse);
                }
                const Vector3 eye = Vec3TransformCoord(context.camera.GetEye(), partInverse);
                const auto& subsets = part.mesh->GetMeshStock().vecSubset;
                for (std::uint32_t index = 0; index < subsets.size(); ++index) {
                    const MeshSubset& subset = *subsets[index];
                    // Read as signed: 0xFFFFFFFF becomes -1, and any negative slot means a
                    // sub-mesh without textures.
                    const auto slot = static_cast<std::int32_t>(subset.dwTailValue);
                    BatchKey key;
                    key.mesh = part.mesh;
                    key.subset = index;
                    key.diffuse = slot >= 0 ? part.texturePack->GetTexture(static_cast<std::uint32_t>(slot)) : nullptr;
                    key.shadowed = context.specularMaps && instance.kind == 2 ? 1 : 0;
                    if (context.specularMasks && slot >= 0)
                        key.specular = part.texturePack->GetMask(static_cast<std::uint32_t>(slot));
                    // Sampler 1 holds either the shadow map or the specular map, so a specular map
                    // rules out the shadow.
                    if (key.specular != nullptr)
                        key.shadowed = 0;
                    const std::uint32_t skinned = posed ? LargestInfluence(subset) : 0;
                    // The limit matters only for skinned sub-meshes, since a static one does not
                    // use its bone list to deform. The others of the same mesh are still drawn.
                    if (skinned != 0 && subset.vecBoneId.size() > kPaletteSize) {
                        // The insertion succeeds only the first time, so a mesh is reported once
                        // in the renderer's lifetime and not on every frame.
                        if (m_ReportedMeshes.insert(part.mesh).second)
                            Framework::Renderer::Kernel::Print(
                                Util::Format("%s: a subset of %u bones is not drawn (at most %u)",
                                             part.mesh->GetStock().strName.c_str(),
                                             static_cast<unsigned>(subset.vecBoneId.size()), kPaletteSize));
                        continue;
                    }
                    const std::uint32_t kind =
                        TechniqueKind(key.specular != nullptr, key.shadowed != 0, part.lightingDirection != 0, skinned != 0);

                    SBoneMeshData* data = meshes->Create();
                    if (data == nullptr)
                        return;
                    m_vecMeshes.push_back(data);
                    data->color = part.color;
                    data->specularColor = instance.specular != 0 ? Vector4{0.05f, 0.05f, 0.05f, 1.0f}
                                                                 : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
                    data->scale = part.scale;
                    data->twoSided = part.twoSided;
                    data->lightingDirection = part.lightingDirection;
                    data->fadeAlpha = instance.fadeAlpha;
                    data->late = instance.late;
                    data->fogExempt = instance.fogExempt;
                    data->skinned = skinned;
                    data->hasPartMatrix = part.hasMatrix;
                    data->body = anim;
                    // The part's matrix goes on the left, so it acts before the body's transform.
                    // The products reuse the body's finished matrices instead of rebuilding the
                    // whole chain.
                    if (part.hasMatrix != 0) {
                        data->partMatrix = part.matrix;
                        data->worldViewProjection = part.matrix * anim->worldViewProjection;
                        data->worldView = part.matrix * anim->worldView;
                        data->lightTexture = part.matrix * anim->lightTexture;
                    } else {
                        data->worldViewProjection = anim->worldViewProjection;
                        data->worldView = anim->worldView;
                        data->lightTexture = anim->lightTexture;
                    }
                    data->eyePosition = eye;

                    // QueueOf reads the late flag and the colour from the record, so both must be
                    // set before this call.
                    m_Queues[QueueOf(context, key, *data)].AddMesh(kind, key, data);
                    if (data->late == 0 && context.edges && part.hasOverlay != 0) {
                        StatusMeshData* overlay = overlays->Create();
                        if (overlay == nullptr)
                            return;
                        m_vecOverlays.push_back(overlay);
                        const SEdgeOverlay& description = part.overlay;
                        // The overlay takes its matrices, lights and bones from the sub-mesh's
                        // record, which must therefore live as long as the overlay does.
                        overlay->mesh = data;
                        overlay->outline = description.outline;
                        overlay->blend = description.blend;
                        overlay->color = description.color;
                        overlay->scale = description.scale;
                        overlay->uvOffset =
                            ScrollOffset(description.scrollDirection, description.scrollSpeed, context.now);
                        overlay->texture = description.texture;
                        m_Overlays.AddOverlay(skinned != 0 ? 1 : 0, StatusKey{key, description.kind}, overlay);
                    }
                    // The caster shares the record already filed in the queue, so nothing is
                    // computed again for the shadow pass.
                    if (casts) {
                        const CTextureAdapter* diffuse = context.Adapter(key.diffuse);
                        BatchKey caster;
                        // The texture is kept only where its mask cuts holes into the shadow. All
                        // other casters get a null texture and so sort together by mesh and
                        // subset, whatever they are textured with.
                        caster.diffuse = diffuse != nullptr && diffuse->HasAlphaMask() ? key.diffuse : nullptr;
                        caster.mesh = key.mesh;
                        caster.subset = key.subset;
                        (skinned != 0 ? m_SkinnedCasters : m_StaticCasters).Add(caster, data);
                    }
                }
            }
        }
    }
}

} // namespace Renderer::RenderCore::RenderContext::Bone
