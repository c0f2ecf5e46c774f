/*
 * Sizes, starts and parses action records, with one length table deciding how many bytes each
 * operation touches; length 0 stops Init and Read before they write.
 */
#include "share/packet/actionrecord.h"

#include <cstring>

namespace Packet {

namespace {

// Indexed by type.
constexpr std::uint8_t kLengths[static_cast<std::uint32_t>(ActionType::MAX)] = {
    17, 12, 16, 21, 28, 22, 19, 21, 19, 17, 20, 17, 19, 19, 19, 13, 20, 12, 12, 12, 17,
};

} // namespace

std::uint32_t ActionRecord::GetLength(ActionType type)
{
    const auto index = static_cast<std::uint32_t>(type);
    // Type 20 takes the last entry, 17; from 21 on the test prevents an index past the table.
    return index < static_cast<std::uint32_t>(ActionType::MAX) ? kLengths[index] : 0;
}

bool ActionRecord::Init(ActionRecord& record, ActionType type, std::uint32_t time, std::uint8_t argument)
{
    const std::uint32_t length = GetLength(type);
    if (length == 0)
        return false;
    // Clearing comes first, since it covers the time, argument and type bytes set next.
    std::memset(record.byData, 0, length);
    record.SetTime(time);
    record.SetArgument(argument);
    record.SetType(type);
    return true;
}

bool ActionRecord::Read(const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < kCommonLength)
        return false;
    const std::uint32_t length = GetLength(static_cast<ActionType>(bytes[kTypeAt]));
    if (length == 0 || size < length)
        return false;
    std::memcpy(byData, bytes, length);
    // Removes what a longer record held here before.
    std::memset(byData + length, 0, kMaxLength - length);
    return true;
}

} // namespace Packet
