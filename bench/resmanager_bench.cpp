// Speed of the resource manager: a Load of a pooled resource by a differently written name, and
// requests worked off through the request queue on ticks.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/resmanager/queue/queueimpl.h"
#include "module/resmanager/resmanager.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "platform/memory_backend.h"

namespace {

using namespace Framework::ResManager;
namespace Data = Framework::DriverKernel::Data;

constexpr int kRequests = 1000;

// An installation in a temporary folder with kRequests small textures, and a running resource
// manager over it. Without a kernel there are no folder properties: names are paths from the
// installation's root. The singletons that were there before come back afterwards.
class Installation {
public:
    Installation() : m_previousModule(Util::ModulePath())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "talmire-resbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_root = pattern + "/";
        Platform::InstallMemoryBackend().SetModulePath(m_root + "bin/talmire");
        Platform::SetDiagnosticHook([](const char*) {});
        std::filesystem::create_directories(m_root + "Data/Texture");
        for (int i = 0; i < kRequests; ++i)
            std::ofstream(m_root + Util::Format("Data/Texture/item_%04d.dds", i), std::ios::binary)
                << "0123456789abcdef";

        m_pFactory = std::make_unique<Data::Factory::FactoryImpl>();
        m_pLoader = std::make_unique<Data::Loader::Blocked::Provider>();
        Initialize();
    }

    ~Installation()
    {
        Finalize();
        m_pLoader.reset();
        m_pFactory.reset();
        Data::ILoader::ms_pInstance = m_pPreviousLoader;
        Framework::DriverKernel::IData::IFactory::ms_pInstance = m_pPreviousFactory;
        Platform::InstallMemoryBackend().SetModulePath(m_previousModule);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::string m_previousModule;
    Data::ILoader* m_pPreviousLoader = Data::ILoader::ms_pInstance;
    Framework::DriverKernel::IData::IFactory* m_pPreviousFactory =
        Framework::DriverKernel::IData::IFactory::ms_pInstance;
    std::string m_root;
    std::unique_ptr<Data::Factory::FactoryImpl> m_pFactory;
    std::unique_ptr<Data::Loader::Blocked::Provider> m_pLoader;
};

void BM_LoadPooledByOtherName(benchmark::State& state)
{
    Installation installation;
    IResource::IRepository& repository = *IResource::IRepository::ms_pInstance;
    IResource* pooled = repository.Load({"data/texture/item_0000.dds", ResourceType::Texture});
    if (pooled == nullptr) {
        state.SkipWithError("the texture did not load");
        return;
    }
    const ResourceKey asWritten{"DATA\\Texture\\Item_0000.DDS", ResourceType::Texture};
    for (auto _ : state) {
        IResource* unit = repository.Load(asWritten);
        benchmark::DoNotOptimize(unit);
        repository.Release(unit);
    }
    repository.Release(pooled);
}
BENCHMARK(BM_LoadPooledByOtherName);

// Each iteration requests kRequests textures and ticks until the queue has loaded them all; the
// counter gives the time per request.
void BM_RequestsThroughTheQueue(benchmark::State& state)
{
    Installation installation;
    IResource::IRepository& repository = *IResource::IRepository::ms_pInstance;
    IResource::IHandler& handler = *IResource::IHandler::ms_pInstance;
    const auto& queue = static_cast<const Queue::QueueImpl&>(*IQueue::ms_pInstance);
    std::vector<std::string> names;
    for (int i = 0; i < kRequests; ++i)
        names.push_back(Util::Format("Data\\Texture\\Item_%04d.dds", i));
    std::vector<IResource*> units(kRequests);
    CTimeMsg tick(16, 0, 0);

    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i)
            units[i] = repository.Request({names[i], ResourceType::Texture});
        while (queue.GetCount() != 0)
            handler.OnMessage(&tick);

        state.PauseTiming();
        for (IResource* unit : units) {
            if (unit == nullptr || unit->GetStock().bLoaded == 0)
                state.SkipWithError("a request did not load");
            repository.Release(unit);
            repository.Remove(unit);
        }
        state.ResumeTiming();
    }
    state.counters["per_request"] =
        benchmark::Counter(kRequests, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RequestsThroughTheQueue)->Unit(benchmark::kMillisecond);

} // namespace
