/*
 * Appends rows of cells to one growing text with no quoting or escaping, so a comma inside a cell
 * would read as two cells.
 */
#include "sheet_writer.h"

SheetWriter& SheetWriter::Row(const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0)
            m_text += ',';
        m_text += cells[i];
    }
    m_text += m_rowEnd;
    return *this;
}

SheetWriter& SheetWriter::Rows(const std::vector<std::vector<std::string>>& rows)
{
    for (const std::vector<std::string>& cells : rows)
        Row(cells);
    return *this;
}

SheetWriter& SheetWriter::Sparse(std::uint32_t count, const std::vector<std::pair<std::uint32_t, std::string>>& cells)
{
    // Count 4 with {1, "a"} gives ",a,,"; a column of 4 or more throws before anything is
    // appended.
    std::vector<std::string> row(count);
    for (const auto& [column, text] : cells)
        row.at(column) = text;
    return Row(row);
}
