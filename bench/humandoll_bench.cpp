// Speed of filling the frame with human dolls: 300 humans made by the doll factory from their
// create messages, each given three linked bodies of one mesh by a command batch, are collected by
// the render-unit registry into the frame (each writes its mesh instance with a body record per
// linked body and a part per mesh, and its box). The measuring stick copies the same mesh
// instances and boxes, made by one fill beforehand, into reserved vectors in a plain loop. Both
// sides run in the same process in alternating batches; the benchmark reports both and their
// ratio (fill time / copy time).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "data_installation.h"
#include "mesh_file.h"
#include "message_drain.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/doll/linked/construct.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/sketch.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/driverkernel.h"
#include "module/system/message/message.h"
#include "set_clock.h"

namespace {

namespace Doll = Framework::DollStage::Doll;

constexpr int kHumanCount = 300;
constexpr const char* kLinkedBodies[] = {"Body", "Weapon", "Shield"};

// A quad of two triangles over the box low..high (in x and y at the box's middle z).
Writers::MeshPart QuadPart(const Platform::Vector3& low, const Platform::Vector3& high)
{
    const float z = (low.z + high.z) * 0.5f;
    Writers::MeshPart part;
    part.vertices = {{{low.x, low.y, z}}, {{high.x, low.y, z}}, {{low.x, high.y, z}}, {{high.x, high.y, z}}};
    part.triangles = {0, 2, 1, 1, 2, 3};
    return part;
}

// The batch that links the three bodies under the gate body, each with the mesh of its name.
std::unique_ptr<CDollCommandMsg> Dress(std::uint32_t doll)
{
    auto batch = std::make_unique<CDollCommandMsg>(doll);
    for (const char* name : kLinkedBodies) {
        auto create = std::make_unique<TDoll::CCreateLinkedBodyCmd>();
        create->body = name;
        batch->Add(std::move(create));
        auto mesh = std::make_unique<TDoll::CMeshCommand>();
        mesh->body = name;
        mesh->parts.push_back({std::string(name) + ".msh", std::string(name) + ".tpack"});
        batch->Add(std::move(mesh));
    }
    return batch;
}

void BM_HumanFrameFillVsRecordCopy(benchmark::State& state)
{
    CDriverKernel kernel;
    new Framework::System::Message::Allocator();  // the kernel deletes it
    MessageDrain drain;                           // no queue runs: the meshes post their deletion
    DataInstallation data(Framework::DriverKernel::Data::Loader::RootFolder());
    float top = 1.0f;
    for (const char* name : kLinkedBodies) {
        data.Write(std::string("Mesh/") + name + ".msh", Writers::MeshOf({QuadPart({-0.5f, 0.0f, -0.1f}, {0.5f, top, 0.1f})}));
        data.Write(std::string("TexturePack/") + name + ".tpack", "");
        top += 0.5f;
    }

    SetClock clock;
    clock.Set(1000);
    Framework::DollStage::Sketch::CSketchBook sketches;
    Doll::Linked::AnimDesc::Factory descriptions;
    Doll::Linked::Construct linkedBodies;
    Doll::Factory::Provider factory;
    std::vector<std::unique_ptr<Framework::DollStage::IDoll>> humans;
    for (int i = 0; i < kHumanCount; ++i) {
        const auto id = static_cast<std::uint32_t>(100 + i);
        CCreateHumanDollMsg create(id);
        create.m_fPosition[0] = static_cast<float>(i % 20) * 3.0f;
        create.m_fPosition[1] = static_cast<float>(i / 20) * 3.0f;
        create.m_fDirection[1] = 1.0f;
        std::unique_ptr<Framework::DollStage::IDoll> doll(factory.Create(&create));
        if (doll == nullptr) {
            state.SkipWithError("the factory made no human");
            return;
        }
        doll->Attach();
        doll->OnMessage(Dress(id).get());
        humans.push_back(std::move(doll));
    }
    Framework::DollStage::Sketch::Frustum everywhere;
    for (Math::Plane& plane : everywhere)
        plane = {0.0f, 0.0f, 0.0f, 1.0f};
    sketches.Cull(everywhere, {});

    SFrameDescription frame;
    const auto fill = [&] {
        frame.meshes.clear();
        frame.boxes.clear();
        sketches.Collect(frame);
        benchmark::DoNotOptimize(frame.meshes.data());
    };
    // Past the fade-in, so that every fill writes the same records.
    for (int i = 0; i < 300; ++i)
        fill();
    const std::vector<SMeshInstance> records = frame.meshes;
    const std::vector<SBoxInstance> boxes = frame.boxes;
    if (records.size() != static_cast<std::size_t>(kHumanCount) || records.front().bodies.size() != 3 ||
        records.front().bodies.front().parts.size() != 1 || boxes.size() != records.size()) {
        state.SkipWithError("the frame lacks the humans' records");
        return;
    }

    std::vector<SMeshInstance> copiedRecords;
    std::vector<SBoxInstance> copiedBoxes;
    copiedRecords.reserve(records.size());
    copiedBoxes.reserve(boxes.size());
    const auto copy = [&] {
        copiedRecords.clear();
        copiedBoxes.clear();
        for (const SMeshInstance& record : records)
            copiedRecords.push_back(record);
        for (const SBoxInstance& box : boxes)
            copiedBoxes.push_back(box);
        benchmark::DoNotOptimize(copiedRecords.data());
    };
    CompareSides(state, 20, "fill", fill, "copy", copy);

    for (auto& doll : humans)
        doll->Detach();
    humans.clear();
}
BENCHMARK(BM_HumanFrameFillVsRecordCopy)->Unit(benchmark::kMillisecond);

} // namespace
