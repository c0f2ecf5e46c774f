#pragma once
// The director's operations over the actor trees that reactions and modes share.

#include <cstdint>
#include <initializer_list>

#include "share/sequence/iactor.h"

namespace Framework::Sequence::Director {

// Whether the activity is one of the values.
bool OneOf(std::int32_t activity, std::initializer_list<std::int32_t> values);
// Sets the actor's action to the activity until the time.
void SetActivity(IActor* actor, std::int32_t activity, std::uint32_t until);
// The mode of the action, or null without the mode container.
Actor::IMode* ModeOf(std::int32_t action);
// False when either actor is null; else whether the squared distance of their truncated positions
// is at most range squared, compared as unsigned 32-bit values.
bool InRange(const IActor* a, const IActor* b, std::int32_t range);
// Uniform in [low, high) from the C library generator; low when the two are equal.
std::uint32_t Random(std::uint32_t low, std::uint32_t high);
// The 28-bit value Random draws before reducing it.
std::uint32_t Random28();
// Whether the cell is inside the path grid and movable; outside the 512 x 512 grid it is not.
bool IsPassable(std::int64_t x, std::int64_t y);
// Whether the straight line between the two points crosses only passable cells.
bool LineClear(float fromX, float fromY, float toX, float toY);
// Whether the actor may summon at the time: SummonMax not 0, SummonInterval passed since the last
// summon, at least SummonPlayers players and fewer than SummonMax allies within sight.
bool MaySummon(const IActor* actor, std::uint32_t time);
// Hit points in percent (64-bit); a MaxHP of 0 or less reads as never below any threshold.
bool HPAtOrBelow(const IActor* actor, std::int32_t percent);
// The controlled actor of the id, or null.
IActor* FindControlled(std::uint32_t id);

// The known actor of the id, or null (also without the registry or for id 0).
IActor* FindKnown(std::uint32_t id);
// 0 for a target that is not known; else how many controlled actors have it as their TargetId.
std::uint32_t CountTargeting(std::uint32_t target);
// Calls off the farthest pursuers of the target while more than maxPursuers actors target it,
// leaving self alone.
void LimitPursuers(std::uint32_t self, std::uint32_t target, std::int32_t maxPursuers, std::uint32_t time);

} // namespace Framework::Sequence::Director
