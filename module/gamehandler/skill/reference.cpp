// The skill data: what the player is about to use a skill on, the hit of the cast, the selected
// skill and its target.

#include <cmath>
#include <cstdint>

#include "module/gamehandler/skill/provider.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/support/itarget.h"
#include "share/packet/position.h"

namespace Framework::GameHandler::Skill {

namespace {

using Learned = Framework::Article::ISkill;
using Framework::Support::ITarget;
namespace Model2 = Framework::ModelCenter::Model2;

// Lengths up to this count as no direction, which keeps SetUseRecord from dividing by zero.
constexpr float kShortest = 0.000001f;

// Looked up afresh on each call rather than kept, since the local character can be absent; callers
// must expect null.
Learned::IManager* SkillArticle()
{
    Framework::Creature::IPC* pc = Model2::LocalPC();
    return pc != nullptr ? pc->GetArticleOf<Learned::IManager>() : nullptr;
}

Model2::IActor* PlayerActor()
{
    return Model2::IGameUser::ms_pInstance != nullptr ? Model2::IGameUser::ms_pInstance->GetActor() : nullptr;
}

} // namespace

Reference::~Reference()
{
    Unregister();
    ReplaceTarget(nullptr);
}

// Every change of the target goes through here, so that the old one is given back to the factory
// before its pointer is overwritten.
void Reference::ReplaceTarget(ITarget* target)
{
    if (m_pTarget != nullptr && ITarget::IFactory::ms_pInstance != nullptr)
        ITarget::IFactory::ms_pInstance->Release(m_pTarget);
    m_pTarget = target;
}

void Reference::Forget()
{
    m_pSelected = nullptr;
    ReplaceTarget(nullptr);
}

// The current skill is whatever the quick slots name as current; null when the character, its
// skills or the slots are missing.
Learned* Reference::GetCurrentSkill() const
{
    Learned::IManager* skills = SkillArticle();
    Learned::IQuickSlot* slots = skills != nullptr ? skills->GetQuickSlot() : nullptr;
    return slots != nullptr ? slots->FindCurrent() : nullptr;
}

// A busy skill cannot be replaced: the selection stays and the answer is false. IsIdle judges the
// skill selected until now, so it has to run before the assignment. Null is accepted and clears
// the selection.
bool Reference::SelectSkill(Learned* skill)
{
    const bool idle = IsIdle();
    if (idle)
        m_pSelected = skill;
    return idle;
}

// Kind 0 makes a creature target and kind 1 a position target; with another kind, or without the
// factory, the old target stays. The record goes on to SetUseRecord in each case.
void Reference::SetTarget(const GameHandler::ISkill::UseRecord& record)
{
    ITarget::IFactory* targets = ITarget::IFactory::ms_pInstance;
    if (targets != nullptr && record.kind == 0) {
        ReplaceTarget(targets->CreateCreature(record.creature));
    } else if (targets != nullptr && record.kind == 1) {
        // The point's third value is the direction word of (1, 0).
        const Packet::WirePosition at = Packet::EncodePosition(record.target[0], record.target[1], Math::YawFromDirection({1.0f, 0.0f}));
        ReplaceTarget(targets->CreatePosition({at.wX, at.wY, at.wDirection}));
    }
    SetUseRecord(record);
}

void Reference::SetUseRecord(const GameHandler::ISkill::UseRecord& record)
{
    // A record of kind 2 changes nothing, so the earlier point and direction remain in force.
    if (record.kind == 2)
        return;
    m_Use = record;
    // A creature's point is taken from where its actor stands now. If the actor is not found, the
    // point that came with the record is kept; without a repository it becomes (0, 0).
    if (m_Use.kind == 0) {
        Model2::IActor::IRepository* actors = Model2::IActor::IRepository::ms_pInstance;
        Model2::IActor* creature = actors != nullptr ? actors->Find(m_Use.creature) : nullptr;
        if (actors == nullptr) {
            m_Use.target[0] = m_Use.target[1] = 0.0f;
        } else if (creature != nullptr) {
            const Platform::Vector2 at = creature->GetPosition();
            m_Use.target[0] = at.x;
            m_Use.target[1] = at.y;
        }
    }
    Model2::IActor* self = PlayerActor();
    // Without the player's actor there is no starting point, so the direction stays as the record
    // brought it.
    if (self == nullptr)
        return;
    const Platform::Vector2 from = self->GetPosition();
    Platform::Vector2 way{m_Use.target[0] - from.x, m_Use.target[1] - from.y};
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // Scales the way to length 1: from (1, 1) to (4, 5) it is (3, 4) with length 5, which gives
    // (0.6, 0.8). A target on the player's own spot yields no direction, so the way the actor
    // faces is used.
    way = length > kShortest ? Platform::Vector2{way.x / length, way.y / length} : self->GetDirection();
    m_Use.direction[0] = way.x;
    m_Use.direction[1] = way.y;
}

// Nothing selected counts as idle. The use facade decides when it exists; otherwise only the CAST
// and ACTION states make the skill busy.
bool Reference::IsIdle() const
{
    if (m_pSelected == nullptr)
        return true;
    const Learned::IUseFacade* use = Learned::IUseFacade::GetInstance();
    if (use != nullptr)
        return use->IsFree(m_pSelected);
    const std::uint32_t state = m_pSelected->GetStateCode();
    return state != Learned::CAST && state != Learned::ACTION;
}

std::uint32_t Reference::GetState() const { return m_pSelected != nullptr ? m_pSelected->GetStateCode() : 0; }

std::uint16_t Reference::GetSkillPoints() const
{
    Learned::IManager* skills = SkillArticle();
    const Learned::IPointPool* points = skills != nullptr ? skills->GetPointPool() : nullptr;
    return points != nullptr ? points->GetSkillPoints() : 0;
}

std::uint16_t Reference::GetSelectedIndex() const { return m_pSelected != nullptr ? m_pSelected->GetIndex() : 0; }

std::uint8_t Reference::GetSelectedLevel() const { return m_pSelected != nullptr ? m_pSelected->GetLevel() : 0; }

Learned::ITree* Reference::GetSkillList() const
{
    Learned::IManager* skills = SkillArticle();
    return skills != nullptr ? skills->GetTree() : nullptr;
}

} // namespace Framework::GameHandler::Skill
