// Speed of the terrain map unit on a 512 x 512 map: building its zone quadtree, the ground height
// at random points and ray picks as the stage makes them (from above the ground, looking down at a
// slant). No resource manager runs: the tile textures are absent, which leaves the geometry work.

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/resmanager/resource/units/map.h"

namespace {

namespace Data = Framework::DriverKernel::Data;
using Framework::ResManager::Resource::Units::Map;
using Platform::Vector3;

constexpr std::uint32_t kSide = 512;

// A 512 x 512 map of rolling hills with varied ground layers.
std::unique_ptr<Data::Map> HillyMap()
{
    std::unique_ptr<Data::Map> data = Data::Helper::CreateBlankMap(kSide, kSide);
    Data::MAPDATA& stock = data->GetStock();
    for (std::uint32_t row = 0; row <= kSide; ++row) {
        for (std::uint32_t col = 0; col <= kSide; ++col) {
            const std::size_t at = std::size_t{row} * (kSide + 1) + col;
            stock.vecHeight[at] = 8.0f * std::sin(static_cast<float>(col) * 0.05f) * std::cos(static_cast<float>(row) * 0.07f);
            stock.vecLayer[at] = (col / 7 + row / 5) % 4;
        }
    }
    return data;
}

std::unique_ptr<Map> LoadedMap()
{
    auto unit = std::make_unique<Map>("bench.map");
    std::unique_ptr<Framework::DriverKernel::IData> data = HillyMap();
    unit->Load(data);
    return unit;
}

void BM_MapBuildQuadtree512(benchmark::State& state)
{
    const std::unique_ptr<Data::Map> source = HillyMap();
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<Data::Map>(*source);
        auto unit = std::make_unique<Map>("bench.map");
        std::unique_ptr<Framework::DriverKernel::IData> data = std::move(copy);
        state.ResumeTiming();
        benchmark::DoNotOptimize(unit->Load(data));
        state.PauseTiming();
        unit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapBuildQuadtree512)->Unit(benchmark::kMillisecond);

void BM_MapGetHeight512(benchmark::State& state)
{
    const std::unique_ptr<Map> unit = LoadedMap();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0.0f, static_cast<float>(kSide));
    std::vector<std::pair<float, float>> points(4096);
    for (auto& point : points)
        point = {coordinate(random), coordinate(random)};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [x, z] = points[i++ & 4095];
        benchmark::DoNotOptimize(unit->GetHeight(x, z));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapGetHeight512);

// Rays from 40 units above random ground points, looking down at 45 degrees in random directions.
std::vector<Math::Ray> PickRays()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(32.0f, static_cast<float>(kSide) - 32.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::vector<Math::Ray> rays(1024);
    for (Math::Ray& ray : rays) {
        const float a = angle(random);
        ray.origin = {coordinate(random), 40.0f, coordinate(random)};
        ray.direction = Platform::Vec3Normalize({std::sin(a), -1.0f, std::cos(a)});
    }
    return rays;
}

void BM_MapIntersectRay512(benchmark::State& state)
{
    const std::unique_ptr<Map> unit = LoadedMap();
    const std::vector<Math::Ray> rays = PickRays();
    std::size_t i = 0;
    Vector3 point;
    for (auto _ : state) {
        benchmark::DoNotOptimize(unit->IntersectRay(rays[i++ & 1023], point));
        benchmark::DoNotOptimize(point);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapIntersectRay512)->Unit(benchmark::kMicrosecond);

void BM_MapTestRay512(benchmark::State& state)
{
    const std::unique_ptr<Map> unit = LoadedMap();
    const std::vector<Math::Ray> rays = PickRays();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(unit->TestRay(rays[i++ & 1023]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapTestRay512)->Unit(benchmark::kMicrosecond);

} // namespace
