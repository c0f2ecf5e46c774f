/*
 * Keeps sheets as cells sized and filled with "0" at construction, so setters only overwrite and
 * each row keeps its width until a SheetWriter joins the cells into text.
 */
#include "sheet_grid.h"

SheetGrid::SheetGrid(std::uint32_t rows, std::uint32_t columns)
    : m_cells(rows, std::vector<std::string>(columns, "0"))
{
}

SheetGrid& SheetGrid::Set(std::uint32_t row, std::uint32_t column, const std::string& text)
{
    m_cells.at(row).at(column) = text;
    return *this;
}

std::string SheetGrid::Text() const
{
    SheetWriter writer;
    for (const auto& row : m_cells)
        writer.Row(row);
    return writer.Text();
}

ItemRow::ItemRow(std::uint16_t index, int kind, int sub) : m_cells(kColumns, "0")
{
    Set(0, index).Set(1, "item" + std::to_string(index)).Set(3, kind).Set(4, sub).Size(1, 1);
    Set(7, "11110000000000000000000000000000");
}

ItemRow& ItemRow::Set(std::uint32_t column, const std::string& text)
{
    m_cells.at(column) = text;
    return *this;
}

std::vector<std::string> ItemRow::Titles()
{
    std::vector<std::string> titles;
    // As many titles as an item row has cells, so the two line up.
    for (std::uint32_t c = 0; c < kColumns; ++c)
        titles.push_back("Column" + std::to_string(c));
    return titles;
}

namespace CreatureSheets {

SheetGrid Vertical(std::uint32_t rows, std::initializer_list<std::uint16_t> indexes)
{
    SheetGrid grid(rows, static_cast<std::uint32_t>(indexes.size()) + 1);
    for (std::uint32_t row = 0; row < rows; ++row)
        grid.Set(row, 0, "Row" + std::to_string(row));
    std::uint32_t column = 1;
    for (std::uint16_t index : indexes) {
        // Row 0 takes the indexes, so rows must be at least 1 unless the list is empty.
        // Vertical(2, {5, 0}) gives the lines "Row0,5," and "Row1,0,0".
        grid.Set(0, column, index != 0 ? std::to_string(index) : std::string());
        ++column;
    }
    return grid;
}

} // namespace CreatureSheets
