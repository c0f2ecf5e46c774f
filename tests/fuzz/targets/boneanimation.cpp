// A bone animation file through the data factory: tracks of keys and the keys of the whole body,
// in the current layout and in the old one that is converted while it loads.

#include "module/driverkernel/data/boneanimation.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::BoneAnimation {

namespace Data = Framework::DriverKernel::Data;

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::BoneAnimation, input); }

Seeds MakeSeeds()
{
    return {Seed::AnimationFile(Data::BoneAnimation::kVersion), Seed::AnimationFile(Data::BoneAnimation::kOldVersion)};
}

} // namespace Fuzz::BoneAnimation
