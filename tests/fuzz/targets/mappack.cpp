// A map pack (a list of map entries), through the data factory.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::MapPack {

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::MapPack, input); }

Seeds MakeSeeds() { return {Seed::MapPackFile()}; }

} // namespace Fuzz::MapPack
