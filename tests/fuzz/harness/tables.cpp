/*
 * Creates the shared table builder on first use and never deletes it, and turns rows into sheet
 * text by passing them in order to a fresh writer.
 */
#include "tests/fuzz/harness/tables.h"

#include "share/logicobject/support/table/builder.h"
#include "tools/writers/sheet_writer.h"

namespace Fuzz {

Framework::Support::ITable::IBuilder& TableBuilder()
{
    static auto* builder = new Framework::Support::Table::Builder();  // kept to the end
    return *builder;
}

std::string Sheet(std::initializer_list<std::vector<std::string>> rows)
{
    SheetWriter writer;
    for (const auto& row : rows)
        writer.Row(row);
    return writer.Text();
}

} // namespace Fuzz
