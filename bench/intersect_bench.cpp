// Speed of a ray against a mesh's "picking" skin part of 2,000 triangles through the default
// intersection strategy, against the measuring stick of the ray/triangle test called over the
// same triangles from a flat array of their corners, keeping the nearest hit. Both sides run in
// the same process in alternating batches; the benchmark reports both and their ratio
// (strategy time / plain time).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "data_installation.h"
#include "mesh_file.h"
#include "message_drain.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/driverkernel.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"

namespace {

namespace Linked = Framework::DollStage::Doll::Linked;

// A sheet of 40 x 25 quads (2,000 triangles) upright in the plane z = 0, facing -z.
Writers::MeshSkin PickingSheet()
{
    constexpr int kColumns = 40, kRows = 25;
    Writers::MeshSkin sheet{"picking", {}, {}};
    for (int y = 0; y <= kRows; ++y) {
        for (int x = 0; x <= kColumns; ++x)
            sheet.positions.push_back({static_cast<float>(x) * 0.1f, static_cast<float>(y) * 0.1f, 0.0f});
    }
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            const auto at = [](int column, int row) { return static_cast<std::uint16_t>(row * (kColumns + 1) + column); };
            sheet.triangles.insert(sheet.triangles.end(), {at(x, y), at(x, y + 1), at(x + 1, y + 1)});
            sheet.triangles.insert(sheet.triangles.end(), {at(x, y), at(x + 1, y + 1), at(x + 1, y)});
        }
    }
    return sheet;
}

void BM_PickingPartVsRayTriangleLoop(benchmark::State& state)
{
    CDriverKernel kernel;
    new Framework::System::Message::Allocator();  // the kernel deletes it
    MessageDrain drain;                           // no queue runs: the mesh posts its deletion
    DataInstallation data(Framework::DriverKernel::Data::Loader::RootFolder());
    const Writers::MeshSkin sheet = PickingSheet();
    data.Write("Mesh/sheet.msh", Writers::MeshOf({{{{{-1, -1, -1}}, {{5, 5, 1}}}, {}}}, {sheet}));
    auto* mesh = dynamic_cast<Framework::ResManager::Resource::Units::Mesh*>(Framework::ResManager::LoadMesh("sheet.msh"));
    if (mesh == nullptr) {
        state.SkipWithError("the mesh could not be loaded");
        return;
    }
    std::vector<Math::Vector3> corners;
    for (std::uint16_t index : sheet.triangles)
        corners.push_back(sheet.positions[index]);

    Linked::Intersect::CDefault strategy(1, 0);
    strategy.AddMesh(mesh);
    Linked::IntersectQuery query;
    query.kind = Linked::kTestPicking;
    query.origin = {2.03f, 1.27f, -10.0f};
    query.direction = {0.01f, 0.02f, 1.0f};
    const Math::Ray ray{query.origin, query.direction};

    Linked::PickResult hit;
    bool strategyHit = false;
    const auto picking = [&] {
        strategyHit = strategy.Intersect(query, hit);
        benchmark::DoNotOptimize(hit);
    };
    Math::Vector3 nearest;
    bool plainHit = false;
    const auto plain = [&] {
        plainHit = false;
        float best = 0.0f;
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            Math::Vector3 point;
            if (!Math::RayTrianglePoint(ray, corners[i], corners[i + 1], corners[i + 2], point))
                continue;
            const float distance = Platform::Vec3LengthSq(point - ray.origin);
            if (!plainHit || distance < best) {
                plainHit = true;
                best = distance;
                nearest = point;
            }
        }
        benchmark::DoNotOptimize(nearest);
    };
    CompareSides(state, 200, "part", picking, "plain", plain);
    if (!strategyHit || !plainHit || hit.point.x != nearest.x || hit.point.y != nearest.y)
        state.SkipWithError("the two sides disagree");
    strategy.Clear();
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(mesh);
}
BENCHMARK(BM_PickingPartVsRayTriangleLoop)->Unit(benchmark::kMillisecond);

} // namespace
