/*
 * Implements one node of the tree of bodies attached to a doll, combining a mesh list, a skeleton
 * kinematic and owned children. Commands, rays, boxes and traces run through the children as well
 * as the node itself. Placement runs the other way: a node asks its parent for the matrix of its
 * link bone, and the parent multiplies in its own placement, so the local transform already leads
 * to the space at the root. The helpers on child lists are free functions that take the list and
 * the parent as arguments.
 */
#include "module/dollstage/doll/linked/body.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace Framework::DollStage::Doll::Linked {

namespace {

const std::string kNoneKind = "none";
const std::string kRightKind = "right";
const std::string kDoubleKind = "double";

// Copied whole into the frame's temporaries, so that reading them back forwards from whole stores.
const Platform::Matrix kLinkIdentity = Platform::MatrixIdentity();

// The first and the last point of the line as a line of two points; false for an empty line.
bool EndsOf(const std::vector<Math::Vector3>& points, std::vector<Math::Vector3>& ends)
{
    // Five points give the first and the fifth; a single point gives a line with both ends equal.
    if (points.empty())
        return false;
    ends = {points.front(), points.back()};
    return true;
}

} // namespace

CLinkedBody::CLinkedBody(std::string name, std::unique_ptr<IKinematic> kinematic, std::unique_ptr<IMesh> mesh)
    : m_strName(std::move(name)), m_pKinematic(std::move(kinematic)), m_pMesh(std::move(mesh))
{
    // Both parts are used without a null check from here on.
    assert(m_pKinematic != nullptr && m_pMesh != nullptr);
}

CLinkedBody::~CLinkedBody()
{
    // Children hold a plain pointer to this body, so they go first, while its skeleton and mesh
    // list still exist.
    m_Children.clear();
    m_pKinematic.reset();
    m_pMesh.reset();
}

// Children are asked before the body itself and the first taker ends the search, so of two bodies
// with the same name on one branch the deeper one gets the command.
bool CLinkedBody::Execute(const TDoll::ICommand& command)
{
    for (const auto& child : m_Children)
        if (child->Execute(command))
            return true;
    return ExecuteOwn(command);
}

bool CLinkedBody::ExecuteOwn(const TDoll::ICommand& command)
{
    switch (command.GetType()) {
    case TDoll::kMesh: {
        const auto& mesh = static_cast<const TDoll::CMeshCommand&>(command);
        if (mesh.body != m_strName)
            return false;
        switch (mesh.mode) {
        case TDoll::CMeshCommand::kAdd:
            m_pMesh->AddMeshes(mesh.parts);
            break;
        case TDoll::CMeshCommand::kRemove:
            m_pMesh->RemoveMeshes(mesh.parts);
            break;
        case TDoll::CMeshCommand::kReplace:
            m_pMesh->Clear();
            m_pMesh->AddMeshes(mesh.parts);
            break;
        default:
            break;
        }
        // The meshes may have changed the size of the doll, so the main body measures again.
        GetMainBody()->UpdateBounds();
        return true;
    }
    case TDoll::kCreateLinkedBody: {
        // The command's bone field is compared with body names here: it selects the body that
        // receives the new child. A failed creation answers false, which lets the search go on.
        const auto& create = static_cast<const TDoll::CCreateLinkedBodyCmd&>(command);
        return create.bone == m_strName && AddCreatedBody(m_Children, create, *this);
    }
    case TDoll::kDestroyLinkedBody: {
        // Only children are looked at, so a body is erased by its parent and never while its own
        // method is running. The empty name is refused because it would match an unnamed child.
        const std::string& name = static_cast<const TDoll::CDestroyLinkedBodyCmd&>(command).body;
        return !name.empty() && DestroyNamedBody(m_Children, name);
    }
    default:
        return false;
    }
}

bool AddCreatedBody(std::vector<std::unique_ptr<ILinkedBody>>& bodies, const TDoll::CCreateLinkedBodyCmd& command,
                    IBody& parent)
{
    ILinkedBody::IConstruct* construct = ILinkedBody::IConstruct::ms_pInstance;
    std::unique_ptr<ILinkedBody> body = construct != nullptr ? construct->Create(command) : nullptr;
    if (body == nullptr)
        return false;
    // The parent is kept as a plain pointer, so it must outlive the bodies in its list.
    body->SetParent(&parent);
    bodies.push_back(std::move(body));
    return true;
}

bool DestroyNamedBody(std::vector<std::unique_ptr<ILinkedBody>>& bodies, const std::string& name)
{
    const auto found = std::find_if(bodies.begin(), bodies.end(), [&name](const auto& body) { return body->GetName() == name; });
    if (found == bodies.end())
        return false;
    bodies.erase(found);
    return true;
}

// Expects hit to be filled when found is true; until then nearest has no meaning. With an own hit
// at distance 5 and children at 7 and 3, the child at 3 wins. On a tie the earlier hit stays.
bool KeepNearestHit(const std::vector<std::unique_ptr<ILinkedBody>>& bodies, const IntersectQuery& ray, PickResult& hit,
                    bool found)
{
    float nearest = found ? Framework::Collision::HitDistance(ray, hit) : 0.0f;
    for (const auto& body : bodies) {
        PickResult candidate = hit;
        if (!body->Intersect(ray, candidate))
            continue;
        const float distance = Framework::Collision::HitDistance(ray, candidate);
        if (!found || distance < nearest) {
            hit = candidate;
            nearest = distance;
            found = true;
        }
    }
    return found;
}

bool CLinkedBody::Intersect(const IntersectQuery& ray, PickResult& hit)
{
    bool found = false;
    const Platform::Matrix local = LocalTransform();
    Platform::Matrix inverse;
    // A placement without an inverse, such as one scaled to zero, skips only this body's meshes;
    // the children are still tested.
    if (Platform::MatrixInverse(local, inverse)) {
        PickResult ownHit = hit;
        if (m_pMesh->Intersect(TransformQuery(ray, inverse), ownHit)) {
            // Back in the root's space the point can be compared with the children's hits along
            // the original ray.
            ownHit.point = Platform::Vec3TransformCoord(ownHit.point, local);
            hit = ownHit;
            found = true;
        }
    }
    // The ray goes down unchanged because each child's local transform covers the whole way to the
    // root.
    return KeepNearestHit(m_Children, ray, hit, found);
}

void CLinkedBody::FillInstance(SFrameDescription& frame, SMeshInstance& instance)
{
    // Children must be added first: their additions can reallocate instance.bodies, which would
    // leave the reference taken below dangling.
    for (const auto& child : m_Children)
        child->FillInstance(frame, instance);
    // Built whole rather than value-initialised and assigned: every field is written once.
    SMeshBody& body =
        instance.bodies.emplace_back(SMeshBody{{}, LocalTransform(), static_cast<std::uint32_t>(m_nRenderValue), {}});
    if (const BoneMatrixMap* bones = m_pKinematic->GetBoneMap())
        body.bonePose = *bones;
    m_pMesh->Collect(body);
}

void CLinkedBody::GetBounds(Math::Box& box)
{
    Math::Box own;
    m_pMesh->GetBounds(own);
    box = Math::TransformedBounds(own, LocalTransform());
    for (const auto& child : m_Children) {
        Math::Box below;
        child->GetBounds(below);
        // The child's box is already in the root's space, so it is joined without another
        // transform.
        box = Math::BoxUnion(box, below);
    }
}

void CLinkedBody::CollectTrace(TraceDesc& trace, std::vector<LinkedMeshEntry>& entries)
{
    for (const auto& child : m_Children)
        child->CollectTrace(trace, entries);
    // Only a body without children counts as a traced weapon.
    if (!m_Children.empty())
        return;
    LinkedMeshEntry entry;
    if (!m_pMesh->FindEntry(entry, kTraceLinePart, kDummyParts))
        return;
    std::vector<Math::Vector3> points;
    std::vector<Math::Vector3> first;
    std::vector<Math::Vector3> second;
    if (!m_pMesh->FindLine(points, kTraceLinePart) || !EndsOf(points, first))
        return;
    // Without a second line the first is repeated, which keeps two lines per weapon.
    if (!m_pMesh->FindLine(points, kTraceLine2Part) || !EndsOf(points, second))
        second = first;
    trace.bones.push_back(static_cast<std::uint32_t>(m_nLinkBone));
    trace.kind = trace.kind.empty() || trace.kind == kNoneKind ? kRightKind : kDoubleKind;
    entries.push_back(std::move(entry));
    trace.lines.push_back(std::move(first));
    trace.lines.push_back(std::move(second));
}

bool CLinkedBody::GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out)
{
    // Bone 0 is treated as no bone.
    if (bone == 0)
        return false;
    if (m_pKinematic->GetBoneMatrix(bone, out))
        return true;
    for (const auto& child : m_Children) {
        Platform::Matrix below;
        if (!child->GetBoneMatrix(bone, below))
            continue;
        Platform::Matrix link;
        // The child answers in its own space; its link bone carries the result into this body's.
        // Each level adds one such step on the way up.
        if (m_pKinematic->GetBoneMatrix(static_cast<std::uint32_t>(child->GetLinkBone()), link))
            below = below * link;
        out = below;
        return true;
    }
    return false;
}

bool CLinkedBody::GetBoneMatrixDirect(std::uint32_t bone, Platform::Matrix& out)
{
    return m_pKinematic->GetBoneMatrixDirect(bone, out);
}

std::int32_t CLinkedBody::GetDollId() const { return m_pParent != nullptr ? m_pParent->GetDollId() : -1; }

IBody* CLinkedBody::GetMainBody() { return m_pParent != nullptr ? m_pParent->GetMainBody() : this; }

void CLinkedBody::GetWorldMatrix(Platform::Matrix& out) const
{
    if (m_pParent == nullptr) {
        out = Platform::MatrixIdentity();
        return;
    }
    Platform::Matrix world;
    m_pParent->GetWorldMatrix(world);
    Platform::Matrix link;
    // The link bone applies first, then the parent's world matrix. If the bone is not found, the
    // body stands where its parent does.
    out = m_pParent->GetBoneMatrix(static_cast<std::uint32_t>(m_nLinkBone), link) ? link * world : world;
}

bool CLinkedBody::GetLocalBoneMatrix(std::uint32_t bone, Platform::Matrix& out)
{
    Platform::Matrix matrix;
    if (!m_pKinematic->GetBoneMatrix(bone, matrix))
        return false;
    // LocalTransform asks the parent, which comes back to this method one level up, so the
    // recursion climbs the chain of linked bodies. For C on B, C's placement is B's bone times B's
    // own placement.
    out = matrix * LocalTransform();
    return true;
}

void CLinkedBody::GetDirection(float& x, float& z) const
{
    x = 0.0f;
    z = 1.0f;
}

void CLinkedBody::GetPosition(float& x, float& z) const
{
    x = 0.0f;
    z = 0.0f;
}

void CLinkedBody::FindLine(BodyLines& line, const std::string& body, const std::string& part)
{
    for (const auto& child : m_Children)
        child->FindLine(line, body, part);
    // As with traces, a body that has children adds no line of its own.
    if (!m_Children.empty() || body != m_strName)
        return;
    std::vector<Math::Vector3> points;
    if (!m_pMesh->FindLine(points, part))
        return;
    line.lines.push_back(std::move(points));
    line.bones.push_back(static_cast<std::uint32_t>(m_nLinkBone));
}

void CLinkedBody::SetParent(IBody* parent)
{
    m_pParent = parent;
    // The owner is worked out once, here. Moving a body later does not refresh its children, so a
    // parent should be in place before they are attached.
    m_pMesh->SetOwner(NearestGate(parent));
}

// Climbs through linked bodies until it meets a gate or can go no higher, and answers the body it
// reached.
IBody* CLinkedBody::NearestGate(IBody* parent)
{
    IBody* body = parent;
    while (body != nullptr && body->GetKind() != kBodyGate) {
        const auto* linked = dynamic_cast<const CLinkedBody*>(body);
        if (linked == nullptr || linked->m_pParent == nullptr)
            break;
        body = linked->m_pParent;
    }
    return body;
}

// Reaches this body's own skeleton only; the children are not passed the call.
void CLinkedBody::PlayAnimation(const TDoll::AnimationKey& key, float time) { m_pKinematic->PlayAnimation(key, time); }

void CLinkedBody::PlayAnimationScaled(const TDoll::AnimationKey& key, float time, float speed)
{
    m_pKinematic->PlayAnimationScaled(key, time, speed);
}

void CLinkedBody::UpdateAnimation(float time, float weight) { m_pKinematic->UpdateAnimation(time, weight); }

bool CLinkedBody::HasGround() { return m_pMesh->HasGround(); }

Platform::Matrix CLinkedBody::LocalTransform() const
{
    // Starts as the identity, which a parent without the bone leaves untouched.
    Platform::Matrix local = kLinkIdentity;
    if (m_pParent != nullptr)
        m_pParent->GetLocalBoneMatrix(static_cast<std::uint32_t>(m_nLinkBone), local);
    return local;
}

} // namespace Framework::DollStage::Doll::Linked
