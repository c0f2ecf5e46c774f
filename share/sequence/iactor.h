#pragma once
// The AI actors: one per creature the monster AI knows of (monsters and servants whose control
// the server may give to this client, and the player characters they may fight), kept in two
// trees by game actor id: the known actors, and the controlled ones, which alone act.

#include <cstdint>

#include "framework/common/coupler.h"
#include "framework/common/manager/imanager.h"
#include "framework/common/singleton.h"
#include "framework/common/factory/ifactory.h"
#include "share/sequence/actor/imemento.h"
#include "share/sequence/actor/imode.h"
#include "share/sequence/actor/ipattern.h"
#include "share/sequence/idirector.h"

namespace Framework::Sequence {

struct AIInfoRecord;

// What an AI actor is doing; the modes' own checks leave it alone before its Until time.
enum AIActivity : std::int32_t {
    ACTIVITY_IDLE = 0,
    ACTIVITY_MOVE = 1,
    ACTIVITY_AVOID = 2,
    ACTIVITY_AVOID_STAND = 3,
    ACTIVITY_FOLLOW = 4,
    ACTIVITY_RANGE_ATTACK = 5,
    ACTIVITY_MELEE_ATTACK = 7,
    ACTIVITY_PERSUIT = 12,
    ACTIVITY_REVIVED = 13,
    ACTIVITY_DEAD = 14,
    ACTIVITY_FORCED_RANGE = 15,
    ACTIVITY_FORCED_MELEE = 16,
    ACTIVITY_FORCED_PERSUIT = 17,
    ACTIVITY_STOPPED = 18,
    ACTIVITY_NONE = 19,
};

// An activity and the time before which it is not interrupted.
struct AIActionPair {
    std::int32_t Activity = ACTIVITY_NONE;
    std::uint32_t Until = 0;
};

// Forced below: a forced attack or pursuit (15, 16, 17).
inline bool IsForced(std::int32_t activity)
{
    return activity == ACTIVITY_FORCED_RANGE || activity == ACTIVITY_FORCED_MELEE || activity == ACTIVITY_FORCED_PERSUIT;
}

class IActor {
public:
    class ITree;
    class IFactory;

    // Frees the memento, action and info and gives the pattern instance back.
    virtual ~IActor() = default;
    // Reacts to one event by the actor's pattern (the event stays the caller's).
    virtual void OnEvent(const Event& event) = 0;
    // Replaces the memento (the actor owns it from then on).
    virtual void SetMemento(Actor::IMemento* memento) = 0;
    virtual Actor::IMemento* GetMemento() = 0;
    virtual const AIIds* GetIds() const = 0;
    virtual const AIStatus* GetStatus() const = 0;
    virtual const AICombat* GetCombat() const = 0;
    // Stores the mode (not owned; null allowed), then enters it with the time, this actor and the
    // argument.
    virtual void SetMode(Actor::IMode* mode, std::uint32_t time, std::uint32_t argument) = 0;
    virtual Actor::IMode* GetMode() = 0;
    // Gives the previous pattern instance back to the pattern factory, then holds this one (null:
    // the actor does not act).
    virtual void SetPattern(Actor::IPattern* pattern) = 0;
    virtual Actor::IPattern* GetPattern() = 0;
    virtual void SetAction(const AIActionPair* action) = 0;
    virtual const AIActionPair* GetAction() const = 0;
    virtual void SetWake(std::uint8_t wake) = 0;
    virtual std::uint8_t GetWake() const = 0;
    virtual void SetMood(const std::int32_t* mood) = 0;
    virtual const std::int32_t* GetMood() const = 0;
    // Copies the record into the actor's own.
    virtual void SetInfo(const AIInfoRecord& info) = 0;
    virtual const AIInfoRecord* GetInfo() const = 0;
};

// {game actor id, actor}, ordered by id.
using ActorEntry = Framework::Common::Coupler<std::uint32_t, IActor*>;

// A tree of AI actors in ascending game actor id order; it does not own the actors.
class IActor::ITree : public Framework::Basis::IManager<ActorEntry, Framework::Basis::Less<ActorEntry>> {
public:
    class IContainer;
    using IManager::Insert;

    // Files the actor under the id (and makes it the actor's own id); an id already present keeps
    // its entry.
    virtual void Insert(std::uint32_t id, IActor* actor) = 0;
    // Drops the entry of the id; nothing when absent.
    virtual void Remove(std::uint32_t id) = 0;
};

// The two trees.
class IActor::ITree::IContainer : public Framework::Common::Single<IActor::ITree::IContainer> {
public:
    virtual ~IContainer() = default;
    // Every actor the AI knows.
    virtual ITree* GetKnown() = 0;
    // The actors this client controls.
    virtual ITree* GetControlled() = 0;
};

// The pool of AI actors; a fresh actor is reset (see Actor::Provider).
class IActor::IFactory : public Framework::Basis::IFactory<IActor>, public Framework::Common::Single<IActor::IFactory> {};

} // namespace Framework::Sequence
