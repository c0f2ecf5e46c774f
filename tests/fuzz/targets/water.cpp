// A water kind read through the repository, with the textures it names and its two wave layers.
// The input is a multi-file input: the description, then texture files.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::Water {

bool Run(std::string_view input)
{
    return RunUnits({Framework::ResManager::ResourceType::Water}, "lake.txt", input, [](const auto&) {});
}

Seeds MakeSeeds()
{
    return {JoinFiles({{"", TextFile({"texture 3 wave0.dds wave1.dds", "time 3000", "bump 1", "speed_0 0.5",
                                      "amplitude_0 0.2", "wavelength_0 4", "direction_0 1 0", "speed_1 0.25",
                                      "direction_1 0.7 0.7", "speed_2 9", "texture -1", "texture"})},
                       {"wave0.dds", "DDS wave"}})};
}

} // namespace Fuzz::Water
