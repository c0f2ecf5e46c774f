#pragma once
// The vertical monster, servant and NPC sheets written with the sheet grid.

#include <cstdint>
#include <initializer_list>

#include "item_sheets.h"

namespace CreatureSheets {
constexpr std::uint32_t kMonsterRows = 187;
constexpr std::uint32_t kServantRows = 158;
constexpr std::uint32_t kMonsterAttack = 36; // the first row of attack 0
constexpr std::uint32_t kServantAttack = 31;

// A vertical sheet of the rows: column 0 holds row titles, every other cell "0", and column i
// (from 1) the i-th index in row 0 (0 leaves that column without a key).
SheetGrid Vertical(std::uint32_t rows, std::initializer_list<std::uint16_t> indexes);
} // namespace CreatureSheets
