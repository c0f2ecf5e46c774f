// The sky table: "Environment/sky.txt" read through the repository as the sky effects by time of
// day, then looked up and read again.

#include "module/driverkernel/table/sky.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::SkyTable {

namespace {

using Framework::DriverKernel::Table::ISky;

// Looks up the times of day that files use; true when one is there.
bool FindsAny(ISky& sky)
{
    bool found = false;
    for (const std::uint32_t time : {0u, 1u, 600u, 1200u, 1800u, 0xFFFFFFFFu})
        found = sky.Find(time) != nullptr || found;
    return found;
}

} // namespace

bool Run(std::string_view input)
{
    return RunTable<ISky>("Environment/sky.txt", input, DriverKernelTable::CreateSky, DriverKernelTable::DestroySky,
                          [](ISky& sky) {
                              sky.Refresh();
                              return FindsAny(sky);
                          });
}

Seeds MakeSeeds()
{
    return {TextFile({"# the day", "<SKYEFFECT>", "timeofday 600", "<LENSFLARE>", "texturefile flare0.dds",
                      "texturefile \"flare 1.dds\"", "<FLARE>", "size 2.5", "linepos -0.5", "color 255 128 0",
                      "obscured true", "textureid 1", "</FLARE>", "<FLARE>", "obscured maybe", "</FLARE>",
                      "</LENSFLARE>", "<LENSFLARE>", "texturefile more.dds", "</LENSFLARE>", "</SKYEFFECT>",
                      "<SKYEFFECT>", "<LENSFLARE>", "</LENSFLARE>", "</SKYEFFECT>", "<SKYEFFECT>", "timeofday 600",
                      "</SKYEFFECT>", "<SKYEFFECT>", "timeofday 1200", "<LENSFLARE>", "<FLARE>"})};
}

} // namespace Fuzz::SkyTable
