#pragma once
// The skill states: Idle, Cast, Action and Cooling, one shared object each, held by the state
// factory. A state drives a skill instance through its use cycle and reads the timing of SKILL
// action records of creatures whose skill instances the client does not hold.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/packet/actionrecord.h"

namespace Framework::Article {

class ISkill::IState {
public:
    class IFactory;

    using Timing = IFlyweight::Timing;
    using Combo = IFlyweight::Element::Combo;

    virtual ~IState() = default;
    virtual std::uint32_t GetCode() const = 0;
    // True in Cast and Action.
    virtual bool IsBusy() const = 0;
    // The timing of the record's stage in the row: Idle and Cooling the preparation phase, Cast
    // the cast of the record's level, Action that of the step GetStep answers. Null when the level
    // or the step lies outside the row.
    virtual const Timing* GetTiming(const IFlyweight& row, const Packet::ActionRecord& record) const = 0;
    // True in Action.
    virtual bool IsActing() const = 0;
    // The combo step of the record: combo 0, but in Action the record's combo step held between
    // the first and last combo step of the record's level. Null when the level or the step lies
    // outside the row.
    virtual const Combo* GetStep(const IFlyweight& row, const Packet::ActionRecord& record) const = 0;
    // How long the skill's current stage lasts: 0 in Idle; the level's cast time in Cast; the
    // current combo step's time in Action; in Cooling the cooling end less the stage start. 0 where
    // the level or step lies outside the row.
    virtual std::uint32_t GetStageDuration(const ISkill& skill) const = 0;
    // Begins a use at the time: in Idle, the last update, hit counter, combo step (the level's
    // first) and use start are set, then a CAST skill goes to Cast, an ACTION skill to Action, and
    // true; any other skill (and any other state) false.
    virtual bool Start(ISkill& skill, std::uint32_t time) = 0;
    // Advances the skill to the time; false for a time not after the last update (Idle: before
    // it). A state whose stage ended moves to the next one at the stage boundary, which becomes
    // the last update, so a further Update with the same time goes on from there. Cooling answers
    // false when it returns to Idle.
    virtual bool Update(ISkill& skill, std::uint32_t time) = 0;
    // Cast and Action go to Cooling ending at the time; Idle and Cooling change nothing. True.
    virtual bool Cancel(ISkill& skill, std::uint32_t time) = 0;
};

// The four states, by code.
class ISkill::IState::IFactory : public Framework::Common::Single<ISkill::IState::IFactory> {
public:
    virtual ~IFactory() = default;
    // The state of the code, or null for a code above 3.
    virtual IState* Get(std::uint32_t code) const = 0;
};

} // namespace Framework::Article
