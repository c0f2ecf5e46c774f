/*
 * Runs the four kinds of remote attack: a flying bolt, a homing missile, a trap and a timer. Start
 * reads the action record and the row of the remote, shows a doll or an effect and works out the
 * times; Update then compares these times and places with the present and sends contact and expiry
 * reports, which it does only for remotes that are IsMine. The shared base supplies the row
 * values, the search through the attack targets and the packets, and lets the expiry go out just
 * once. The destructors take away what Start put on show, so the ids and effect keys used at both
 * ends must agree.
 */
#include "module/modelcenter/model2/actor/remote/assault.h"

#include <algorithm>

#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/model2/actor/attack/itarget.h"
#include "module/modelcenter/model2/actor/decodedaction.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/actor/remote/remote.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"
#include "share/logicobject/creature/iremote.h"
#include "share/logicobject/creature/remote/iflyweight.h"
#include "share/packet/position.h"
#include "share/packet/truncate.h"

namespace Framework::ModelCenter::Model2::Actor::Attack {

namespace {

using Packet::ActionRecord;

constexpr std::uint32_t kContactOpcode = 0x06020002;
constexpr std::uint32_t kExpiryOpcode = 0x05120003;
// The model effects of remote attacks are keyed from here by their effect number.
constexpr std::uint32_t kEffectKeyBase = 0x640000;
// Where a caster's bolt leaves: this share of its label height, or this height when the caster is
// not in view.
constexpr float kCasterHeightShare = 0.7f;
constexpr float kUnseenCasterHeight = 1.5f;
// How early a hit or an end is reported, and how early a trap or timer looks for targets.
constexpr std::uint32_t kReportLead = 100;
constexpr std::uint32_t kContactLead = 300;
// Longer homing flights play a little longer than they fly.
constexpr std::uint32_t kLongFlight = 200;
constexpr std::uint32_t kFlightTail = 100;
constexpr std::uint32_t kHomingSlots = 5;
// The placements of a timer.
constexpr std::uint8_t kOnActor = 1;
constexpr std::uint8_t kOnGround = 2;

// The row's values as the assaults read them.
namespace RowColumn {
std::uint16_t EffectNumber(const Framework::Creature::Remote::Stock& row) { return row.wValue11; }
std::uint16_t EffectValue(const Framework::Creature::Remote::Stock& row) { return row.wValue12; }
std::uint32_t Duration(const Framework::Creature::Remote::Stock& row) { return row.dwValue13; }
std::uint16_t MaximumRange(const Framework::Creature::Remote::Stock& row) { return row.wValue14; }
// Only the low byte of the column counts, so 260 would be read as 4.
std::uint8_t ContactRadius(const Framework::Creature::Remote::Stock& row) { return static_cast<std::uint8_t>(row.wValue15); }
std::uint32_t ContactPeriod(const Framework::Creature::Remote::Stock& row) { return row.dwValue16; }
} // namespace RowColumn

// The point at the height above the ground at (x, z).
Platform::Vector3 GroundPoint(float x, float height, float z)
{
    // Ground points are two-dimensional, and their y is the z of the world. Without a collision
    // facade the ground lies at 0.
    Framework::Collision::IFacade* facade = Framework::Collision::IFacade::GetInstance();
    return {x, (facade != nullptr ? facade->GetHeight({x, z}) : 0.0f) + height, z};
}

// Whether the cell under (x, z) cannot be entered.
bool IsBlocked(const Platform::Vector2& point)
{
    Framework::Collision::IMap* map = Framework::Collision::IMap::ms_pInstance;
    // The fractions are cut off, so x = 12.9 is looked up in cell 12. Without a map nothing is
    // blocked.
    return map != nullptr && !map->IsMovableCell({Packet::TruncateToInt32(point.x), Packet::TruncateToInt32(point.y)});
}

// Where the actor's bolt leaves, on the ground: its position at its share of its label height,
// or the record's place when it is not in view.
Platform::Vector3 LaunchPoint(std::uint32_t caster, const ActionRecord& record)
{
    if (IActor* actor = IActor::IRepository::FindRegistered(caster)) {
        const Platform::Vector2 at = actor->GetPosition();
        // An actor in view but without a state launches from the ground itself. A label height of
        // 2.0 gives a launch at 1.4.
        const float height = actor->GetState() != nullptr ? actor->GetState()->GetLabelHeight() : 0.0f;
        return GroundPoint(at.x, height * kCasterHeightShare, at.y);
    }
    const Platform::Vector2 at = PlaceOf(record).position;
    return GroundPoint(at.x, kUnseenCasterHeight, at.y);
}

// The milliseconds from the time to now; 0 for a time ahead.
std::uint32_t Since(std::uint32_t time, std::uint32_t now)
{
    const std::int32_t gone = TimeAhead(now, time);
    return gone > 0 ? static_cast<std::uint32_t>(gone) : 0;
}

void PostDestroy(std::uint32_t doll) { PostMessageToKernel(new CDestroyDollMsg(doll)); }

// How far the lag reaches into the current period; a period of 0 ticks on every due step.
std::uint32_t Within(std::uint32_t lag, std::uint32_t period) { return period != 0 ? lag % period : 0; }

} // namespace

// ---- the common part ----

std::uint32_t IAssault2::Id() const { return m_Remote.GetRemoteInfo().GetId(); }

std::uint32_t IAssault2::Owner() const { return m_Remote.GetRemoteInfo().GetOwner(); }

const Packet::ActionRecord& IAssault2::Record() const { return m_Remote.GetRecord(); }

// Looked up anew on each call and null when the remote is gone, so the callers test it before they
// use a column.
const Framework::Creature::Remote::Stock* IAssault2::Row() const
{
    const Framework::Creature::IRemote* remote = m_Remote.GetRemoteInfo().GetRemote();
    return remote != nullptr ? remote->GetStock() : nullptr;
}

std::uint32_t IAssault2::TargetKind() const
{
    const Framework::Creature::IRemote* remote = m_Remote.GetRemoteInfo().GetRemote();
    if (remote == nullptr)
        return 0;
    // The uint32 at byte 36 of the description, whose first two bytes are the row number.
    const std::uint8_t* kind = remote->GetRecord()->byData + 34;
    // Put together byte by byte with the lowest first, which needs no alignment: 01 02 00 00 gives
    // 513.
    return kind[0] | kind[1] << 8 | kind[2] << 16 | static_cast<std::uint32_t>(kind[3]) << 24;
}

std::uint16_t IAssault2::EffectNumber() const { return Row() != nullptr ? RowColumn::EffectNumber(*Row()) : 0; }

std::uint32_t IAssault2::Duration() const { return Row() != nullptr ? RowColumn::Duration(*Row()) : 0; }

// Play and Stop must be given the same key. An effect number of 5 gives 0x640005; without a row
// the key is the bare base.
std::uint32_t IAssault2::EffectKey() const { return kEffectKeyBase + EffectNumber(); }

// The owner is the doll that carries the effect: the remote itself, or the actor that a timer sits
// on. The time already gone since the record is passed along, so an effect shown late is not
// treated as just begun.
void IAssault2::PlayEffect(std::uint32_t owner) const
{
    IEffect::IHandler* effects = IEffect::IHandler::ms_pInstance;
    if (effects == nullptr || Row() == nullptr)
        return;
    effects->Play(owner, EffectKey(), RowColumn::EffectValue(*Row()), Duration(), Since(Record().GetTime(), ServerNow()), 1);
}

// Calls contact for each target within the row's radius, leaving out the owner of the remote,
// until contact returns false. The repository itself keeps the position between First and Next, so
// a contact must not start a second walk through it.
template <typename Contact>
void IAssault2::ForTargetsAt(const Platform::Vector2& point, Contact contact) const
{
    ITarget::IRepository* targets = ITarget::IRepository::ms_pInstance;
    if (targets == nullptr || Row() == nullptr)
        return;
    const float radius = RowColumn::ContactRadius(*Row());
    const std::uint32_t side = TargetKind();
    for (ITarget* target = targets->First(); target != nullptr; target = targets->Next()) {
        if (target->GetId() != Owner() && target->IsInRange(point.x, point.y, radius, side) && !contact(target->GetId()))
            return;
    }
}

// The doll is created under the remote's own id, the same id that the destructors destroy. A trap
// or a ground timer passes the same point twice with no direction and speed 0, which gives an
// object that stays in place.
void IAssault2::PostFlyObject(const Platform::Vector3& from, const Platform::Vector3& to, const Platform::Vector3& direction,
                              float speed) const
{
    auto* doll = new CCreateFlyObjectDollMsg(Id());
    doll->m_fFrom[0] = from.x;
    doll->m_fFrom[1] = from.y;
    doll->m_fFrom[2] = from.z;
    doll->m_fTo[0] = to.x;
    doll->m_fTo[1] = to.y;
    doll->m_fTo[2] = to.z;
    doll->m_fDirection[0] = direction.x;
    doll->m_fDirection[1] = direction.y;
    doll->m_fDirection[2] = direction.z;
    doll->m_fSpeed = speed;
    PostMessageToKernel(doll);
}

void IAssault2::ReportContact(std::uint32_t target) const
{
    // The 24 bytes are 16 of header, then the remote's id and the target's id.
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kContactOpcode, 24, ServerNow());
    Network::PutU32(*packet, 16, Id());
    Network::PutU32(*packet, 20, target);
    CSenderSelector::SendThroughInstance(packet);
    Util::NullLog(Util::Format("RemoteContact (SendTargetHit). remote: %d, target: %d", static_cast<std::int32_t>(Id()),
                               static_cast<std::int32_t>(target)));
}

// The flag is set before the packet is made. It is also what IsExpiryReported lets the Update
// methods test, so a remote reported as expired finds no further targets.
void IAssault2::ReportExpiry()
{
    if (m_bExpiryReported)
        return;
    m_bExpiryReported = true;
    Network::PacketBuffer* packet = Network::PacketHeader::Make(kExpiryOpcode, 20, ServerNow());
    Network::PutU32(*packet, 16, Id());
    CSenderSelector::SendThroughInstance(packet);
}

namespace Assault2 {

// ---- fly ----

Fly::~Fly() { PostDestroy(Id()); }

void Fly::Start()
{
    if (Row() == nullptr)
        return;
    const ActionRecord& record = Record();
    m_Start = LaunchPoint(Owner(), record);
    // The destination lies in the record as two 16-bit coordinates and one direction byte; only
    // the position is used.
    const Platform::Vector2 at = PlaceOf(Packet::WirePosition{record.U16<ActionRecord::kFlyDestinationAt>(),
                                                               record.U16<ActionRecord::kFlyDestinationAt + 2>(),
                                                               record.U8<ActionRecord::kFlyDestinationAt + 4>()})
                                           .position;
    const Platform::Vector3 destination = GroundPoint(at.x, Packet::DecodeCoordinate(record.U16<ActionRecord::kFlyHeightAt>()), at.y);
    // The destination gives only the direction. It is brought to length 1 so that the speed alone
    // sets the distance, and a length of 0 must not be divided by.
    Platform::Vector3 direction = destination - m_Start;
    const float length = Platform::Vec3Length(direction);
    if (length > 0.0f) {
        direction /= length;
    } else {
        // Start and destination coincide: the record's facing.
        const Platform::Vector2 facing = PlaceOf(record).direction;
        direction = {facing.x, 0.0f, facing.y};
    }
    const float speed = Packet::DecodeCoordinate(record.U16<ActionRecord::kFlySpeedAt>());
    // The flight ends where speed and duration lead, which may be short of the destination or
    // beyond it: a speed of 20 for 1500 ms gives 30 units.
    const Platform::Vector3 end = m_Start + direction * (speed * static_cast<float>(Duration()) / 1000.0f);
    PostFlyObject(m_Start, end, direction, speed);
    PlayEffect(Id());
}

// A wall is tested before the range and the range before the targets, so a bolt inside a blocked
// cell hits nobody. After a hit that stops the bolt, all three tests are skipped.
void Fly::Update()
{
    if (!IsMine() || IsExpiryReported() || m_bStopped || Row() == nullptr)
        return;
    const Platform::Vector2 at = m_Remote.GetPosition();
    if (IsBlocked(at)) {
        ReportExpiry();
        return;
    }
    // Measured on the ground from the launch point; the height plays no part.
    if (Platform::Vec2Length(at - Platform::Vector2{m_Start.x, m_Start.z}) > RowColumn::MaximumRange(*Row())) {
        PostMessageToKernel(new Framework::DollStage::Message::Effect::Damage(Id()));
        return;
    }
    const Framework::Creature::IRemote* remote = m_Remote.GetRemoteInfo().GetRemote();
    const bool through = remote != nullptr && remote->IsPassThrough();
    // A bolt that passes through reports each target once, which m_Hit remembers across updates.
    // Any other bolt sets m_bStopped at its first target, and the next call ends the walk, so
    // exactly one contact is sent.
    ForTargetsAt(at, [this, through](std::uint32_t target) {
        if (m_bStopped)
            return false;
        if (through) {
            if (!m_Hit.insert(target).second)
                return true;
        } else {
            m_bStopped = true;
        }
        ReportContact(target);
        return true;
    });
}

// ---- homing ----

Homing::~Homing() { StopEffect(); }

// The flag pairs each Stop with a Play, so calling this again from Update or the destructor does
// nothing. The effect hangs on the target and not on the remote, which is why it is stopped by the
// target's id and the key.
void Homing::StopEffect()
{
    if (!m_bPlaying)
        return;
    m_bPlaying = false;
    if (IEffect::IHandler* effects = IEffect::IHandler::ms_pInstance)
        effects->Stop(Record().U32<ActionRecord::kHomingTargetAt>(), EffectKey());
}

void Homing::Start()
{
    if (Row() == nullptr)
        return;
    const ActionRecord& record = Record();
    const std::uint32_t target = record.U32<ActionRecord::kHomingTargetAt>();
    const Platform::Vector3 start = LaunchPoint(record.U32<ActionRecord::kHomingSourceAt>(), record);
    const float speed = Packet::DecodeCoordinate(record.U16<ActionRecord::kHomingSpeedAt>());
    Platform::Vector3 aim;
    if (IActor* actor = IActor::IRepository::FindRegistered(target)) {
        const Platform::Vector2 at = actor->GetPosition();
        const float height = actor->GetState() != nullptr ? actor->GetState()->GetLabelHeight() : 0.0f;
        // The aim is taken once, at the target's present place. If the target moves later, the hit
        // time stays as it is worked out here.
        aim = GroundPoint(at.x, height * kCasterHeightShare, at.y);
    } else {
        // Out of view: straight ahead for the whole duration.
        const Platform::Vector2 facing = PlaceOf(record).direction * (speed * static_cast<float>(Duration()) / 1000.0f);
        aim = {start.x + facing.x, start.y, start.z + facing.y};
    }
    // A missile that does not move flies for the duration.
    const std::uint32_t flight =
        speed > 0.0f ? static_cast<std::uint32_t>(std::max(Packet::TruncateToInt32(Platform::Vec3Length(aim - start) / speed * 1000.0f), 0))
                     : Duration();
    // At least 1 ms, even when start and aim coincide. A way of 15 units at speed 10 takes 1500
    // ms: the hit falls 1500 ms after the record's time, and the effect is given 1600 ms. A flight
    // of 200 ms or less gets no extra time.
    const std::uint32_t shown = std::max(flight, 1u);
    m_dwHitTime = record.GetTime() + shown;
    if (IEffect::IHandler* effects = IEffect::IHandler::ms_pInstance) {
        effects->PlayPosToDollAt(m_dwSlot, target, EffectKey(), RowColumn::EffectValue(*Row()), start, target,
                            shown > kLongFlight ? shown + kFlightTail : shown, Since(record.GetTime(), ServerNow()), Duration());
        // The slots go round from 0 to 4 and back to 0.
        m_dwSlot = (m_dwSlot + 1) % kHomingSlots;
        m_bPlaying = true;
    }
}

// The effect ends at the hit time for everyone, but only the remote's own client reports the hit,
// and 100 ms sooner. With a hit time of 5000 the report goes out from 4900 and the effect stops
// from 5000. m_bHitReported keeps it to one report.
void Homing::Update()
{
    if (Row() == nullptr)
        return;
    const std::uint32_t now = ServerNow();
    if (TimeAhead(now, m_dwHitTime) >= 0)
        StopEffect();
    if (IsMine() && !m_bHitReported && TimeAhead(now, m_dwHitTime - kReportLead) >= 0) {
        ReportContact(Record().U32<ActionRecord::kHomingTargetAt>());
        m_bHitReported = true;
    }
}

// ---- trap ----

Trap::~Trap() { PostDestroy(Id()); }

void Trap::Start()
{
    if (Row() == nullptr)
        return;
    const ActionRecord& record = Record();
    const Platform::Vector2 at = PlaceOf(record).position;
    // On a blocked cell m_bActive stays false, so Update never searches for targets and no doll or
    // effect is made.
    if (IsBlocked(at)) {
        ReportExpiry();
        return;
    }
    m_bActive = true;
    m_dwEnd = record.GetTime() + Duration();
    // Due at once: the first target in range is reported on the first update that finds it.
    m_dwNext = ServerNow();
    m_dwPeriod = RowColumn::ContactPeriod(*Row());
    const Platform::Vector3 point = GroundPoint(at.x, 0.0f, at.y);
    PostFlyObject(point, point, {}, 0.0f);
    PlayEffect(Id());
}

void Trap::Update()
{
    if (!IsMine() || IsExpiryReported() || !m_bActive)
        return;
    const std::uint32_t now = ServerNow();
    // The trap ends a little before its time runs out, and also as soon as its owner is no longer
    // registered.
    if (TimeAhead(now, m_dwEnd - kReportLead) > 0 || IActor::IRepository::FindRegistered(Owner()) == nullptr) {
        ReportExpiry();
        return;
    }
    ForTargetsAt(m_Remote.GetPosition(), [this, now](std::uint32_t target) {
        if (TimeAhead(now, m_dwNext - kContactLead) < 0)
            return true;
        // Every report moves the due time, so targets share one period. With now and m_dwNext at
        // 5000 and a period of 1000, the first target moves it to 6000 and a second one in the
        // same walk is passed over. The next contact is possible from 5700 and moves the due time
        // to 7000, not 6700, so reporting early does not shorten the rhythm.
        m_dwNext = (TimeAhead(m_dwNext, now) > 0 ? m_dwNext : now) + m_dwPeriod;
        ReportContact(target);
        return true;
    });
}

// ---- timer ----

Timer::~Timer()
{
    // A placement of 0 means that Start gave up before showing anything, and nothing is removed.
    if (m_byPlacement == kOnActor) {
        if (IEffect::IHandler* effects = IEffect::IHandler::ms_pInstance)
            effects->Stop(m_dwOwner, EffectKey());
    } else if (m_byPlacement == kOnGround) {
        PostDestroy(Id());
    }
}

void Timer::Start()
{
    if (Row() == nullptr)
        return;
    const ActionRecord& record = Record();
    m_Point = PlaceOf(record).position;
    if (IsBlocked(m_Point)) {
        ReportExpiry();
        return;
    }
    const std::uint8_t placement = record.U8<ActionRecord::kTimerPlacementAt>();
    if (placement == kOnActor) {
        m_dwOwner = record.U32<ActionRecord::kTimerTargetAt>();
        // The effect needs an actor to sit on. If it is not registered, only the remote's own
        // client reports the expiry.
        if (IActor::IRepository::FindRegistered(m_dwOwner) == nullptr) {
            if (IsMine())
                ReportExpiry();
            return;
        }
    } else if (placement == kOnGround) {
        m_dwOwner = Id();
        const Platform::Vector3 point = GroundPoint(m_Point.x, 0.0f, m_Point.y);
        PostFlyObject(point, point, {}, 0.0f);
    } else {
        return;
    }
    // Set only after every check has passed, because Update and the destructor take a non-zero
    // placement as a sign that the timer really started.
    m_byPlacement = placement;
    m_dwEnd = record.GetTime() + Duration();
    m_dwPeriod = RowColumn::ContactPeriod(*Row());
    const std::uint32_t now = ServerNow();
    // Puts a timer that is seen late back into its rhythm. With a period of 1000 and a record 2300
    // ms old, the lag becomes 300 and the next step is due in 700 ms. After this the lag is never
    // larger than the period, so the subtraction cannot wrap; a period of 0 makes the step due
    // now.
    std::uint32_t lag = Since(record.GetTime(), now);
    if (m_dwPeriod < lag)
        lag = Within(lag, m_dwPeriod);
    m_dwNext = now + m_dwPeriod - lag;
    m_bArmed = false;
    PlayEffect(m_dwOwner);
}

void Timer::Update()
{
    if (!IsMine() || IsExpiryReported() || m_byPlacement == 0)
        return;
    const std::uint32_t now = ServerNow();
    bool finished = TimeAhead(now, m_dwEnd - kReportLead) > 0;
    // A timer on an actor follows it and ends when the actor dies or is no longer registered. The
    // last position is taken only after the null check.
    if (!finished && m_byPlacement == kOnActor) {
        IActor* actor = IActor::IRepository::FindRegistered(m_dwOwner);
        finished = actor == nullptr || actor->GetActionType() == static_cast<int>(Packet::ActionType::DEAD);
        if (!finished)
            m_Point = actor->GetPosition();
    } else if (!finished) {
        m_Point = m_Remote.GetPosition();
    }
    if (finished) {
        ReportExpiry();
        return;
    }
    // Each step has two stages. Within 300 ms of the due time the targets are searched once and
    // all those in range are reported, unlike the trap's one at a time; m_bArmed then blocks a
    // second search until the step is over.
    if (!m_bArmed && TimeAhead(now, m_dwNext - kContactLead) >= 0) {
        m_bArmed = true;
        ForTargetsAt(m_Point, [this](std::uint32_t target) {
            ReportContact(target);
            return true;
        });
    }
    // With m_dwNext at 8000 the contacts go out from 7700, and an update at exactly 8000 moves the
    // due time to 9000 and allows the next search.
    if (m_bArmed && TimeAhead(now, m_dwNext) >= 0) {
        std::uint32_t lag = now - m_dwNext;
        // More than a whole period was missed. With m_dwNext at 8000, a period of 1000 and now at
        // 10300, the lag of 2300 becomes 300 and the next step is due at 11000; the missed steps
        // are not made up.
        if (lag > m_dwPeriod) {
            m_dwNext = now;
            lag = Within(lag, m_dwPeriod);
        }
        m_dwNext = m_dwNext + m_dwPeriod - lag;
        m_bArmed = false;
    }
}

} // namespace Assault2

} // namespace Framework::ModelCenter::Model2::Actor::Attack
