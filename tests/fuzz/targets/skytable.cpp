// The sky table: "Environment/sky.txt" read through the repository as the sky effects by time of
// day, then looked up and read again.

#include "module/driverkernel/table/sky.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::SkyTable {

namespace {

using Framework::DriverKernel::Table::ISky;

// Reads every flare of the effects at the times of day that files use.
void ReadEffects(ISky& sky)
{
    float total = 0.0f;
    for (const std::uint32_t time : {0u, 1u, 600u, 1200u, 1800u, 0xFFFFFFFFu}) {
        if (const ISky::SkyEffect* effect = sky.Find(time)) {
            for (const auto& flare : effect->vecFlare)
                total += flare.fSize + flare.fLinePos + flare.fColor[0] + static_cast<float>(flare.dwTextureId);
            total += static_cast<float>(effect->vecTextureFile.size());
        }
    }
    static_cast<void>(total);
}

} // namespace

bool Run(std::string_view input)
{
    WriteDataFiles(input, "Environment/sky.txt");
    ResourceManager resources;
    DriverKernelTable::CreateSky();
    auto& sky = static_cast<Framework::DriverKernel::Table::Sky::Provider&>(*ISky::ms_pInstance);
    const bool loaded = sky.IsLoaded();
    ReadEffects(sky);
    sky.Reload();
    ReadEffects(sky);
    sky.Refresh();
    DriverKernelTable::DestroySky();
    return loaded;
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
