/*
 * Turns the selected skill into cast commands and carries out a skill use once it is reported.
 * CastSkillOnTarget and CastSkillAtPosition both ask CastableSkill first, then try CastOnSelf, and
 * only then match the skill's target bits to what was aimed at. OnSkillUsed builds one action
 * record, has the current action accept it, and passes that same record to the action, the actor
 * message and the server report. For the two hitting modes it also works out when the hit lands
 * and hands a hit report to the skill handler.
 */
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/gameuser/command/commands.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/position.h"
#include "share/packet/truncate.h"

namespace Framework::ModelCenter::Model2::GameUser {

// Both kUsable and kNotYet pass, so a skill in the kNotYet state still leads to a command. Null
// means that there is no handler or that the check gave another state; callers must test for it
// before using the skill.
const Framework::GameHandler::ISkill::IHandler::Selected* CGameUser::CastableSkill() const
{
    using Framework::GameHandler::ISkill;
    ISkill::IHandler* skills = ISkill::IHandler::ms_pInstance;
    if (skills == nullptr)
        return nullptr;
    const std::uint32_t state = skills->CheckUse();
    if (state != ISkill::IHandler::kUsable && state != ISkill::IHandler::kNotYet)
        return nullptr;
    return skills->GetSelected();
}

// A skill without target bits is cast on the player's own id with argument 0, whatever was aimed
// at. False means that nothing was executed and the caller must go on; the callers try this first
// because such a skill would fail their bit tests.
bool CGameUser::CastOnSelf(const Framework::GameHandler::ISkill::IHandler::Selected& skill)
{
    if (skill.targets != 0)
        return false;
    Execute(Command::CCastSkillToTarget::Create(m_pDirector.get(), 0, skill, GetId()));
    return true;
}

bool CGameUser::CastSkillOnTarget(std::uint32_t actor, std::uint8_t argument)
{
    using Selected = Framework::GameHandler::ISkill::IHandler::Selected;
    const Selected* skill = CastableSkill();
    if (skill == nullptr)
        return false;
    if (CastOnSelf(*skill))
        return true;
    // The lookup comes after the self cast, so a skill without targets works even when this actor
    // no longer exists.
    IActor* target = IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->Find(actor) : nullptr;
    if (target == nullptr)
        return false;
    const int kind = target->GetKind();
    // The conditional splits the whole test: a nonzero argument admits player characters and
    // servants, 0 admits monsters only. With argument 1 a monster differs from both admitted kinds
    // and is refused.
    if (argument != 0 ? kind != AT_PC && kind != AT_SERVANT : kind != AT_MONSTER)
        return false;
    // When a skill has both bits, the actor wins over the point.
    if ((skill->targets & Selected::kActorTarget) != 0) {
        Execute(Command::CCastSkillToTarget::Create(m_pDirector.get(), argument, *skill, actor));
        return true;
    }
    // A skill that takes only points is aimed at the place where the target stands now.
    if ((skill->targets & Selected::kPointTarget) != 0) {
        Execute(Command::CCastSkillToPosition::Create(m_pDirector.get(), argument, target->GetPosition(), *skill));
        return true;
    }
    return false;
}

bool CGameUser::CastSkillAtPosition(const Platform::Vector2& point, std::uint8_t argument)
{
    using Selected = Framework::GameHandler::ISkill::IHandler::Selected;
    const Selected* skill = CastableSkill();
    if (skill == nullptr)
        return false;
    if (CastOnSelf(*skill))
        return true;
    // A skill that takes only actors cannot be cast on bare ground.
    if ((skill->targets & Selected::kPointTarget) == 0)
        return false;
    Execute(Command::CCastSkillToPosition::Create(m_pDirector.get(), argument, point, *skill));
    return true;
}

namespace {

// The stage modes of a released skill that deliver a hit: 1 when the cast ends, 2 with the motion.
constexpr std::uint32_t kHitOnCast = 1;
constexpr std::uint32_t kHitInMotion = 2;
// The stage time of a skill that the use facade does not know.
constexpr std::uint32_t kUnknownStageTime = 1000;

// The position of the actor, facing along the direction (his facing when it is 0).
Packet::WirePosition PlaceOf(IActor& actor, Platform::Vector2 direction)
{
    // A vector of almost no length has no usable yaw, so the actor's own facing stands in for it.
    if (Platform::Vec2Length(direction) < 0.000001f)
        direction = actor.GetDirection();
    const Platform::Vector2 at = actor.GetPosition();
    return Packet::EncodePosition(at.x, at.y, Math::YawFromDirection(direction));
}

} // namespace

// Steps run in a fixed order: check the record, begin the use, turn to the aim, apply, report,
// then the hit. False means the player's action was not changed, though a refused use may still
// have been sent.
bool CGameUser::OnSkillUsed(const Framework::GameHandler::ISkill::IHandler::SkillUse& use)
{
    using Framework::GameHandler::ISkill;
    ISkill::IHandler* skills = ISkill::IHandler::ms_pInstance;
    IActor* self = GetActor();
    auto* actions = GetPC() != nullptr ? GetPC()->GetArticleOf<Framework::Article::IAction::IManager>() : nullptr;
    Framework::Article::IAction* action = actions != nullptr ? actions->GetAction() : nullptr;
    if (skills == nullptr || self == nullptr || action == nullptr)
        return false;
    const std::uint8_t style = m_pDataHolder->GetStyle();
    Packet::ActionRecord record;
    Packet::ActionRecord::InitSkill(record, use.time, style);
    record.SetU16<Packet::ActionRecord::kSkillIndexAt>(use.skill);
    record.SetU8<Packet::ActionRecord::kSkillLevelAt>(use.value);
    record.SetU32<Packet::ActionRecord::kSkillStageAt>(use.mode);
    record.SetU8<Packet::ActionRecord::kSkillComboAt>(use.second);
    // The check, and the report of a refused use, work with the present facing; the aim replaces
    // it only after the use is accepted.
    record.SetPosition(PlaceOf(*self, self->GetDirection()));
    if (!action->CanChangeTo(record)) {
        // A refused use is still reported in the mode the server waits for.
        if (skills->IsReportedMode(use.mode))
            skills->SendUse(use.time, record);
        return false;
    }
    skills->BeginUse(use.time);
    float aim[2];
    skills->GetAim(aim);
    // The aim is a direction, not a point, and an aim of 0, 0 keeps the present facing. This must
    // come before SetAction so that the action, the message and the report all carry the turned
    // position.
    record.SetPosition(PlaceOf(*self, {aim[0], aim[1]}));
    action->SetAction(record);
    Actor::PC::Post(new ::Model::Message::Actor::Action(GetId(), record));
    skills->SendUse(use.time, record);
    if (use.mode != kHitOnCast && use.mode != kHitInMotion)
        return true;

    // The hit lands after the stage's time, in the motion at the row's hit fraction of it.
    Framework::Article::ISkill::IUseFacade* facade = Framework::Article::ISkill::IUseFacade::GetInstance();
    const auto* timing = facade != nullptr ? facade->GetStageTiming(record) : nullptr;
    const std::uint32_t stageTime = timing != nullptr ? timing->dwTimeTick : kUnknownStageTime;
    ISkill::IHandler::SkillHit hit;
    hit.attacker = GetId();
    hit.hitTime = use.time + stageTime;
    if (use.mode == kHitInMotion) {
        const auto* entry = FindActionEntry(self, style, Packet::ActionType::SKILL, timing != nullptr ? timing->dwActionIndex : 0);
        // With a stage time of 800 and a fraction of 0.5 the hit lands 400 ms after the use.
        // Without a row the factor is 1, which puts the hit at the end of the stage, as for a hit
        // on cast.
        hit.hitTime = use.time + Packet::TruncateToSpan(static_cast<float>(stageTime) * (entry != nullptr ? entry->fValue9 : 1.0f));
        hit.rowA = entry != nullptr ? entry->byValue7 : 0;
        hit.rowB = entry != nullptr ? entry->byValue8 : 0;
    }
    hit.skill = use.skill;
    hit.value = use.value;
    hit.mode = use.mode;
    hit.second = use.second;
    hit.style = style;
    hit.weaponKind = m_pDataHolder->GetHandItemKind(1);
    float point[2];
    skills->GetTargetPoint(point);
    // The position is the player's own place, turned toward the target point; the subtraction
    // makes a direction out of the point.
    hit.position = PlaceOf(*self, Platform::Vector2{point[0], point[1]} - self->GetPosition());
    // The hit is handed over at once with its landing time inside, unlike a weapon hit, which
    // waits until shortly before that time.
    skills->SendHit(Actor::ServerNow(), hit);
    return true;
}

} // namespace Framework::ModelCenter::Model2::GameUser
