/*
 * Finds a skill's effect data and starts or removes the matching effects on the actor. The two
 * Find functions copy the timing of a cast or combo part into a SkillPart, which callers pass on
 * to PlaySkillEffect. Playing and cancelling build the effect key in the same way, from
 * kSkillEffectBase plus the part's number, and cancelling depends on that match.
 */
#include "module/modelcenter/model2/actor/pc/effectplayer.h"

#include "module/driverkernel/table/effectmodel.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/util/util.h"

namespace Framework::ModelCenter::Model2::Actor::PC {

namespace {

// Null covers both a missing skill handler and a failed lookup.
const Framework::Article::ISkill::IFlyweight* FindSkillRow(std::uint16_t skill)
{
    Framework::GameHandler::ISkill::IHandler* handler = Framework::GameHandler::ISkill::IHandler::GetInstance();
    return handler != nullptr ? handler->FindSkill(skill) : nullptr;
}

SkillPart PartOf(const Framework::Article::ISkill::IFlyweight::Timing& timing)
{
    // The initializer is positional, so this order must follow the order of SkillPart's members.
    return {timing.wEffectId, timing.wSceneId, timing.dwEffectTime, timing.dwActionIndex, timing.dwTimeTick};
}

void RemoveSkillEffect(std::uint32_t actor, std::uint32_t key)
{
    if (IEffect::IReference* reference = IEffect::IReference::ms_pInstance)
        reference->RemoveEffect(actor, key);
}

} // namespace

// The second part is read from stCharge and the first from stReady. On false the caller's part is
// left unchanged.
bool FindCastPart(std::uint16_t skill, bool second, SkillPart& part)
{
    const Framework::Article::ISkill::IFlyweight* row = FindSkillRow(skill);
    if (row == nullptr || row->Get() == nullptr)
        return false;
    part = PartOf(second ? row->Get()->stCharge : row->Get()->stReady);
    return true;
}

bool FindActionPart(std::uint16_t skill, std::uint32_t index, SkillPart& part)
{
    const Framework::Article::ISkill::IFlyweight* row = FindSkillRow(skill);
    const auto* combo = row != nullptr ? row->GetCombo(index) : nullptr;
    if (combo == nullptr)
        return false;
    part = PartOf(combo->stTiming);
    return true;
}

void EffectPlayer::PlaySkillEffect(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t flag)
{
    // A zero in either number means the part has no effect to play, which is not an error.
    if (a == 0 || b == 0)
        return;
    if (IEffect::IHandler* handler = IEffect::IHandler::ms_pInstance)
        handler->Play(m_Body.GetId(), kSkillEffectBase + a, b, c, flag, 0);
}

// The key comes straight from the effect model table, without the offset that skill effects get.
// An unknown id is logged and nothing plays.
void EffectPlayer::PlayEffectById(std::uint32_t id)
{
    using Framework::DriverKernel::Table::IEffectModel;
    const auto* model = IEffectModel::GetInstance() != nullptr ? IEffectModel::GetInstance()->Find(id) : nullptr;
    if (model == nullptr) {
        Util::NullLog("===================================");
        Util::FormatDebug(">>>>>>>>>>> Invalid effect id : %d", static_cast<int>(id));
        Util::NullLog("===================================");
        return;
    }
    if (IEffect::IHandler* handler = IEffect::IHandler::ms_pInstance)
        handler->Play(m_Body.GetId(), model->effectKey, static_cast<std::uint32_t>(model->sceneId), static_cast<std::uint32_t>(model->playTime),
                      static_cast<std::uint32_t>(model->playLoop), 0);
}

// Only stages 1 and 2 have effects to remove here; other stages do nothing.
void EffectPlayer::CancelSkill(std::uint16_t skill, std::uint32_t stage, std::uint8_t actionIndex)
{
    SkillPart part;
    if (stage == 1) {
        if (!FindCastPart(skill, false, part))
            return;
        RemoveSkillEffect(m_Body.GetId(), kSkillEffectBase + part.a);
        // Either cast part may have been started, so both are removed. The result needs no check,
        // as the first lookup has just found the same skill row. The part is overwritten, so the
        // log line shows the second key only.
        FindCastPart(skill, true, part);
        RemoveSkillEffect(m_Body.GetId(), kSkillEffectBase + part.a);
        Util::FormatDebug("Cast 중 Skill 취소  %x ", kSkillEffectBase + part.a);
    } else if (stage == 2) {
        // The index must be the combo index the action was played with, or a different key is
        // removed.
        if (!FindActionPart(skill, actionIndex, part))
            return;
        RemoveSkillEffect(m_Body.GetId(), kSkillEffectBase + part.a);
        Util::FormatDebug("Action 중 Skill 취소  %x ", kSkillEffectBase + part.a);
    }
}

} // namespace Framework::ModelCenter::Model2::Actor::PC
