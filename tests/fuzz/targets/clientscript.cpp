// A client script: the input's lines (empty ones dropped, as the Script resource drops them)
// stepped by the script parser, once as the console's thread over the global set and once as a
// numbered thread over its own, with a property set of its own, for a bounded number of steps. A
// failing wait flips a property between steps so that waits can release.

#include <string>

#include "module/driverkernel/manager/propertymanager.h"
#include "module/script/parser.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/support/script_files.h"

namespace Fuzz::ClientScript {

namespace {

constexpr int kSteps = 32;
constexpr std::int32_t kThreadId = 7;

} // namespace

bool Run(std::string_view input)
{
    const ScriptLines lines = ScriptFiles::LinesOf(input);
    CPropertyManager properties;
    properties.SetValue("x", "2");
    properties.SetValue("count", "-12abc");
    properties.CreateSet(static_cast<std::uint32_t>(kThreadId));
    properties.SetOf(static_cast<std::uint32_t>(kThreadId), "count", "5");
    for (const std::int32_t id : {-1, kThreadId}) {
        CScriptParser parser(&properties);
        parser.SetId(id);
        for (int step = 0; step < kSteps; ++step) {
            const ScriptStepResult result = parser.Step(lines);
            if (result.kind == ScriptStepKind::NoLines || result.kind == ScriptStepKind::End)
                break;
            // Every other result names a line of the script, which the thread reads.
            if (result.line < 0 || static_cast<std::size_t>(result.line) >= lines.size())
                Fail("a step yielded line " + std::to_string(result.line) + " of " + std::to_string(lines.size()));
            if (result.kind == ScriptStepKind::Wait)
                properties.SetValue("go", step % 2 == 0 ? "1" : "0");
        }
    }
    return !lines.empty();
}

Seeds MakeSeeds()
{
    Seeds seeds;
    for (const ScriptFiles::File& file : ScriptFiles::kAll)
        seeds.emplace_back(file.text);
    return seeds;
}

} // namespace Fuzz::ClientScript
