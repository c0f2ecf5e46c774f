/*
 * Holds the rules of the action types: when a record may be replaced, where the creature stands at
 * a time and when the action is over. Update of a timed state or of Skill lets FallBack turn a
 * finished action into a STAND record at the position reached. What the rules need comes from the
 * article: its record, its creature and its table row. Times are compared with IsBefore and
 * subtracted unsigned, so a wrap of the clock does no harm to a duration.
 */
#include "share/logicobject/article/action/state/states.h"

#include <initializer_list>

#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "share/logicobject/gametime.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/support/idirection.h"
#include "share/packet/bytes.h"

namespace Framework::Article::Action::State {

namespace {

using Packet::ActionRecord;
using Packet::ActionType;
using Framework::GameTime::IsBefore;

// Move: the longest walk, in seconds, and the longest step, in units.
constexpr float kLongestWalk = 30.0f;
// With steps of at most one unit, a walk along an axis tests each cell it enters and cannot jump
// over a blocked one.
constexpr float kLongestStep = 1.0f;
// A push of another creature than the player's character turns from the record's direction by
// these steps for push kinds 0 and 1, and by a half turn for any other kind.
constexpr std::uint8_t kPushTurn0 = 92;
constexpr std::uint8_t kPushTurn1 = 163;
constexpr std::uint8_t kPushTurnOther = 128;

bool IsOneOf(ActionType type, std::initializer_list<ActionType> types)
{
    for (ActionType each : types) {
        if (each == type)
            return true;
    }
    return false;
}

// The unit vector of a direction, or null without the direction service.
const Platform::Vector3* VectorOf(std::uint8_t direction)
{
    const auto* directions = Framework::Support::IDirection::ms_pInstance;
    return directions != nullptr ? directions->Vector(direction) : nullptr;
}

// The cell of a world coordinate: its integer part as an unsigned 16-bit value.
std::uint16_t CellOf(float coordinate) { return static_cast<std::uint16_t>(static_cast<std::int32_t>(coordinate)); }

// The push of a DEFEAT or GUARDING record along its push direction, the share of its duration
// passed at the time; the article's position when the pushed cell can be walked on, else the
// record's position.
Packet::WirePosition Pushed(std::uint32_t time, IAction& action, std::uint32_t distanceAt, std::uint32_t endAt,
                            bool endMayPrecede)
{
    const ActionRecord& record = action.GetActionRecord();
    const Packet::WirePosition start = record.GetPosition();
    Framework::ICreature* creature = action.GetCreature();
    using Derived = Framework::Article::IState::IManager;
    Derived* state = creature != nullptr ? creature->GetArticleOf<Derived>() : nullptr;
    if (state == nullptr)
        return start;
    state->GetState(time);
    const std::uint32_t begin = record.GetTime();
    const std::uint32_t end = Packet::GetU32(record.byData + endAt);
    if (!IsBefore(begin, time))
        return start;
    // Both tests keep the division below from a zero duration. The first also turns away an end
    // before the begin; the second lets it through, and the unsigned difference is then so large
    // that a short time passed gives a share near 0.
    if (endMayPrecede ? !IsBefore(begin, end) : end == begin)
        return start;
    // With begin 1000, end 1400 and time 1100 the share is 0.25; after the end it stays 1, so the
    // creature rests at the full distance.
    float share = static_cast<float>(time - begin) / static_cast<float>(end - begin);
    share = share < 0.0f ? 0.0f : share > 1.0f ? 1.0f : share;
    std::uint8_t direction = record.U8<ActionRecord::kDirectionAt>();
    if (creature->GetCreatureKind() != Framework::CreatureKind::PC) {
        const std::uint8_t kind = record.U8<ActionRecord::kPushKindAt>();
        // The sum wraps at 256: 200 + 92 = 292 becomes 36.
        direction = static_cast<std::uint8_t>(direction + (kind == 0 ? kPushTurn0 : kind == 1 ? kPushTurn1 : kPushTurnOther));
    }
    const Platform::Vector3* v = VectorOf(direction);
    if (v == nullptr)
        return start;
    const float distance = static_cast<float>(Packet::GetU16(record.byData + distanceAt)) / 128.0f;
    Packet::Position at = Packet::DecodePosition(start);
    const Packet::WirePosition pushed = Packet::EncodePosition(at.fX + v->x * distance * share, at.fY + v->y * distance * share, at.fDirection);
    // The low 7 bits are the fraction of a cell, so 1300 >> 7 is cell 10. Only the cell reached is
    // tested, not those on the way; when it is blocked, the record's position is answered and the
    // stored one stays.
    if (!action.IsMovableCell(static_cast<std::uint16_t>(pushed.wX >> 7), static_cast<std::uint16_t>(pushed.wY >> 7)))
        return start;
    action.SetPosition(pushed);
    return action.GetPosition();
}

// Whether the SKILL record's skill action is over at the time.
bool SkillDone(const ActionRecord& record, const IAction& action, std::uint32_t time)
{
    const std::uint16_t index = record.U16<ActionRecord::kSkillIndexAt>();
    const Framework::ICreature* creature = action.GetCreature();
    if (ISkill::IManager* skills = creature != nullptr ? creature->GetArticleOf<ISkill::IManager>() : nullptr) {
        // With a skill manager the live skill decides and the time is not used; a skill missing
        // from the tree counts as over.
        const ISkill* skill = skills->GetTree()->Find(index);
        if (skill == nullptr)
            return true;
        const std::uint32_t code = skill->GetStateCode();
        return code == ISkill::IDLE || code == ISkill::COOLING;
    }
    const std::uint32_t stage = record.U32<ActionRecord::kSkillStageAt>();
    if (stage == ISkill::IDLE || stage == ISkill::COOLING)
        return true;
    auto* facade = ISkill::IUseFacade::ms_pInstance;
    const ISkill::IState::Timing* timing = facade != nullptr ? facade->GetStageTiming(record) : nullptr;
    if (timing == nullptr)
        return true;
    // Over from the exact tick on: start 2000 and a tick of 500 give 2500.
    return !IsBefore(time, record.GetTime() + timing->dwTimeTick);
}

} // namespace

Packet::WirePosition Base::GetPosition(std::uint32_t, IAction& action) const
{
    return action.GetActionRecord().GetPosition();
}

std::int32_t Base::ShiftTime(ActionRecord& record, std::uint32_t time) const
{
    // The end moves by the same amount, which keeps the duration: a record from 1000 to 1600 moved
    // to 5000 ends at 5600, and the answer is 4000. A move back wraps in the unsigned sum, still
    // comes out right and answers a negative shift.
    const std::uint32_t shift = time - record.GetTime();
    record.SetTime(time);
    if (m_dwEndAt != 0)
        Packet::PutU32(record.byData + m_dwEndAt, EndOf(record) + shift);
    return static_cast<std::int32_t>(shift);
}

std::uint32_t Base::EndOf(const ActionRecord& record) const
{
    return m_dwEndAt != 0 ? Packet::GetU32(record.byData + m_dwEndAt) : 0;
}

bool Base::EndsBefore(const IAction& action, std::uint32_t time) const
{
    // Strict: with an end of 1600 the action still runs at 1600 and is over at 1601.
    return IsBefore(EndOf(action.GetActionRecord()), time);
}

void Base::FallBack(std::uint32_t time, IAction& action) const
{
    // Taken before SetAction, since the position comes from the record that SetAction overwrites.
    // CanChangeTo is not asked.
    const Packet::WirePosition position = GetPosition(time, action);
    ActionRecord stand;
    stand.SetTime(time);
    stand.SetPosition(position);
    stand.SetArgument(action.GetActionRecord().GetArgument());
    stand.SetType(ActionType::STAND);
    action.SetAction(stand);
}

void Timed::Update(std::uint32_t time, IAction& action)
{
    if (EndsBefore(action, time))
        FallBack(time, action);
}

bool Enter::CanChangeTo(const ActionRecord& record, const IAction& action) const
{
    return EndsBefore(action, record.GetTime());
}

bool Enter::GetEndTime(const ActionRecord& record, std::uint32_t& endTime) const
{
    endTime = EndOf(record);
    return true;
}

Packet::WirePosition Move::GetPosition(std::uint32_t time, IAction& action) const
{
    const ActionRecord& record = action.GetActionRecord();
    const std::uint32_t begin = record.GetTime();
    if (!IsBefore(begin, time))
        return record.GetPosition();
    const float seconds = static_cast<float>(time - begin) * 0.001f;
    // A longer walk is answered with its start; this also limits the number of steps below.
    if (seconds > kLongestWalk)
        return record.GetPosition();
    Packet::Position at = Packet::DecodePosition(record.GetPosition());
    const Platform::Vector3* v = VectorOf(record.U8<ActionRecord::kMoveDirectionAt>());
    // Speed counts 128ths of a unit per second: 320 is 2.5 units, so 1.5 seconds give 3.75 units,
    // walked as three steps of 1 and one of 0.75.
    float distance = static_cast<float>(record.U16<ActionRecord::kMoveSpeedAt>()) / 128.0f * seconds;
    if (v != nullptr) {
        while (distance > 0.0f) {
            const float step = distance < kLongestStep ? distance : kLongestStep;
            const float x = at.fX + v->x * step;
            const float y = at.fY + v->y * step;
            // A blocked cell ends the walk at the last free point.
            if (!action.IsMovableCell(CellOf(x), CellOf(y)))
                break;
            at = {x, y, 0.0f};
            distance -= kLongestStep;
        }
    }
    action.SetPosition(Packet::EncodePosition(at.fX, at.fY, at.fDirection));
    return action.GetPosition();
}

// A finished attack yields to any record, and the hit, death and block types interrupt it at any
// time. Of the rest only another ATTACK or SKILL can cut it early, by the ratio in the table.
bool Attack::CanChangeTo(const ActionRecord& record, const IAction& action) const
{
    const ActionRecord& current = action.GetActionRecord();
    const std::uint32_t begin = current.GetTime();
    const std::uint32_t end = EndOf(current);
    if (IsBefore(end, record.GetTime()))
        return true;
    const ActionType type = record.GetType();
    if (IsOneOf(type, {ActionType::DEFEAT, ActionType::DEAD, ActionType::BLOCKING, ActionType::BLOCKED, ActionType::GUARDING}))
        return true;
    if (type != ActionType::ATTACK && type != ActionType::SKILL)
        return false;
    const IFlyweight* row = action.GetFlyweight();
    // Without a row there is no ratio to hold to, so the cut is allowed; a row that lacks the
    // entry refuses it.
    if (row == nullptr)
        return true;
    const IFlyweight::Action* entry = row->Find({current.GetArgument(), static_cast<std::int32_t>(ActionType::ATTACK),
                                                 current.U8<ActionRecord::kAttackStepAt>()});
    if (entry == nullptr || IsBefore(record.GetTime(), begin))
        return false;
    if (!IsBefore(begin, end))
        return true;
    const float passed = static_cast<float>(record.GetTime() - begin) / static_cast<float>(end - begin);
    // An attack from 1000 to 2000 with ratio 0.5 can be cut from 1501 on, not at 1500.
    return passed > entry->fCancelRatio;
}

bool Attack::GetEndTime(const ActionRecord& record, std::uint32_t& endTime) const
{
    endTime = EndOf(record);
    return true;
}

bool Defeat::CanChangeTo(const ActionRecord& record, const IAction& action) const
{
    return EndsBefore(action, record.GetTime()) ||
           IsOneOf(record.GetType(), {ActionType::DEFEAT, ActionType::DEAD, ActionType::BLOCKING, ActionType::BLOCKED,
                                      ActionType::GUARDING});
}

Packet::WirePosition Defeat::GetPosition(std::uint32_t time, IAction& action) const
{
    return Pushed(time, action, ActionRecord::kDefeatDistanceAt, ActionRecord::kDefeatEndAt, true);
}

// A REVIVE record is refused here as well; SetAction does not ask this rule, so it can still set
// one.
bool Dead::CanChangeTo(const ActionRecord& record, const IAction&) const { return record.GetType() == ActionType::LEAVE; }

bool Leave::CanChangeTo(const ActionRecord& record, const IAction& action) const
{
    return EndsBefore(action, record.GetTime());
}

void Skill::Update(std::uint32_t time, IAction& action)
{
    if (SkillDone(action.GetActionRecord(), action, time))
        FallBack(time, action);
}

bool Skill::CanChangeTo(const ActionRecord& record, const IAction& action) const
{
    // A new SKILL replaces a running one at once; types outside the list wait until SkillDone.
    return IsOneOf(record.GetType(), {ActionType::DEFEAT, ActionType::DEAD, ActionType::SKILL, ActionType::BLOCKING,
                                      ActionType::BLOCKED, ActionType::GUARDING}) ||
           SkillDone(action.GetActionRecord(), action, record.GetTime());
}

bool Revive::CanChangeTo(const ActionRecord& record, const IAction& action) const
{
    return EndsBefore(action, record.GetTime());
}

bool Guard::CanChangeTo(const ActionRecord& record, const IAction& action) const
{
    if (EndsBefore(action, record.GetTime()))
        return true;
    const ActionType type = record.GetType();
    if (type == ActionType::DEAD)
        return true;
    // These must start later than the current record, so of two with the same start the first
    // stays.
    if (IsOneOf(type, {ActionType::DEFEAT, ActionType::BLOCKING, ActionType::BLOCKED, ActionType::GUARDING}))
        return IsBefore(action.GetActionRecord().GetTime(), record.GetTime());
    return false;
}

Packet::WirePosition Guarding::GetPosition(std::uint32_t time, IAction& action) const
{
    return Pushed(time, action, ActionRecord::kPushDistanceAt, ActionRecord::kPushEndAt, false);
}

bool OpenMarket::CanChangeTo(const ActionRecord& record, const IAction&) const
{
    // No time is checked: the market stays open until one of these records comes, and STAND or
    // MOVE is refused.
    return IsOneOf(record.GetType(), {ActionType::DEFEAT, ActionType::DEAD, ActionType::LEAVE, ActionType::BLOCKING,
                                      ActionType::BLOCKED, ActionType::GUARDING, ActionType::CLOSEMARKET});
}

} // namespace Framework::Article::Action::State
