#pragma once
// Which actor is the local player's own: the one whose id is the object id of the connection
// model's character.

#include <cstdint>

namespace Framework::ModelCenter::Model2::Actor {

// True when the id is the local player's actor id; false without a character.
bool IsLocalPlayer(std::uint32_t id);

} // namespace Framework::ModelCenter::Model2::Actor
