/*
 * Passes requests on to the linked bodies the gate owns, in the order they were made, and takes
 * doll id, main body and world matrix from the parent. The first body that takes a command or has
 * a bone ends the walk, whereas bounds, trace entries and lines are gathered from the whole list.
 * An animation request is remembered even while the gate is inactive and is replayed on
 * activation. Mesh statuses are kept apart from this, in a table for low ids and a single slot for
 * higher ones.
 */
#include "module/dollstage/doll/linked/gatebody.h"

#include <algorithm>

#include "module/dollstage/doll/linked/body.h"

namespace Framework::DollStage::Doll::Linked {

bool CGateBody::Execute(const TDoll::ICommand& command)
{
    if (command.GetType() == TDoll::kCreateLinkedBody) {
        const auto& create = static_cast<const TDoll::CCreateLinkedBodyCmd&>(command);
        // An empty bone name means the gate itself is the parent. Otherwise the command falls
        // through to the loop, so that a body further down can take it.
        if (create.bone.empty())
            return AddCreatedBody(m_Bodies, create, *this);
    } else if (command.GetType() == TDoll::kDestroyLinkedBody) {
        if (DestroyNamedBody(m_Bodies, static_cast<const TDoll::CDestroyLinkedBodyCmd&>(command).body))
            return true;
    }
    for (const std::unique_ptr<ILinkedBody>& body : m_Bodies) {
        if (body->Execute(command))
            return true;
    }
    return false;
}

// Passing false says nothing was found before, so the first hit is accepted whatever the caller
// left in hit.
bool CGateBody::Intersect(const IntersectQuery& ray, PickResult& hit) { return KeepNearestHit(m_Bodies, ray, hit, false); }

void CGateBody::FillInstance(SFrameDescription& frame, SMeshInstance& instance)
{
    if (!IsActive())
        return;
    instance.bodies.reserve(instance.bodies.size() + m_Bodies.size());
    for (const std::unique_ptr<ILinkedBody>& body : m_Bodies)
        body->FillInstance(frame, instance);
}

void CGateBody::GetBounds(Math::Box& box)
{
    if (m_Bodies.empty()) {
        box = {{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
        return;
    }
    // The first body's box seeds the union. Starting from the default box would stretch the
    // result: a lone body spanning 2 to 3 in x would come out as -1 to 3.
    m_Bodies.front()->GetBounds(box);
    for (std::size_t index = 1; index < m_Bodies.size(); ++index) {
        Math::Box part;
        m_Bodies[index]->GetBounds(part);
        box = Math::BoxUnion(box, part);
    }
}

void CGateBody::CollectTrace(TraceDesc& trace, std::vector<LinkedMeshEntry>& entries)
{
    for (const std::unique_ptr<ILinkedBody>& body : m_Bodies)
        body->CollectTrace(trace, entries);
}

bool CGateBody::GetBoneMatrix(std::uint32_t bone, Platform::Matrix& out)
{
    return std::any_of(m_Bodies.begin(), m_Bodies.end(),
                       [&](const std::unique_ptr<ILinkedBody>& body) { return body->GetBoneMatrix(bone, out); });
}

bool CGateBody::GetBoneMatrixDirect(std::uint32_t bone, Platform::Matrix& out)
{
    return std::any_of(m_Bodies.begin(), m_Bodies.end(),
                       [&](const std::unique_ptr<ILinkedBody>& body) { return body->GetBoneMatrixDirect(bone, out); });
}

std::int32_t CGateBody::GetDollId() const { return m_pParent != nullptr ? m_pParent->GetDollId() : -1; }

IBody* CGateBody::GetMainBody() { return m_pParent != nullptr ? m_pParent->GetMainBody() : this; }

void CGateBody::GetWorldMatrix(Platform::Matrix& out) const
{
    if (m_pParent != nullptr)
        m_pParent->GetWorldMatrix(out);
    else
        out = Platform::MatrixIdentity();
}

void CGateBody::GetDirection(float& x, float& z) const
{
    x = 0.0f;
    z = 1.0f;
}

void CGateBody::GetPosition(float& x, float& z) const { x = z = 0.0f; }

void CGateBody::FindLine(BodyLines& line, const std::string& body, const std::string& part)
{
    for (const std::unique_ptr<ILinkedBody>& linked : m_Bodies)
        linked->FindLine(line, body, part);
}

void CGateBody::PlayAnimation(const TDoll::AnimationKey& key, float phase)
{
    // The request is stored before the active test, so one made while inactive is not lost;
    // SetActive(true) plays it later.
    m_Mode = Mode::Play;
    m_Key = key;
    m_fPhase = phase;
    m_fSpeed = 1.0f;
    if (IsActive())
        Replay();
}

void CGateBody::PlayAnimationScaled(const TDoll::AnimationKey& key, float phase, float speed)
{
    m_Mode = Mode::PlayScaled;
    m_Key = key;
    m_fPhase = phase;
    m_fSpeed = speed;
    if (IsActive())
        Replay();
}

void CGateBody::UpdateAnimation(float /*from*/, float to, float seconds)
{
    // The phase advances while inactive too. A play at phase 0.2 followed by an update to 0.6 is
    // replayed from 0.6 on activation.
    m_fPhase = to;
    if (!IsActive())
        return;
    for (const std::unique_ptr<ILinkedBody>& body : m_Bodies)
        body->UpdateAnimation(to, seconds);
}

void CGateBody::SetActive(bool active)
{
    // Without this return a repeated activation would restart the animation, and a repeated
    // deactivation would discard a request remembered while inactive.
    if (active == IsActive())
        return;
    m_bActive = active ? 1 : 0;
    // Deactivating forgets the request, so a later activation plays nothing unless a new play call
    // came in between.
    if (active)
        Replay();
    else
        m_Mode = Mode::None;
}

void CGateBody::Replay()
{
    for (const std::unique_ptr<ILinkedBody>& body : m_Bodies) {
        if (m_Mode == Mode::Play)
            body->PlayAnimation(m_Key, m_fPhase);
        else if (m_Mode == Mode::PlayScaled)
            body->PlayAnimationScaled(m_Key, m_fPhase, m_fSpeed);
    }
}

bool CGateBody::HasGround()
{
    return std::any_of(m_Bodies.begin(), m_Bodies.end(), [](const std::unique_ptr<ILinkedBody>& body) { return body->HasGround(); });
}

MeshStatusRef CGateBody::FindStatus(std::uint8_t id) const
{
    const auto found = m_Statuses.find(id);
    return found != m_Statuses.end() ? found->second : nullptr;
}

MeshStatusRef CGateBody::GetTopStatus(std::uint8_t& id) const
{
    // While the slot is empty this gives id 0 and a null status.
    id = m_byTopStatus;
    return m_TopStatus;
}

void CGateBody::AddStatus(std::uint8_t id, MeshStatusRef status)
{
    if (id <= kLastTableStatus) {
        // emplace leaves an existing entry alone: a second status for the same id is ignored until
        // the first is removed.
        m_Statuses.emplace(id, std::move(status));
    } else if (id > m_byTopStatus) {
        // Only a strictly higher id takes the slot. With 120 held, 110 is dropped and 150 replaces
        // 120; removing 150 then leaves the slot empty and does not bring 120 back.
        m_byTopStatus = id;
        m_TopStatus = std::move(status);
    }
}

void CGateBody::RemoveStatus(std::uint8_t id)
{
    if (id <= kLastTableStatus) {
        m_Statuses.erase(id);
    } else if (id == m_byTopStatus) {
        // Zero can mark the empty slot because ids held there are above kLastTableStatus. Removing
        // an id that does not hold the slot changes nothing.
        m_byTopStatus = 0;
        m_TopStatus = nullptr;
    }
}

} // namespace Framework::DollStage::Doll::Linked
