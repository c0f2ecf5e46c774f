// A simple object read through the repository, with the mesh, texture pack, skeleton and animation
// it names. The input is a multi-file input: the description, then the files it names.

#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/boneanimation.h"
#include "module/driverkernel/data/mesh.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::SimpleObject {

bool Run(std::string_view input)
{
    return RunUnits({Framework::ResManager::ResourceType::SimpleObject}, "tree.so", input, [](const auto&) {});
}

Seeds MakeSeeds()
{
    namespace Data = Framework::DriverKernel::Data;
    const std::string description =
        TextFile({"mesh tree.msh", "skeleton tree.bon", "animation tree.ani 0.5", "shadow 1", "nofog 1",
                  "meshtype building_extra", "transparent 2", "material 7", "twoside 1", "maxdiffuse 0",
                  "uvanim 0.1 0.2 0.3", "uvanim 1", "meshtype unknown"});
    return {JoinFiles({{"", description},
                       {"tree.msh", Seed::MeshFile(Data::Mesh::kVersion)},
                       {"tree.tpack", TextFile({"0 bark.dds"})},
                       {"bark.dds", "DDS bark"},
                       {"tree.bon", Seed::SkeletonFile(Data::Bone::kVersion)},
                       {"tree.ani", Seed::AnimationFile(Data::BoneAnimation::kVersion)}}),
            TextFile({"mesh rock.msh", "texpack rock.tpack", "animation idle.ani"})};
}

} // namespace Fuzz::SimpleObject
