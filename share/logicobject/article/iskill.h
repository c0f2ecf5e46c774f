#pragma once
// Skills a creature has learned. A skill instance names its row of the skill table and its level
// (the skill word: index × 16 + level) and runs the skill's use cycle through four states: Idle,
// Cast, Action (the combo steps) and Cooling. Its running values live in its memento. The skill
// article of a player character holds its skill tree, its skill points and its quick slots.
// Instances and mementos come from pools and go back to them; nobody deletes one.

#include <cstdint>
#include <tuple>

#include "framework/common/singleton.h"
#include "share/logicobject/iarticle.h"
#include "share/logicobject/article/optiontotals.h"

namespace Framework::Support {
class ITarget;
}

namespace Packet {
struct ActionRecord;
}

namespace Framework::Article {

class ISkill : public Framework::IArticle {
public:
    class IFlyweight;
    class IMemento;
    class IState;
    class IFactory;
    class ICreateFacade;
    class IList;
    class ITree;
    class IPointPool;
    class IQuickSlot;
    class IManager;
    class IUseFacade;
    class IObserver;

    // The state codes of the use cycle.
    enum StateCode : std::uint32_t { IDLE = 0, CAST = 1, ACTION = 2, COOLING = 3 };
    static constexpr std::uint32_t kStateCodes = 4;

    // The skill word of an index and a level (the level's low 4 bits).
    static constexpr std::uint16_t Word(std::uint16_t index, std::uint8_t level)
    {
        return static_cast<std::uint16_t>((index << 4) | (level & 0x0F));
    }
    static constexpr std::uint16_t IndexOf(std::uint16_t word) { return static_cast<std::uint16_t>(word >> 4); }
    static constexpr std::uint8_t LevelOf(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0x0F); }

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::SKILL; }
    // Gives the memento back to the memento factory (its target too) and forgets it.
    virtual void ReleaseMemento() = 0;
    // The skill row (not owned), or null before the instance is built.
    virtual const IFlyweight* GetFlyweight() const = 0;
    virtual void SetFlyweight(const IFlyweight* row) = 0;
    // The memento (owned), or null before the instance is built.
    virtual IMemento* GetMemento() const = 0;
    virtual void SetMemento(IMemento* memento) = 0;
    // The current state (a shared state object), or null before the instance is built.
    virtual IState* GetState() const = 0;
    // Makes the state current at the time: the memento's previous code becomes the current
    // state's code (0 without one), its code the new state's, its stage start the time; the
    // changed flag is set.
    virtual void SetState(IState* state, std::uint32_t time) = 0;
    // The skill tree that holds the instance (not owned), or null.
    virtual ITree* GetTree() const = 0;
    virtual void SetTree(ITree* tree) = 0;
    // Start, Update and Cancel of the current state at the time. False when the state answers
    // false. Otherwise Use stores the target in the memento (taking over the caller's reference);
    // then, when a state changed since the observers last heard of the instance, the observers
    // are told; true. Without a state, false.
    virtual bool Use(std::uint32_t time, Framework::Support::ITarget* target) = 0;
    virtual bool Update(std::uint32_t time) = 0;
    virtual bool Cancel(std::uint32_t time) = 0;

    // The skill index and the current level of the memento's word (0 without a memento).
    std::uint16_t GetIndex() const;
    std::uint8_t GetLevel() const;
    // The state code in the memento (IDLE without a memento).
    std::uint32_t GetStateCode() const;
};

// The running values of one skill instance.
class ISkill::IMemento {
public:
    class IFactory;

    // Every value 0 after Init.
    struct Values {
        std::uint32_t dwState = 0;      // the state code
        std::uint32_t dwUseStart = 0;   // when the current use began
        std::uint32_t dwStageStart = 0; // when the current state (or combo step) began
        std::uint32_t dwLastUpdate = 0;
        std::uint8_t byHits = 0;        // combo steps completed in this use
        std::uint8_t byCombo = 0;       // the current step of the row's combo list
        std::uint32_t dwCoolEnd = 0;    // when the cooling ends
        std::uint32_t dwPrevState = 0;  // the state code before the last change
        std::uint8_t byFlag = 0;        // a byte kept for callers
        bool bUpdated = false;          // a last update has been set since Init
    };

    virtual ~IMemento() = default;
    // Stores the word and sets every running value to 0; the target stays. True.
    virtual bool Init(std::uint16_t word) = 0;
    // Gives the target back to the target factory and forgets it.
    virtual void ReleaseTarget() = 0;
    virtual std::uint16_t GetWord() const = 0;
    virtual const Values& GetValues() const = 0;
    // The target (owned), or null.
    virtual Framework::Support::ITarget* GetTarget() const = 0;
    // Releases the target held, then owns the one given (null clears it).
    virtual void SetTarget(Framework::Support::ITarget* target) = 0;
    virtual void SetFlag(std::uint8_t flag) = 0;
    // Replaces the word's level bits.
    virtual void SetLevel(std::uint8_t level) = 0;
    virtual void SetState(std::uint32_t code) = 0;
    virtual void SetUseStart(std::uint32_t time) = 0;
    virtual void SetStageStart(std::uint32_t time) = 0;
    virtual void SetLastUpdate(std::uint32_t time) = 0;
    virtual void SetHits(std::uint8_t hits) = 0;
    virtual void SetCombo(std::uint8_t combo) = 0;
    virtual void SetCoolEnd(std::uint32_t time) = 0;
    virtual void SetPrevState(std::uint32_t code) = 0;
};

// The pool of mementos.
class ISkill::IMemento::IFactory : public Framework::Common::Single<ISkill::IMemento::IFactory> {
public:
    virtual ~IFactory() = default;
    // A memento from the pool, Init with the word; never null.
    virtual IMemento* Create(std::uint16_t word) = 0;
    // Releases the memento's target and gives it back to the pool; nothing for null.
    virtual void Release(IMemento* memento) = 0;
};

// The pool of skill instances behind the create facade.
class ISkill::IFactory {
public:
    virtual ~IFactory() = default;
    // An instance from the pool, as its last user left it; never null.
    virtual ISkill* Create() = 0;
    // Gives the instance back to the pool; nothing for null. True.
    virtual bool Release(ISkill* skill) = 0;
};

// Makes ready skill instances and takes them back.
class ISkill::ICreateFacade : public Framework::Common::Single<ISkill::ICreateFacade> {
public:
    virtual ~ICreateFacade() = default;
    // An instance of the word from the pool, with a fresh memento, its row and the state Idle at
    // time 0 (its changed flag set). Null, keeping nothing, when the skill table or the memento
    // factory is missing or the index has no row.
    virtual ISkill* Create(std::uint16_t word) = 0;
    // Gives the instance's memento and the instance back to their pools; nothing for null. True.
    virtual bool Release(ISkill* skill) = 0;
};

// The skills of a skill tree by skill index. It only points to skills; Clear alone releases them.
class ISkill::IList {
public:
    virtual ~IList() = default;
    // Files the skill under its index; false for null or an index filed already.
    virtual bool Add(ISkill* skill) = 0;
    // Takes the skill of the index out (it is not released); false when there is none.
    virtual bool Remove(std::uint16_t index) = 0;
    virtual ISkill* Find(std::uint16_t index) const = 0;
    // Releases every skill through the create facade and empties the list.
    virtual void Clear() = 0;
    // The walk in index order; null at the end.
    virtual ISkill* First() = 0;
    virtual ISkill* Next() = 0;
    // Writes the skills in index order into out, at most room of them; the number written. The
    // walk of First and Next is left where it was.
    virtual std::uint32_t CopyTo(ISkill** out, std::uint32_t room) const = 0;
};

// The learned skills of a creature, by skill index; the tree owns them.
class ISkill::ITree {
public:
    virtual ~ITree() = default;
    // Releases the target of every skill's memento, then every skill, and empties the tree.
    virtual void Clear() = 0;
    virtual void SetOwner(Framework::ICreature* owner) = 0;
    virtual Framework::ICreature* GetOwner() const = 0;
    // Files the skill and makes this its tree; false, and nothing changes, for null or an index
    // the tree holds.
    virtual bool Add(ISkill* skill) = 0;
    // Takes the skill of the index out, empties every quick-slot place of the owner that points to
    // it and releases it; false when there is none.
    virtual bool Remove(std::uint16_t index) = 0;
    virtual ISkill* Find(std::uint16_t index) const = 0;
    virtual bool Lacks(std::uint16_t index) const = 0;
    // The walk in index order; null at the end.
    virtual ISkill* First() = 0;
    virtual ISkill* Next() = 0;
    // Writes the skills in index order into out, at most room of them; the number written. The
    // walk of First and Next is left where it was.
    virtual std::uint32_t CopyTo(ISkill** out, std::uint32_t room) const = 0;
    // Updates every skill, in index order, again while it answers true, at most four times each.
    // True.
    virtual bool UpdateAll(std::uint32_t time) = 0;
    // UpdateAll, then Cancel on every skill. True.
    virtual bool CancelAll(std::uint32_t time) = 0;
};

// The unspent skill points and the count of skill resets (0 to 5).
class ISkill::IPointPool {
public:
    static constexpr std::uint8_t kMostResets = 5;

    virtual ~IPointPool() = default;
    virtual void SetSkillPoints(std::uint16_t points) = 0;
    virtual std::uint16_t GetSkillPoints() const = 0;
    // Adds the points (wrapping in 16 bits). True.
    virtual bool AddSkillPoints(std::uint16_t points) = 0;
    // Takes the points off; false, and nothing changes, when fewer are left.
    virtual bool SpendSkillPoints(std::uint16_t points) = 0;
    // Stores the count, at most 5.
    virtual void SetResetCount(std::uint8_t count) = 0;
    virtual std::uint8_t GetResetCount() const = 0;
    // Counts one reset up to 5 and answers the new count.
    virtual std::uint8_t CountReset() = 0;
};

// The quick slots: 3 bars of 6 places that point to learned skills (never owning them).
class ISkill::IQuickSlot {
public:
    static constexpr std::uint8_t kBars = 3;
    static constexpr std::uint8_t kSlots = 6;

    // A slot's place: the bar, then the slot on it; ordered by bar, then slot. The character
    // record numbers a place bar × 6 + slot.
    struct Place {
        std::uint8_t byBar = 0;
        std::uint8_t bySlot = 0;

        bool operator<(const Place& other) const
        {
            return std::tie(byBar, bySlot) < std::tie(other.byBar, other.bySlot);
        }
    };

    virtual ~IQuickSlot() = default;
    // Empties every place.
    virtual void Clear() = 0;
    // The skill at the place, or null.
    virtual ISkill* Find(const Place& place) const = 0;
    // Stores the skill at the place, replacing what it held (null empties it); false for a bar
    // above 2 or a slot above 5.
    virtual bool Set(const Place& place, ISkill* skill) = 0;
    // The skill at the current place, or null (also when the current place lies outside).
    virtual ISkill* FindCurrent() const = 0;
    // Store the current bar and slot unchecked. True.
    virtual bool SetCurrentBar(std::uint8_t bar) = 0;
    virtual bool SetCurrentSlot(std::uint8_t slot) = 0;
    virtual std::uint8_t GetCurrentBar() const = 0;
    virtual std::uint8_t GetCurrentSlot() const = 0;
    // Empties every place that points to the skill.
    virtual void Forget(const ISkill* skill) = 0;

    // A place that points to a skill.
    struct Filled {
        Place stPlace;
        ISkill* pSkill = nullptr;
    };
    // Writes the filled places in place order into out, at most room of them; the number written.
    virtual std::uint32_t CopyTo(Filled* out, std::uint32_t room) const = 0;
};

// The skill article: the tree, the skill points and the quick slots of its owner.
class ISkill::IManager : public Framework::IArticle::IManager {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::SKILL;

    // Releases every skill, empties the quick slots and sets the skill points to 0.
    void Close() override = 0;
    // Makes the article's owner the tree's owner. True.
    virtual bool BindOwner() = 0;
    // The option values of the learned passive skills: all 0, then, for a player character, for
    // each skill in index order that is neither an ACTION nor a CAST skill, is not a MASTERY skill
    // whose row refuses the current weapon style, and whose current level asks no higher character
    // level than the owner's, each option code 1 to 103 of that level takes the option's value
    // (a later skill's value replaces an earlier one's).
    virtual void GetPassiveOptions(OptionTotals& totals) = 0;
    virtual IQuickSlot* GetQuickSlot() = 0;
    virtual ITree* GetTree() = 0;
    virtual IPointPool* GetPointPool() = 0;
};

} // namespace Framework::Article
