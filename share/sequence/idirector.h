#pragma once
// The monster AI as the game model calls it: the director that runs the AI of every monster and
// servant whose control the server gave to this client, the event record that tells an AI actor
// what happened, and the numbers of events, moods and actions.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"

namespace Framework::Sequence {

// What happened to an AI actor; pattern files name each by its enumerator's name (5 has none).
enum AIEvent : std::int32_t {
    UNDER_ATTACK = 0,
    DEFEAT = 1,
    BLOCKING = 2,
    BLOCKED = 3,
    SLIDE = 4,
    HEALED = 6,
    DEAD = 7,
    AVOID = 8,
    REVIVE = 9,
    SIGHT_IN = 10,
    SIGHT_OUT = 11,
    PERSUIT_IN = 12,
    PERSUIT_OUT = 13,
    MELEE_ATTACK_IN = 14,
    MELEE_ATTACK_OUT = 15,
    RANGE_ATTACK_IN = 16,
    RANGE_ATTACK_OUT = 17,
    MASTER_UNDER_ATTACK = 18,
    MASTER_DEFEAT = 19,
    MASTER_BLOCKING = 20,
    MASTER_BLOCKED = 21,
    MASTER_SLIDE = 22,
    MASTER_FOLLOW_RANGE = 23,
    MASTER_WARP_RANGE = 24,
    COMPULSION_UNDERATTACK = 25,
    COMPULSION_STOP = 26,
    MASTER_ASSIST = 27,
    AIEVENT_UNKNOWN = 28, // a name that names no event
};

// The mood of an AI actor.
enum AIMood : std::int32_t { REST = 0, FEAR = 1, UNCARING = 2, ANNOYED = 3, RAGE = 4, BERSERK = 5, AIMOOD_UNKNOWN = 6 };

// The mode an AI actor runs next; 7, the summoning mode, has no name in files.
enum AIAction : std::int32_t {
    ACTION_AVOID = 0,
    ACTION_EXPLORE = 1,
    ACTION_PERSUIT = 2,
    ACTION_RANGE_ATTACK = 3,
    ACTION_MELEE_ATTACK = 4,
    ACTION_COMEBACK = 5,
    ACTION_CALLTEAM = 6,
    ACTION_SUMMONS = 7,
    AIACTION_UNKNOWN = 8,
};

namespace Evented {
class Header;
}

// One event for one AI actor: its type (AIEvent), the tick time it happened at and the game actor
// id that caused it (0 for none).
struct Event {
    class IFactory;

    std::int32_t type = 0;
    std::uint32_t time = 0;
    std::uint32_t source = 0;
};

// The pool of events: every sender takes one, fills it, hands it to IDirector::SendEvent and
// gives it back.
class Event::IFactory : public Framework::Basis::IFactory<Evented::Header>, public Framework::Common::Single<Event::IFactory> {};

class IDirector : public Framework::Common::Single<IDirector> {
public:
    virtual ~IDirector() = default;
    // One AI step at the tick time: every known actor is refreshed from the game model and every
    // controlled actor that is due looks for or checks its target and runs its current mode.
    virtual void Update(std::uint32_t time) = 0;
    // Makes the known actor of the game actor id act as soon as its current step allows; nothing
    // for an unknown id.
    virtual void Wake(std::uint32_t actorId) = 0;
    // Routes the event to the known actor of the target id (and what happens to a master on to its
    // servant); nothing for an unknown target. The event stays the caller's.
    virtual void SendEvent(std::uint32_t targetId, const Event& event) = 0;
};

} // namespace Framework::Sequence
