/*
 * Sizes the grid one column wider than the key list, then writes titles down column 0 and keys
 * across row 0.
 */
#include "creature_sheets.h"

#include <string>

namespace CreatureSheets {

SheetGrid Vertical(std::uint32_t rows, std::initializer_list<std::uint16_t> indexes)
{
    SheetGrid grid(rows, static_cast<std::uint32_t>(indexes.size()) + 1);
    for (std::uint32_t row = 0; row < rows; ++row)
        grid.Set(row, 0, "Row" + std::to_string(row));
    std::uint32_t column = 1;
    for (std::uint16_t index : indexes) {
        // Indexes {5, 0} put "5" in column 1 and an empty string in column 2.
        grid.Set(0, column, index != 0 ? std::to_string(index) : std::string());
        ++column;
    }
    return grid;
}

} // namespace CreatureSheets
