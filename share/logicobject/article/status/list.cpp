/*
 * Keeps distinct, nonzero status icons in the order they were added. First starts a walk, Next
 * continues it, and 0 means that no icon is left, which is why Add and Remove turn 0 away.
 */
#include "share/logicobject/article/status/list.h"

#include <algorithm>

#include "module/system/runtime.h"

namespace Framework::Article::Status {

namespace {

constexpr const char* kIconZero = "Status IconIndex is 0 !!!!\n";

} // namespace

std::uint8_t List::First()
{
    m_byCursor = 0;
    return m_byCount != 0 ? m_byIcon[0] : 0;
}

std::uint8_t List::Next()
{
    if (m_byCursor + 1 >= m_byCount)
        return 0;
    return m_byIcon[++m_byCursor];
}

void List::Add(std::uint8_t icon)
{
    if (icon == 0) {
        System::DebugOutput(kIconZero);
        return;
    }
    // Room is checked before duplicates, so a full list logs the overflow even for an icon it
    // already holds.
    if (m_byCount >= kIcons) {
        System::DebugOutput("Status Overflow.\n");
        return;
    }
    if (Contains(icon))
        return;
    m_byIcon[m_byCount++] = icon;
}

void List::Remove(std::uint8_t icon)
{
    if (icon == 0) {
        System::DebugOutput(kIconZero);
        return;
    }
    std::uint8_t* end = m_byIcon + m_byCount;
    std::uint8_t* found = std::find(m_byIcon, end, icon);
    if (found == end)
        return;
    // Closes the gap and keeps the order. The cursor does not move along, so begin a walk again
    // with First after a removal.
    std::copy(found + 1, end, found);
    --m_byCount;
}

bool List::Contains(std::uint8_t icon) const
{
    return icon != 0 && std::find(m_byIcon, m_byIcon + m_byCount, icon) != m_byIcon + m_byCount;
}

bool List::Clear()
{
    m_byCount = 0;
    m_byCursor = 0;
    return false;
}

} // namespace Framework::Article::Status
