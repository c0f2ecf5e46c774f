/*
 * Converts an item record to and from its fixed 40-byte raw form. Reading and writing use the same
 * offsets, so a change to one needs the same change in the other.
 */
#include "share/logicobject/article/itemrecord.h"

#include "framework/common/check.h"
#include "share/packet/bytes.h"

namespace Framework::Article {

namespace {

constexpr std::uint32_t kOptionsAt = 16;
constexpr std::uint32_t kCountsAt = 32;

using Packet::GetU16;
using Packet::GetU32;
using Packet::PutU16;
using Packet::PutU32;

} // namespace

bool ItemRecord::ReadRaw(const std::uint8_t (&raw)[kRawSize])
{
    *this = ItemRecord();
    // The counts are checked before any field is copied, so a refused form leaves the record
    // cleared. A count of 4 passes and 5 is refused.
    if (raw[kCountsAt + 1] > kSockets || raw[kCountsAt + 2] > kOptions) {
        REPORT_CHECK();
        return false;
    }
    dwSerialNumber = GetU32(raw);
    wIndex = GetU16(raw + 4);
    wDurability = GetU16(raw + 6);
    for (std::uint32_t i = 0; i < kSockets; ++i)
        wSocket[i] = GetU16(raw + 8 + 2 * i);
    for (std::uint32_t i = 0; i < kOptions; ++i) {
        // Options lie 4 bytes apart: option 2 has its id at 24 and its strength at 26. All four
        // are copied, whatever the option count says.
        stOption[i].wOption = GetU16(raw + kOptionsAt + 4 * i);
        stOption[i].byValue = raw[kOptionsAt + 4 * i + 2];
    }
    byStackCount = raw[kCountsAt];
    SockCount = raw[kCountsAt + 1];
    byOptionCount = raw[kCountsAt + 2];
    byDurabilityState = raw[kCountsAt + 3];
    bStackable = raw[kCountsAt + 4];
    return true;
}

void ItemRecord::WriteRaw(std::uint8_t (&raw)[kRawSize]) const
{
    // Bytes 19, 23, 27, 31 and 37 to 39 are written by no line below, so they get their 0 here.
    for (std::uint8_t& byte : raw)
        byte = 0;
    PutU32(raw, dwSerialNumber);
    PutU16(raw + 4, wIndex);
    PutU16(raw + 6, wDurability);
    for (std::uint32_t i = 0; i < kSockets; ++i)
        PutU16(raw + 8 + 2 * i, wSocket[i]);
    for (std::uint32_t i = 0; i < kOptions; ++i) {
        PutU16(raw + kOptionsAt + 4 * i, stOption[i].wOption);
        raw[kOptionsAt + 4 * i + 2] = stOption[i].byValue;
    }
    raw[kCountsAt] = byStackCount;
    raw[kCountsAt + 1] = SockCount;
    raw[kCountsAt + 2] = byOptionCount;
    raw[kCountsAt + 3] = byDurabilityState;
    raw[kCountsAt + 4] = bStackable;
}

} // namespace Framework::Article
