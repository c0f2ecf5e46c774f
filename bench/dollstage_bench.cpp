// Speed of the render-unit registry's frame step on a 512 x 512 map with 1,000 humans: each human
// registers again (as a human doll does on every tick, which refiles it under its zones), then the
// registry culls by visible zone and collects the visible ones. The measuring stick is a plain loop
// making the same GetNodes, IsInside, SetCulled and Collect calls over a vector of the units. Both
// sides run in the same process in alternating batches; the benchmark reports both and their
// ratio (registry time / plain time).

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "data_installation.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/sketch.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/driverkernel.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/map.h"

namespace {

using namespace Framework::DollStage::Sketch;
using Framework::ResManager::Resource::Units::Map;

constexpr std::uint32_t kMapSide = 512;
constexpr int kHumans = 1000;

// A human as the registry sees it: a sphere of radius 1 standing on the map.
class BenchHuman final : public IRenderUnit {
public:
    explicit BenchHuman(const Math::Vector3& position) : m_Position(position) {}

    bool IsInside(const Frustum& frustum, const CornerRays&) override
    {
        return Math::FrustumTest(Math::Sphere{m_Position, 1.0f}, frustum) != Math::kOutside;
    }
    void GetNodes(const Map* map, NodeList& nodes) override
    {
        if (map != nullptr)
            map->VisitZones({m_Position.x - 1.0f, m_Position.z - 1.0f}, {m_Position.x + 1.0f, m_Position.z + 1.0f}, nodes);
    }
    void Collect(std::uint32_t, SFrameDescription& frame) override
    {
        SBoxInstance box;
        box.center = m_Position;
        box.halfExtents = {1.0f, 1.0f, 1.0f};
        frame.boxes.push_back(box);
    }
    void SetCulled(bool culled) override { m_bCulled = culled; }
    bool IsCulled() const override { return m_bCulled; }

private:
    Math::Vector3 m_Position;
    bool m_bCulled = false;
};

// The map's unit: the zones of the map in the view, within the cull distance of the centre.
class BenchMapUnit final : public Unit::IRenderMapUnit {
public:
    explicit BenchMapUnit(const Map* map) : m_pMap(map) {}

    bool IsInside(const Frustum& frustum, const CornerRays&) override
    {
        m_Visible.clear();
        Math::Box bounds;
        m_pMap->CollectVisibleZones(frustum, bounds, m_Visible, {256.0f, 256.0f}, 1000.0f);
        return true;
    }
    void GetNodes(const Map*, NodeList&) override {}
    void Collect(std::uint32_t, SFrameDescription&) override {}
    void SetCulled(bool) override {}
    bool IsCulled() const override { return false; }
    const NodeList& GetVisibleNodes() const override { return m_Visible; }

private:
    const Map* m_pMap;
    NodeList m_Visible;
};

// A view of the square from (128, 128) to (384, 384), from 100 below to 100 above the ground.
Frustum SquareView()
{
    return {Math::Plane{0, 1, 0, 100},  Math::Plane{0, -1, 0, 100}, Math::Plane{1, 0, 0, -128},
            Math::Plane{-1, 0, 0, 384}, Math::Plane{0, 0, 1, -128}, Math::Plane{0, 0, -1, 384}};
}

void BM_SketchBookFrameVsPlainLoop(benchmark::State& state)
{
    CDriverKernel kernel;
    DataInstallation data(Framework::DriverKernel::Data::Loader::RootFolder());
    {
        std::unique_ptr<Framework::DriverKernel::Data::Map> blank =
            Framework::DriverKernel::Data::Helper::CreateBlankMap(kMapSide, kMapSide);
        Framework::DriverKernel::Data::Buffer buffer(16u << 20);
        if (!blank->Save(buffer)) {
            state.SkipWithError("the map could not be written");
            return;
        }
        data.Write("Map/bench.map", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    }
    Framework::ResManager::IResource* resource = Framework::ResManager::LoadMap("bench.map");
    const auto* map = dynamic_cast<const Map*>(resource);
    if (map == nullptr) {
        state.SkipWithError("the map could not be loaded");
        return;
    }

    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(1.0f, static_cast<float>(kMapSide) - 1.0f);
    std::vector<std::unique_ptr<BenchHuman>> humans;
    for (int i = 0; i < kHumans; ++i)
        humans.push_back(std::make_unique<BenchHuman>(Math::Vector3{coordinate(random), 0.0f, coordinate(random)}));

    const Frustum view = SquareView();
    const CornerRays corners{};
    SFrameDescription frame;
    {
        CSketchBook book;
        BenchMapUnit mapUnit(map);
        for (int i = 0; i < kHumans; ++i)
            book.Register(static_cast<std::uint32_t>(i + 1), humans[static_cast<std::size_t>(i)].get(), kGroupHumans);
        book.SetMapUnit(1, &mapUnit, "bench.map");

        const auto registry = [&] {
            for (int i = 0; i < kHumans; ++i)
                book.Register(static_cast<std::uint32_t>(i + 1), humans[static_cast<std::size_t>(i)].get(), kGroupHumans);
            book.Cull(view, corners);
            frame.boxes.clear();
            book.Collect(frame);
            benchmark::DoNotOptimize(frame.boxes.data());
        };
        NodeList nodes;
        const auto plain = [&] {
            frame.boxes.clear();
            for (const auto& human : humans) {
                nodes.clear();
                human->GetNodes(map, nodes);
                const bool inside = human->IsInside(view, corners);
                human->SetCulled(!inside);
                if (!human->IsCulled())
                    human->Collect(CSketchBook::kOwnerId, frame);
            }
            benchmark::DoNotOptimize(nodes.data());
            benchmark::DoNotOptimize(frame.boxes.data());
        };
        CompareSides(state, 10, "registry", registry, "plain", plain);
        state.counters["drawn"] = static_cast<double>(frame.boxes.size());
        book.ClearMapUnit(1);
    }
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(resource);
}
BENCHMARK(BM_SketchBookFrameVsPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace
