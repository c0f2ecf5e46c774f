/*
 * Expands targets.def twice, first to declare each target's Run and MakeSeeds, then to fill the
 * table that lookups search. Running a target or making its seeds passes through Enter first, so
 * the installation exists and a program kept for another target is gone. A finding goes to Fail,
 * which prints it with the description set last and ends the process.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/program.h"

#define TARGET(name, space)                                                                                  \
    namespace Fuzz::space {                                                                                  \
    bool Run(std::string_view input);                                                                        \
    Seeds MakeSeeds();                                                                                       \
    }
#include "tests/fuzz/harness/targets.def"
#undef TARGET

namespace Fuzz {

namespace {

constexpr Target kTargets[] = {
#define TARGET(name, space) {#name, space::Run, space::MakeSeeds},
#include "tests/fuzz/harness/targets.def"
#undef TARGET
};

std::string& CurrentInput()
{
    static std::string description;
    return description;
}

} // namespace

std::span<const Target> Targets() { return kTargets; }

const Target* FindTarget(std::string_view name)
{
    const auto found = std::find_if(std::begin(kTargets), std::end(kTargets),
                                    [name](const Target& target) { return name == target.name; });
    // The pointer leads into kTargets, so it stays valid for the whole process and Enter can tell
    // targets apart by address.
    return found != std::end(kTargets) ? &*found : nullptr;
}

namespace {

// Makes the installation at the first call; when the target is not the one of the last call, the
// program that one kept is taken down first.
void Enter(const Target& target)
{
    static const Target* last = nullptr;
    Installation::Get();
    // At the first call last is still null, so the release runs then too.
    if (last != &target)
        Program::Release();
    last = &target;
}

} // namespace

bool Run(const Target& target, std::string_view input)
{
    Enter(target);
    return target.run(input);
}

Seeds MakeSeeds(const Target& target)
{
    Enter(target);
    return target.seeds();
}

void SetCurrentInput(std::string description) { CurrentInput() = std::move(description); }

void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    if (!CurrentInput().empty())
        std::fprintf(stderr, "input: %s\n", CurrentInput().c_str());
    // abort need not flush open streams, so the report is pushed out before it.
    std::fflush(stderr);
    std::abort();
}

} // namespace Fuzz
