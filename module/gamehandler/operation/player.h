#pragma once
// What the operations read of the local player and of the text table.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/creature/ipc.h"

namespace Framework::GameHandler::Operation::Player {

// The local player's character, or null.
Framework::Creature::IPC* Character();
// The local player's level, class number and current STR, DEX and SPR; 0 without them.
std::uint16_t Level();
std::uint8_t Class();
struct Stats {
    std::uint16_t str = 0;
    std::uint16_t dex = 0;
    std::uint16_t spr = 0;
};
Stats CurrentStats();

// The item table's row of the index, or null.
const Framework::Article::Item::STOCK* ItemRow(std::uint16_t index);

// The item categories and type codes the operations tell apart.
inline constexpr std::uint32_t kSkillBookCategory = 3;
inline constexpr std::uint32_t kWeaponCategory = 4;
inline constexpr std::uint32_t kArmourCategory = 5;
inline constexpr std::uint32_t kSocketStoneType = 0x0100;
inline constexpr std::uint32_t kEquipmentType = 0x0101;
inline constexpr std::uint32_t kSkillBookType = 0x0302;

// The text-table text of the type, category and code; "" without it.
std::string Text(std::int32_t type, std::uint16_t category, std::uint16_t code);
// The same text with every tag of the pairs replaced by its value, pairs in order.
std::string Text(std::int32_t type, std::uint16_t category, std::uint16_t code,
                 const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace Framework::GameHandler::Operation::Player
