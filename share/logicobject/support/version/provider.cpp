/*
 * Keeps a version text of fixed size, set directly or loaded from row 0, column 1 of a table.
 */
#include "share/logicobject/support/version/provider.h"

#include <cstring>

#include "framework/common/string.h"
#include "share/logicobject/support/itable.h"

namespace Framework::Support::Version {

void Provider::Set(Text text)
{
    m_Text.fill('\0');
    const std::size_t length = ::strnlen(text.data(), kLength);
    // A text with no terminator within kLength leaves the version empty.
    if (length < kLength)
        std::memcpy(m_Text.data(), text.data(), length);
}

void Provider::Load(Framework::IStorage::IReader* reader)
{
    BuiltTable table("Version", reader);
    if (!table)
        return;
    Framework::Common::String<kLength> cut;
    // A missing cell reads as "", which clears the version.
    cut.Assign(table->Cell(0, 1));
    Text text{};
    std::memcpy(text.data(), cut.c_str(), kLength);
    Set(text);
}

} // namespace Framework::Support::Version
