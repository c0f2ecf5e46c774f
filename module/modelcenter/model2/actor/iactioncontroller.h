#pragma once
// The action controller of a player-character-like actor: it plays the actor's actions (stand,
// move, attack, be pushed, die, use a skill, play a motion, open a personal store) on its logic
// object and its doll, and knows how long each lasts.

#include <cstdint>

#include "platform/math/math3d.h"

namespace Framework {
class ICreature;
}
namespace Packet {
struct ActionRecord;
}

namespace Framework::ModelCenter::Model2 {
class IActor;
namespace RemoteDoll {
class CRemoteDoll;
}
} // namespace Framework::ModelCenter::Model2

namespace Framework::ModelCenter::Model2::Actor {

class IActorState;
class IActorInfo;
struct DecodedAction;

class IActionController {
public:
    using Record = Packet::ActionRecord;

    // The actor's logic object, or null.
    virtual Framework::ICreature* GetCreature() = 0;
    // True for the local player's own actor.
    virtual bool IsLocalUser() const = 0;
    virtual void PlayDecoded(const DecodedAction& action) = 0;

    virtual void Stand(const Record& record) = 0;
    virtual void MoveDirection(const Record& record) = 0;
    virtual void Attack(const Record& record) = 0;
    virtual void Defeat(const Record& record) = 0;
    virtual void Dead(const Record& record) = 0;
    virtual void Guard(const Record& record) = 0;
    virtual void Revive(const Record& record) = 0;
    virtual void Leave(const Record& record) = 0;
    virtual void Blocking(const Record& record) = 0;
    virtual void Blocked(const Record& record) = 0;
    virtual void SkillAction(const Record& record) = 0;
    virtual void SkillCast(const Record& record) = 0;
    virtual bool SkillCastNext(const Record& record) = 0;
    virtual void Motion(const Record& record) = 0;
    virtual void OpenMarket(const Record& record, bool replay) = 0;
    virtual void CloseMarket(const Record& record) = 0;
    // Walks from `from` to `to` at `speed` world units per second, starting at server time `now`.
    virtual void MoveDestination(const Platform::Vector2& from, const Platform::Vector2& to, std::uint32_t style,
                                 std::uint8_t flagA, float speed, std::uint32_t now, std::uint8_t flagB,
                                 std::uint8_t flagC) = 0;
    virtual void SplitBody(const Platform::Vector2& direction, std::uint32_t style, std::uint32_t time,
                           std::uint32_t value, std::uint8_t a, std::uint8_t b, std::uint8_t kind) = 0;
    virtual void Place(const Platform::Vector2& position, const Platform::Vector2& direction) = 0;

    virtual ~IActionController() = default;

    virtual IActorInfo* GetInfo() = 0;
    virtual IActorState* GetState() = 0;
    virtual IActor* GetActor() = 0;
    virtual RemoteDoll::CRemoteDoll* GetRemoteDoll() = 0;
    // Makes the record the logic object's current action.
    virtual void SetLogicAction(const Record& record) = 0;

    // Seconds.
    virtual float GetStandTime(std::uint8_t style, std::uint8_t flag) = 0;
    // Milliseconds.
    virtual std::uint32_t GetDeadDuration(std::uint8_t style) = 0;
    virtual std::uint32_t GetMotionDuration(std::uint32_t value, std::uint8_t style) = 0;
    // Seconds.
    virtual float GetOpenMarketTime() = 0;
    virtual float GetCloseMarketTime() = 0;
};

} // namespace Framework::ModelCenter::Model2::Actor
