// A preload list: loaded through the repository at once, and through the pre-loader one entry a
// step, as a loading screen does, with the resources it names (lists among them). The input is a
// multi-file input: the list, then the files it names.

#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/boneanimation.h"
#include "module/driverkernel/data/mesh.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/preload.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::PreLoad {

namespace {

using Framework::ResManager::ResourceType;

constexpr const char* kList = "scene.pre";

} // namespace

bool Run(std::string_view input)
{
    using List = Framework::ResManager::Resource::Units::PreLoad;
    const bool loaded = RunUnits({ResourceType::PreLoad}, kList, input, [](const auto& unit) {
        const auto& list = dynamic_cast<const List&>(unit);
        for (const ResourceType type : {ResourceType::Texture, ResourceType::Mesh, ResourceType::PreLoad})
            list.GetHeld(type);
    });
    // The files are still there; the pre-loader of a new resource manager reads them.
    ResourceManager resources;
    Preload({kList, ResourceType::PreLoad}, input.size());
    return loaded;
}

Seeds MakeSeeds()
{
    namespace Data = Framework::DriverKernel::Data;
    const std::string list = TextFile({"<texture>", "grass.dds", "\"sky 1.dds\"", "</texture>", "<mesh>", "tree.msh",
                                       "</mesh>", "<anim>", "walk.ani", "</anim>", "<skel>", "body.bon", "</skel>",
                                       "<tpack>", "tree.tpack", "</tpack>", "<pre>", "more.pre", "scene.pre", "</pre>",
                                       "<sound>", "ignored.wav", "</sound>", "</mesh>", "stray", "<texture>"});
    return {JoinFiles({{"", list},
                       {"grass.dds", "DDS grass"},
                       {"tree.msh", Seed::MeshFile(Data::Mesh::kVersion)},
                       {"walk.ani", Seed::AnimationFile(Data::BoneAnimation::kVersion)},
                       {"body.bon", Seed::SkeletonFile(Data::Bone::kVersion)},
                       {"tree.tpack", TextFile({"0 grass.dds"})},
                       {"more.pre", TextFile({"<pre>", "scene.pre", "</pre>", "<texture>", "grass.dds"})}})};
}

} // namespace Fuzz::PreLoad
