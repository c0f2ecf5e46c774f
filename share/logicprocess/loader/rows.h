#pragma once
// The walk every table loader makes: build the table, fill one cleared record per data row and
// hand it to the container's Insert, then release the table.

#include <cstdint>

#include "framework/common/check.h"
#include "framework/storage/istorage.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Loader {

using Framework::Support::Cut;

// Which rows a loader converts: rows 1 to the last (row 0 holds the column titles), all of them or
// only those whose column 0 is not empty.
enum class Rows { All, Keyed };

// Reads the named table from the reader into the container of IFlyweight (its singleton); fill
// (table, row, record) converts one row. Without a container the table is reported and not read.
template <typename IFlyweight, typename Fill>
void LoadRows(const char* name, Framework::IStorage::IReader* reader, Rows rows, Fill fill)
{
    auto* container = IFlyweight::IContainer::ms_pInstance;
    if (container == nullptr) {
        REPORT_CHECK();
        return;
    }
    const Framework::Support::BuiltTable table(name, reader);
    if (!table)
        return;
    Framework::Support::ForEachDataRow(
        *table,
        [&](std::uint32_t row) {
            typename IFlyweight::Stock stock{};
            fill(*table, row, stock);
            container->Insert(stock);
        },
        rows == Rows::All);
}

} // namespace Framework::Loader
