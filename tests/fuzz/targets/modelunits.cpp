// The units of a model read through the repository: a file loaded as a mesh unit (then copied to
// the editor's triangle list), a skeleton, a bone animation and an action script unit, each of
// which converts what it takes.

#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/boneanimation.h"
#include "module/driverkernel/data/mesh.h"
#include "module/resmanager/resource/units/mesh.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::ModelUnits {

namespace {

namespace Units = Framework::ResManager::Resource::Units;
using Framework::ResManager::IResource;
using Framework::ResManager::ResourceType;

void Use(const IResource& unit)
{
    if (const auto* mesh = dynamic_cast<const Units::Mesh*>(&unit)) {
        Units::EditStock stock;
        mesh->CopyStock(stock);
        mesh->GetSubset(0);
        mesh->FindSkinPart("body");
    }
}

} // namespace

bool Run(std::string_view input)
{
    return RunUnits({ResourceType::Mesh, ResourceType::Bone, ResourceType::BoneAnimation, ResourceType::Action},
                    "model.bin", input, Use);
}

Seeds MakeSeeds()
{
    namespace Data = Framework::DriverKernel::Data;
    return {Seed::MeshFile(Data::Mesh::kVersion), Seed::SkeletonFile(Data::Bone::kVersion),
            Seed::AnimationFile(Data::BoneAnimation::kVersion), Seed::ActionFile()};
}

} // namespace Fuzz::ModelUnits
