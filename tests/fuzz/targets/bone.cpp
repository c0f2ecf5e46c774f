// A skeleton file through the data factory: a tree of bones in the current version and in the two
// older ones that are upgraded while they load.

#include "module/driverkernel/data/bone.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::Bone {

namespace Data = Framework::DriverKernel::Data;

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::Bone, input); }

Seeds MakeSeeds()
{
    return {Seed::SkeletonFile(Data::Bone::kVersion), Seed::SkeletonFile(Data::Bone::kNamelessVersion),
            Seed::SkeletonFile(Data::Bone::kOldestVersion)};
}

} // namespace Fuzz::Bone
