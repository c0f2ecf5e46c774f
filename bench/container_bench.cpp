// Speed of the ordered containers against std::map: insert, find and erase of 100000 integer keys
// (shuffled) in the splay tree, the red-black tree and std::map, and the cost of finding one hot
// key again and again. The trees' node pools hold all 100000 nodes in their block, so no insert
// calls the heap; std::map allocates one node per insert.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/common/factory/segment.h"
#include "framework/common/manager/colorbt.h"
#include "framework/common/manager/imanager.h"
#include "framework/common/manager/splaybt.h"

namespace {

using Framework::Basis::Less;
using Framework::Common::Factory::Segment;

constexpr std::uint32_t kKeys = 100000;
constexpr std::uint32_t kBlock = 131072;

std::vector<unsigned> Shuffled(unsigned seed)
{
    std::vector<unsigned> keys(kKeys);
    for (unsigned i = 0; i < kKeys; ++i)
        keys[i] = i;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
    return keys;
}

// The values the containers point to, in insertion order, and the order of the lookups.
std::vector<unsigned>& Values()
{
    static std::vector<unsigned> values = Shuffled(1);
    return values;
}
const std::vector<unsigned>& Probes()
{
    static const std::vector<unsigned> probes = Shuffled(2);
    return probes;
}

// One of the program's trees behind the operations the benchmarks time. The tree holds pointers
// into Values(); it is cleared, never released, since those values are not its own.
template <typename Tree>
class TreeUnderTest {
public:
    TreeUnderTest() : m_pTree(std::make_unique<Tree>()) {}
    ~TreeUnderTest() { m_pTree->Clear(); }
    void Insert(unsigned* value) { m_pTree->Insert(value); }
    const void* Find(const unsigned* probe) { return m_pTree->Find(probe); }
    void Erase(const unsigned* probe) { m_pTree->Erase(m_pTree->Find(probe)); }
    void Clear() { m_pTree->Clear(); }

private:
    std::unique_ptr<Tree> m_pTree;
};

using Splay = TreeUnderTest<Framework::Common::Manager::SplayBT<unsigned, Less<unsigned>, Segment<kBlock, unsigned>>>;
using Color = TreeUnderTest<Framework::Common::Manager::ColorBT<unsigned, Less<unsigned>, Segment<kBlock, unsigned>>>;

// std::map keyed by the value, holding the same pointers.
class Map {
public:
    void Insert(unsigned* value) { m_Map.emplace(*value, value); }
    const void* Find(const unsigned* probe)
    {
        const auto found = m_Map.find(*probe);
        return found == m_Map.end() ? nullptr : found->second;
    }
    void Erase(const unsigned* probe) { m_Map.erase(*probe); }
    void Clear() { m_Map.clear(); }

private:
    std::map<unsigned, unsigned*> m_Map;
};

template <typename Container>
void Fill(Container& container)
{
    for (unsigned& value : Values())
        container.Insert(&value);
}

template <typename Container>
void Insert(benchmark::State& state)
{
    Container container;
    for (auto _ : state) {
        Fill(container);
        state.PauseTiming();
        container.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kKeys);
}

template <typename Container>
void Find(benchmark::State& state)
{
    Container container;
    Fill(container);
    for (auto _ : state) {
        for (const unsigned& probe : Probes())
            benchmark::DoNotOptimize(container.Find(&probe));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kKeys);
}

template <typename Container>
void Erase(benchmark::State& state)
{
    Container container;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(container);
        state.ResumeTiming();
        for (const unsigned& probe : Probes())
            container.Erase(&probe);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kKeys);
}

// One key looked up again and again in a container of 100000: the splay tree keeps it at the root.
template <typename Container>
void FindHotKey(benchmark::State& state)
{
    Container container;
    Fill(container);
    const unsigned hot = Probes()[kKeys / 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(container.Find(&hot));
}

BENCHMARK_TEMPLATE(Insert, Splay)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Insert, Color)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Insert, Map)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Find, Splay)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Find, Color)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Find, Map)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Erase, Splay)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Erase, Color)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Erase, Map)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(FindHotKey, Splay);
BENCHMARK_TEMPLATE(FindHotKey, Color);
BENCHMARK_TEMPLATE(FindHotKey, Map);

} // namespace
