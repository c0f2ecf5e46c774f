#pragma once
// The standard item sheets (item.csv, itemoption.csv, itemset.csv, itemsocket.csv, shopset.csv,
// Shop.csv) written with the sheet writer, and the rows and grids they are made of.

#include <cstdint>
#include <string>
#include <vector>

#include "sheet_writer.h"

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

// One row of the item sheet: 75 cells, all "0" but those set.
class ItemRow {
public:
    static constexpr std::uint32_t kColumns = 75;

    // An item of the index whose column 3 is kind and column 4 sub-kind.
    ItemRow(std::uint16_t index, int kind, int sub);
    // Sets one cell.
    ItemRow& Set(std::uint32_t column, const std::string& text);
    ItemRow& Set(std::uint32_t column, int value) { return Set(column, std::to_string(value)); }
    ItemRow& Size(int width, int height) { return Set(13, width).Set(14, height); }
    ItemRow& Stacks(int most) { return Set(15, most).Set(16, 1); }
    const std::vector<std::string>& Cells() const { return m_cells; }

private:
    std::vector<std::string> m_cells;
};

// A sheet of rows × columns cells, all "0" but those set.
class SheetGrid {
public:
    SheetGrid(std::uint32_t rows, std::uint32_t columns);
    SheetGrid& Set(std::uint32_t row, std::uint32_t column, const std::string& text);
    SheetGrid& Set(std::uint32_t row, std::uint32_t column, long long value)
    {
        return Set(row, column, std::to_string(value));
    }
    std::string Text() const;

private:
    std::vector<std::vector<std::string>> m_cells;
};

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
} // namespace ItemSheets
