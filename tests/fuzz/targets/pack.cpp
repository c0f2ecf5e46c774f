// The pack: its index "data/data.hd" and its contents "data/data.pak", opened by the data loader
// as the kernel start-up does, then files read from it by name as the resource manager asks for
// them (any case, either separator). The input is a multi-file input: the index, then the contents
// as the second file (its name is not used).

#include <utility>

#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/mesh.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"
#include "tools/writers/pack_writer.h"

namespace Fuzz::Pack {

namespace {

using Framework::DriverKernel::DataTypeId;

constexpr std::pair<const char*, DataTypeId> kReads[] = {
    {"Data\\Script\\List.txt", DataTypeId::Text2},
    {"data/mesh/body.msh", DataTypeId::Mesh},
    {"Data\\Bone\\body.bon", DataTypeId::Bone},
    {"Data\\Map\\village.map", DataTypeId::Map},
    {"Data\\Lua\\font.lua", DataTypeId::Binary},
    {"Data\\Texture\\missing.dds", DataTypeId::Texture},  // missing: the empty texture is read instead
    {"/data/script/list.txt", DataTypeId::Text2},         // a leading separator is never in the index
};

// A pack of the files that the harness reads, and of one more.
PackWriter FullPack()
{
    PackWriter pack;
    pack.Add("data/script/list.txt", TextFile({"QUEST,quest.txt", "SYSTEM,system.txt"}));
    pack.Add("data/mesh/body.msh", Seed::MeshFile(Framework::DriverKernel::Data::Mesh::kVersion));
    pack.Add("data/bone/body.bon", Seed::SkeletonFile(Framework::DriverKernel::Data::Bone::kVersion));
    pack.Add("data/map/village.map", Seed::MapFile(16, 16));
    pack.Add("data/lua/font.lua", "font_description = { { height = 12, facename = 'Sans' } }");
    pack.Add("data/texture/empty.dds", "DDS |");
    pack.Add("data/other.bin", "other");
    return pack;
}

} // namespace

bool Run(std::string_view input)
{
    const std::vector<File> files = SplitFiles(input, "data.hd");
    const Installation& installation = Installation::Get();
    installation.Clear();
    installation.Write("data/data.hd", files[0].bytes);
    installation.Write("data/data.pak", files.size() > 1 ? files[1].bytes : std::string_view());
    installation.RenewLoader();
    auto& loader = *Framework::DriverKernel::Data::ILoader::ms_pInstance;
    loader.EnablePack();
    const bool open = loader.IsPackEnabled();
    for (const auto& [name, type] : kReads)
        loader.Load(name, type);
    installation.RenewLoader();  // the pack goes with its loader
    return open;
}

Seeds MakeSeeds()
{
    const PackWriter full = FullPack();
    PackWriter odd;  // a second list, a repeated name, an entry past the contents' end, an empty name
    odd.SetSecondListCount(2);
    odd.Add("data/script/list.txt", TextFile({"NORMAL,a.txt"}));
    odd.Add("data/script/list.txt", "later");
    odd.AddEntry("data/mesh/body.msh", 1000, 10);
    odd.AddEntry("", 0, 1);
    return {JoinFiles({{"", full.Index()}, {"data.pak", full.Contents()}}),
            JoinFiles({{"", odd.Index()}, {"data.pak", odd.Contents()}}), PackWriter().Index()};
}

} // namespace Fuzz::Pack
