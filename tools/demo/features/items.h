#pragma once
// The player's items as the game server keeps them: the bag, the equipment with its belt, the item
// on the cursor, and the items and coins lying on the ground.

#include <memory>

#include "tools/demo/world.h"

namespace Demo {

// The feature that answers the bag's, the equipment's, the belt's and the ground's requests with
// the rules the client applies to its own items, so that both keep the same items (the bag, the
// worn items and the cursor are the world's); it lays the world's loot on the ground (World::drop). Every
// character's first entry wears nothing, and a later one what the character wore when it left
// (World::worn, which the lock fills); a potion heals kPotionHeal HP (up to the player's maximum).
std::unique_ptr<Feature> MakeItems();

// The HP a potion gives back.
inline constexpr std::int32_t kPotionHeal = 25;
// The first id of the items and coins on the ground; each new one takes the next.
inline constexpr std::uint32_t kFirstGroundId = 0x0A000001;

} // namespace Demo
