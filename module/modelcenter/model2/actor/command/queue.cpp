/*
 * Turns action records into commands and keeps an actor's command queue moving. NewAction has the
 * builder make the commands, and Replace swaps the whole queue for them and starts the first.
 * Advance, on a tick, and OnDollEvent, on an event, then decide whether the front command is over,
 * and both end it through Finish. An empty queue leads to StandInPlace, which goes through
 * NewAction like any other action.
 */
#include "module/modelcenter/model2/actor/command/queue.h"

#include <vector>

#include "module/modelcenter/model2/actor/iactioncontroller.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/iactorstate.h"
#include "module/modelcenter/model2/actor/servertime.h"
#include "module/system/math/math_util.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace Framework::ModelCenter::Model2::Actor::Queue {

namespace {

// Unlinks and deletes the first command; then executes the next, or stands in place when none is
// left.
void Finish(IActionController& controller, IActorState& state)
{
    ICommand* done = state.Front();
    // Unlinking comes before the delete, so the state never holds a pointer to a deleted command.
    state.PopFront();
    delete done;
    if (state.Front() != nullptr)
        state.ExecuteFront();
    else
        StandInPlace(controller);
}

} // namespace

void Replace(IActorState& state, ICommand::List& commands)
{
    state.Clear();
    std::vector<ICommand*> handed;
    handed.reserve(commands.size());
    // From here until Append the raw pointers have no owner; the reserve above keeps push_back
    // from reallocating in between.
    for (auto& command : commands)
        handed.push_back(command.release());
    commands.clear();
    state.Append(handed);
    state.ExecuteFront();
}

void NewAction(IActionController& controller, const Packet::ActionRecord& record, bool withPosition)
{
    ICommand::IBuilder* builder = ICommand::IBuilder::GetInstance();
    IActor* actor = controller.GetActor();
    IActorState* state = controller.GetState();
    // Returning here leaves the old queue running, since it is cleared only in Replace.
    if (builder == nullptr || actor == nullptr || state == nullptr)
        return;
    ICommand::List commands;
    if (withPosition)
        builder->BuildWithPosition(commands, controller, actor->GetPosition(), record);
    else
        builder->Build(commands, controller, actor->GetPosition(), record);
    Replace(*state, commands);
}

Packet::ActionRecord MakeStand(std::uint32_t time, const Platform::Vector2& position, const Platform::Vector2& direction, std::uint8_t style)
{
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, time, style);
    stand.SetPosition(Packet::EncodePosition(position.x, position.y, Math::YawFromDirection(direction)));
    return stand;
}

Packet::ActionRecord MakeMove(std::uint32_t time, const Platform::Vector2& position, const Platform::Vector2& direction,
                              std::uint8_t style, std::uint8_t running, float speed)
{
    const float yaw = Math::YawFromDirection(direction);
    Packet::ActionRecord move;
    Packet::ActionRecord::InitMove(move, time, style);
    move.SetPosition(Packet::EncodePosition(position.x, position.y, yaw));
    // The yaw goes in twice: as the facing inside the position, and normalized as the travel
    // direction.
    move.SetU8<Packet::ActionRecord::kMoveDirectionAt>(Packet::EncodeDirection(Packet::NormalizeAngle(yaw)));
    move.SetU8<Packet::ActionRecord::kMoveRunningAt>(running);
    move.SetU16<Packet::ActionRecord::kMoveSpeedAt>(Packet::EncodeCoordinate(speed));
    return move;
}

void StandInPlace(IActionController& controller)
{
    IActor* actor = controller.GetActor();
    IActorState* state = controller.GetState();
    IActorInfo* info = controller.GetInfo();
    if (actor == nullptr || state == nullptr || info == nullptr)
        return;
    NewAction(controller, MakeStand(ServerNow(), actor->GetPosition(), state->GetDirection(), info->GetStyle()), false);
}

void Advance(IActionController& controller)
{
    IActorState* state = controller.GetState();
    if (state == nullptr)
        return;
    if (state->Front() == nullptr) {
        StandInPlace(controller);
        return;
    }
    // At most one command ends per call: a successor that stops at once stays in front until the
    // next tick.
    if (!state->Front()->IsRunning())
        Finish(controller, *state);
}

void OnDollEvent(IActionController& controller, std::uint32_t kind)
{
    IActorState* state = controller.GetState();
    // The command's own answer decides; Finish deletes it only after its handler has returned.
    if (state != nullptr && state->Front() != nullptr && state->Front()->OnDollEvent(kind))
        Finish(controller, *state);
}

} // namespace Framework::ModelCenter::Model2::Actor::Queue
