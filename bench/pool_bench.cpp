// Speed of the pools against the heap, and of one dispatch along the main loop's handler chain.
// Each pool benchmark times create+release of a message-sized object from the pool and new+delete
// of the same object in the same run, and reports both and their ratio (heap time / pool time; above
// 1 the pool is faster).

#include <memory>

#include <benchmark/benchmark.h>

#include "bench/compare.h"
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

// Times new+delete against create+release from the pool in the same run; the counter
// "new_delete/pool" above 1 means the pool is faster.
template <typename PoolOp, typename HeapOp>
void Compare(benchmark::State& state, PoolOp poolOp, HeapOp heapOp)
{
    CompareSides(state, kBatch, "new_delete", heapOp, "pool", poolOp);
}

// The tick message as a heap message: the same fields, made with new and deleted with delete.
class HeapTimeMsg final : public Framework::System::Message::Heap<0x80000000> {
public:
    HeapTimeMsg(std::uint32_t elapsed, std::uint32_t gameTime, std::uint32_t serverTime)
        : m_dwElapsed(elapsed), m_dwGameTime(gameTime), m_dwServerTime(serverTime)
    {
    }
    std::uint32_t m_dwElapsed, m_dwGameTime, m_dwServerTime;
};
static_assert(sizeof(HeapTimeMsg) == sizeof(CTimeMsg));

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

// A whole message made and deleted through its base, as posters and the main loop do: the tick
// message from the pool against the same message on the heap.
void BM_PooledMessage(benchmark::State& state)
{
    auto pool = std::make_unique<Framework::System::Message::Allocator>();
    std::uint32_t time = 0;
    Compare(
        state,
        [&] {
            ++time;
            IMessage* message = new CTimeMsg(16, time, time);
            benchmark::DoNotOptimize(message);
            delete message;
        },
        [&] {
            ++time;
            IMessage* message = new HeapTimeMsg(16, time, time);
            benchmark::DoNotOptimize(message);
            delete message;
        });
}
BENCHMARK(BM_PooledMessage);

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
    bool Construct() override { return true; }
    void Teardown() override {}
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
    IMssMgr* CreateSoundManager() override { return new Refuses(); }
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
