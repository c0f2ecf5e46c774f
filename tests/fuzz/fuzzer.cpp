// The libFuzzer program of the fuzz targets (harness/fuzz.h), built by the fuzz preset. Besides
// libFuzzer's own flags it takes these, which libFuzzer leaves alone as they start with "--":
//   --target=NAME       the target to fuzz (required)
//   --list              prints the targets' names, one a line, and ends
//   --write-seeds=DIR   writes the target's seeds into the folder DIR and ends
// tools/fuzz runs it. The whole-program targets run with -entropic=0 and -detect_leaks=0 unless
// the flags say otherwise: the entropic schedule's bookkeeping of rare features costs more than
// their inputs, and as the program lives on from one input to the next, no input frees what it
// allocated, so the per-input leak check would scan the whole heap after every input (the tests,
// which run under the leak checker, look for leaks).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/harness/fuzz.h"

namespace {

const Fuzz::Target* g_target = nullptr;

// libFuzzer's flags that this program sets for the whole-program targets unless the command line
// sets them again (a later flag wins).
constexpr const char* kDefaultFlags[] = {"-entropic=0", "-detect_leaks=0"};
constexpr std::string_view kWholeProgramTargets[] = {"gamescene", "connectflow"};

bool IsWholeProgram(const Fuzz::Target& target)
{
    for (std::string_view name : kWholeProgramTargets)
        if (name == target.name)
            return true;
    return false;
}

// The arguments with the default flags placed after the program's name, where libFuzzer reads
// them before the command line's own; kept for the process, as libFuzzer keeps argv.
void AddDefaultFlags(int* argc, char*** argv)
{
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + 1);
    for (const char* flag : kDefaultFlags)
        arguments.push_back(const_cast<char*>(flag));
    arguments.insert(arguments.end(), *argv + 1, *argv + *argc);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size() - 1);
    *argv = arguments.data();
}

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
    if (IsWholeProgram(*g_target))
        AddDefaultFlags(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Run(*g_target, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
