/*
 * Fills the five constants from column 1 of the table, row i to value i; without a builder they
 * stay as they were.
 */
#include "share/logicobject/support/guild/provider.h"

#include <cstdint>

#include "share/logicobject/support/itable.h"

namespace Framework::Support::Guild {

void Provider::Load(Framework::IStorage::IReader* reader)
{
    BuiltTable table("GuildData", reader);
    if (!table)
        return;
    // Row 0 is data here, not a title.
    for (std::uint32_t i = 0; i < m_Values.size(); ++i)
        m_Values[i] = table->GetInt(i, 1);
}

} // namespace Framework::Support::Guild
