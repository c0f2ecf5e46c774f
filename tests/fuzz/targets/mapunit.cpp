// A terrain map read through the repository as the map unit (its quadtree of zones, terrain
// batches and water surfaces, with the tile textures and water kinds it names), then queried as the
// stage and the collision queries do; and the same map built a leaf a step by the pre-loader. The
// input is a multi-file input: the map, then the files it names.

#include <vector>

#include "module/resmanager/resource/units/map.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::MapUnit {

namespace {

using Framework::ResManager::ResourceType;
using Terrain = Framework::ResManager::Resource::Units::Map;

constexpr const char* kMap = "village.map";

void Query(const Terrain& map)
{
    const std::uint32_t width = map.GetMapWidth();
    const std::uint32_t height = map.GetMapHeight();
    for (std::uint32_t row = 0; row <= height; row += 3) {
        for (std::uint32_t col = 0; col <= width; col += 3) {
            const float x = static_cast<float>(col) + 0.5f;
            const float z = static_cast<float>(row) + 0.25f;
            map.GetHeight(x, z);
            map.GetHeightAlt(x, z);
            map.GetCellProperty(x, z);
            map.GetWaterHeight(col, row);
            map.GetWaterUnit(col, row);
            map.GetVertexLayer(col, row);
        }
    }
    std::vector<std::uint32_t> zones;
    map.VisitZones({-1.0f, -1.0f}, {static_cast<float>(width) + 1.0f, static_cast<float>(height) + 1.0f}, zones);
    Platform::Vector3 point;
    const Math::Ray ray{{0.5f, 100.0f, 0.5f}, {0.3f, -1.0f, 0.2f}};
    map.IntersectRay(ray, point);
    map.TestRay(ray);
}

} // namespace

bool Run(std::string_view input)
{
    const bool loaded = RunUnits({ResourceType::Map}, kMap, input, [](const auto& unit) {
        Query(dynamic_cast<const Terrain&>(unit));
    });
    ResourceManager resources;
    Preload({kMap, ResourceType::Map}, input.size());
    return loaded;
}

Seeds MakeSeeds()
{
    return {JoinFiles({{"", Seed::MapFile(16, 16)},
                       {"maptile/meadow/maptex_first.dds", "DDS first"},
                       {"maptile/meadow/road.dds", "DDS road"},
                       {"Effect/Water/lake.txt", TextFile({"texture 1 wave.dds", "speed_0 0.5"})},
                       {"wave.dds", "DDS wave"}}),
            Seed::MapFile(32, 64)};
}

} // namespace Fuzz::MapUnit
