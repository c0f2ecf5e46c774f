// Speed of the doll registry's routing. The tick walks 1,000 dolls of the four walked lists
// (panels, field dolls, humans, editors), none taking it; its measuring stick is a plain loop
// calling the same dolls' OnMessage (a virtual call on both sides: the dolls are made in a source
// of their own). An addressed message finds its doll among 10,000; its
// measuring stick is a find in an std::unordered_map of the same ids plus the doll's OnMessage.
// Both sides run in the same process in alternating batches; each benchmark reports both and
// their ratio (registry time / plain time).

#include <cstdint>
#include <iterator>
#include <random>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_doll.h"
#include "compare.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/reference.h"
#include "module/system/message/message.h"

namespace {

using Framework::DollStage::DollClass;
using Framework::DollStage::IDoll;

// An addressed doll message whose target the benchmark moves from doll to doll.
class AimedMessage final : public Framework::System::Message::IDelivery {
public:
    std::uint32_t GetType() const override { return 0x20010010; }
    void Aim(std::uint32_t doll) { m_dwTarget = doll; }
};

// Distinct ids spread over the 32 bits, as the server hands them out.
std::vector<std::uint32_t> DollIds(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::unordered_map<std::uint32_t, bool> seen;
    std::vector<std::uint32_t> ids;
    while (ids.size() < count) {
        const std::uint32_t id = random();
        if (seen.emplace(id, true).second)
            ids.push_back(id);
    }
    return ids;
}

void BM_DollTickVsPlainLoop(benchmark::State& state)
{
    constexpr std::size_t kDolls = 1000;
    constexpr DollClass kWalked[] = {DollClass::Panel, DollClass::Field, DollClass::Human, DollClass::Editor};
    Framework::DollStage::Doll::Reference::Provider registry;
    std::vector<IDoll*> dolls;
    const std::vector<std::uint32_t> ids = DollIds(kDolls, 5);
    for (std::size_t i = 0; i < kDolls; ++i) {
        IDoll* doll = MakeBenchDoll(ids[i], kWalked[i % std::size(kWalked)]);
        registry.Register(ids[i], doll);
        dolls.push_back(doll);
    }
    CTimeMsg tick(16, 1000, 1000);
    // Seen by both sides as any message, as the stage hands it on.
    Framework::System::IMessage* message = &tick;
    benchmark::DoNotOptimize(message);
    const auto routed = [&] { benchmark::DoNotOptimize(registry.Route(message)); };
    const auto plain = [&] {
        bool taken = false;
        for (IDoll* doll : dolls) {
            if (doll->OnMessage(message)) {
                taken = true;
                break;
            }
        }
        benchmark::DoNotOptimize(taken);
    };
    CompareSides(state, 100, "registry", routed, "plain", plain);
}
BENCHMARK(BM_DollTickVsPlainLoop)->Unit(benchmark::kMicrosecond);

void BM_AddressedDollVsMapFind(benchmark::State& state)
{
    constexpr std::size_t kDolls = 10000;
    constexpr std::size_t kSequence = 1 << 14;
    Framework::DollStage::Doll::Reference::Provider registry;
    std::unordered_map<std::uint32_t, IDoll*> byId;
    const std::vector<std::uint32_t> ids = DollIds(kDolls, 7);
    for (std::size_t i = 0; i < kDolls; ++i) {
        IDoll* doll = MakeBenchDoll(ids[i], i % 2 == 0 ? DollClass::Human : DollClass::Field);
        registry.Register(ids[i], doll);
        byId.emplace(ids[i], doll);
    }
    // The dolls addressed, in a random order that both sides follow.
    std::mt19937 random(9);
    std::uniform_int_distribution<std::size_t> pick(0, kDolls - 1);
    std::vector<std::uint32_t> targets(kSequence);
    for (std::uint32_t& target : targets)
        target = ids[pick(random)];

    AimedMessage message;
    std::size_t routedAt = 0;
    std::size_t plainAt = 0;
    const auto routed = [&] {
        message.Aim(targets[routedAt++ & (kSequence - 1)]);
        benchmark::DoNotOptimize(registry.Route(&message));
    };
    const auto plain = [&] {
        message.Aim(targets[plainAt++ & (kSequence - 1)]);
        const auto found = byId.find(message.GetTarget());
        benchmark::DoNotOptimize(found != byId.end() && found->second->OnMessage(&message));
    };
    CompareSides(state, 1000, "registry", routed, "plain", plain);
}
BENCHMARK(BM_AddressedDollVsMapFind)->Unit(benchmark::kMicrosecond);

} // namespace
