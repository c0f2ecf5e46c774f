// Speed of the pack: name lookups in an index of 100000 entries against a std::unordered_map of
// the same names, and loading a 1 MB file and a 16-byte one from the pack against loading the
// same bytes from a loose file. Each benchmark times both sides in the same run and prints their
// ratio.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/compare.h"
#include "module/driverkernel/data/blocked/pack.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "platform/memory_backend.h"
#include "tools/writers/pack_writer.h"

namespace {

using namespace Framework::DriverKernel;

constexpr int kEntries = 100000;
constexpr std::uint32_t kBigSize = 1024 * 1024;

// The data loader and data factory singletons registered at the moment; Restore puts them back.
class Registered {
public:
    void Restore() const
    {
        Data::ILoader::ms_pInstance = m_pLoader;
        IData::IFactory::ms_pInstance = m_pFactory;
    }

private:
    Data::ILoader* m_pLoader = Data::ILoader::ms_pInstance;
    IData::IFactory* m_pFactory = IData::IFactory::ms_pInstance;
};

// An installation in a temporary folder with a pack of kEntries small files and one of 1 MB, the
// same 1 MB also as a loose file. It lives until the program ends, while other benchmarks make and
// delete loaders and factories of their own (a kernel deletes whichever is registered), so its own
// are registered only while one of its benchmarks runs (Use).
class Installation {
public:
    Installation()
    {
        const Registered before;
        std::string pattern = (std::filesystem::temp_directory_path() / "talmire-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_root = pattern + "/";
        Platform::InstallMemoryBackend().SetModulePath(m_root + "bin/talmire");
        Platform::SetDiagnosticHook([](const char*) {});

        PackWriter writer;
        for (int i = 0; i < kEntries; ++i) {
            writer.Add(Util::Format("\\Data\\Texture\\Item_%06d.DDS", i), "0123456789abcdef");
            hits.push_back(Util::Format("Data\\Texture\\item_%06d.dds", (i * 7919) % kEntries));
            misses.push_back(Util::Format("Data\\Texture\\item_%06d.tga", (i * 7919) % kEntries));
        }
        const std::string big(kBigSize, 'B');
        writer.Add("Data\\Big.bin", big);
        writer.Write(m_root);
        std::filesystem::create_directories(m_root + "Loose");
        std::ofstream(m_root + "Loose/Big.bin", std::ios::binary) << big;
        std::ofstream(m_root + "Loose/Small.dds", std::ios::binary) << "0123456789abcdef";

        m_factory = std::make_unique<Data::Factory::FactoryImpl>();
        m_loose = std::make_unique<Data::Loader::Blocked::Provider>();
        m_packed = std::make_unique<Data::Loader::Blocked::Provider>();
        m_packed->EnablePack();
        pack = Data::Loader::Blocked::Pack::Open(m_root + "data/data.hd", m_root + "data/data.pak");
        if (pack == nullptr || !m_packed->IsPackEnabled())
            std::abort();
        before.Restore();
    }

    ~Installation()
    {
        // The objects clear the registration as they go; what was registered stays registered.
        const Registered before;
        pack.reset();
        m_packed.reset();
        m_loose.reset();
        m_factory.reset();
        before.Restore();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Registers the installation's loader and factory for its lifetime, and puts back what was
    // registered before when it ends.
    class Use {
    public:
        explicit Use(Installation& installation)
        {
            Data::ILoader::ms_pInstance = installation.m_packed.get();
            IData::IFactory::ms_pInstance = installation.m_factory.get();
        }
        ~Use() { m_before.Restore(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        const Registered m_before;
    };

    Data::ILoader& Packed() { return *m_packed; }
    Data::ILoader& Loose() { return *m_loose; }

    std::vector<std::string> hits;
    std::vector<std::string> misses;
    std::unique_ptr<Data::Loader::Blocked::Pack> pack;

private:
    std::string m_root;
    std::unique_ptr<Data::Factory::FactoryImpl> m_factory;
    std::unique_ptr<Data::Loader::Blocked::Provider> m_loose;
    std::unique_ptr<Data::Loader::Blocked::Provider> m_packed;
};

// Made by the first benchmark that needs it, outside any timing.
Installation& Get()
{
    static Installation installation;
    return installation;
}

// The same names in a std::unordered_map, for lookups of a well-kept hash map: a name is
// normalised into a new string (lower case, '/' separators) and then looked up.
class NameMap {
public:
    explicit NameMap(int count)
    {
        for (int i = 0; i < count; ++i)
            m_entries.emplace(Util::Format("data/texture/item_%06d.dds", i), i);
    }
    bool Find(const std::string& name) const
    {
        std::string key = Util::ToLower(name);
        std::replace(key.begin(), key.end(), '\\', '/');
        return m_entries.find(key) != m_entries.end();
    }

private:
    std::unordered_map<std::string, int> m_entries;
};

// Lookups of the same names in the pack's index and in the hash map; "pack/unordered_map" is the
// pack's time over the map's.
void Lookups(benchmark::State& state, const std::vector<std::string>& names, bool found)
{
    const Installation::Use use(Get());
    const auto& pack = *Get().pack;
    static const NameMap map(kEntries);
    std::size_t inPack = 0;
    std::size_t inMap = 0;
    CompareSides(
        state, 1000, "pack",
        [&] {
            const auto* entry = pack.Find(names[inPack]);
            if ((entry != nullptr) != found)
                state.SkipWithError("unexpected lookup result");
            benchmark::DoNotOptimize(entry);
            inPack = inPack + 1 == names.size() ? 0 : inPack + 1;
        },
        "unordered_map",
        [&] {
            const bool result = map.Find(names[inMap]);
            if (result != found)
                state.SkipWithError("unexpected lookup result");
            benchmark::DoNotOptimize(result);
            inMap = inMap + 1 == names.size() ? 0 : inMap + 1;
        });
}

void BM_PackLookupHit(benchmark::State& state) { Lookups(state, Get().hits, true); }
BENCHMARK(BM_PackLookupHit);

void BM_PackLookupMiss(benchmark::State& state) { Lookups(state, Get().misses, false); }
BENCHMARK(BM_PackLookupMiss);

// Loads of one file through the loader with the pack open and through a loader of loose files;
// "pack/loose" is the pack's time over the loose file's.
void CompareLoads(benchmark::State& state, int batch, const std::string& packed, const std::string& loose,
                  std::uint32_t size)
{
    Installation& installation = Get();
    const Installation::Use use(installation);
    const auto load = [&state, size](Data::ILoader& loader, const std::string& name) {
        std::unique_ptr<IData> data = loader.Load(name, DataTypeId::Binary);
        if (data == nullptr || data->GetSize() != size)
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(data);
    };
    CompareSides(
        state, batch, "pack", [&] { load(installation.Packed(), packed); }, "loose",
        [&] { load(installation.Loose(), loose); });
}

void BM_Load1MB(benchmark::State& state) { CompareLoads(state, 10, "Data\\Big.bin", "Loose\\Big.bin", kBigSize); }
BENCHMARK(BM_Load1MB);

void BM_Load16B(benchmark::State& state)
{
    CompareLoads(state, 100, "Data\\Texture\\Item_000000.dds", "Loose\\Small.dds", 16);
}
BENCHMARK(BM_Load16B);

} // namespace
