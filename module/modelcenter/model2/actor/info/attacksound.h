#pragma once
// The sounds of blows: the local player's attack (now and then a voice, and the swing of its
// weapon) and the guard of a player character, monster or servant.

#include <cstdint>

namespace Framework::ModelCenter::Model2::Actor::Info {

// Plays the attack sounds of the local player's actor `id`: one time in about two the voice
// event {0, 5, class byte, 1 or 2} on the actor; then, unless the weapon's sound value lies
// between 14 and 26, the swing event {6, weapon sound, 1, 1 or 2} on the local player, indexed by
// `variant`, which then alternates between 0 and 1.
void PlayPCAttackSound(std::uint32_t id, std::uint8_t classByte, std::uint32_t weaponSound, std::uint32_t& variant);

// Plays the guard of actor `id`: the event {3, kind, sound, 0} on the actor; then, with `spark`
// and a kind from 3 to 11, the event {21, 2, 0, 0} on the actor as its variant 0.
void PlayGuardSound(std::uint32_t id, std::uint32_t kind, std::uint32_t sound, bool spark);

} // namespace Framework::ModelCenter::Model2::Actor::Info
