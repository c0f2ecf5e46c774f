#pragma once
// The command builder of the game model.
//
// Build, by the record's type: STAND a catch-up (deadline the record's time + 1000 ms), then
// Stand; MOVE (another actor's) the record handed to the logic object's action and predicted to
// now, a catch-up to the predicted place (deadline now + 1000 ms), then MoveDirection with the
// predicted record; ATTACK a catch-up (deadline now + 300 ms), then Attack; DEFEAT, DEAD, BLOCKING,
// BLOCKED and GUARDING a hit wait, then their command; LEAVE, SKILL, REVIVE, MOTION, OPENMARKET
// and CLOSEMARKET their command alone; any other type nothing.
//
// Hit wait: a record whose time lies ahead is held back by a Wait until that time, at most 300 ms.
// Catch-up (never for the local player): from where the actor is to where the record puts it, 1
// unit or more away, a walk at 10 units per second when it arrives before the deadline, otherwise
// a jump (Position).

#include "module/modelcenter/model2/actor/command/icommand.h"

namespace Framework::ModelCenter::Model2::Actor::Builder {

class CBuilder final : public ICommand::IBuilder {
public:
    // The speed of a catch-up walk, world units per second.
    static constexpr float kCatchUpSpeed = 10.0f;
    // Catch-ups shorter than this distance are not made.
    static constexpr float kCatchUpDistance = 1.0f;
    // The longest hold of an early hit reaction, ms.
    static constexpr std::uint32_t kHitWait = 300;

    // Registers the instance.
    CBuilder() = default;

    ICommand::List& Build(ICommand::List& out, IActionController& controller, const Platform::Vector2& position,
                          const Packet::ActionRecord& record) override;
    ICommand::List& BuildWithPosition(ICommand::List& out, IActionController& controller, const Platform::Vector2& position,
                                      const Packet::ActionRecord& record) override;
    ICommand::List& BuildMoveDestination(ICommand::List& out, IActionController& controller, const Platform::Vector2& from,
                                         const Platform::Vector2& to, std::uint32_t style, std::uint8_t flagA, float speed,
                                         std::uint8_t flagB, std::uint8_t flagC) override;
};

} // namespace Framework::ModelCenter::Model2::Actor::Builder
