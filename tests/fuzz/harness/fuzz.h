#pragma once
// Fuzz targets: one harness for each parser of outside input, each with the seed files that start
// its corpus, and harnesses that drive the whole program (program.h) through a run of records.
//
// A harness takes any bytes and hands them to the parser's entry point the way the program does:
// as a file of an installation where the program reads files, as a line where it reads lines. It
// answers whether the entry point took the input; a crash, a sanitizer's report, an endless loop,
// a broken invariant (a debug trap) or a failed check of the harness itself (Fail) is a finding.
//
// The fuzzer (tests/fuzz/fuzzer.cpp, built by the fuzz preset and run by tools/fuzz) runs one
// target on the inputs it makes; the replay test runs every target on its seeds and on every input
// kept under tests/fuzz/corpus/<target>/, where the fuzzer leaves what it finds.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Fuzz {

using Seeds = std::vector<std::string>;

struct Target {
    const char* name;
    // Runs one input; true when the entry point took it (it loaded, ran or compiled).
    bool (*run)(std::string_view input);
    // The target's seed files, made by the formats' own writers; each one is taken.
    Seeds (*seeds)();
};

// Every target, in the order of targets.def.
std::span<const Target> Targets();
// The target of the name; null when there is none.
const Target* FindTarget(std::string_view name);
// Runs one input of the target in the installation the harnesses share (installation.h), which
// is made at the first run; what the target's run answers.
bool Run(const Target& target, std::string_view input);
// The target's seeds, made in that installation.
Seeds MakeSeeds(const Target& target);

// Names the input being run, for the report of a finding.
void SetCurrentInput(std::string description);
// Reports a finding (what the harness found wrong, and the input being run) and aborts.
[[noreturn]] void Fail(const std::string& what);

} // namespace Fuzz
