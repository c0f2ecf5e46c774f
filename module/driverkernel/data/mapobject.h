#pragma once
// The objects placed on a map (".mol"): a 32-bit count and the records, each a placement and a
// name. An empty file cannot be loaded.

#include <cstdint>
#include <string>

#include "module/driverkernel/data/mapplacement.h"

namespace Framework::DriverKernel::Data {

// One object placed on a map. In the file: the placement, then the name as a length-prefixed
// string.
struct MapObjectRecord : Placement {
    static constexpr std::uint32_t kMinFileSize = Placement::kFileSize + 4;

    std::string name;

    bool operator==(const MapObjectRecord&) const = default;
};

// Reads and writes one record in its file form.
void ReadRecord(Buffer& buffer, MapObjectRecord& record);
void WriteRecord(Buffer& buffer, const MapObjectRecord& record);

class MapObject final : public PlacementFile<MapObjectRecord, DataTypeId::MapObject, false> {};

} // namespace Framework::DriverKernel::Data
