/*
 * Puts one main body into the scene as a doll: it registers the doll for drawing and picking,
 * sorts incoming messages and answers questions about place and shape by asking the body. Attach
 * must run before the doll can be found, and Detach undoes it. Messages are either handled here or
 * passed on to the body. Three flags, for visible, culled and intersectable, are set separately
 * and together decide whether the doll is drawn or picked.
 */
#include "module/dollstage/doll/human/humanimpl.h"

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/human/splitbody.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/resmanager/resource/units/map.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/script/lua.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "platform/debug.h"

namespace Framework::DollStage::Doll::Human {

namespace {

using CreatureRegistry = Framework::Collision::Creature::IReference;

// Can be null, so callers test it before use.
Sketch::CSketchBook* Sketches() { return Sketch::CSketchBook::ms_pInstance; }

} // namespace

HumanImpl::HumanImpl(std::unique_ptr<IMainBody> body, const CCreateHumanDollMsg& message)
    : m_pMainBody(std::move(body))
{
    // Only copies values; no registry knows the doll until Attach is called.
    m_dwId = message.GetDollId();
    m_dwParentId = message.GetParentId();
    m_byIntersectable = message.m_byIntersectable;
    m_dwUserValue = message.m_dwClassWord;
    // Mind the crossing: display value B becomes the split effect kind and A the monster type.
    // Split hands both on.
    m_bySplitEffectKind = message.m_byDisplayB;
    m_byMonsterType = message.m_byDisplayA;
}

// The registries were given a pointer to this object, so it has to be taken out before its members
// go.
HumanImpl::~HumanImpl() { Detach(); }

void HumanImpl::Attach()
{
    if (Sketch::CSketchBook* sketches = Sketches()) {
        sketches->Register(m_dwId, this, Sketch::kGroupHumans);
        m_bUnitRegistered = true;
    }
    // Brings the body in line with the current cull mark, since SetCulled tells it only about
    // changes.
    m_pMainBody->SetVisible(m_byCulled == 0);
    if (CreatureRegistry* creatures = CreatureRegistry::ms_pInstance)
        m_bCreatureRegistered = creatures->Add(this);
}

void HumanImpl::Detach()
{
    // Removal goes by id alone. Without the flag, a doll that was never added could ask for the
    // removal of an entry that is not its own.
    if (CreatureRegistry* creatures = CreatureRegistry::ms_pInstance; creatures != nullptr && m_bCreatureRegistered)
        creatures->Remove(m_dwId);
    // Clearing the flags lets Detach run again, as it does from the destructor, without touching
    // the registries twice.
    m_bCreatureRegistered = false;
    if (Sketch::CSketchBook* sketches = Sketches(); sketches != nullptr && m_bUnitRegistered)
        sketches->Unregister(m_dwId, Sketch::kGroupHumans);
    m_bUnitRegistered = false;
    EndEffects();
}

bool HumanImpl::IsForThisDoll(const Framework::System::IMessage* message) const
{
    // The order matters: the cast is valid only once the message is known to be a delivery.
    return message->IsDelivery() && static_cast<const Framework::System::Message::IDelivery*>(message)->GetTarget() == m_dwId;
}

bool HumanImpl::OnMessage(Framework::System::IMessage* message)
{
    if (m_pMainBody == nullptr) {
        Platform::DebugTrap("m_pMainBody != NULL");
        return false;
    }
    switch (message->GetType()) {
    case CTimeMsg::kType:
        // Registering again refiles the unit under the zones it touches now.
        if (Sketch::CSketchBook* sketches = Sketches(); sketches != nullptr && m_bUnitRegistered)
            sketches->Register(m_dwId, this, Sketch::kGroupHumans);
        // The body gets the time message too, through the call at the end.
        break;
    case CChangeIntersectableMsg::kType:
        // Leaving the switch does not drop the message: one meant for another doll is still
        // offered to the body.
        if (!IsForThisDoll(message))
            break;
        // Taken while culled too: a pick refuses a culled doll anyway, and a doll made unpickable
        // out of view must not come back pickable.
        m_byIntersectable = static_cast<const CChangeIntersectableMsg*>(message)->m_byFlag;
        return true;
    case CDollCommandMsg::kType:
        if (!IsForThisDoll(message))
            break;
        RunCommands(*static_cast<const CDollCommandMsg*>(message));
        return true;
    case CDeathEffectMsg::kType:
        // Unlike the cases above, a death effect for another doll ends here and does not reach the
        // body.
        if (!IsForThisDoll(message))
            return false;
        m_pMainBody->Execute(TDoll::CDeathEffectCmd());
        return true;
    case CActiveCollisionMsg::kType:
        // Does nothing but report whether the message was for this doll.
        return IsForThisDoll(message);
    case Framework::DollStage::Message::Human::Visible::kType:
        if (!IsForThisDoll(message))
            break;
        m_byVisible = static_cast<const Framework::DollStage::Message::Human::Visible*>(message)->m_byVisible;
        return true;
    default:
        break;
    }
    return m_pMainBody->OnMessage(message);
}

void HumanImpl::RunCommands(const CDollCommandMsg& batch)
{
    // Commands run in the order of the batch, and empty entries are skipped.
    for (const auto& command : batch.GetCommands()) {
        if (command == nullptr)
            continue;
        // Later split commands fail this test and go to the body like any other command.
        if (command->GetType() == TDoll::kSplit && m_bySplitDone == 0) {
            // The doll's first split command is spent whether or not the split comes about.
            m_bySplitDone = 1;
            Split(static_cast<const TDoll::CSplitCmd&>(*command));
            continue;
        }
        // A command that nobody takes is dropped.
        m_pMainBody->Execute(*command);
    }
}

void HumanImpl::Split(const TDoll::CSplitCmd& command)
{
    // Without Lua, a factory or a split script, the matching fields keep their defaults and
    // SplitBody is called all the same.
    SplitContext context;
    context.dollId = m_dwId;
    context.effectKind = m_bySplitEffectKind;
    context.monsterType = m_byMonsterType;
    if (ILua* lua = ILua::ms_pInstance)
        context.state = lua->GetState();
    const IDoll::IFactory* factory = IDoll::IFactory::ms_pInstance;
    const Framework::ResManager::Resource::Units::LuaScript* script = factory != nullptr ? factory->GetSplitScript() : nullptr;
    if (script != nullptr)
        context.script = &script->GetText();
    // Passes the owning pointer itself, so do not keep a plain pointer to the body across this
    // call.
    SplitBody(m_pMainBody, command, context);
}

bool HumanImpl::GetWeaponLine(BodyLines& line, const std::string& linkedBody)
{
    // The list may already hold lines from the caller, so success means that it grew, not that it
    // is filled.
    const std::size_t before = line.lines.size();
    m_pMainBody->FindLine(line, linkedBody, Linked::kWeaponLinePart);
    return line.lines.size() > before;
}

void HumanImpl::GetWorldMatrix(Platform::Matrix& world) const { m_pMainBody->GetWorldMatrix(world); }

float HumanImpl::GetSize() const { return m_pMainBody->GetHalfHeight(); }

bool HumanImpl::GetBoneMatrix(std::uint32_t bone, Platform::Matrix& matrix) const
{
    return m_pMainBody->GetBoneMatrix(bone, matrix);
}

void HumanImpl::GetDirection(float& x, float& z) const { m_pMainBody->GetDirection(x, z); }

bool HumanImpl::IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays& /*corners*/)
{
    // Asked first, so a body beyond the ring is refused without working out its bounds.
    if (m_pMainBody->IsBeyondCullRing())
        return false;
    Math::Box box;
    m_pMainBody->GetBounds(box);
    // A box that is only partly in view counts as inside.
    return Math::BoxFrustumTestAt(box.low, box.high, frustum) != Math::kOutside;
}

void HumanImpl::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    if (map == nullptr)
        return;
    Math::Box box;
    m_pMainBody->GetBounds(box);
    // Zones lie on the ground, so only x and z of the bounds are used and height plays no part.
    map->VisitZones({box.low.x, box.low.z}, {box.high.x, box.high.z}, nodes);
}

void HumanImpl::Collect(std::uint32_t /*ownerId*/, SFrameDescription& frame)
{
    // The two marks are independent: a doll hidden by message stays hidden when it comes back into
    // view.
    if (m_byVisible != 0 && m_byCulled == 0)
        m_pMainBody->Collect(frame);
}

void HumanImpl::SetCulled(bool culled)
{
    const std::uint8_t mark = culled ? 1 : 0;
    // The body hears of changes only; repeating the same state does not call it again.
    if (mark != m_byCulled)
        m_pMainBody->SetVisible(!culled);
    m_byCulled = mark;
}

bool HumanImpl::Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit)
{
    if (m_byVisible == 0 || m_byCulled != 0 || m_byIntersectable == 0)
        return false;
    if (!m_pMainBody->Intersect(ray, hit))
        return false;
    // The id is filled in only for a real hit; after a miss it is left as it was.
    hit.id = m_dwId;
    return true;
}

Platform::Vector2 HumanImpl::GetPosition()
{
    Platform::Vector2 position;
    // The y of the result holds the ground z, which GetPosition3D moves back to its place.
    m_pMainBody->GetPosition(position.x, position.y);
    return position;
}

float HumanImpl::GetHeight() { return m_pMainBody->GetHeight(); }

Platform::Vector3 HumanImpl::GetPosition3D()
{
    const Platform::Vector2 ground = GetPosition();
    return {ground.x, GetHeight(), ground.y};
}

Linked::IGateBody* HumanImpl::WholeGateBody()
{
    // Null for a body of another kind, so adding or removing a mesh status then does nothing.
    return m_pMainBody->GetKind() == kBodyWhole ? m_pMainBody->GetGateBody() : nullptr;
}

void HumanImpl::AddMeshStatus(std::uint8_t id, Linked::MeshStatusRef status)
{
    if (Linked::IGateBody* gate = WholeGateBody())
        gate->AddStatus(id, std::move(status));
}

void HumanImpl::RemoveMeshStatus(std::uint8_t id)
{
    if (Linked::IGateBody* gate = WholeGateBody())
        gate->RemoveStatus(id);
}

} // namespace Framework::DollStage::Doll::Human
