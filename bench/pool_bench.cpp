// Speed of the pools against the heap, and of one dispatch along the main loop's handler chain.
// Each pool benchmark times create+release of a message-sized object from the pool and new+delete
// of the same object in the same run, and reports both and their ratio (heap time / pool time; above
// 1 the pool is faster).

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "framework/common/factory/context.h"
#include "framework/common/factory/element.h"
#include "framework/common/factory/segment.h"
#include "module/controller/message/timemsg.h"
#include "module/controller/msgqueue.h"
#include "module/controller/process.h"
#include "module/modelcenter/modelcenter.h"
#include "module/renderer/viewcenter.h"
#include "module/resmanager/resource.h"
#include "module/sound/mssmgr.h"
#include "module/system/message/message.h"

namespace {

using Framework::System::IMessage;
using MessageBlock = IMessage::IAllocator::MAXMESSAGE;

// An object of the message block's size that every pool accepts.
struct Record {
    virtual ~Record() = default;
    void OnPoolCreate() {}
    void OnPoolRelease() {}
    unsigned char bytes[sizeof(MessageBlock) - sizeof(void*)];
};
static_assert(sizeof(Record) == sizeof(MessageBlock));

constexpr int kBatch = 1000;
using Clock = std::chrono::steady_clock;

// Runs a batch of pool create+release and a batch of new+delete per iteration and reports the
// time of one of each and their ratio.
template <typename PoolOp, typename HeapOp>
void Compare(benchmark::State& state, PoolOp poolOp, HeapOp heapOp)
{
    Clock::duration poolTime{}, heapTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            poolOp();
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            heapOp();
        heapTime += Clock::now() - middle;
        poolTime += middle - start;
    }
    const double operations = static_cast<double>(state.iterations()) * kBatch;
    const double poolNs = std::chrono::duration<double, std::nano>(poolTime).count() / operations;
    const double heapNs = std::chrono::duration<double, std::nano>(heapTime).count() / operations;
    state.counters["pool_ns"] = poolNs;
    state.counters["new_delete_ns"] = heapNs;
    state.counters["new_delete/pool"] = poolNs > 0 ? heapNs / poolNs : 0;
}

void NewDeleteBlock()
{
    auto* block = new MessageBlock;
    benchmark::DoNotOptimize(block);
    delete block;
}

void NewDeleteRecord()
{
    auto* record = new Record;
    benchmark::DoNotOptimize(record);
    delete record;
}

void BM_MessagePool(benchmark::State& state)
{
    auto pool = std::make_unique<Framework::System::Message::Allocator>();
    Compare(
        state,
        [&] {
            void* block = pool->Allocate();
            benchmark::DoNotOptimize(block);
            pool->Free(block);
        },
        NewDeleteBlock);
}
BENCHMARK(BM_MessagePool);

template <typename Pool>
void BM_Pool(benchmark::State& state)
{
    auto pool = std::make_unique<Pool>();
    Compare(
        state,
        [&] {
            Record* record = pool->Create(1, nullptr);
            benchmark::DoNotOptimize(record);
            pool->Release(1, record);
        },
        NewDeleteRecord);
}
BENCHMARK(BM_Pool<Framework::Common::Factory::Segment<10000, Record>>);
BENCHMARK(BM_Pool<Framework::Common::Factory::Context<10000, Record>>);
BENCHMARK(BM_Pool<Framework::Common::Factory::Element<10000, Record>>);

// Five handlers that refuse every message, so that each dispatch walks the whole chain.
class Refuses final : public IViewCenter, public IModelCenter, public CMssMgr {
public:
    bool OnMessage(IMessage* message) override { return message == nullptr; }
    void RenderFrame() override {}
    void Construct() override {}
};

class Queue final : public Framework::Controller::IMsgQueue {
public:
    void Init() override {}
    void Shutdown() override {}
    void Poll() override {}
    bool OnMessage(IMessage* message) override { return message == nullptr; }
    IMessage* Dequeue() override { return nullptr; }
};

class Handler final : public Framework::ResManager::IResource::IHandler {
public:
    Handler() { Register(this); }
    ~Handler() override { Unregister(); }
    bool OnMessage(IMessage* message) override { return message == nullptr; }
};

class Parts final : public Framework::Controller::Process::Provider::Parts {
public:
    Framework::Controller::IMsgQueue* CreateMsgQueue() override { return new Queue(); }
    void StartResourceManager() override { new Handler(); }
    IViewCenter* CreateViewCenter() override { return new Refuses(); }
    void CreateBaseServices() override {}
    IModelCenter* CreateModelCenter() override { return new Refuses(); }
    CMssMgr* CreateSoundManager() override { return new Refuses(); }
    void StopResourceManager() override { delete Framework::ResManager::IResource::IHandler::ms_pInstance; }
    void DestroyBaseServices() override {}
};

// One message as the main loop handles it: taken from the pool, offered to the five handlers,
// deleted back into the pool.
void BM_DispatchThroughFiveHandlers(benchmark::State& state)
{
    auto pool = std::make_unique<Framework::System::Message::Allocator>();
    Parts parts;
    auto process = std::make_unique<Framework::Controller::Process::Provider>(&parts);
    process->Init();
    std::uint32_t time = 0;
    for (auto _ : state) {
        ++time;
        IMessage* message = new CTimeMsg(16, time, time);
        process->Dispatch(message);
        delete message;
    }
    process.reset();
}
BENCHMARK(BM_DispatchThroughFiveHandlers);

} // namespace
