// The objects placed on a map, through the data factory.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::MapObject {

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::MapObject, input); }

Seeds MakeSeeds() { return {Seed::MapObjectFile()}; }

} // namespace Fuzz::MapObject
