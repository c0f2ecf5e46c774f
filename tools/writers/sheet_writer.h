#pragma once
// The writer of comma-separated sheets, the text tables' own form: rows of cells, each cell
// followed by "," but the last, each row ended by the row end.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Rows of cells, each cell followed by "," but the last, each row ended by the row end.
class SheetWriter {
public:
    explicit SheetWriter(std::string rowEnd = "\n") : m_rowEnd(std::move(rowEnd)) {}

    SheetWriter& Row(const std::vector<std::string>& cells);
    // The rows in order.
    SheetWriter& Rows(const std::vector<std::vector<std::string>>& rows);
    // A row of count cells, all empty but those given as {column, text}.
    SheetWriter& Sparse(std::uint32_t count, const std::vector<std::pair<std::uint32_t, std::string>>& cells);
    const std::string& Text() const { return m_text; }

private:
    std::string m_rowEnd;
    std::string m_text;
};
