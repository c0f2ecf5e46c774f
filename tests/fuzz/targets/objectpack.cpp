// An object pack (placed objects and their links), through the data factory.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::ObjectPack {

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::ObjectPack, input); }

Seeds MakeSeeds() { return {Seed::ObjectPackFile()}; }

} // namespace Fuzz::ObjectPack
