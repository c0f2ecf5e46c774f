#pragma once
// The colours of the name labels over player characters and monsters.

#include <cstdint>
#include <optional>

namespace Framework::ModelCenter::Model2::Actor::Info {

constexpr std::uint32_t kLabelWhite = 0xFFFFFF;
constexpr std::uint32_t kLabelPartyMember = 0x00FF00;

// A player character's label: green for a member of the local player's party, else white.
constexpr std::uint32_t PCLabelColour(bool partyMember) { return partyMember ? kLabelPartyMember : kLabelWhite; }

// A monster's label: the colour of the level cap band that holds the difference between the
// monster's level and the local player's; white without a local player, for a monster of level 0
// or when no band holds the difference.
std::uint32_t MonsterLabelColour(std::optional<std::uint16_t> playerLevel, std::uint16_t monsterLevel);

} // namespace Framework::ModelCenter::Model2::Actor::Info
