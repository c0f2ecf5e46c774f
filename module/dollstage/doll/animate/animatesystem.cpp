/*
 * Turns a skeleton and a bone animation into world and skinning matrices. LoadSkeleton flattens
 * the node tree into m_Bones, parents first, with bind poses and their inverses; SetAnimation
 * copies the matching tracks into the bones; Update raises the fade weight and lets Pose walk the
 * bones in order. Each bone keeps two world matrices: newWorld, the sampled pose its children
 * build on, and currentWorld, the pose on show, which fades towards it. Skinning matrices are
 * written through pointers into m_BoneMatrices, so FillMatrixSlots has to run first.
 */
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/dollstage/animcache.h"
#include "module/dollstage/doll/animate.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/bone.h"

namespace Framework::DollStage::Doll {

namespace {

using Framework::ResManager::Resource::Units::Bone;
using Framework::ResManager::Resource::Units::BoneAnimation;

// The rotation matrix of the rotation, multiplied from the left by the transform, with the
// translation in its fourth row.
Platform::Matrix LocalMatrix(const Platform::Vector3& translation, const Platform::Quaternion& rotation,
                             const Platform::Matrix* transform)
{
    Platform::Matrix local = Platform::MatrixRotationQuaternion(rotation);
    if (transform != nullptr)
        local = *transform * local;
    // Written last, so a translation that the transform brought into the fourth row is replaced,
    // not added to.
    local.m[3][0] = translation.x;
    local.m[3][1] = translation.y;
    local.m[3][2] = translation.z;
    return local;
}

// a x (1 - w) + b x w, element by element, into a.
void BlendInto(Platform::Matrix& a, const Platform::Matrix& b, float w)
{
    // With w 0.25, an element that is 8 in a and 4 in b becomes 8 x 0.75 + 4 x 0.25 = 7.
    const float keep = 1.0f - w;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            a.m[row][column] = a.m[row][column] * keep + b.m[row][column] * w;
    }
}

const Platform::Matrix kIdentity = Platform::MatrixIdentity();

// Only the given name is normalized; the stock's name is compared as it stands. A null unit
// matches no name.
bool SameName(const Framework::ResManager::IResource* unit, const std::string& name)
{
    return unit != nullptr && unit->GetStock().strName == Framework::ResManager::NormalizeName(name);
}

void Release(Framework::ResManager::IResource* unit)
{
    using Framework::ResManager::IResource;
    // Without a repository the unit is left alone, so an animate system can be destroyed after the
    // repository has gone.
    if (unit != nullptr && IResource::IRepository::ms_pInstance != nullptr)
        IResource::IRepository::ms_pInstance->Release(unit);
}

} // namespace

// u is not clamped: from 2 to 6, 0.25 gives 3 and -0.5 gives 0.
float BlendKeys(float a, float b, float u) { return a + (b - a) * u; }

Platform::Vector2 BlendKeys(const Platform::Vector2& a, const Platform::Vector2& b, float u)
{
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

Platform::Vector3 BlendKeys(const Platform::Vector3& a, const Platform::Vector3& b, float u)
{
    return Platform::Vec3Lerp(a, b, u);
}

Platform::Quaternion BlendKeys(const Platform::Quaternion& a, const Platform::Quaternion& b, float u)
{
    return Platform::QuaternionSlerp(a, b, u);
}

Platform::Matrix BlendKeys(const Platform::Matrix& a, const Platform::Matrix& b, float u)
{
    Platform::Matrix r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            r.m[row][column] = a.m[row][column] + (b.m[row][column] - a.m[row][column]) * u;
    }
    return r;
}

// One bone of the skeleton: what its entry gives, its bind pose and current pose, and the three
// tracks it samples.
struct CAnimateSystem::Bone {
    std::int32_t parent = -1;  // index of the parent bone; -1 for a root
    std::uint32_t key = 0;     // keys the animation's tracks, the cache and the skinning matrices
    std::uint32_t id = 0;      // the id of the entry's second name, which GetBoneMatrix looks for
    Platform::Vector3 bindTranslation;
    Platform::Quaternion bindRotation;
    Platform::Matrix bindTransform;
    // Identity when the bind world matrix has no inverse.
    Platform::Matrix inverseBind;
    // The sampled pose without any fade; the bind world matrix until the first Pose.
    Platform::Matrix newWorld;
    // The pose on show: the start of the next cross-fade and what GetBoneMatrix copies.
    Platform::Matrix currentWorld;
    KeyTrack<Platform::Vector3> translation;
    KeyTrack<Platform::Quaternion> rotation;
    KeyTrack<Platform::Matrix> transform;
    bool identityTransform = false;  // every key of the transform track is the identity
    bool animated = false;           // the tracks are the bound animation's

    void SetBindTracks()
    {
        translation.SetConstant(bindTranslation);
        rotation.SetConstant(bindRotation);
        transform.SetConstant(bindTransform);
        identityTransform = Platform::MatrixIsIdentity(bindTransform);
        animated = false;
    }

    // Keys of one sort that the track lacks become the neutral constant, not the bind value: zero
    // translation, identity rotation or identity transform.
    void SetAnimationTracks(const BoneAnimation::Track& track)
    {
        translation.SetKeys(track.translations);
        rotation.SetKeys(track.rotations);
        transform.SetKeys(track.transforms);
        identityTransform = true;
        for (const Platform::Matrix& value : transform.GetValues())
            identityTransform = identityTransform && Platform::MatrixIsIdentity(value);
        animated = true;
    }

    // The world matrix at the phase under the parent's world matrix: from the animation cache
    // when it has it, else sampled (and offered to the cache).
    Platform::Matrix Sample(const BoneAnimation* animation, float phase, const Platform::Matrix& parentWorld) const
    {
        IAnimCache* cache = IAnimCache::ms_pInstance;
        // A hit makes no use of parentWorld, as the stored matrix is already a world matrix.
        // Without an animation there is nothing to key the cache by, so the tracks are sampled.
        if (cache != nullptr && animation != nullptr && cache->Has(animation, key, phase))
            return cache->Get(animation, key, phase);
        Platform::Matrix transformAt;
        if (!identityTransform)
            transformAt = transform.Sample(phase);
        // The local matrix stands left of the parent's: with translations in the fourth row,
        // points are row vectors and pass through the bone first.
        const Platform::Matrix world =
            LocalMatrix(translation.Sample(phase), rotation.Sample(phase), identityTransform ? nullptr : &transformAt) *
            parentWorld;
        if (cache != nullptr && animation != nullptr)
            cache->Store(animation, key, phase, world);
        return world;
    }
};

CAnimateSystem::CAnimateSystem() = default;

CAnimateSystem::~CAnimateSystem()
{
    ReleaseAnimation();
    ReleaseSkeleton();
}

void CAnimateSystem::ReleaseSkeleton()
{
    Release(m_pSkeleton);
    m_pSkeleton = nullptr;
    m_Bones.clear();
    // The slots point into this map, so both are emptied together.
    m_BoneMatrices.clear();
    m_MatrixSlots.clear();
}

// The bones' tracks hold copies of the keys, so they can still be sampled afterwards.
void CAnimateSystem::ReleaseAnimation()
{
    Release(m_pAnimation);
    m_pAnimation = nullptr;
}

void CAnimateSystem::LoadSkeleton(const std::string& name)
{
    ReleaseSkeleton();
    m_pSkeleton = static_cast<Skeleton*>(Framework::ResManager::LoadBone(name));
    if (m_pSkeleton == nullptr)
        return;

    // Depth first, each bone after its parent, with its bind world matrix under the parent's.
    struct Pending {
        const Skeleton::Node* node;
        std::int32_t parent;
    };
    std::vector<Pending> pending;
    const std::vector<Skeleton::Node>& roots = m_pSkeleton->GetRoots();
    // Pushed in reverse because the stack pops from the back: for roots A and B, A comes off
    // first, then everything below A, then B.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        pending.push_back({&*root, -1});
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        // This reference holds only until the next emplace_back, which may move the bones; parents
        // are therefore kept as indices.
        Bone& bone = m_Bones.emplace_back();
        bone.parent = next.parent;
        bone.key = static_cast<std::uint32_t>(next.node->nId);
        // The tree's shape comes from the nesting of children, not from this id.
        bone.id = static_cast<std::uint32_t>(next.node->nParentId);
        bone.bindTranslation = next.node->vTranslation;
        bone.bindRotation = next.node->qRotation;
        bone.bindTransform = next.node->mTransform;
        const Platform::Matrix local = LocalMatrix(bone.bindTranslation, bone.bindRotation, &bone.bindTransform);
        // The parent was popped earlier, so its newWorld already holds its bind world matrix.
        const Platform::Matrix bindWorld =
            next.parent < 0 ? local : local * m_Bones[static_cast<std::size_t>(next.parent)].newWorld;
        bone.newWorld = bone.currentWorld = bindWorld;
        if (!Platform::MatrixInverse(bindWorld, bone.inverseBind))
            bone.inverseBind = Platform::MatrixIdentity();
        bone.SetBindTracks();
        const auto index = static_cast<std::int32_t>(m_Bones.size() - 1);
        for (auto child = next.node->children.rbegin(); child != next.node->children.rend(); ++child)
            pending.push_back({&*child, index});
    }
}

void CAnimateSystem::SetSkeleton(const std::string& name)
{
    if (SameName(m_pSkeleton, name))
        return;
    LoadSkeleton(name);
}

void CAnimateSystem::Bind()
{
    const std::map<std::int32_t, BoneAnimation::Track>& tracks = m_pAnimation->GetTracks();
    for (Bone& bone : m_Bones) {
        // A bone without a track must be reset too, or it would keep the tracks of the animation
        // before.
        const auto found = tracks.find(static_cast<std::int32_t>(bone.key));
        if (found == tracks.end())
            bone.SetBindTracks();
        else
            bone.SetAnimationTracks(found->second);
    }
}

void CAnimateSystem::Unbind()
{
    // The world matrices stay as they are, so the pose on show changes only with the next Update.
    for (Bone& bone : m_Bones)
        bone.SetBindTracks();
}

void CAnimateSystem::SetAnimation(const std::string& name)
{
    // The tracks are bound already, so only the weight falls back. After Stop no animation is
    // held, and the same name takes the full path below.
    if (SameName(m_pAnimation, name)) {
        m_fWeight = 0.0f;
        return;
    }
    ReleaseAnimation();
    m_pAnimation = static_cast<Animation*>(Framework::ResManager::LoadBoneAnimation(name));
    if (m_pAnimation == nullptr) {
        // The flag set by Stop is kept, so the next animation that does load is still posed at
        // once.
        Unbind();
        return;
    }
    Bind();
    if (m_bPoseOnNextSwitch != 0) {
        // A step of 1 takes the weight to 1 at once, so Pose copies the new pose instead of
        // blending.
        Update(0.0f, 1.0f);
        m_bPoseOnNextSwitch = 0;
    } else {
        m_fWeight = 0.0f;
    }
}

void CAnimateSystem::FillMatrixSlots()
{
    // Equal sizes mean the slots are already built for these bones, as ReleaseSkeleton empties
    // them.
    if (m_MatrixSlots.size() == m_Bones.size() && !m_Bones.empty())
        return;
    m_BoneMatrices.clear();
    m_MatrixSlots.clear();
    m_MatrixSlots.reserve(m_Bones.size());
    // Entries of a std::map do not move on later inserts, so the pointers stay good. Bones with
    // the same key share an entry, and the later bone's matrix stands.
    for (const Bone& bone : m_Bones)
        m_MatrixSlots.push_back(&m_BoneMatrices[bone.key]);
}

void CAnimateSystem::Pose(float phase, bool blend)
{
    const std::size_t count = m_Bones.size();
    for (std::size_t i = 0; i < count; ++i) {
        Bone& bone = m_Bones[i];
        const Platform::Matrix& parentWorld =
            bone.parent < 0 ? kIdentity : m_Bones[static_cast<std::size_t>(bone.parent)].newWorld;
        // Built on the parent's newWorld, not its faded currentWorld, so the fade never leaks into
        // the sampled pose. Parents come first in m_Bones, so theirs is already up to date.
        bone.newWorld = bone.Sample(m_pAnimation, phase, parentWorld);
        // The blend works on the result of the last one. With steps of 0.25 from weight 0 and a
        // still target, the old pose's share goes 0.75, 0.375, 0.09375, 0.
        if (blend)
            BlendInto(bone.currentWorld, bone.newWorld, m_fWeight);
        else
            bone.currentWorld = bone.newWorld;
        *m_MatrixSlots[i] = bone.inverseBind * bone.currentWorld;
    }
}

void CAnimateSystem::Update(float phase, float step)
{
    if (phase > 1.0f)
        phase = 1.0f;
    m_fWeight = m_fWeight + step < 1.0f ? m_fWeight + step : 1.0f;
    FillMatrixSlots();
    Pose(phase, m_fWeight < 1.0f);
}

void CAnimateSystem::Stop()
{
    // Stop may come before any Update, when there are no slots to write through yet.
    FillMatrixSlots();
    for (std::size_t i = 0; i < m_Bones.size(); ++i) {
        Bone& bone = m_Bones[i];
        bone.SetBindTracks();
        *m_MatrixSlots[i] = bone.inverseBind * bone.currentWorld;
    }
    ReleaseAnimation();
    m_bPoseOnNextSwitch = 1;
}

bool CAnimateSystem::GetBoneMatrix(std::uint32_t boneId, Platform::Matrix& matrix) const
{
    for (const Bone& bone : m_Bones) {
        if (bone.id == boneId) {
            // The faded pose, or the bind pose when nothing has been posed since loading.
            matrix = bone.currentWorld;
            return true;
        }
    }
    return false;
}

} // namespace Framework::DollStage::Doll
