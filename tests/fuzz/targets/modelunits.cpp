// The units of a model read through the repository: a file loaded as a mesh unit (then copied to
// the editor's triangle list), a skeleton, a bone animation and an action script unit, each of
// which converts what it takes. A mesh unit never keeps an index past its vertices; the kept
// inputs *-index-past-its-vertices are such meshes, which no unit takes.

#include <algorithm>
#include <string>
#include <vector>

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

bool Within(const std::vector<std::uint16_t>& indices, std::size_t vertices)
{
    return std::all_of(indices.begin(), indices.end(), [vertices](std::uint16_t index) { return index < vertices; });
}

// A mesh unit that came back holds no index past its vertices, in its parts, its subsets and the
// editor's copy: the picking of the stage and the renderer follow them.
void Use(const IResource& unit)
{
    if (const auto* mesh = dynamic_cast<const Units::Mesh*>(&unit)) {
        Units::EditStock stock;
        mesh->CopyStock(stock);
        mesh->GetSubset(0);
        mesh->FindSkinPart("body");
        for (const auto& [name, part] : mesh->GetMeshStock().mapSkinPart) {
            if (!Within(part->vecIndex, part->vecVertex.size()))
                Fail("the mesh unit took skin part " + name + " with an index past its vertices");
        }
        for (const auto& subset : mesh->GetMeshStock().vecSubset) {
            for (const Units::MeshGroup& group : subset->vecGroup) {
                if (!Within(group.vecIndex, subset->vecVertex.size()))
                    Fail("the mesh unit took a subset with an index past its vertices");
            }
        }
        if (!Within(stock.vecIndex, stock.vecVertex.size()))
            Fail("the mesh unit's copy has an index past its vertices");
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
