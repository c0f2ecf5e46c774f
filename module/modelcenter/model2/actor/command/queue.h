#pragma once
// The discipline of an actor's command queue (the queue lives in the actor's state): the newest
// action replaces everything queued; the first command runs until it stops running or a doll
// event ends it, then the next one is executed; an actor with nothing left to do stands in place.
// Every operation reaches the actor through its action controller (state, information, actor) and
// builds through the command builder singleton (nothing is built without one).

#include <cstdint>

#include "module/modelcenter/model2/actor/command/icommand.h"

namespace Packet {
struct ActionRecord;
}

namespace Framework::ModelCenter::Model2::Actor {

class IActorState;

namespace Queue {

// A STAND record at the time, at the position facing along the direction vector, with the style.
Packet::ActionRecord MakeStand(std::uint32_t time, const Platform::Vector2& position, const Platform::Vector2& direction, std::uint8_t style);
// A MOVE record at the time, at the position facing and travelling along the direction vector, with
// the style, the running flag and the speed (world units per second).
Packet::ActionRecord MakeMove(std::uint32_t time, const Platform::Vector2& position, const Platform::Vector2& direction,
                              std::uint8_t style, std::uint8_t running, float speed);
// Deletes every queued command, the running one included, queues the commands (the state owns
// them from then on; the list is left empty) and executes the first.
void Replace(IActorState& state, ICommand::List& commands);
// A new action: the record's commands built from the actor's position (Build, or BuildWithPosition
// when `withPosition`) replace the queue.
void NewAction(IActionController& controller, const Packet::ActionRecord& record, bool withPosition);
// A STAND at the actor's position and facing, at the current server time, with the information's
// style, replaces the queue.
void StandInPlace(IActionController& controller);
// One tick: a first command that still runs stays; one that has stopped is deleted and the next
// is executed; with none left the actor stands in place.
void Advance(IActionController& controller);
// A doll event reported for the actor's last animation command, of a kind other than "blocked":
// when the first command ends on it, it is deleted and the next is executed, or the actor stands
// in place when none is left.
void OnDollEvent(IActionController& controller, std::uint32_t kind);

} // namespace Queue
} // namespace Framework::ModelCenter::Model2::Actor
