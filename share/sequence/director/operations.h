#pragma once
// The director's operations over the actor trees that reactions and modes share.

#include <cstdint>

#include "share/sequence/iactor.h"

namespace Framework::Sequence::Director {

// The known actor of the id, or null (also without the registry or for id 0).
IActor* FindKnown(std::uint32_t id);
// 0 for a target that is not known; else how many controlled actors have it as their TargetId.
std::uint32_t CountTargeting(std::uint32_t target);
// Among the controlled actors other than self that target the known target, the id of the one
// farthest from it (squared distance of truncated positions, greater than 0; the earlier id on a
// tie); 0 when there is none.
std::uint32_t FarthestPursuer(std::uint32_t self, std::uint32_t target);
// The actor of the id, if known, gives up: not engaged, mood REST, Explore at the time.
void CallOff(std::uint32_t id, std::uint32_t time);
// Calls off the farthest pursuers of the target while more than maxPursuers actors target it,
// leaving self alone.
void LimitPursuers(std::uint32_t self, std::uint32_t target, std::int32_t maxPursuers, std::uint32_t time);

} // namespace Framework::Sequence::Director
