#pragma once
// The state of an actor: where it stands and faces, its heights and table values, its flags, and
// the queue of commands it plays. Every kind of actor has one.

#include <cstdint>
#include <span>

#include "platform/math/math3d.h"

namespace Framework::ModelCenter::Model2::Actor {

class ICommand;

class IActorState {
public:
    virtual ~IActorState() = default;

    // The position on the ground plane (world x and z).
    virtual Platform::Vector2 GetPosition() const = 0;
    virtual void SetPosition(const Platform::Vector2& position) = 0;
    // The map sector the actor stands in.
    virtual std::uint16_t GetSector() const = 0;
    virtual void SetSector(std::uint16_t sector) = 0;
    // The facing as a unit vector on the ground plane.
    virtual Platform::Vector2 GetDirection() const = 0;
    virtual void SetDirection(const Platform::Vector2& direction) = 0;
    virtual float GetHeight() const = 0;
    virtual void SetHeight(float height) = 0;
    // The height of the name and chat label above the ground height.
    virtual float GetLabelHeight() const = 0;
    virtual void SetLabelHeight(float height) = 0;
    // The creature value copied from its table row at creation (sent with damage numbers).
    virtual float GetTableValue() const = 0;
    virtual void SetTableValue(float value) = 0;
    // The value the doll last reported, handed back when the doll is placed again.
    virtual float GetPlacementValue() const = 0;
    virtual void SetPlacementValue(float value) = 0;
    virtual float GetAuxValue() const = 0;
    virtual void SetAuxValue(float value) = 0;
    virtual std::uint8_t GetFlag() const = 0;
    virtual void SetFlag(std::uint8_t flag) = 0;

    // Executes the first queued command.
    virtual void ExecuteFront() = 0;
    // True when the queue is empty or its first command still runs.
    virtual bool IsFrontRunning() const = 0;
    // Queues the command, which the queue owns from then on.
    virtual void PushBack(ICommand* command) = 0;
    // The first queued command, or null.
    virtual ICommand* Front() const = 0;
    // Unlinks the first command, which the caller deletes; false when the queue is empty.
    virtual bool PopFront() = 0;
    // Deletes every queued command.
    virtual void Clear() = 0;
    // Queues the commands in order; the queue owns them from then on.
    virtual void Append(std::span<ICommand* const> commands) = 0;

    // Whether this client decides the actor's moves. Defaults: nothing, false.
    virtual void SetControlled(std::uint8_t /*controlled*/) {}
    virtual bool IsControlled() const { return false; }
    // Whether the removal of the actor was reported to the server. Defaults: nothing, false.
    virtual void SetRemovalSent(std::uint8_t /*sent*/) {}
    virtual bool IsRemovalSent() const { return false; }
};

} // namespace Framework::ModelCenter::Model2::Actor
