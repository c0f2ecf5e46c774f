// The split script: any text run as the script in its own environment under the budgets, SplitMesh
// called with the seven arguments of a finishing blow, and its answer read entry by entry.

#include <memory>
#include <string>

#include "module/dollstage/doll/human/splitscript.h"
#include "module/script/lua.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::SplitScript {

bool Run(std::string_view input)
{
    const std::unique_ptr<CLuaImpl> lua(CLuaImpl::Create());
    const Framework::DollStage::Doll::Human::Split::SplitArguments arguments{"up_down", "cut", 1, "big_finish", 2, "sword", "twolimbs"};
    const auto entries = Framework::DollStage::Doll::Human::Split::RunSplitScript(lua->GetState(), std::string(input), arguments);
    if (entries.has_value() && entries->size() > static_cast<std::size_t>(Framework::DollStage::Doll::Human::Split::kMostSplitEntries))
        Fail("more entries than the bound");
    // A script that fails leaves the doll whole, which is handling it too.
    return true;
}

Seeds MakeSeeds()
{
    const std::string piece = "{ meshname = 'ab', direction = 2, length = 4, height = 1.5, rotate_axis = 'x-', rotate_speed = 180, "
                              "rotate_point = 'middle', speed = 6, property = 'reaction' }";
    return {
        "function SplitMesh(dir, kind, a, finish, b, weapon, monster)\n"
        "  return { split_count = 3, { meshname = 'cd', direction = 0, length = 0, height = 0, rotate_axis = 'y+',\n"
        "           rotate_speed = 0, rotate_point = 'top', speed = 0, property = 'preserve' },\n"
        "  " + piece + ", 'incomplete' }\n"
        "end\n",
        "function SplitMesh() return { split_count = 0 } end\n",
        "function SplitMesh() error('no pieces') end\n",
        "function SplitMesh() return 5 end\n",
        "function SplitMesh() while true do end end\n",
        "function SplitMesh() local t = { split_count = 1e9 } for i = 1, 300 do t[i] = " + piece + " end return t end\n",
    };
}

} // namespace Fuzz::SplitScript
