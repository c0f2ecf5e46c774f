#include "share/logicobject/article/itemrecord.h"

#include "framework/common/check.h"

namespace Framework::Article {

namespace {

constexpr std::uint32_t kOptionsAt = 16;
constexpr std::uint32_t kCountsAt = 32;

std::uint16_t Get16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

std::uint32_t Get32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(Get16(at)) | static_cast<std::uint32_t>(Get16(at + 2)) << 16;
}

void Put16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value)
{
    Put16(at, static_cast<std::uint16_t>(value));
    Put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

bool ItemRecord::ReadRaw(const std::uint8_t (&raw)[kRawSize])
{
    *this = ItemRecord();
    if (raw[kCountsAt + 1] > kSockets || raw[kCountsAt + 2] > kOptions) {
        REPORT_CHECK();
        return false;
    }
    dwSerialNumber = Get32(raw);
    wIndex = Get16(raw + 4);
    wDurability = Get16(raw + 6);
    for (std::uint32_t i = 0; i < kSockets; ++i)
        wSocket[i] = Get16(raw + 8 + 2 * i);
    for (std::uint32_t i = 0; i < kOptions; ++i) {
        stOption[i].wOption = Get16(raw + kOptionsAt + 4 * i);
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
    for (std::uint8_t& byte : raw)
        byte = 0;
    Put32(raw, dwSerialNumber);
    Put16(raw + 4, wIndex);
    Put16(raw + 6, wDurability);
    for (std::uint32_t i = 0; i < kSockets; ++i)
        Put16(raw + 8 + 2 * i, wSocket[i]);
    for (std::uint32_t i = 0; i < kOptions; ++i) {
        Put16(raw + kOptionsAt + 4 * i, stOption[i].wOption);
        raw[kOptionsAt + 4 * i + 2] = stOption[i].byValue;
    }
    raw[kCountsAt] = byStackCount;
    raw[kCountsAt + 1] = SockCount;
    raw[kCountsAt + 2] = byOptionCount;
    raw[kCountsAt + 3] = byDurabilityState;
    raw[kCountsAt + 4] = bStackable;
}

} // namespace Framework::Article
