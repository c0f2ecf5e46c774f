// The workshop the map editor opens: a map with a hill, a pond with its water, a dirt path in the
// second ground layer and a patch of custom tiles, the barrels and posts placed on it, the pond's
// cells kept out, an effect file with no effect yet, and the map description that opens all
// of it.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "data_bytes.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/mapobject.h"
#include "platform/math/math3d.h"
#include "sampledata.h"

namespace SampleData {

namespace {

namespace Data = Framework::DriverKernel::Data;

// The distance of the vertex (column, row) from the point.
float Reach(std::uint32_t column, std::uint32_t row, float x, float z)
{
    const float dx = static_cast<float>(column) - x, dz = static_cast<float>(row) - z;
    return std::sqrt(dx * dx + dz * dz);
}

// A rise of the height at the point, fading to nothing at the radius along a cosine.
float Rise(std::uint32_t column, std::uint32_t row, const WorkshopFeature& feature)
{
    const float reach = Reach(column, row, feature.x, feature.z);
    return reach >= feature.radius ? 0.0f : feature.height * 0.5f * (1.0f + std::cos(3.14159265f * reach / feature.radius));
}

Data::MapObjectRecord Placed(const char* object, float x, float z, float turns)
{
    Data::MapObjectRecord record;
    record.position = {x, z};
    record.orientation = Platform::QuaternionRotationAxis({0.0f, 1.0f, 0.0f}, turns * 6.2831853f);
    record.firstValue = std::bit_cast<std::uint32_t>(0.0f);  // the height above the ground
    record.secondValue = std::bit_cast<std::uint32_t>(1.0f);  // the scale
    record.name = object;
    return record;
}

} // namespace

std::string WorkshopMapFile()
{
    std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(kWorkshopMapSize, kWorkshopMapSize);
    if (map == nullptr)
        return {};
    Data::MAPDATA& stock = map->GetStock();
    const std::uint32_t row = kWorkshopMapSize + 1;
    for (std::uint32_t z = 0; z < row; ++z) {
        for (std::uint32_t x = 0; x < row; ++x) {
            const std::size_t vertex = std::size_t{z} * row + x;
            stock.vecHeight[vertex] = Rise(x, z, kWorkshopHill) + Rise(x, z, kWorkshopPond);
            if (z >= kWorkshopPath.firstRow && z <= kWorkshopPath.lastRow + 1)
                stock.vecLayer[vertex] = kWorkshopPathLayer;
        }
    }
    for (std::uint32_t z = 0; z < kWorkshopMapSize; ++z)
        for (std::uint32_t x = 0; x < kWorkshopMapSize; ++x) {
            stock.vecTexPattern[std::size_t{z} * kWorkshopMapSize + x] = static_cast<std::uint16_t>((x * 7 + z * 13) % Data::MAPDATA::_dwNumPattern);
            if (Reach(x, z, kWorkshopPond.x - 0.5f, kWorkshopPond.z - 0.5f) < kWorkshopPond.radius - 1.0f)
                map->AddWaterCell(x, z, kWorkshopWaterHeight, kWorkshopWater);
        }
    for (std::uint32_t x = kWorkshopFlowers.firstColumn; x <= kWorkshopFlowers.lastColumn; x += 2)
        for (std::uint32_t z = kWorkshopFlowers.firstRow; z <= kWorkshopFlowers.lastRow; z += 2)
            map->AddCustomTile(x, z, 0, kWorkshopFlowerTile, 2, 0, 0);
    // Each vertex's normal across the heights of its neighbours.
    const auto height = [&](std::uint32_t x, std::uint32_t z) {
        return stock.vecHeight[std::size_t{std::min(z, row - 1)} * row + std::min(x, row - 1)];
    };
    for (std::uint32_t z = 0; z < row; ++z)
        for (std::uint32_t x = 0; x < row; ++x) {
            const float slopeX = (height(x + 1, z) - height(x == 0 ? 0 : x - 1, z)) / 2.0f;
            const float slopeZ = (height(x, z + 1) - height(x, z == 0 ? 0 : z - 1)) / 2.0f;
            stock.vecNormal[std::size_t{z} * row + x] = Platform::Vec3Normalize({-slopeX, 1.0f, -slopeZ});
        }
    return Writers::BytesOf(*map);
}

void AddWorkshopSides(Files& files)
{
    const std::string folder = "Data/Map/";
    Data::MapObject objects;
    for (const WorkshopObject& object : kWorkshopObjects)
        objects.AddRecord(Placed(object.name, object.x, object.z, object.turns));
    files[folder + MapSideFile(kWorkshopMapFile, kObjectsEnding)] = Writers::BytesOf(objects);
    Data::MapKeepout keepout;
    keepout.Init(kWorkshopMapSize, kWorkshopMapSize);
    for (std::uint32_t row = kWorkshopKeptOut.firstRow; row <= kWorkshopKeptOut.lastRow; ++row)
        for (std::uint32_t column = kWorkshopKeptOut.firstColumn; column <= kWorkshopKeptOut.lastColumn; ++column)
            keepout.SetCell(column, row, kBlockedCell);
    files[folder + MapSideFile(kWorkshopMapFile, kKeepoutEnding)] = Writers::BytesOf(keepout);
    // No effect is placed yet; the editor saves those placed beside the map.
    files[folder + MapSideFile(kWorkshopMapFile, kEffectsEnding)] = Writers::BytesOf(Data::MapEffect());
}

std::string WorkshopDescription()
{
    const std::string middle = std::to_string(kWorkshopMapSize / 2);
    return std::string("load_map ") + kWorkshopMapFile + "\nload_object " + MapSideFile(kWorkshopMapFile, kObjectsEnding) +
           "\nload_effect " + MapSideFile(kWorkshopMapFile, kEffectsEnding) + "\nload_attribute " + MapSideFile(kWorkshopMapFile, kKeepoutEnding) + "\ncamera_target " + middle + " 0 " + middle +
           "\ncamera_zoom 30\n";
}

} // namespace SampleData
