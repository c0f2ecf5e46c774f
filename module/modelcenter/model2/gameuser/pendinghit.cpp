#include <cmath>
#include <map>
#include <numbers>

#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/attack/itarget.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::GameUser {

namespace {

// How long before its hit time a pending hit is reported.
constexpr std::uint32_t kHitLead = 300;
// The event effect of a ranged hit's shot.
constexpr std::int32_t kShotEvent = 6;

// Whether the actor is a victim that a hit of the argument may strike: player characters and
// servants for argument 1, monsters otherwise.
bool IsVictimKind(const IActor& actor, std::uint8_t argument)
{
    const int kind = actor.GetKind();
    return argument == 1 ? (kind == AT_PC || kind == AT_SERVANT) : kind == AT_MONSTER;
}

// The encoded direction from `from` toward `to`.
std::uint8_t DirectionToward(const Platform::Vector2& from, const Platform::Vector2& to)
{
    return Packet::EncodeDirection(Packet::NormalizeAngle(Math::YawFromDirection(to - from)));
}

} // namespace

bool CGameUser::UpdatePendingHit(std::uint32_t now)
{
    PendingHit* hit = GetPendingHit();
    if (hit == nullptr)
        return false;
    if (hit->sent)
        return true;
    if (now < hit->hit - kHitLead)
        return false;
    if (hit->melee != 0)
        SendMeleeHit(*hit);
    else
        SendRangedHit(*hit);
    return true;
}

void CGameUser::SendMeleeHit(PendingHit& hit)
{
    // Handled once: a hit without a victim is dropped, never retried.
    hit.sent = true;
    IActor* self = GetActor();
    auto* targets = Actor::Attack::ITarget::IRepository::ms_pInstance;
    if (self == nullptr || targets == nullptr || m_pDirector == nullptr)
        return;
    constexpr float kQuarter = std::numbers::pi_v<float> / 4.0f;
    const Platform::Vector2 from = self->GetPosition();
    const float attack = Packet::DecodeDirection(hit.direction);
    // The victims within reach by their deviation from the attack direction; the own target
    // alone when it is among them.
    std::map<float, Actor::Attack::ITarget*> victims;
    for (Actor::Attack::ITarget* target = targets->First(); target != nullptr; target = targets->Next()) {
        IActor* actor = target->GetActor();
        // The player never strikes himself.
        if (actor == nullptr || target->GetId() == GetId() || !IsVictimKind(*actor, hit.argument) || !actor->IsAlive())
            continue;
        const Platform::Vector2 way = target->GetPosition() - from;
        const float t = Packet::NormalizeAngle(Math::YawFromDirection(way) - attack + kQuarter);
        if (t > 2.0f * kQuarter)
            continue;
        const Actor::IActorState* state = actor->GetState();
        const float tableValue = state != nullptr ? state->GetTableValue() : 0.0f;
        if (Platform::Vec2Length(way) > tableValue + hit.reach)
            continue;
        if (target->GetId() == hit.target) {
            victims.clear();
            victims.emplace(0.0f, target);
            break;
        }
        victims.emplace(std::fabs(t - kQuarter), target);
    }
    if (victims.empty())
        return;
    Actor::Attack::ITarget* victim = victims.begin()->second;
    std::uint32_t weapon = m_pDataHolder->GetHandItemKind(1);
    if (weapon == 0)
        weapon = m_pDataHolder->GetHandItemKind(0);
    MeleeHitReport report;
    report.attacker = GetId();
    report.victim = victim->GetId();
    report.rowA = hit.rowA;
    report.rowB = hit.rowB;
    report.style = hit.style;
    report.combo = hit.combo;
    report.weaponKind = static_cast<std::uint8_t>(weapon);
    report.direction = DirectionToward(from, victim->GetPosition());
    report.argument = hit.argument;
    m_pDirector->GetPacketSender()->SendMeleeHit(hit.hit, report);
}

void CGameUser::SendRangedHit(PendingHit& hit)
{
    const std::uint32_t weapon = m_pDataHolder->GetHandItemKind(0);
    Framework::Creature::IPC* pc = GetPC();
    if (pc == nullptr || !Framework::Perform::HasAmmunition(*pc))
        ShowNoAmmunition();
    if (m_pDirector != nullptr) {
        CPacketSender* sender = m_pDirector->GetPacketSender();
        if (hit.target != PendingHit::kNoTarget)
            sender->SendRangedHitOn(hit.hit, GetId(), hit.target, hit.argument);
        else
            sender->SendRangedHitAt(hit.hit, GetId(), hit.point[0], hit.point[1], hit.argument);
    }
    hit.sent = true;
    const auto volley = static_cast<std::uint32_t>(Math::RandomRange(1.0f, 3.0f));
    PlayEventEffect(kShotEvent, weapon, 1, volley, 0);
}

} // namespace Framework::ModelCenter::Model2::GameUser
