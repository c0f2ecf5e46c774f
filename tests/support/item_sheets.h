#pragma once
// The standard item sheets (item.csv, itemoption.csv, itemset.csv, itemsocket.csv, shopset.csv,
// Shop.csv) written with the sheet grid's item rows.

#include <cstdint>
#include <string>
#include <vector>

#include "sheet_grid.h"

// The item indexes of the standard item sheet.
namespace Items {
constexpr std::uint16_t kSword = 101;      // 1025, 1 x 3
constexpr std::uint16_t kGreatSword = 102; // 1027, 2 x 3
constexpr std::uint16_t kShield = 103;     // 1038, 2 x 2
constexpr std::uint16_t kBow = 104;        // 1034, 2 x 3
constexpr std::uint16_t kArrows = 105;     // 1039, 1 x 1, stacks to 100
constexpr std::uint16_t kBolts = 106;      // 1040, 1 x 1, stacks to 100
constexpr std::uint16_t kPotion = 201;     // 769, 1 x 1, stacks to 20
constexpr std::uint16_t kStone = 301;      // 256, 1 x 1, fixed option STAT_STR_ADD 5; set into swords and helmets
constexpr std::uint16_t kRing = 401;       // 517, 1 x 1, value 74 set
constexpr std::uint16_t kHelmet = 501;     // 1280, 2 x 2, fixed option HP_MAX_ADD 30
} // namespace Items

// The item indexes of the gear sheet: worn rows with their wear columns filled, and a few rows
// priced for the shop tests. Every row is for the classes 0 to 3 but the elixir's.
namespace Gear {
constexpr std::uint16_t kLongSword = 107;  // 1026, 1 x 3
constexpr std::uint16_t kShortSword = 110; // 1024, 1 x 2, price 100000: physical 10 to 20, speed -50,
                                           // grade 3, critical 60, small size rate 90; 2 sockets allowed;
                                           // one random option range, levels 1 to 3
constexpr std::uint16_t kMace = 111;       // 1030, 1 x 2: physical 4 to 6, speed -70, critical 60,
                                           // small size rate 90, value 68 of 200
constexpr std::uint16_t kGloves = 120;     // 1284, 2 x 2: speed -60, defence 7 to 9, physical 1 to 2
constexpr std::uint16_t kBoots = 121;      // 1283, 2 x 2: speed -120, grade 7
constexpr std::uint16_t kCoat = 122;       // 1281, 2 x 3: level 20, STR 50, DEX 40, SPR 30 required
constexpr std::uint16_t kEarring = 130;    // 513, 1 x 1, price 1
constexpr std::uint16_t kToken = 140;      // 4, 1 x 1, price 500
constexpr std::uint16_t kTonic = 203;      // 769, 1 x 1, stacks to 20, price 100
constexpr std::uint16_t kElixir = 204;     // 770, 1 x 1, class 1 only, level 30 required
} // namespace Gear

// The standard sheets.
namespace ItemSheets {
// The title row and the ten items of Items.
std::string ItemText();
// Two title rows; option 11 (level 1, "HP_MAX_ADD", 10 to 20), options 21, 22 and 23 (level 2),
// option 31 (level 3, "NONE", reported).
std::string OptionText();
// Item set 1 (drops always: sword weight 60000, shield 40000), 2 (chance 0), a column without a
// key, 4 (drops always: the potion, all three grade chances 100000).
std::string SetText();
// Rows 0 and 1 titles; row 2: the stone, accepted by swords and helmets.
std::string SocketText();
// Shop set 1: the potion and the arrows.
std::string ShopSetText();
// Shop 1 (tab "Weapons" naming item set 1, tab "Potions" naming item set 4), shop 2 without tabs,
// a column without a key, then shop 9, which is never read.
std::string ShopText();
// The title row and the rows of Gear.
std::string GearText();
} // namespace ItemSheets
