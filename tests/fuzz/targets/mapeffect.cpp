// The effects placed on a map, through the data factory.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::MapEffect {

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::MapEffect, input); }

Seeds MakeSeeds() { return {Seed::MapEffectFile(), std::string()}; }

} // namespace Fuzz::MapEffect
