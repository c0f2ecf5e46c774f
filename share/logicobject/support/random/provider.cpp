/*
 * Hands out 32-bit random values, composed on demand or, once Prepare has filled a table, read
 * from it in a loop. Seed only moves the cursor, so the same table and seed repeat the same
 * sequence.
 */
#include "share/logicobject/support/random/provider.h"

#include "module/system/runtime.h"

namespace Framework::Support::Random {

namespace {

std::uint32_t Compose()
{
    // 12, 12 and 8 random bits go to bits 20 to 31, 8 to 19 and 0 to 7.
    const auto a = static_cast<std::uint32_t>(System::RandomBelow(4096));
    const auto b = static_cast<std::uint32_t>(System::RandomBelow(4096));
    const auto c = static_cast<std::uint32_t>(System::RandomBelow(256));
    return (a << 20) + (b << 8) + c;
}

} // namespace

bool Provider::Prepare(std::uint32_t count)
{
    std::vector<std::uint32_t> table(count);
    for (std::uint32_t& value : table)
        value = Compose();
    m_Table.swap(table);
    m_dwCursor = 0;
    return true;
}

bool Provider::Seed(std::uint32_t n)
{
    if (m_Table.empty())
        return false;
    // With 10 values, Seed(23) starts at entry 3.
    m_dwCursor = n % static_cast<std::uint32_t>(m_Table.size());
    return true;
}

std::uint32_t Provider::Next()
{
    if (m_Table.empty())
        return Compose();
    const std::uint32_t value = m_Table[m_dwCursor];
    m_dwCursor = (m_dwCursor + 1) % static_cast<std::uint32_t>(m_Table.size());
    return value;
}

std::uint32_t Provider::Range(std::uint32_t first, std::uint32_t last)
{
    // An empty range leaves the cursor where it is.
    if (first >= last)
        return first;
    return first + Next() % (last - first);
}

} // namespace Framework::Support::Random
