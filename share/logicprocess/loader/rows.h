#pragma once
// The walks every table loader makes: build the table, fill one cleared record per data row (or,
// in a vertical sheet, per data column) and hand it to the container's Insert, then release the
// table.

#include <cstdint>

#include "framework/common/check.h"
#include "framework/storage/istorage.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Loader {

using Framework::Support::Cut;

// Which rows a loader converts: rows 1 to the last (row 0 holds the column titles), all of them or
// only those whose column 0 is not empty.
enum class Rows { All, Keyed };

// Which columns a vertical sheet's loader converts: columns 1 to the last (column 0 holds the row
// titles), skipping a column whose row 0 is empty, or stopping at the first such column.
enum class Columns { Keyed, UntilEmpty };

// Reads the named table from the reader and calls read (table, container) with the container of
// IFlyweight (its singleton); without a container the table is reported and not read.
template <typename IFlyweight, typename Read>
void LoadTable(const char* name, Framework::IStorage::IReader* reader, Read read)
{
    auto* container = IFlyweight::IContainer::ms_pInstance;
    if (container == nullptr) {
        REPORT_CHECK();
        return;
    }
    const Framework::Support::BuiltTable table(name, reader);
    if (table)
        read(*table, *container);
}

// Reads the named table into the container of IFlyweight; fill (table, row, record) converts one
// row. The rows before first hold titles.
template <typename IFlyweight, typename Fill>
void LoadRows(const char* name, Framework::IStorage::IReader* reader, Rows rows, Fill fill, std::uint32_t first = 1)
{
    LoadTable<IFlyweight>(name, reader, [&](const Framework::Support::ITable& table, auto& container) {
        Framework::Support::ForEachDataRow(
            table,
            [&](std::uint32_t row) {
                typename IFlyweight::Stock stock{};
                fill(table, row, stock);
                container.Insert(stock);
            },
            rows == Rows::All, first);
    });
}

// Reads the named vertical sheet into the container of IFlyweight; fill (table, column, record)
// converts one column.
template <typename IFlyweight, typename Fill>
void LoadColumns(const char* name, Framework::IStorage::IReader* reader, Columns columns, Fill fill)
{
    LoadTable<IFlyweight>(name, reader, [&](const Framework::Support::ITable& table, auto& container) {
        const std::uint32_t count = table.ColumnCount();
        for (std::uint32_t column = 1; column < count; ++column) {
            if (table.IsEmpty(0, column)) {
                if (columns == Columns::UntilEmpty)
                    return;
                continue;
            }
            typename IFlyweight::Stock stock{};
            fill(table, column, stock);
            container.Insert(stock);
        }
    });
}

// The count read from a cell, cut to the most its record holds; a larger count is reported
// (naming the loader's source and line).
template <typename Field>
Field CountOf(const Framework::Support::ITable& table, std::uint32_t row, std::uint32_t column, Field most,
              const char* source, int line)
{
    const Field count = Cut<Field>(table, row, column);
    if (count <= most)
        return count;
    Framework::Common::ReportCheck(source, line);
    return most;
}

} // namespace Framework::Loader
