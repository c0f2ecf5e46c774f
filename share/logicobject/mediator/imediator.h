#pragma once
// The mediator of a creature: a second way of keeping its derived state current, in which its
// components flag what changed and one Update refills only the option sources the flags require.
// The components reach the mediator only while mediation is switched on; the client keeps it off
// and lets the state article recompute the state itself.

#include <cstdint>

namespace Framework {

class ICreature;

class IMediator {
public:
    virtual ~IMediator() = default;
    virtual ICreature* GetCreature() const = 0;
    // Each flags one change for the next Update and answers whether it was taken.
    virtual bool OnLevelChanged() = 0;
    virtual bool OnStatsChanged() = 0;
    virtual bool OnStatusChanged() = 0;
    virtual bool OnSkillsChanged() = 0;
    virtual bool OnEquipmentChanged() = 0;
    virtual bool OnRecompute() = 0;
    virtual bool OnRegenerate() = 0;
    // Takes the time and the creature's state value as its target; flags and option sums cleared.
    virtual void Attach(std::uint32_t time) = 0;
    // Time 0; flags and option sums cleared.
    virtual void Reset() = 0;
    // Refills what the flags require, recomputes and regenerates the target; then the time := now
    // and the flags are cleared. Nothing for a time before the last update, and before Attach.
    virtual void Update(std::uint32_t now) = 0;
    virtual void SetTime(std::uint32_t time) = 0;
};

namespace Mediator {

// Whether the components tell the creature's mediator of their changes. Off from the start; the
// client never switches it on.
bool IsSwitchedOn();
void SwitchOn(bool on);

// What a component does after a change of its own: while mediation is switched on and the creature
// has a mediator, tells the mediator through the operation and answers its answer; else false.
bool Tell(const ICreature* creature, bool (IMediator::*change)());

} // namespace Mediator

} // namespace Framework
