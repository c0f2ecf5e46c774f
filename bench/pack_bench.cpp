// Speed of the pack: name lookups in an index of 100000 entries, and loading a 1 MB file (and, for
// comparison, a 16-byte one) from the pack against loading the same bytes from a loose file.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "module/driverkernel/data/blocked/pack.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "platform/memory_backend.h"
#include "tests/support/pack_writer.h"

namespace {

using namespace Framework::DriverKernel;

constexpr int kEntries = 100000;
constexpr std::uint32_t kBigSize = 1024 * 1024;

// An installation in a temporary folder with a pack of kEntries small files and one of 1 MB, the
// same 1 MB also as a loose file.
class Installation {
public:
    Installation()
    {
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
    }

    ~Installation()
    {
        pack.reset();
        m_packed.reset();
        m_loose.reset();
        m_factory.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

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

Installation& Get()
{
    static Installation installation;
    return installation;
}

void Lookups(benchmark::State& state, const std::vector<std::string>& names, bool found)
{
    const auto& pack = *Get().pack;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto* entry = pack.Find(names[i]);
        if ((entry != nullptr) != found)
            state.SkipWithError("unexpected lookup result");
        benchmark::DoNotOptimize(entry);
        i = i + 1 == names.size() ? 0 : i + 1;
    }
}

void BM_PackLookupHit(benchmark::State& state) { Lookups(state, Get().hits, true); }
BENCHMARK(BM_PackLookupHit);

void BM_PackLookupMiss(benchmark::State& state) { Lookups(state, Get().misses, false); }
BENCHMARK(BM_PackLookupMiss);

void LoadFile(benchmark::State& state, Data::ILoader& loader, const std::string& name, std::uint32_t size)
{
    for (auto _ : state) {
        std::unique_ptr<IData> data = loader.Load(name, DataTypeId::Binary);
        if (data == nullptr || data->GetSize() != size)
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
}

void BM_Load1MBFromPack(benchmark::State& state) { LoadFile(state, Get().Packed(), "Data\\Big.bin", kBigSize); }
BENCHMARK(BM_Load1MBFromPack);

void BM_Load1MBFromLooseFile(benchmark::State& state)
{
    LoadFile(state, Get().Loose(), "Loose\\Big.bin", kBigSize);
}
BENCHMARK(BM_Load1MBFromLooseFile);

void BM_Load16BFromPack(benchmark::State& state)
{
    LoadFile(state, Get().Packed(), "Data\\Texture\\Item_000000.dds", 16);
}
BENCHMARK(BM_Load16BFromPack);

void BM_Load16BFromLooseFile(benchmark::State& state) { LoadFile(state, Get().Loose(), "Loose\\Small.dds", 16); }
BENCHMARK(BM_Load16BFromLooseFile);

} // namespace
