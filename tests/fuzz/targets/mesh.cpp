// A mesh file through the data factory: its four lists in the current layout and in the old one,
// which is converted while it loads. The data layer takes indices as they come (the mesh unit
// refuses one past its vertices): a seed carries such indices.

#include "module/driverkernel/data/mesh.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::Mesh {

namespace Data = Framework::DriverKernel::Data;

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::Mesh, input); }

Seeds MakeSeeds()
{
    return {Seed::MeshFile(Data::Mesh::kVersion), Seed::MeshFile(Data::Mesh::kOldVersion),
            Seed::MeshFile(Data::Mesh::kVersion, true)};
}

} // namespace Fuzz::Mesh
