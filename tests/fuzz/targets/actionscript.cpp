// An action script through the data factory: actions of named values, lists and keyed tables, in
// the current version and in the layouts of the older versions.

#include "module/driverkernel/data/actionscript.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::ActionScript {

namespace Data = Framework::DriverKernel::Data;

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::ActionScript, input); }

Seeds MakeSeeds()
{
    Seeds seeds = {Seed::ActionFile(), Saved(Data::ActionScript())};
    // A script without list D and table G has the current layout of the two intermediate versions.
    Data::ScriptAction plain;
    plain.firstValue = {"idle", 1.0f};
    plain.listA.push_back({{"a", 1.0f}, 1, 2, 3, 4, "sound.wav"});
    plain.listC.push_back({{"c", 3.0f}, 9, "trail"});
    plain.tableE[7] = {7, {"e", 6.0f}, "e-text"};
    Data::ActionScript script;
    script.SetAction(1, plain);
    const std::string current = Saved(script);
    for (const std::uint32_t version : {Data::ActionScript::kVersionWithoutG, Data::ActionScript::kVersionWithoutD}) {
        std::string older = current;
        for (std::size_t i = 0; i < 4; ++i)
            older[i] = static_cast<char>((version >> (8 * i)) & 0xFF);
        seeds.push_back(older);
    }
    return seeds;
}

} // namespace Fuzz::ActionScript
