// The light settings of a map read through the repository: "<light>" blocks of fog, light, bloom,
// weather and sky values.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::MapLight {

bool Run(std::string_view input)
{
    return RunUnits({Framework::ResManager::ResourceType::MapLight}, "village.lit", input, [](const auto&) {});
}

Seeds MakeSeeds()
{
    return {TextFile({"<light>", "lightdistance 900", "dirlight_dir 0 -1 1", "dirlight_color 1 0.9 0.8",
                      "dirbacklight_dir 0 1 -1", "dirbacklight_color 0.1 0.1 0.2", "ambient_color 0.3 0.3 0.3",
                      "fog_value 40 80", "fog_color 0.5 0.5 0.6", "bloom_value 1 0.5 0.6 0.7 0.8",
                      "weather_value 1 3 7 100", "night 1", "time 1200", "sky_type 2 1", "</light>", "<light>",
                      "fog_value 1", "<light>", "time 5", "</light>", "<light>", "night 0"})};
}

} // namespace Fuzz::MapLight
