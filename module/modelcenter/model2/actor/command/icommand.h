#pragma once
// Actor commands: the steps an actor's command queue runs, built from its action records by the
// command builder. A command holds its actor's action controller (not owned) and its data; when
// executed it calls one operation of the controller, which plays it on the logic object and the
// doll. The builder is a process-wide singleton while the game model lives; the game model manager
// makes and deletes it.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Packet {
struct ActionRecord;
}

namespace Framework::ModelCenter::Model2::Actor {

class IActionController;

class ICommand {
public:
    class IBuilder;
    // An ordered list of commands, as the builder makes them.
    using List = std::vector<std::unique_ptr<ICommand>>;

    // The command type numbers that GetType answers.
    enum Type : int {
        STAND = 0,
        MOVE_DIRECTION = 1,
        MOVE_DESTINATION = 2,
        ATTACK = 3,
        DEFEAT = 4,
        DEAD = 5,
        WAIT = 6,
        POSITION = 7,
        REVIVE = 8,
        LEAVE = 9,
        BLOCKING = 10,
        BLOCKED = 11,
        GUARD = 12,
        SKILL = 13,
        MOTION = 14,
        OPEN_MARKET = 15,
        CLOSE_MARKET = 16,
    };

    // Whoever takes a command out of a queue deletes it.
    virtual ~ICommand() = default;
    // The command type number (Type).
    virtual int GetType() const = 0;
    // True while the command is still in progress; asked at every tick while it is first.
    virtual bool IsRunning() const = 0;
    // Performs the command; called once, when it becomes first in its queue.
    virtual void Execute() = 0;
    // True when a doll event of the kind (CNotifyDollEventMsg::Kind) completes the command.
    virtual bool OnDollEvent(std::uint32_t kind) = 0;
};

// Builds an actor's commands from an action record. Every operation appends to the list and
// answers it.
class ICommand::IBuilder : public ISingleton<ICommand::IBuilder> {
public:
    ~IBuilder() override = default;
    // The commands for one action record of the controller's actor, whose position is `position`
    // now: a catch-up to where the record says the actor is (not for the local player), a wait
    // that holds back an early hit reaction, then the command of the record's type. A type that
    // plays nothing appends nothing.
    virtual List& Build(List& out, IActionController& controller, const Platform::Vector2& position,
                        const Packet::ActionRecord& record) = 0;
    // Build's commands, then one Position command at the record's position and facing.
    virtual List& BuildWithPosition(List& out, IActionController& controller, const Platform::Vector2& position,
                                    const Packet::ActionRecord& record) = 0;
    // One MoveDestination command with exactly these values (a walk at `speed` units per second).
    virtual List& BuildMoveDestination(List& out, IActionController& controller, const Platform::Vector2& from,
                                       const Platform::Vector2& to, std::uint32_t style, std::uint8_t flagA,
                                       float speed, std::uint8_t flagB, std::uint8_t flagC) = 0;

protected:
    IBuilder() = default;
};

} // namespace Framework::ModelCenter::Model2::Actor
