// The effect unit table: "effectdata.txt" read through the repository as the descriptions of the
// effect units by category and name, then looked up and read again.

#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::EffectData {

namespace {

using Framework::DriverKernel::Table::IEffectUnit;

constexpr const char* kNames[] = {"spfire", "sp", "dcblood", "msquake", "mhring", "x", ""};

bool FindsAny(IEffectUnit& table)
{
    bool found = false;
    for (const char* name : kNames)
        found = table.Find(name) != nullptr || found;
    return found;
}

} // namespace

bool Run(std::string_view input)
{
    return RunTable<IEffectUnit>("effectdata.txt", input, DriverKernelTable::CreateEffectUnit,
                                 DriverKernelTable::DestroyEffectUnit, FindsAny);
}

Seeds MakeSeeds()
{
    return {TextFile({"<cate> 1", "<effectdata>", "name spfire", "unittype particle", "billboardtype camera",
                      "activestate explode", "size 2", "offset 0 1 0", "lifetime 300 800", "velocity 1 2",
                      "flatcolor 255 128 0 255", "addrotate 90", "tailstep 4 5 6.5 7 true",
                      "sound hit.wav 1 2 0.5 3 true", "light 1 2 3 4 5", "fog 1 2 3 4 5", "camera 1 0.5 2",
                      "mesh_status 300 0 2.5 glow", "mesh_color 1 0.5 0.25 0.5", "texturefile fire.dds",
                      "followdirection true", "</effectdata>", "<effectdata>", "name spsmoke", "size",
                      "</effectdata>", "</cate>", "<cate> 1", "<effectdata>", "name sptwice", "</effectdata>",
                      "</cate>", "<cate> 2", "<effectdata>", "name dcblood", "unittype decal", "</effectdata>",
                      "</cate>", "<cate> 11", "<effectdata>", "name msquake"})};
}

} // namespace Fuzz::EffectData
