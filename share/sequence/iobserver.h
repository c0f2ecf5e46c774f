#pragma once
// The way out of the monster AI: every request the AI makes of a creature (attack, move, follow,
// stand, call a team mate, summon) goes to the observer, which finds the game actor by its id and
// hands the request to the actor's AI controller; each tick the observer also refreshes what the
// AI knows of every actor.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::Sequence {

namespace Actor {
class IMemento;
}

// The attack slots: 0 normal melee, 2 first special melee, 1 second special melee, 3 normal
// range, 5 first special range, 4 second special range.
struct AttackRequest {
    std::uint32_t Time = 0;
    std::uint32_t ActorId = 0;
    std::uint32_t TargetId = 0;
    std::uint32_t AttackKind = 0;
    // 1 when a servant attacks a player-side actor that is not its master.
    std::uint8_t Assist = 0;
};

// One step toward the next path point; MoveFlag is 0 only for wandering.
struct MoveRequest {
    std::uint32_t Time = 0;
    std::uint32_t ActorId = 0;
    std::uint8_t MoveFlag = 0;
    float X = 0.0f;
    float Y = 0.0f;
};

struct FollowRequest {
    std::uint32_t Time = 0;
    std::uint32_t ActorId = 0;
    float X = 0.0f;
    float Y = 0.0f;
};

// Stand where the actor is.
struct StandRequest {
    std::uint32_t Time = 0;
    std::uint32_t ActorId = 0;
    float X = 0.0f;
    float Y = 0.0f;
};

// Call a team mate onto the target.
struct CallRequest {
    std::uint32_t Time = 0;
    std::uint32_t MateId = 0;
    std::uint32_t TargetId = 0;
};

// Summon at the cell.
struct SummonRequest {
    std::uint32_t Time = 0;
    std::uint32_t ActorId = 0;
    float X = 0.0f;
    float Y = 0.0f;
};

class IObserver : public Framework::Common::Single<IObserver> {
public:
    virtual ~IObserver() = default;
    // Sets the memento's hit points and player-kill state from the game actor it stands for.
    virtual void Refresh(std::uint32_t time, Actor::IMemento* memento) = 0;
    virtual void Attack(const AttackRequest* request) = 0;
    virtual void Move(const MoveRequest* request) = 0;
    virtual void Follow(const FollowRequest* request) = 0;
    virtual void Stand(const StandRequest* request) = 0;
    virtual void Call(const CallRequest* request) = 0;
    virtual void Summon(const SummonRequest* request) = 0;
};

} // namespace Framework::Sequence
