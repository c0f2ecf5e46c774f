// The libFuzzer program of the fuzz targets (harness/fuzz.h), built by the fuzz preset. Besides
// libFuzzer's own flags it takes these, which libFuzzer leaves alone as they start with "--":
//   --target=NAME       the target to fuzz (required)
//   --list              prints the targets' names, one a line, and ends
//   --write-seeds=DIR   writes the target's seeds into the folder DIR and ends
// tools/fuzz runs it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/fuzz/harness/fuzz.h"

namespace {

const Fuzz::Target* g_target = nullptr;

void WriteSeeds(const Fuzz::Target& target, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const Fuzz::Seeds seeds = Fuzz::MakeSeeds(target);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::string name = folder + "/seed-" + std::to_string(i + 1);
        std::ofstream(name, std::ios::binary | std::ios::trunc)
            .write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string seedFolder;
    for (int i = 1; i < *argc; ++i) {
        const std::string_view argument = (*argv)[i];
        if (argument == "--list") {
            for (const Fuzz::Target& target : Fuzz::Targets())
                std::printf("%s\n", target.name);
            std::exit(0);
        }
        if (argument.starts_with("--target=")) {
            const std::string_view name = argument.substr(9);
            g_target = Fuzz::FindTarget(name);
            if (g_target == nullptr) {
                std::fprintf(stderr, "no fuzz target %.*s (--list names them)\n", static_cast<int>(name.size()),
                             name.data());
                std::exit(2);
            }
        } else if (argument.starts_with("--write-seeds=")) {
            seedFolder = argument.substr(14);
        }
    }
    if (g_target == nullptr) {
        std::fprintf(stderr, "usage: %s --target=NAME [libFuzzer flags] [corpus folders]\n", (*argv)[0]);
        std::exit(2);
    }
    if (!seedFolder.empty()) {
        WriteSeeds(*g_target, seedFolder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Run(*g_target, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
