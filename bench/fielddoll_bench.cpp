// Speed of the placed map objects in the frame: 1,000 field dolls made by the doll factory from
// their create messages (their SimpleObject loaded, no animation), all in view, are culled and
// collected by the render-unit registry into the frame (each writes its mesh instance with one
// body record and one part, faded, and its box). The measuring stick appends the same mesh
// instances, made by one collection beforehand, to a reserved vector in a plain loop. Both sides
// run in the same process in alternating batches; the benchmark reports both and their ratio
// (cull and collect time / append time).

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "data_installation.h"
#include "mesh_file.h"
#include "message_drain.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/sketch.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/driverkernel.h"
#include "module/resmanager/resource.h"
#include "module/system/message/message.h"
#include "set_clock.h"

namespace {

constexpr int kFieldDolls = 1000;

void BM_FieldDollCollectVsRecordAppend(benchmark::State& state)
{
    CDriverKernel kernel;
    new Framework::System::Message::Allocator();  // the kernel deletes it
    MessageDrain drain;                           // no queue runs: the meshes post their deletion
    DataInstallation data(Framework::DriverKernel::Data::Loader::RootFolder());
    Writers::MeshPart box{{{{-1.0f, 0.0f, -1.0f}}, {{1.0f, 2.0f, 1.0f}}}, {}};
    data.Write("Mesh/rock.msh", Writers::MeshOf({box}));
    data.Write("TexturePack/rock.tpack", "");
    data.Write("rock.sobj", "mesh rock.msh\ntexpack rock.tpack\nshadow 1\nmeshtype rock\n");
    using Framework::ResManager::IResource;
    IResource* object = IResource::IRepository::ms_pInstance->Load({"rock.sobj", Framework::ResManager::ResourceType::SimpleObject});
    if (object == nullptr) {
        state.SkipWithError("the SimpleObject did not load");
        return;
    }

    SetClock clock;
    clock.Set(1000);
    Framework::DollStage::Sketch::CSketchBook sketches;
    Framework::DollStage::Doll::Factory::Provider factory;
    std::vector<std::unique_ptr<Framework::DollStage::IDoll>> dolls;
    for (int i = 0; i < kFieldDolls; ++i) {
        const auto id = static_cast<std::uint32_t>(0x400000 + i);
        CCreateEditorDollMsg create(id);
        create.m_strObjectName = "rock.sobj";
        create.m_fPosition[0] = static_cast<float>(i % 40) * 4.0f;
        create.m_fPosition[1] = static_cast<float>(i / 40) * 4.0f;
        std::unique_ptr<Framework::DollStage::IDoll> doll(factory.Create(&create));
        if (doll == nullptr) {
            state.SkipWithError("the factory made no field doll");
            return;
        }
        doll->Attach();
        dolls.push_back(std::move(doll));
    }
    Framework::DollStage::Sketch::Frustum everywhere;
    for (Math::Plane& plane : everywhere)
        plane = {0.0f, 0.0f, 0.0f, 1.0f};

    SFrameDescription frame;
    const auto collect = [&] {
        frame.meshes.clear();
        frame.boxes.clear();
        sketches.Cull(everywhere, {});
        sketches.Collect(frame);
        benchmark::DoNotOptimize(frame.meshes.data());
    };
    collect();
    const std::vector<SMeshInstance> records = frame.meshes;
    if (records.size() != static_cast<std::size_t>(kFieldDolls) || records.front().bodies.size() != 1 ||
        records.front().bodies.front().parts.size() != 1) {
        state.SkipWithError("the frame lacks the field dolls' records");
        return;
    }

    std::vector<SMeshInstance> appended;
    appended.reserve(records.size());
    const auto append = [&] {
        appended.clear();
        for (const SMeshInstance& record : records)
            appended.push_back(record);
        benchmark::DoNotOptimize(appended.data());
    };
    CompareSides(state, 20, "collect", collect, "append", append);

    for (auto& doll : dolls)
        doll->Detach();
    dolls.clear();
    IResource::IRepository::ms_pInstance->Release(object);
}
BENCHMARK(BM_FieldDollCollectVsRecordAppend)->Unit(benchmark::kMillisecond);

} // namespace
