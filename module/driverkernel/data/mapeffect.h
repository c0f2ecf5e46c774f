#pragma once
// The effects placed on a map (".mel"): a 32-bit count and records of 60 bytes, each a placement
// and values kept as they are. An empty file holds no records.

#include <array>
#include <cstdint>

#include "module/driverkernel/data/mapplacement.h"

namespace Framework::DriverKernel::Data {

// One effect placed on a map. In the file: the placement, the four unsigned values and the three
// last values.
struct MapEffectRecord : Placement {
    static constexpr std::uint32_t kMinFileSize = Placement::kFileSize + 16 + 12;

    std::array<std::uint32_t, 4> values{};
    std::array<std::uint32_t, 3> lastValues{};

    bool operator==(const MapEffectRecord&) const = default;
};

// Reads and writes one record in its file form.
void ReadRecord(Buffer& buffer, MapEffectRecord& record);
void WriteRecord(Buffer& buffer, const MapEffectRecord& record);

class MapEffect final : public PlacementFile<MapEffectRecord, DataTypeId::MapEffect, true> {};

} // namespace Framework::DriverKernel::Data
