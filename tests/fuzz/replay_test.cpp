// The replay of the fuzz targets' inputs: every seed, which each target must take, and every input
// kept under the corpus folder (TALMIRE_FUZZ_CORPUS, set by the test's CTest entry), which must
// run without a finding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/fuzz/harness/fuzz.h"

namespace {

// An unset variable gives an empty path, which is no directory, so the corpus test fails instead
// of passing with nothing run.
std::filesystem::path CorpusFolder()
{
    const char* folder = std::getenv("TALMIRE_FUZZ_CORPUS");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are stored. A file that cannot be opened reads as an
    // empty input.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzReplay, TargetsHaveDistinctNamesAndSeeds)
{
    std::set<std::string> names;
    for (const Fuzz::Target& target : Fuzz::Targets()) {
        EXPECT_TRUE(names.insert(target.name).second) << target.name;
        // Compares addresses: a second target of the same name would get the first one here.
        EXPECT_EQ(Fuzz::FindTarget(target.name), &target);
        EXPECT_FALSE(Fuzz::MakeSeeds(target).empty()) << target.name;
    }
    EXPECT_EQ(Fuzz::FindTarget("no such target"), nullptr);
}

TEST(FuzzReplay, EveryTargetTakesEachOfItsSeeds)
{
    for (const Fuzz::Target& target : Fuzz::Targets()) {
        const Fuzz::Seeds seeds = Fuzz::MakeSeeds(target);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            const std::string description = std::string(target.name) + " seed " + std::to_string(i + 1);
            // Set before the run, because a finding aborts the process and only Fail's report can
            // then tell which seed was running. Seeds are numbered from 1.
            Fuzz::SetCurrentInput(description);
            EXPECT_TRUE(Fuzz::Run(target, seeds[i])) << description;
        }
    }
    // Cleared so that a later finding does not name an input that has already finished.
    Fuzz::SetCurrentInput("");
}

TEST(FuzzReplay, EveryKeptInputRunsWithoutAFinding)
{
    const std::filesystem::path corpus = CorpusFolder();
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << "TALMIRE_FUZZ_CORPUS names no folder: " << corpus;
    for (const auto& folder : std::filesystem::directory_iterator(corpus)) {
        if (!folder.is_directory())
            continue;
        const std::string name = folder.path().filename().string();
        const Fuzz::Target* target = Fuzz::FindTarget(name);
        // Inputs left behind by a renamed or removed target stop the test, so they cannot go
        // unused unnoticed.
        ASSERT_NE(target, nullptr) << "inputs are kept for a target that does not exist: " << name;
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            if (!file.is_regular_file())
                continue;
            Fuzz::SetCurrentInput(file.path().string());
            // The result is ignored, since a kept input may be one that the target refuses; only a
            // finding or a crash counts.
            Fuzz::Run(*target, ReadFile(file.path()));
        }
    }
    Fuzz::SetCurrentInput("");
}

} // namespace
