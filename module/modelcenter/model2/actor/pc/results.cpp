// What a PC-like actor shows for the battle results and the other effect messages it receives:
// damage numbers, blood, pushes, death, skill cancels and level, point and model effects.

#include "module/dollstage/message/dollmsg.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/modelcenter/model2/actor/attack/itarget.h"
#include "module/modelcenter/model2/actor/logicstate.h"
#include "module/modelcenter/model2/actor/pc/pc.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/system/math/math_util.h"
#include "share/logicobject/creature/iminipc.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicobject/icreature.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::Actor::PC {

namespace {

namespace Effect = Model::Message::Effect;
using Packet::ActionRecord;

// The damage number kinds.
constexpr std::uint32_t kDamageMiss = 0;
constexpr std::uint32_t kDamageZero = 1;
constexpr std::uint32_t kDamageGuard = 2;
constexpr std::uint32_t kDamageHit = 3;
// The blow's flag picks the kind: 0 gives kDamageHit, 1 gives kDamageFlag1 and any other value
// kDamageFlagOther.
constexpr std::uint32_t kDamageFlag1 = 4;
constexpr std::uint32_t kDamageFlagOther = 6;
// The event kinds of hits, blood and model effects.
constexpr std::int32_t kHitEvent = 5;
constexpr std::int32_t kBloodEvent = 21;
constexpr std::int32_t kModelEvent = 24;
// The effect ids of level and point changes.
constexpr std::uint32_t kSkillLevelUpEffect = 41;
// The class byte is added to this id, so class 0 plays effect 1 and class 3 plays effect 4.
constexpr std::uint32_t kLevelUpEffect = 1;
constexpr std::uint32_t kPointEffect1 = 21;
constexpr std::uint32_t kPointEffect2 = 31;

// The blood severity of a blow of `damage` that took `percent` of the point value.
std::uint8_t Severity(std::uint32_t damage, float percent)
{
    // The limits are strict, so a damage of exactly 800 belongs to the next band. For example, 900
    // at 45 percent gives 15, 600 at 35 percent gives 11 and 300 at 60 percent gives 7. The scale
    // does not simply rise with the damage: 900 at 20 percent gives 10, but 600 at 60 percent
    // gives 12.
    if (damage > 800)
        return percent > 50.0f ? 16 : percent > 40.0f ? 15 : percent > 30.0f ? 14 : 10;
    if (damage > 500)
        return percent > 50.0f ? 12 : percent > 30.0f ? 11 : 8;
    if (damage > 200)
        return percent > 50.0f ? 7 : 5;
    return 5;
}

// The class byte of another player's character record at the time; 0 for other logic objects.
std::uint8_t ClassAt(Framework::ICreature* creature, std::uint32_t now)
{
    // The cast of a null creature is null as well, so an actor without a logic object also gets
    // class 0.
    auto* character = dynamic_cast<Framework::Creature::IMiniPC*>(creature);
    const Framework::Creature::IMiniPC::MiniPCRecord* record = character != nullptr ? character->GetRecord(now) : nullptr;
    return record != nullptr ? record->stLook.byClass : 0;
}

// The cast comes before the id check and is not tested, so call this only after the type value has
// matched Message. Null means that the message is for another actor.
template <typename Message>
const Message* ForActor(Framework::System::IMessage* message, std::uint32_t id)
{
    const auto* typed = static_cast<const Message*>(message);
    return typed->m_dwTarget == id ? typed : nullptr;
}

} // namespace

// Runs last in the chain of handlers. Each case returns true once the id matches, even if nothing
// is shown, so a true result means "mine" and not "something was played".
bool PC::OnEffectMessage(Framework::System::IMessage* message)
{
    const std::uint32_t id = m_Body.GetId();
    switch (message->GetType()) {
    case Effect::Blocking::kType:
        if (const auto* blocking = ForActor<Effect::Blocking>(message, id)) {
            // A damage of 0 shows the zero number and draws no blood.
            ShowDamage(0, 0);
            m_Body.info->PlayGuardSound(blocking->m_byValue);
            return true;
        }
        return false;
    case Effect::Defeat::kType:
        if (const auto* defeat = ForActor<Effect::Defeat>(message, id)) {
            // The second style picks the kind of number and blood, the first style the hit sound.
            ShowDamage(defeat->m_dwDamage, defeat->m_bySecondStyle);
            m_Body.info->PlayHurtSound();
            PlayHitSound(defeat->m_byFirstStyle);
            return true;
        }
        return false;
    case Effect::Guard::kType:
        if (const auto* guard = ForActor<Effect::Guard>(message, id)) {
            m_Body.info->PlayGuardSound(guard->m_byStyle);
            // Goes through PostDamage and not ShowDamage: a guarded blow shows its value under the
            // guard kind, but never blood.
            PostDamage(kDamageGuard, guard->m_dwDamage);
            return true;
        }
        return false;
    case Effect::Dead::kType:
        if (const auto* dead = ForActor<Effect::Dead>(message, id)) {
            // The dead doll no longer takes part in collisions, whatever the actor's kind.
            m_Body.doll->SetActiveCollision(false);
            ShowDamage(dead->m_dwDamage, dead->m_byValue);
            if (GetKind() == AT_MONSTER) {
                // This flag is what IsAlive reads for a monster. Other kinds are left alone here,
                // because their life follows the logic action.
                if (auto* monster = dynamic_cast<State::CMonsterState*>(m_Body.state.get()))
                    monster->SetAlive(0);
                // CheckControlledEnd is skipped while the removal flag is set. Clearing it lets a
                // controlled monster's death run through its fade and its report.
                m_Body.state->SetRemovalSent(0);
                // Taken out at once, so that remote attacks searching the repository no longer
                // find the dead monster, although the actor itself still exists.
                if (Attack::ITarget::IRepository* targets = Attack::ITarget::IRepository::ms_pInstance)
                    targets->Remove(id);
            }
            m_Body.info->PlayDeathSound();
            return true;
        }
        return false;
    case Effect::Miss::kType:
        if (ForActor<Effect::Miss>(message, id) != nullptr) {
            PostDamage(kDamageMiss, 0);
            return true;
        }
        return false;
    case Effect::Slide::kType:
        if (const auto* slide = ForActor<Effect::Slide>(message, id)) {
            // The byte is a share of 128 of the distance 5: 64 gives 2.5, 128 gives 5 and 255
            // about 9.96.
            if (RemoteDoll::CRemoteController* controller = m_Body.doll->GetController())
                controller->Slide(Math::DirectionFromYaw(Packet::DecodeDirection(slide->m_byDirection)),
                                  static_cast<float>(slide->m_byValue) / 128.0f * 5.0f, 0.2f);
            ShowDamage(slide->m_dwDamage, slide->m_byStyleA);
            Trace(false);
            PlayHitSound(slide->m_byStyleB);
            return true;
        }
        return false;
    case Effect::SkillCancel::kType:
        if (static_cast<const Effect::SkillCancel*>(message)->m_dwActor != id)
            return false;
        // The message names only the actor, so the skill, its stage and its combo byte come from
        // the logic object's present action. If that is no longer a SKILL, there is nothing to
        // remove and the message is still taken.
        if (const ActionRecord* action = LogicActionAt(ServerNow()); action != nullptr && action->GetType() == Packet::ActionType::SKILL)
            m_pEffects->CancelSkill(action->U16<ActionRecord::kSkillIndexAt>(), action->U32<ActionRecord::kSkillStageAt>(),
                                    action->U8<ActionRecord::kSkillComboAt>());
        return true;
    case Effect::SkillLevelup::kType:
        if (static_cast<const Effect::SkillLevelup*>(message)->m_dwActor != id)
            return false;
        // Other players' skill level-ups are taken without an effect.
        if (m_pAction->IsLocalUser())
            m_pEffects->PlayEffectById(kSkillLevelUpEffect);
        return true;
    case CActorLevelUpMsg::kType:
        if (static_cast<const CActorLevelUpMsg*>(message)->m_dwActor != id)
            return false;
        m_pEffects->PlayEffectById(kLevelUpEffect + ClassAt(m_Body.info->GetLogicCreature(), ServerNow()));
        Post(new Framework::GameHandler::Message::Skill::RefreshAll());
        return true;
    case CChangePointMsg::kType: {
        const auto* change = static_cast<const CChangePointMsg*>(message);
        if (change->m_dwActor != id)
            return false;
        // Kinds other than 1 and 2 are taken silently.
        if (change->m_byKind == 1)
            m_pEffects->PlayEffectById(kPointEffect1);
        else if (change->m_byKind == 2)
            m_pEffects->PlayEffectById(kPointEffect2);
        return true;
    }
    case Framework::DollStage::Message::Effect::ModelEffect::kType: {
        const auto* effect = static_cast<const Framework::DollStage::Message::Effect::ModelEffect*>(message);
        if (effect->m_dwActor != id)
            return false;
        if (CEventEffect* events = CEventEffect::ms_pInstance)
            events->FireEventWithTarget({kModelEvent, effect->m_dwValue[0], effect->m_dwValue[1], effect->m_dwValue[2], id}, effect->m_strExtra);
        return true;
    }
    default: return false;
    }
}

void PC::DamageStyle(std::uint8_t& style, float& extra)
{
    // Class value 3 is the one case with style 2, and the only one that carries the state's table
    // value as the extra.
    const bool tableClass = m_Body.info->GetClassValue() == 3;
    style = tableClass ? 2 : 0;
    extra = tableClass ? m_Body.state->GetTableValue() : 0.0f;
}

// For results whose kind is already known. The style stays as DamageStyle sets it, and no blood is
// drawn.
void PC::PostDamage(std::uint32_t kind, std::uint32_t value)
{
    auto* damage = new Framework::DollStage::Message::Effect::Damage(m_Body.GetId());
    DamageStyle(damage->m_byStyle, damage->m_fExtra);
    damage->m_dwKind = kind;
    damage->m_dwValue = value;
    Post(damage);
}

// A zero value keeps kDamageZero and the style from DamageStyle. A blow of 120 with flag 0 on a
// monster of style 0 becomes style 1 and kind 3 with blood; with flag 2 the kind is 6. On a player
// character the style is always 0 for a non-zero value.
void PC::ShowDamage(std::uint32_t value, std::uint8_t flag)
{
    auto* damage = new Framework::DollStage::Message::Effect::Damage(m_Body.GetId());
    DamageStyle(damage->m_byStyle, damage->m_fExtra);
    damage->m_dwKind = kDamageZero;
    if (value != 0) {
        if (GetKind() == AT_PC)
            damage->m_byStyle = 0;
        else if (damage->m_byStyle != 2)
            damage->m_byStyle = 1;
        ShowBlood(value, flag);
        damage->m_dwKind = flag == 1 ? kDamageFlag1 : flag != 0 ? kDamageFlagOther : kDamageHit;
    }
    damage->m_dwValue = value;
    Post(damage);
}

void PC::ShowBlood(std::uint32_t damage, std::uint8_t flag)
{
    const std::uint32_t id = m_Body.GetId();
    const std::uint8_t bloodKind = m_Body.info->GetBloodKind();
    auto* blood = new CBloodEffectMsg(id);
    blood->m_byBloodKind = bloodKind;
    blood->m_byOne = 1;
    CEventEffect* events = CEventEffect::ms_pInstance;
    // A player character's blood does not depend on the damage: the severity is fixed at 4 and a
    // single event is fired.
    if (GetKind() == AT_PC) {
        blood->m_bySeverity = 4;
        blood->m_dwTargetClass = 2;
        Post(blood);
        if (events != nullptr)
            events->FireEventIndexed({kBloodEvent, 0, bloodKind, 0, id}, 0);
        return;
    }
    const float points = PointValueAt(m_Body.info->GetLogicCreature(), ServerNow());
    // Without a positive point value the blow counts as 100 percent, which also avoids dividing by
    // zero. A damage of 900 against 1500 points is 60 percent and gives severity 16.
    const float percent = points > 0.0f ? static_cast<float>(damage) / points * 100.0f : 100.0f;
    blood->m_bySeverity = Severity(damage, percent);
    blood->m_dwTargetClass = 3;
    // Copied out beforehand because the message is handed over by Post and must not be read after
    // it.
    const std::uint32_t severity = blood->m_bySeverity;
    Post(blood);
    if (events != nullptr) {
        // The event's value grows with the severity: 5 gives 350 and 16 gives 1120.
        events->FireEventWithValue({kBloodEvent, 0, bloodKind, 0, id}, severity * 70);
        events->FireEventIndexed({kBloodEvent, 1, flag == 1 ? 2u : 1u, 0, id}, 0);
    }
}

void PC::PlayHitSound(std::uint8_t style)
{
    if (CEventEffect* events = CEventEffect::ms_pInstance)
        events->FireEventIndexed({kHitEvent, style, static_cast<std::uint32_t>(m_Body.info->GetSoundClass()), 0, m_Body.GetId()},
                                 m_Handled.soundVariant);
    // Flips even when no event system is present, so the variant counts blows and not sounds
    // heard.
    m_Handled.soundVariant ^= 1u;
}

} // namespace Framework::ModelCenter::Model2::Actor::PC
