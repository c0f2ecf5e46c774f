#pragma once
// One parsed table: its cells in a splay tree keyed by their row and column, the key pairs from a
// pool of its own, the cell texts from the builder's cell pool.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "framework/common/string.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Support::Table {

class Provider final : public ITable {
public:
    Provider() : m_Cells(&m_Pairs) {}
    // Empty tables only: the cell texts belong to the builder, which takes them back first.
    ~Provider() override = default;

    std::uint32_t RowCount() const override { return m_dwRowCount; }
    std::uint32_t ColumnCount() const override { return m_dwColumnCount; }
    const char* Cell(std::uint32_t row, std::uint32_t column) const override;
    const char* Name() const override { return m_strName.c_str(); }

    using CellPool = Framework::Common::Catalogue::CellTextPool;

    // Fills the empty table from length characters of the text, with cell texts from the pool.
    void Parse(CellPool& cells, const char* name, const char* text, std::uint32_t length, char rowSeparator,
               char columnSeparator, std::uint8_t trim);
    // Gives every cell text back to the pool, from the last cell of the parse to the first, and
    // empties the table.
    void Empty(CellPool& cells);

    static constexpr int kLineTooLong = 83;
    static constexpr int kLineDuplicateCell = 199;

private:
    using CellTable = Framework::Common::Catalogue::CellTable;

    // Files the text of one cell under (row, column); an empty text is not stored.
    void Store(CellPool& cells, std::uint32_t row, std::uint32_t column, const char* begin, const char* end,
               std::uint8_t trim);

    CellTable::Pool m_Pairs;
    CellTable::Tree m_Cells;
    std::uint32_t m_dwRowCount = 0;
    std::uint32_t m_dwColumnCount = 0;
    Framework::Common::String<256> m_strEmpty;
    Framework::Common::String<256> m_strName;
};

} // namespace Framework::Support::Table
