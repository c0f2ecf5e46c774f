// A terrain map file through the data factory: its grids, water areas, custom tiles and layer
// properties.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::Map {

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::Map, input); }

Seeds MakeSeeds() { return {Seed::MapFile(16, 16), Seed::MapFile(32, 16)}; }

} // namespace Fuzz::Map
