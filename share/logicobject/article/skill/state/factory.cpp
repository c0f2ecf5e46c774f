/*
 * Runs a skill through its stages: Idle starts a cast or an action, a cast leads to the action,
 * the action walks its combo steps, and cooling leads back to Idle. The states keep nothing
 * themselves; stage, step and times live in the skill's memento, and the next state comes from the
 * registered factory. Durations are unsigned differences of 32-bit times, so they hold across a
 * clock wrap. The methods that take a skill expect its memento to be set, while those that take a
 * record read level and step from the record instead.
 */
#include "share/logicobject/article/skill/state/factory.h"

#include "share/logicobject/gametime.h"

namespace Framework::Article::Skill::State {

namespace {

using Level = ISkill::IFlyweight::Element::Level;
using Timing = ISkill::IState::Timing;
using Combo = ISkill::IState::Combo;

// The element of the skill's current level, or null.
const Level* CurrentLevel(const ISkill& skill)
{
    const ISkill::IFlyweight* row = skill.GetFlyweight();
    // Null covers both a missing row and a level the row does not have, so callers need one test.
    return row != nullptr ? row->GetLevel(skill.GetLevel()) : nullptr;
}

// The state of the code from the factory.
ISkill::IState* StateOf(std::uint32_t code)
{
    const auto* states = ISkill::IState::IFactory::ms_pInstance;
    return states != nullptr ? states->Get(code) : nullptr;
}

// Takes the time as the last update when it lies after the last update.
bool Advance(ISkill::IMemento& memento, std::uint32_t time)
{
    // A repeated or older time is refused, so the same moment cannot advance a stage twice.
    if (!Framework::GameTime::IsBefore(memento.GetValues().dwLastUpdate, time))
        return false;
    memento.SetLastUpdate(time);
    return true;
}

// Whether the stage that began at start has lasted its duration at the time.
bool StageOver(std::uint32_t start, std::uint32_t duration, std::uint32_t time) { return time - start >= duration; }

// Ends the use at the time and cools until the time plus the cool time.
void BeginCooling(ISkill& skill, std::uint32_t time, std::uint32_t coolTime)
{
    ISkill::IMemento& memento = *skill.GetMemento();
    // The memento is filled before SetState, which stamps the stage start with the same time.
    // Cooling begun at 5000 with a cool time of 3000 ends at 8000, and its stage lasts 8000 - 5000
    // = 3000.
    memento.SetCombo(0);
    memento.SetHits(0);
    memento.SetLastUpdate(time);
    memento.SetCoolEnd(time + coolTime);
    skill.SetState(StateOf(ISkill::COOLING), time);
}

// The cast of the record's level, or null.
const Timing* CastOf(const ISkill::IFlyweight& row, const Packet::ActionRecord& record)
{
    const Level* level = row.GetLevel(record.U8<Packet::ActionRecord::kSkillLevelAt>());
    return level != nullptr ? &level->stCast : nullptr;
}

// Combo 0 of the row.
const Combo* FirstCombo(const ISkill::IFlyweight& row) { return row.GetCombo(0); }

// The duration of the combo step of the row, 0 outside the row.
std::uint32_t StepDuration(const ISkill::IFlyweight* row, std::uint32_t step)
{
    const Combo* combo = row != nullptr ? row->GetCombo(step) : nullptr;
    // A step outside the row lasts 0, so its stage is over at the next accepted update.
    return combo != nullptr ? combo->stTiming.dwTimeTick : 0;
}

} // namespace

const Timing* Idle::GetTiming(const ISkill::IFlyweight& row, const Packet::ActionRecord&) const
{
    return &row.Get()->stReady;
}

const Combo* Idle::GetStep(const ISkill::IFlyweight& row, const Packet::ActionRecord&) const { return FirstCombo(row); }

// Needs a memento and a row, both of which the create facade sets. The use fields are written
// before the type is tested; CheckUse refuses rows that have neither type bit.
bool Idle::Start(ISkill& skill, std::uint32_t time)
{
    ISkill::IMemento& memento = *skill.GetMemento();
    const Level* level = CurrentLevel(skill);
    memento.SetLastUpdate(time);
    memento.SetHits(0);
    memento.SetCombo(level != nullptr ? level->byStartCombo : 0);
    memento.SetUseStart(time);
    const std::uint32_t type = skill.GetFlyweight()->Get()->dwType;
    // Tested first, so a row with both bits goes through the cast and reaches the action from
    // there.
    if ((type & ISkill::IFlyweight::TYPE_CAST) != 0) {
        skill.SetState(StateOf(ISkill::CAST), time);
        return true;
    }
    if ((type & ISkill::IFlyweight::TYPE_ACTION) != 0) {
        skill.SetState(StateOf(ISkill::ACTION), time);
        return true;
    }
    return false;
}

bool Idle::Update(ISkill& skill, std::uint32_t time)
{
    // The first update after Init takes any time: a clock past 2^31 ms is not before the 0 of a
    // skill that was never updated.
    ISkill::IMemento& memento = *skill.GetMemento();
    // Unlike Advance this accepts a time equal to the last update, so idle skills can be updated
    // again at the same moment.
    if (memento.GetValues().bUpdated && Framework::GameTime::IsBefore(time, memento.GetValues().dwLastUpdate))
        return false;
    memento.SetLastUpdate(time);
    return true;
}

const Timing* Cast::GetTiming(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const
{
    return CastOf(row, record);
}

const Combo* Cast::GetStep(const ISkill::IFlyweight& row, const Packet::ActionRecord&) const { return FirstCombo(row); }

std::uint32_t Cast::GetStageDuration(const ISkill& skill) const
{
    const Level* level = CurrentLevel(skill);
    return level != nullptr ? level->stCast.dwTimeTick : 0;
}

bool Cast::Update(ISkill& skill, std::uint32_t time)
{
    ISkill::IMemento& memento = *skill.GetMemento();
    if (!Advance(memento, time))
        return false;
    // The subtraction wraps with the clock: a stage begun at 4294967290 and checked at 10 has
    // lasted 16.
    if (!StageOver(memento.GetValues().dwStageStart, GetStageDuration(skill), time))
        return true;
    const Level* level = CurrentLevel(skill);
    memento.SetHits(0);
    // The action begins at the first step of the level, which need not be step 0.
    memento.SetCombo(level != nullptr ? level->byStartCombo : 0);
    // The action is timed from this update, not from the computed end of the cast: a cast of 1000
    // begun at 5000 and updated at 6200 gives an action that starts at 6200.
    skill.SetState(StateOf(ISkill::ACTION), time);
    return true;
}

bool Cast::Cancel(ISkill& skill, std::uint32_t time)
{
    // A cool time of 0 still passes through Cooling, which the next later update ends.
    BeginCooling(skill, time, 0);
    return true;
}

const Timing* Action::GetTiming(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const
{
    const Combo* step = GetStep(row, record);
    return step != nullptr ? &step->stTiming : nullptr;
}

const Combo* Action::GetStep(const ISkill::IFlyweight& row, const Packet::ActionRecord& record) const
{
    const Level* level = row.GetLevel(record.U8<Packet::ActionRecord::kSkillLevelAt>());
    if (level == nullptr)
        return nullptr;
    std::uint32_t step = record.U8<Packet::ActionRecord::kSkillComboAt>();
    // Brings the record's step into the level's range. With steps 2 to 4, a 7 becomes 4 and a 0
    // becomes 2. The lower bound is applied last, so it wins if the two conflict.
    if (step > level->byEndCombo)
        step = level->byEndCombo;
    if (step < level->byStartCombo)
        step = level->byStartCombo;
    return row.GetCombo(step);
}

std::uint32_t Action::GetStageDuration(const ISkill& skill) const
{
    return StepDuration(skill.GetFlyweight(), skill.GetMemento()->GetValues().byCombo);
}

// Finishes at most one combo step per call. With a step begun at 1000 that lasts 400, an update at
// 1900 starts the next step at 1400 and also puts the last update back to 1400, so a further call
// at 1900 is accepted and can go on from there.
bool Action::Update(ISkill& skill, std::uint32_t time)
{
    ISkill::IMemento& memento = *skill.GetMemento();
    if (!Advance(memento, time))
        return false;
    const std::uint32_t duration = GetStageDuration(skill);
    // A reference to the live values, so later setters show through it.
    const ISkill::IMemento::Values& values = memento.GetValues();
    if (!StageOver(values.dwStageStart, duration, time))
        return true;
    // Computed now, because SetState overwrites the stage start.
    const std::uint32_t end = values.dwStageStart + duration;
    const Level* level = CurrentLevel(skill);
    // The end step is included: a level with steps 0 to 2 plays three steps before it cools.
    if (level != nullptr && values.byCombo < level->byEndCombo) {
        memento.SetHits(static_cast<std::uint8_t>(values.byHits + 1));
        memento.SetCombo(static_cast<std::uint8_t>(values.byCombo + 1));
        memento.SetLastUpdate(end);
        // Entering the same state again restarts the stage clock and marks a change, so observers
        // hear of the new step.
        skill.SetState(this, end);
        return true;
    }
    // Cooling counts from the end of the last step, so a late update does not lengthen it: an end
    // at 1800 with a cool time of 3000 gives 4800, whenever the update comes.
    BeginCooling(skill, end, level != nullptr ? level->dwCoolTick : 0);
    return true;
}

bool Action::Cancel(ISkill& skill, std::uint32_t time)
{
    BeginCooling(skill, time, 0);
    return true;
}

const Timing* Cooling::GetTiming(const ISkill::IFlyweight& row, const Packet::ActionRecord&) const
{
    return &row.Get()->stReady;
}

const Combo* Cooling::GetStep(const ISkill::IFlyweight& row, const Packet::ActionRecord&) const
{
    return FirstCombo(row);
}

std::uint32_t Cooling::GetStageDuration(const ISkill& skill) const
{
    const ISkill::IMemento::Values& values = skill.GetMemento()->GetValues();
    // Both times come from BeginCooling, so this gives back the cool time, also when the end has
    // wrapped past zero.
    return values.dwCoolEnd - values.dwStageStart;
}

bool Cooling::Update(ISkill& skill, std::uint32_t time)
{
    ISkill::IMemento& memento = *skill.GetMemento();
    if (!Advance(memento, time))
        return false;
    // Copied, because the stored end is set to 0 before the value is used for the last time.
    const std::uint32_t end = memento.GetValues().dwCoolEnd;
    if (Framework::GameTime::IsBefore(time, end))
        return true;
    memento.SetUseStart(0);
    memento.SetHits(0);
    memento.SetCombo(0);
    memento.SetCoolEnd(0);
    // Idle is entered as of the end of cooling, so it accepts times from that moment on, even when
    // this update came later.
    memento.SetLastUpdate(end);
    skill.SetState(StateOf(ISkill::IDLE), end);
    return false;
}

// The bound matters because the code may come straight from an action record. StageOf relies on
// null for a code without a state.
ISkill::IState* Factory::Get(std::uint32_t code) const { return code < ISkill::kStateCodes ? m_pStates[code] : nullptr; }

} // namespace Framework::Article::Skill::State
