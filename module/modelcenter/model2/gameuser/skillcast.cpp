#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gameuser/command/commands.h"
#include "module/modelcenter/model2/gameuser/gameuser.h"

namespace Framework::ModelCenter::Model2::GameUser {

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

bool CGameUser::CastSkillOnTarget(std::uint32_t actor, std::uint8_t argument)
{
    using Selected = Framework::GameHandler::ISkill::IHandler::Selected;
    const Selected* skill = CastableSkill();
    if (skill == nullptr)
        return false;
    if (skill->targets == 0) {
        Execute(Command::CCastSkillToTarget::Create(m_pDirector.get(), 0, *skill, GetId()));
        return true;
    }
    IActor* target = IActor::IRepository::ms_pInstance != nullptr ? IActor::IRepository::ms_pInstance->Find(actor) : nullptr;
    if (target == nullptr)
        return false;
    const int kind = target->GetKind();
    if (argument != 0 ? kind != AT_PC && kind != AT_SERVANT : kind != AT_MONSTER)
        return false;
    if ((skill->targets & Selected::kActorTarget) != 0) {
        Execute(Command::CCastSkillToTarget::Create(m_pDirector.get(), argument, *skill, actor));
        return true;
    }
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
    if (skill->targets == 0) {
        Execute(Command::CCastSkillToTarget::Create(m_pDirector.get(), 0, *skill, GetId()));
        return true;
    }
    if ((skill->targets & Selected::kPointTarget) == 0)
        return false;
    Execute(Command::CCastSkillToPosition::Create(m_pDirector.get(), argument, point, *skill));
    return true;
}

} // namespace Framework::ModelCenter::Model2::GameUser
