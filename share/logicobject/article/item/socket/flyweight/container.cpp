/*
 * Keeps a row's accepted type codes as pool values that a tree points to, and files rows by index.
 */
#include "share/logicobject/article/item/socket/flyweight/container.h"

namespace Framework::Article::Item::Socket::Flyweight {

void Provider::Add(std::uint32_t type)
{
    unsigned int* value = m_Values.Create(1, nullptr);
    *value = type;
    // A non-null answer means the code is already in the set, so the spare value goes back to the
    // pool.
    if (m_Types.Insert(value) != nullptr)
        m_Values.Release(1, value);
}

void Provider::Remove(std::uint32_t type)
{
    if (auto* found = m_Types.Find(&type))
        m_Types.EraseAndRelease(found);
}

const IFlyweight* Container::Insert(std::uint16_t index, IFlyweight* row)
{
    const IFlyweight* existing = m_Rows.File(index, row);
    if (existing != nullptr)
        delete row;
    return existing;
}

} // namespace Framework::Article::Item::Socket::Flyweight
