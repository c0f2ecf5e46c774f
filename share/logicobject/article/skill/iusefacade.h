#pragma once
// The skill rules that need more than one article (using, learning and raising skills, paying a
// use's costs, reading the stage of other creatures' skill actions), and the observers told of
// every change of a skill instance's state.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/skill/istate.h"
#include "share/packet/actionrecord.h"

namespace Framework::Article {

class ISkill::IUseFacade : public Framework::Common::Single<ISkill::IUseFacade> {
public:
    // The answers of CheckUse.
    enum UseResult : std::uint32_t {
        USE_OK = 0,
        USE_MP = 1,        // not enough MP
        USE_HP = 2,        // not enough HP
        USE_ITEM = 3,      // not enough consumable items
        USE_BUSY = 4,      // the skill is not idle
        USE_ACTION = 5,    // the action article refuses a SKILL action now
        USE_CLASS = 6,     // the character's class may not use the skill
        USE_STYLE = 7,     // the weapon style does not suit the skill
        USE_KIND = 8,      // neither an ACTION nor a CAST skill
        USE_NO_SKILL = 9,
        USE_LEVEL = 10,    // the character's level is below the level's requirement
        USE_NO_PC = 11,    // no creature, not a player character, or no equipment article
    };
    // The answers of CheckLearn.
    enum LearnResult : std::uint32_t {
        LEARN_OK = 0,
        LEARN_KNOWN = 1,
        LEARN_LEVEL = 2,
        LEARN_REQUIRE = 3, // a prerequisite skill is missing or too low
        LEARN_POINTS = 4,
        LEARN_CLASS = 5,   // not a player character, or its class is refused
        LEARN_NO_SKILL = 6, // no skill article or no skill row
    };
    // The answers of CheckLevelUp.
    enum LevelUpResult : std::uint32_t {
        LEVELUP_OK = 0,
        LEVELUP_TOP = 1, // the highest level is reached
        LEVELUP_LEVEL = 2,
        LEVELUP_REQUIRE = 3,
        LEVELUP_POINTS = 4,
        LEVELUP_NO_SKILL = 5, // no skill article, or the skill is not learned
    };

    virtual ~IUseFacade() = default;
    // Whether the creature may use the skill at the time; the first test that fails decides:
    // creature and skill given, a player character, class, equipment article, weapon style, class,
    // Idle, character level, ACTION or CAST skill, MP, HP, items (bag, then belt), and whether the
    // action article would take a SKILL record at the time. Changes nothing.
    virtual std::uint32_t CheckUse(Framework::ICreature* creature, const ISkill* skill, std::uint32_t time) = 0;
    // Whether the creature may learn the skill (level 1). Changes nothing.
    virtual std::uint32_t CheckLearn(Framework::ICreature* creature, std::uint16_t index) = 0;
    // Whether the creature may raise the skill one level. Changes nothing.
    virtual std::uint32_t CheckLevelUp(Framework::ICreature* creature, std::uint16_t index) = 0;
    // CheckLearn answers LEARN_OK or LEARN_KNOWN.
    virtual bool IsLearnable(Framework::ICreature* creature, std::uint16_t index) = 0;
    // When CheckLearn answers LEARN_OK: a new instance at level 1 joins the tree and level 1's
    // point cost is spent and the creature's mediator told that the skills changed
    // (Framework::Mediator::Tell); true. Otherwise (or when no instance can be made) false.
    virtual bool Learn(Framework::ICreature* creature, std::uint16_t index) = 0;
    // When CheckLevelUp answers LEVELUP_OK: the next level's point cost is spent and the skill
    // takes that level, and the creature's mediator is told; true. Otherwise false.
    virtual bool LevelUp(Framework::ICreature* creature, std::uint16_t index) = 0;
    // Whether the skill is not busy (Idle or Cooling).
    virtual bool IsFree(const ISkill* skill) const = 0;
    // The queries of a SKILL record of a creature whose skills the client does not hold: the
    // state of the record's stage answers for the row of the record's skill index. A record
    // without a row, with a stage above 3, a level beyond the row's or a combo step outside the
    // row is not busy, not acting, and has no timing and no step.
    virtual bool IsStageBusy(const Packet::ActionRecord& record) = 0;
    virtual const IState::Timing* GetStageTiming(const Packet::ActionRecord& record) = 0;
    virtual bool IsStageActing(const Packet::ActionRecord& record) = 0;
    virtual const IState::Combo* GetStageStep(const Packet::ActionRecord& record) = 0;
    // How long the record's stage lasts: its timing's time tick, 0 without one.
    std::uint32_t GetRecordStageDuration(const Packet::ActionRecord& record)
    {
        const IState::Timing* timing = GetStageTiming(record);
        return timing != nullptr ? timing->dwTimeTick : 0;
    }
    // The skill's current stage duration (its state's); 0 without a state.
    virtual std::uint32_t GetStageDuration(const ISkill* skill) const = 0;
    // The share of the current stage passed at the last update, 0 to 1; 0 for a stage of no
    // duration.
    virtual float GetProgress(const ISkill* skill) const = 0;
    // Pays a use of the skill at the time for the owner of its tree: HP and MP of the derived
    // state at the time less the level's costs (cut to integers), then the items (bag first, then
    // belt places 15, 16 and 17). False, and nothing changes, when the HP or MP are too few or
    // the HP would end at 0.
    virtual bool PayCosts(ISkill* skill, std::uint32_t time) = 0;
};

// An observer of skill changes; the observer list owns and deletes it.
class ISkill::IObserver {
public:
    class IList;

    // A change of a skill instance's state.
    struct Change {
        std::uint32_t dwReserved = 0;
        std::uint16_t wIndex = 0;
        std::uint8_t byLevel = 0;
        std::uint32_t dwState = 0;
        std::uint8_t byCombo = 0;
        std::uint32_t dwUseStart = 0;
        std::uint32_t dwStageStart = 0;
        std::uint32_t dwPrevState = 0;
    };

    virtual ~IObserver() = default;
    virtual void Notify(const Change& change) = 0;
};

// The observers, in the order they were added.
class ISkill::IObserver::IList : public Framework::Common::Single<ISkill::IObserver::IList> {
public:
    virtual ~IList() = default;
    // Appends the observer and owns it from now on. True.
    virtual bool Add(IObserver* observer) = 0;
    // Takes the observer out and deletes it; false when the list does not hold it.
    virtual bool Remove(IObserver* observer) = 0;
    // Tells every observer, in list order, of the skill's current state.
    virtual void Notify(const ISkill& skill) = 0;
    // Deletes every observer.
    virtual void Clear() = 0;
    // The walk in list order; null at the end.
    virtual IObserver* First() = 0;
    virtual IObserver* Next() = 0;
};

} // namespace Framework::Article
