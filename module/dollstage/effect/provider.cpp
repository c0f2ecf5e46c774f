/*
 * Runs one effect instance: its units, its clock and its matrix. Init or InitLine binds it to a
 * doll and creates its units from the scene table; a play call then picks a scene, starts the
 * units and sets the mode. From there OnTick advances the time and GetTransform places the effect,
 * either on its owner doll or, while the moving flag is set, by the mode's own rule. The sketch
 * book asks it for visibility, nodes and drawing data, which it gives only while playing.
 */
#include "module/dollstage/effect/provider.h"

#include <algorithm>
#include <string>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/linked.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Effect {

namespace {

constexpr std::int32_t kNoBone = -1;

IDoll* FindEffectDoll(std::uint32_t doll)
{
    IDoll::IReference* dolls = IDoll::IReference::ms_pInstance;
    return dolls != nullptr ? dolls->Find(doll) : nullptr;
}

// The doll's size, at least 1.
float LiftOf(const IDoll& doll) { return std::max(doll.GetSize(), 1.0f); }

Platform::Vector2 FacingOf(const IDoll& doll)
{
    Platform::Vector2 facing;
    doll.GetDirection(facing.x, facing.y);
    return facing;
}

// The matrix that turns the facing toward the direction, then moves to the position.
Platform::Matrix FlightMatrix(const Platform::Vector3& direction, const Platform::Vector3& position)
{
    return Platform::MatrixRotationQuaternion(Math::RotationFromDirection(direction)) *
           Platform::MatrixTranslation(position.x, position.y, position.z);
}

// The part of the flight behind at the elapsed time (not clamped); a fly time of 0 puts the
// flight at its end at once.
float FlightFraction(std::uint32_t elapsed, std::uint32_t flyTime)
{
    // Both times become floats before dividing, so 250 of 1000 gives 0.25 and not 0; 1500 of 1000
    // gives 1.5, past the target.
    return flyTime != 0 ? static_cast<float>(elapsed) / static_cast<float>(flyTime) : 1.0f;
}

// Visits the unit keys of a unit number with the line point of each (0 off a line): the number
// shifted left 16 bits, or-ed with each point 1 to points on a line.
template <typename Visit>
void ForEachUnitKey(std::int32_t number, std::uint32_t points, Visit visit)
{
    // Number 3 gives the key 0x30000 off a line, and 0x30001 and 0x30002 on a line of two points.
    // Point numbers must stay below 65536 or they would run into the number's bits.
    const std::uint32_t base = static_cast<std::uint32_t>(number) << 16;
    for (std::uint32_t i = points == 0 ? 0 : 1; i <= points; ++i)
        visit(base | i, i);
}

} // namespace

// The two bone ids are looked up once by name, so GetTransform can compare plain numbers.
Provider::Provider()
    : m_nTopBone(Framework::ResManager::IResource::IBoneID::IdOf("top")),
      m_nCenterBone(Framework::ResManager::IResource::IBoneID::IdOf("center"))
{
}

Provider::~Provider()
{
    // An instance that was never bound has joined nothing, so it must not post an end either.
    if (!m_bBound)
        return;
    // The doll is looked up anew, as it may have gone since the last use. One with no effects left
    // is passed over without a log entry.
    if (IDoll* owner = RefreshOwner(); owner != nullptr && !owner->GetEffects().empty() && !owner->RemoveEffect(m_dwId))
        Util::NullLog("없는 이펙트를 지우려 함");
    // Only an instance that reached the book takes its id out again; a line effect that gave up
    // before Draw must not remove another's entry.
    if (m_bDrawn) {
        if (auto* book = Sketch::CSketchBook::ms_pInstance)
            book->Unregister(m_dwId, Sketch::kGroupEffects);
    }
    // Units are released through the list alone, since the map holds the same pointers and would
    // release them twice.
    if (IUnit::IFactory* units = IUnit::IFactory::ms_pInstance) {
        for (IUnit* unit : m_UnitList)
            units->Release(unit);
    }
    m_Units.clear();
    m_UnitList.clear();
    PostEnd();
}

IDoll* Provider::RefreshOwner()
{
    // The doll is found by id each time, so a doll that has been removed gives null instead of an
    // outdated pointer.
    m_pOwnerDoll = FindEffectDoll(m_dwDoll);
    return m_pOwnerDoll;
}

void Provider::Draw()
{
    if (auto* book = Sketch::CSketchBook::ms_pInstance) {
        book->Register(m_dwId, this, Sketch::kGroupEffects);
        m_bDrawn = true;
    }
}

void Provider::PostEnd() const
{
    // Sent when the last loop is over and again on destruction, so a receiver must cope with two
    // ends for one id.
    PostMessageToKernel(new Message::Effect::NotifyEnd(m_dwDoll, m_dwId));
}

bool Provider::IsInside(const Sketch::Frustum& frustum, const Sketch::CornerRays&)
{
    if (m_byPlaying == 0)
        return false;
    // An effect without units is never inside, as any_of is false for an empty list.
    return std::any_of(m_UnitList.begin(), m_UnitList.end(), [&](IUnit* unit) { return unit->IsInside(frustum); });
}

void Provider::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    if (m_byPlaying == 0)
        return;
    for (IUnit* unit : m_UnitList)
        unit->GetNodes(map, nodes);
}

void Provider::Collect(std::uint32_t, SFrameDescription& frame)
{
    if (m_byPlaying == 0)
        return;
    for (IUnit* unit : m_UnitList) {
        if (unit->IsEnabled() && !unit->IsFinished())
            unit->Collect(frame);
    }
}

void Provider::OnTick(Framework::System::IMessage* tick)
{
    // The reference may be handed any message, so the type is checked before the cast to the time
    // message.
    if (m_byPlaying == 0 || tick == nullptr || tick->GetType() != CTimeMsg::kType)
        return;
    const std::uint32_t dt = static_cast<const CTimeMsg*>(tick)->m_dwElapsed;
    // A pass of no length counts as more passes than any loop count.
    if (m_dwLoop > 0 && (m_dwLifetime == 0 || m_dwElapsed / m_dwLifetime > m_dwLoop) && m_byAllFinished != 0) {
        // With loop 2 and lifetime 1000 this is reached at an elapsed time of 3000 at the earliest
        // (3000 / 1000 = 3 > 2), and only if the previous tick left no unit running. Loop 0 never
        // gets here. Clearing the playing flag keeps later ticks from posting again.
        PostEnd();
        m_byPlaying = 0;
        return;
    }
    // Assumed finished until a unit's Update returns true; disabled and finished units are not
    // updated and do not hold up the end.
    m_byAllFinished = 1;
    for (IUnit* unit : m_UnitList) {
        if (unit->IsEnabled() && !unit->IsFinished() && unit->Update(dt))
            m_byAllFinished = 0;
    }
    // A pass is over once its time exceeds the lifetime. Loop 0 rewinds without limit; with loop 2
    // and lifetime 1000, rewinding stops once 2000 is reached. The product is formed in 64 bits so
    // that a long lifetime times the loop count cannot wrap.
    if (m_dwPassTime > m_dwLifetime &&
        (m_dwLoop == 0 || static_cast<std::uint64_t>(m_dwLifetime) * m_dwLoop > m_dwElapsed)) {
        for (IUnit* unit : m_UnitList)
            unit->Rewind();
        m_dwPassTime = 0;
    }
    // Time moves on after the checks above, so they judge the time before this tick, while the
    // flight check below sees the new time.
    m_dwElapsed += dt;
    m_dwPassTime += dt;
    if ((m_Mode == EffectPlayMode::kPlayPosToPos || m_Mode == EffectPlayMode::kPlayPosToDoll) &&
        m_dwElapsed > m_dwFlyTime && m_byMoving != 0) {
        // Flights play with loop 0, so they stop here rather than through the loop check. Clearing
        // the flag makes this happen once.
        m_byMoving = 0;
        StopUnits();
    }
}

void Provider::FlyToPosition(const Platform::Vector3& target)
{
    const Platform::Vector3 way = target - m_StartPos;
    m_FlightDir = Platform::Vec3Normalize(way);
    // Computed from the start point each time, not from the last position, so a moving target
    // bends the path and no error adds up. From x = 0 to x = 10, 250 ms into a 1000 ms flight
    // gives x = 2.5.
    const Platform::Vector3 position = m_StartPos + way * FlightFraction(m_dwElapsed, m_dwFlyTime);
    m_Matrix = FlightMatrix(m_FlightDir, position);
}

void Provider::FlyToDoll(const IDoll& owner, std::int32_t bone)
{
    IDoll* target = FindEffectDoll(m_dwEndDoll);
    if (target == nullptr || !target->IsVisible()) {
        // The target is gone: the flight ends with this tick where it is.
        m_dwElapsed = m_dwFlyTime;
        return;
    }
    Platform::Matrix world;
    target->GetWorldMatrix(world);
    Platform::Matrix boneMatrix;
    if (bone != kNoBone && owner.GetBoneMatrix(static_cast<std::uint32_t>(bone), boneMatrix))
        world = boneMatrix * world;
    FlyToPosition({world.m[3][0], world.m[3][1], world.m[3][2]});
}

// The returned reference is to the member and changes with the next call, while out keeps a copy
// of this result.
const Platform::Matrix& Provider::GetTransform(Platform::Matrix& out, std::int32_t bone)
{
    IDoll* owner = RefreshOwner();
    // Without a visible owner the units are stopped and the last matrix stays in use.
    if (owner == nullptr || !owner->IsVisible()) {
        StopUnits();
        out = m_Matrix;
        return m_Matrix;
    }
    if (m_byMoving != 0) {
        switch (m_Mode) {
        case EffectPlayMode::kPlayStand:
            // The place is taken once, on the first call after PlayStand; the effect then stays
            // there even if the owner walks away.
            if (m_byStandDone == 0) {
                owner->GetWorldMatrix(m_Matrix);
                const float s = LiftOf(*owner);
                if (bone != kNoBone) {
                    Platform::Matrix boneMatrix;
                    // A bone the doll cannot supply is replaced by a point raised by the doll's
                    // size.
                    if (!owner->GetBoneMatrix(static_cast<std::uint32_t>(bone), boneMatrix))
                        boneMatrix = Platform::MatrixTranslation(0.0f, s, 0.0f);
                    m_Matrix = boneMatrix * m_Matrix;
                }
                m_Direction2D = FacingOf(*owner);
                m_FlightDir = {m_Direction2D.x, 0.0f, m_Direction2D.y};
                // The left factor applies first, so the effect is scaled around its own origin
                // before the bone and the doll move it.
                m_Matrix = Platform::MatrixScaling(s, s, s) * m_Matrix;
                m_byStandDone = 1;
            }
            break;
        case EffectPlayMode::kPlayPosToPos:
            FlyToPosition(m_EndPos);
            m_Direction2D = FacingOf(*owner);
            break;
        case EffectPlayMode::kPlayPosToDoll:
            FlyToDoll(*owner, bone);
            m_Direction2D = FacingOf(*owner);
            break;
        // An effect from PlayPos keeps the matrix and direction that call set.
        default:
            break;
        }
    } else {
        owner->GetWorldMatrix(m_Matrix);
        // A line effect hangs on its line's bone, whatever bone the caller asks for.
        const std::int32_t used = m_LinePoints.empty() ? bone : m_nLineBone;
        const float s = LiftOf(*owner);
        Platform::Matrix boneMatrix;
        // Top and center are heights above the doll, not real bones: size 1.5 gives 3.0 and 1.5,
        // and size 0.4, raised to 1, gives 2.0 and 1.0. Any other bone the doll lacks leaves the
        // effect at the doll's own matrix.
        if (used == m_nTopBone)
            m_Matrix = Platform::MatrixTranslation(0.0f, 2.0f * s, 0.0f) * m_Matrix;
        else if (used == m_nCenterBone)
            m_Matrix = Platform::MatrixTranslation(0.0f, s, 0.0f) * m_Matrix;
        else if (used != kNoBone && owner->GetBoneMatrix(static_cast<std::uint32_t>(used), boneMatrix))
            m_Matrix = boneMatrix * m_Matrix;
        if (m_Mode == EffectPlayMode::kPlayActor)
            m_Matrix = Platform::MatrixScaling(s, s, s) * m_Matrix;
        m_Direction2D = FacingOf(*owner);
    }
    out = m_Matrix;
    return m_Matrix;
}

void Provider::Bind(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId)
{
    // From here on the destructor has something to undo, even if the owner is not found.
    m_bBound = true;
    m_dwDoll = doll;
    m_dwId = id;
    m_dwEffectId = effectId;
    m_byMoving = 0;
    RefreshOwner();
}

IDoll* Provider::JoinOwner()
{
    // Uses the pointer Bind has just refreshed, so Bind must run first. Null tells the caller to
    // create no units; a refused AddEffect is only logged and the owner is still returned.
    IDoll* owner = m_pOwnerDoll;
    if (owner == nullptr) {
        Util::NullLog("Effect Provider - 존재 하지 않는 Object Doll을 참조하였습니다.");
        return nullptr;
    }
    if (!owner->IsVisible())
        return nullptr;
    if (!owner->AddEffect(m_dwId))
        Util::NullLog("같은 이펙트를 생성하려 함");
    return owner;
}

void Provider::InitLine(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId, const std::string& line)
{
    Bind(doll, id, effectId);
    m_strLine = line;
    IDoll* owner = JoinOwner();
    if (owner == nullptr)
        return;
    Doll::BodyLines lines;
    owner->GetWeaponLine(lines, line);
    // A line without its bone hangs on none.
    if (lines.lines.empty())
        return;
    // Only the first line is used. The points must be stored before CreateUnits, which makes one
    // unit per point.
    m_LinePoints.assign(lines.lines.front().begin(), lines.lines.front().end());
    m_nLineBone = lines.bones.empty() ? kNoBone : static_cast<std::int32_t>(lines.bones.front());
    CreateUnits();
    Draw();
}

void Provider::Init(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId)
{
    m_Matrix = Platform::MatrixIdentity();
    Bind(doll, id, effectId);
    // Drawn before the owner is checked, unlike a line effect, so this instance is in the book
    // even when it gets no units.
    Draw();
    if (JoinOwner() != nullptr)
        CreateUnits();
}

void Provider::CreateUnits()
{
    using Framework::DriverKernel::Table::IEffectScene;
    using Framework::DriverKernel::Table::IEffectUnit;
    IEffectScene* scenes = IEffectScene::ms_pInstance;
    m_pDesc = scenes != nullptr ? scenes->Find(m_dwEffectId) : nullptr;
    IEffectUnit* descs = IEffectUnit::ms_pInstance;
    IUnit::IFactory* factory = IUnit::IFactory::ms_pInstance;
    if (m_pDesc == nullptr || descs == nullptr || factory == nullptr)
        return;
    const auto points = static_cast<std::uint32_t>(m_LinePoints.size());
    for (const auto& [number, name] : m_pDesc->resources) {
        // A resource whose name the unit table does not know is skipped and the others are still
        // created.
        const auto* desc = descs->Find(name);
        if (desc == nullptr)
            continue;
        ForEachUnitKey(number, points, [&](std::uint32_t key, std::uint32_t) {
            // A key that appears twice keeps its first unit.
            if (m_Units.count(key) != 0)
                return;
            if (IUnit* unit = factory->Create(*desc, this)) {
                // The map finds a unit by key for Begin, the list serves the walks over all units;
                // both hold the same pointer.
                m_Units.emplace(key, unit);
                m_UnitList.push_back(unit);
            }
        });
    }
}

IUnit* Provider::FindUnit(std::uint32_t key) const
{
    const auto found = m_Units.find(key);
    return found != m_Units.end() ? found->second : nullptr;
}

void Provider::Begin(EffectPlayMode mode, std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    // Nothing changes without a scene description, and since nothing is returned, the play calls
    // test m_pDesc again before setting their own state.
    if (m_pDesc == nullptr)
        return;
    m_Mode = mode;
    m_dwLoop = loop;
    m_dwStart = start;
    m_dwScene = scene;
    m_dwLifetime = lifetime;
    // The clock begins at the start time, so a 1000 ms flight started at 400 is already 0.4 of the
    // way along.
    m_dwElapsed = start;
    m_dwPassTime = 0;
    // Cleared for every mode; the modes that place themselves set it again after Begin.
    m_byMoving = 0;
    m_byPlaying = 1;
    const auto found = m_pDesc->mapScenes.find(scene);
    if (found == m_pDesc->mapScenes.end() || found->second == nullptr) {
        Util::NullLog("Scene - " + std::to_string(scene) + "  Effect Play Fail !!");
        return;
    }
    const auto points = static_cast<std::uint32_t>(m_LinePoints.size());
    const float seconds = static_cast<float>(lifetime) * 0.001f;
    for (const auto& control : found->second->controls) {
        // Walks the same keys CreateUnits made, so on a line one control starts the unit of each
        // point.
        ForEachUnitKey(control->unitId, points, [&](std::uint32_t key, std::uint32_t point) {
            IUnit* unit = FindUnit(key);
            if (unit == nullptr) {
                Util::NullLog("Unit - " + std::to_string(key) + "  Effect Play Fail !!");
                // Leaves only this key; the remaining units are still started.
                return;
            }
            unit->SetEnabled(control->active);
            if (!unit->IsEnabled())
                return;
            unit->Start(*control, seconds, start);
            // A line unit stands on its point in place of the control's offset.
            if (point != 0) {
                // Points are numbered from 1 in the keys but from 0 in the list.
                const Platform::Vector3& place = m_LinePoints[point - 1];
                unit->SetOffset(place.x, place.y, place.z);
            }
        });
    }
    m_Matrix = Platform::MatrixIdentity();
}

void Provider::Play(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    Begin(EffectPlayMode::kPlay, loop, start, scene, lifetime);
}

void Provider::PlayActor(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    Begin(EffectPlayMode::kPlayActor, loop, start, scene, lifetime);
}

void Provider::PlayStand(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    Begin(EffectPlayMode::kPlayStand, loop, start, scene, lifetime);
    if (m_pDesc == nullptr)
        return;
    // Set after Begin, which clears the moving flag. Resetting the second flag makes GetTransform
    // take the owner's place afresh.
    m_byMoving = 1;
    m_byStandDone = 0;
}

void Provider::StopUnits()
{
    for (IUnit* unit : m_UnitList) {
        unit->Stop();
        // Particle units stay enabled, so OnTick and Collect still visit them until they finish;
        // the others vanish at once.
        if (unit->GetType() != kUnitParticle)
            unit->SetEnabled(false);
    }
}

void Provider::Stop()
{
    m_byMoving = 0;
    StopUnits();
}

void Provider::PlayPos(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime,
                       const Platform::Vector3& position, const Platform::Vector3& direction)
{
    Begin(EffectPlayMode::kPlayPos, loop, start, scene, lifetime);
    if (m_pDesc == nullptr)
        return;
    m_StartPos = position;
    // Must follow Begin, which resets the matrix to identity.
    m_Matrix = Platform::MatrixTranslation(position.x, position.y, position.z);
    m_Direction2D = {direction.x, direction.z};
    m_byMoving = 1;
}

void Provider::PlayPosToPos(const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t start,
                            std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime)
{
    m_StartPos = from;
    m_EndPos = to;
    m_dwFlyTime = flyTime;
    Begin(EffectPlayMode::kPlayPosToPos, 0, start, scene, lifetime);
    m_byMoving = m_pDesc != nullptr ? 1 : 0;
}

void Provider::PlayPosToDoll(const Platform::Vector3& from, std::uint32_t targetDoll, std::uint32_t start,
                             std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime)
{
    m_StartPos = from;
    // The target is kept as an id and looked up for each transform, so it may move or disappear
    // during the flight.
    m_dwEndDoll = targetDoll;
    m_dwFlyTime = flyTime;
    Begin(EffectPlayMode::kPlayPosToDoll, 0, start, scene, lifetime);
    m_byMoving = m_pDesc != nullptr ? 1 : 0;
}

} // namespace Framework::DollStage::Effect
