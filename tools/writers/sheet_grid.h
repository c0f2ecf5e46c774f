#pragma once
// The fixed-width sheets of the rule tables, written through the sheet writer: a grid of cells all
// "0" but those set, the item table's row and the vertical creature sheets (one creature a column).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "sheet_writer.h"

// A sheet of rows × columns cells, all "0" but those set.
class SheetGrid {
public:
    SheetGrid(std::uint32_t rows, std::uint32_t columns);
    // Sets one cell; a cell outside the grid throws std::out_of_range.
    SheetGrid& Set(std::uint32_t row, std::uint32_t column, const std::string& text);
    SheetGrid& Set(std::uint32_t row, std::uint32_t column, long long value)
    {
        return Set(row, column, std::to_string(value));
    }
    // The grid as a sheet, one line a row.
    std::string Text() const;

private:
    std::vector<std::vector<std::string>> m_cells;
};

// One row of the item table: 75 cells, all "0" but those set; the row is for the classes 0 to 3.
class ItemRow {
public:
    static constexpr std::uint32_t kColumns = 75;

    // An item of the index whose column 3 is kind and column 4 sub-kind, named "item<index>", 1 x 1.
    ItemRow(std::uint16_t index, int kind, int sub);
    // Sets one cell; a column outside the row throws std::out_of_range.
    ItemRow& Set(std::uint32_t column, const std::string& text);
    ItemRow& Set(std::uint32_t column, int value) { return Set(column, std::to_string(value)); }
    ItemRow& Size(int width, int height) { return Set(13, width).Set(14, height); }
    ItemRow& Stacks(int most) { return Set(15, most).Set(16, 1); }
    const std::vector<std::string>& Cells() const { return m_cells; }

    // The title row of the item table ("Column0" ...).
    static std::vector<std::string> Titles();

private:
    std::vector<std::string> m_cells;
};

namespace CreatureSheets {
constexpr std::uint32_t kMonsterRows = 187;
constexpr std::uint32_t kServantRows = 158;
constexpr std::uint32_t kMonsterAttack = 36; // the first row of attack 0
constexpr std::uint32_t kServantAttack = 31;

// A vertical sheet of the rows: column 0 holds row titles, every other cell "0", and column i
// (from 1) the i-th index in row 0 (0 leaves that column without a key).
SheetGrid Vertical(std::uint32_t rows, std::initializer_list<std::uint16_t> indexes);
} // namespace CreatureSheets
