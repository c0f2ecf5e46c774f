// The units of a map's side files read through the repository: a file loaded as the placed
// objects and effects (grouped by zone), the keep-out grid, the map pack and an object pack.

#include "module/resmanager/resource/units/mapside.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::MapSideUnits {

namespace {

namespace Units = Framework::ResManager::Resource::Units;
using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;

void Use(const IResource& unit)
{
    if (const auto* keepout = dynamic_cast<const Units::MapKeepout*>(&unit)) {
        if (keepout->GetWidth() != 0 && keepout->GetHeight() != 0)
            keepout->GetCell(keepout->GetWidth() - 1, keepout->GetHeight() - 1);
    }
}

} // namespace

bool Run(std::string_view input)
{
    return RunUnits({ResourceType::MapObject, ResourceType::MapEffect, ResourceType::MapKeepout, ResourceType::MapPack,
                     ResourceType::ObjectPack},
                    "village.side", input, Use);
}

Seeds MakeSeeds()
{
    return {Seed::MapObjectFile(), Seed::MapEffectFile(), Seed::KeepoutFile(16, 16), Seed::ObjectPackFile(),
            Seed::MapPackFile()};
}

} // namespace Fuzz::MapSideUnits
