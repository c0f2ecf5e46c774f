// The keep-out grid of a map, through the data factory.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::MapKeepout {

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::MapKeepout, input); }

Seeds MakeSeeds() { return {Seed::KeepoutFile(16, 16), Seed::KeepoutFile(3, 2)}; }

} // namespace Fuzz::MapKeepout
