/*
 * Gives stream access to a binary unit's bytes: the reader moves a position of its own and stops
 * at the end of the data, while the writer empties the unit when constructed and then only
 * appends.
 */
#include "module/resmanager/resource/units/binary.h"

#include <cstring>

#include "framework/common/check.h"

namespace Framework::ResManager::Resource::Units {

std::int32_t Binary::Reader::Seek(std::uint32_t origin, std::int32_t offset)
{
    if (origin != 0) {
        REPORT_CHECK();  // GFALSE: only seeks from the start are served
        return 0;
    }
    // A negative offset turns into a huge unsigned value and fails the size test, so -1 returns 0
    // and leaves the position alone. Seeking exactly to the end is allowed.
    const auto target = static_cast<std::uint32_t>(offset);
    if (m_pBinary == nullptr || target > m_pBinary->GetSize())
        return 0;
    m_dwPosition = target;
    return offset;
}

std::uint32_t Binary::Reader::Read(std::uint32_t count, void* destination)
{
    if (m_pBinary == nullptr || destination == nullptr || m_dwPosition >= m_pBinary->GetSize())
        return 0;
    const std::uint32_t left = m_pBinary->GetSize() - m_dwPosition;
    // With 10 bytes, position 8 and a count of 5, only 2 are copied.
    const std::uint32_t n = count < left ? count : left;
    std::memcpy(destination, m_pBinary->GetData() + m_dwPosition, n);
    m_dwPosition += n;
    return n;
}

Binary::Writer::Writer(Binary* binary) : m_pBinary(binary)
{
    if (m_pBinary != nullptr)
        m_pBinary->m_Bytes.clear();
}

std::int32_t Binary::Writer::Seek(std::uint32_t, std::int32_t)
{
    REPORT_CHECK();  // GFALSE: a writer only appends
    return 0;
}

std::uint32_t Binary::Writer::Write(std::uint32_t count, const void* source)
{
    if (m_pBinary == nullptr)
        return 0;
    if (source != nullptr && count != 0) {
        const auto* first = static_cast<const std::uint8_t*>(source);
        m_pBinary->m_Bytes.insert(m_pBinary->m_Bytes.end(), first, first + count);
        m_dwPosition += count;
    }
    // The result is the running position, not this call's count: writing 6 bytes after a call that
    // returned 4 gives 10.
    return m_dwPosition;
}

} // namespace Framework::ResManager::Resource::Units
