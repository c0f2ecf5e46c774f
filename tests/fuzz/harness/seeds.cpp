/*
 * Builds seed files in two ways. Formats with a data object are filled through its methods and
 * written by Saved. Meshes, skeletons and animations are laid out field by field in a Sample; the
 * current layout then goes through Resaved, which loads and saves it, while an older layout is
 * returned as the raw sample bytes. The order of the Sample calls is the file's layout, so moving
 * one changes the format.
 */
#include "tests/fuzz/harness/seeds.h"

#include <memory>

#include "module/driverkernel/data/actionscript.h"
#include "module/driverkernel/data/bone.h"
#include "module/driverkernel/data/boneanimation.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/data/mappack.h"
#include "module/driverkernel/data/mesh.h"
#include "module/driverkernel/data/objectpack.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tools/writers/sample_file.h"

namespace Fuzz::Seed {

namespace {

using Framework::DriverKernel::DataTypeId;
namespace Data = Framework::DriverKernel::Data;

// count records of words 32-bit values each, counting up, after their count.
void Records(Sample& sample, std::uint32_t count, std::uint32_t words)
{
    sample.U32(count);
    // The values run on across the records: 2 records of 3 words give the count 2, then 0 to 5.
    for (std::uint32_t i = 0; i < count * words; ++i)
        sample.U32(i);
}

// A bone record without its children: the names (the parent's only in the current version), the
// rest values and the child count.
void BoneRecord(Sample& sample, std::uint32_t version, const std::string& name, const std::string& parent,
                std::uint32_t children)
{
    sample.Text(name);
    // Other versions go straight from the name to the rest values.
    if (version == Data::Bone::kVersion)
        sample.Text(parent);
    sample.Floats({1, 2, 3}).Floats({0, 0, 0, 1});
    // Writes a 4 x 4 identity matrix: i % 5 is 0 at 0, 5, 10 and 15, the diagonal.
    for (int i = 0; i < 16; ++i)
        sample.F32(i % 5 == 0 ? 1.0f : 0.0f);
    // Only the count is written here; the caller must write that many child records next.
    sample.U32(children);
}

// keys keys of a time and values floats each, a tenth apart.
void AnimationKeys(Sample& sample, std::uint32_t keys, int values)
{
    sample.U32(keys);
    // Three keys get the times 0, 0.1 and 0.2, each followed by the values 1, 2, 3 and so on; with
    // no keys only the count 0 is written.
    for (std::uint32_t key = 0; key < keys; ++key) {
        sample.F32(static_cast<float>(key) * 0.1f);
        for (int i = 0; i < values; ++i)
            sample.F32(static_cast<float>(i + 1));
    }
}

// Two actions made from different seeds differ in firstNumber and in the keys of tables E, F and
// G: seed 1 gives 101, 201 and 301. In the tables each record repeats its key as its first field,
// so the two must be changed together. Some texts are empty, so strings of no length are covered
// as well.
Data::ScriptAction Action(std::uint32_t seed)
{
    Data::ScriptAction action;
    action.firstValue = {"walk", 1.5f};
    action.firstNumber = seed;
    action.secondValue = {"run", 2.0f};
    action.fifthValue = {"", 0.5f};
    action.listA.push_back({{"a", 1.0f}, 1, 2, 3, 4, "sound.wav"});
    action.listA.push_back({{"b", 2.0f}, 5, 6, 7, 8, ""});
    action.tableB1[3] = {3, {"b1", 1.0f}, "effect"};
    action.tableB2[4] = {4, {"b2", 1.0f}, ""};
    action.listC.push_back({{"c", 3.0f}, 9, "trail"});
    action.tail = {{"tail", 4.0f}, 10, "end", 11, 12};
    action.listD.push_back({{"d", 5.0f}, "dust"});
    action.tableE[seed + 100] = {seed + 100, {"e", 6.0f}, "e-text"};
    action.tableF[seed + 200] = {seed + 200, 13, 14, {"f", 7.0f}, "f-text", 15};
    action.tableG[seed + 300] = {seed + 300, {"g", 8.0f}, 16};
    return action;
}

Data::MapObjectRecord Placed(float x, float y, const std::string& name)
{
    Data::MapObjectRecord record;
    record.position = {x, y};
    // The four values have a length close to one: 0.38 and 0.92 squared add up to about 0.99.
    record.orientation = {0.0f, 0.38f, 0.0f, 0.92f};
    record.firstValue = 1;
    record.secondValue = 2;
    record.name = name;
    return record;
}

} // namespace

std::string MeshFile(std::uint32_t version, bool indexPastVertices)
{
    const bool old = version == Data::Mesh::kOldVersion;
    // Each index list refers to three vertices, 0 to 2, so 3 is the first index out of range.
    const std::uint16_t last = indexPastVertices ? 3 : 2;
    Sample sample;
    // The header size includes the version's four bytes, so the pattern fills only the rest.
    sample.U32(version).Raw(Pattern(Data::Mesh::kHeaderSize - 4, 1));
    sample.U32(1).Text("body").Floats({-1, -1, -1}).Floats({1, 1, 1});  // a skin part
    // Old records are two words longer than current ones, here and in the parts below.
    Records(sample, 3, old ? 12 : 10);
    sample.U32(3).U16(0).U16(1).U16(last).U32(2).Text("Bip01").Text("Bip01 Spine");
    sample.U32(1).Text("traceline").U32(2);  // a dummy part of two groups
    // The first group has one record and the second none, which covers an empty list.
    Records(sample, 1, old ? 9 : 7);
    Records(sample, 0, 7);
    sample.U32(1).Text("Bip01 R Hand");
    sample.U32(1).Text("extra");  // an extra part
    Records(sample, 1, old ? 12 : 10);
    sample.U32(0);
    sample.U32(1).Floats({-1, -1, -1}).Floats({1, 1, 1});  // a render subset: a list and a strip
    sample.U32(2).I32(0).U32(0).U32(0).U32(0).U32(3).U16(0).U16(1).U16(last);
    // The strip has another type number in the old layout. Its indices stay in range even with
    // indexPastVertices.
    sample.I32(old ? 7 : 1).U32(1).U32(0).U32(0).U32(4).U16(0).U16(1).U16(2).U16(0);
    sample.U32(3);
    for (int vertex = 0; vertex < 3; ++vertex) {
        sample.Words({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        // The old vertex has a zero word on each side of the two floats; the current one has
        // neither.
        if (old)
            sample.U32(0);
        sample.Floats({0.25f, 0.5f});
        if (old)
            sample.U32(0);
    }
    sample.U32(1).Text("Bip01").U32(0xDEADBEEF);
    // Resaved reports a finding when the sample does not load, so a current mesh with the index
    // past its vertices must load too.
    return old ? sample.Bytes() : Resaved(DataTypeId::Mesh, sample.Bytes());
}

std::string SkeletonFile(std::uint32_t version)
{
    Sample sample;
    // The 2 counts the roots; with the version it takes the first 8 bytes of the header.
    sample.U32(version).U32(2).Raw(Pattern(Data::Bone::kHeaderSize - 8, 9));
    // Records go depth first, each parent straight before its child: the counts 1, 1, 0 close the
    // first root's chain, and the next record is the second root.
    BoneRecord(sample, version, "Bip01", "", 1);
    BoneRecord(sample, version, "Bip01 Pelvis", "Bip01", 1);
    BoneRecord(sample, version, "Bip01 Spine", "Bip01 Pelvis", 0);
    BoneRecord(sample, version, "Weapon", "", 0);
    return version == Data::Bone::kVersion ? Resaved(DataTypeId::Bone, sample.Bytes()) : sample.Bytes();
}

std::string AnimationFile(std::uint32_t version)
{
    using Animation = Data::BoneAnimation;
    const bool old = version == Animation::kOldVersion;
    Sample sample;
    sample.U32(version).Raw(Pattern((old ? Animation::kOldHeaderSize : Animation::kHeaderSize) - 4, 4)).U32(2);
    // Both tracks have the same three key lists, of 3, 4 and 16 values a key; the second track
    // writes each with a count of 0.
    for (const std::uint32_t keys : {3u, 0u}) {
        sample.Text(keys != 0 ? "Bip01" : "Bip01 Head").U32(0xA0);
        AnimationKeys(sample, keys, 3);
        sample.U32(0xB0);
        AnimationKeys(sample, keys, 4);
        sample.U32(0xC0);
        AnimationKeys(sample, keys, 16);
    }
    sample.U32(0xD0);
    // Keys of this list carry one value in the old layout and two in the current one.
    AnimationKeys(sample, 3, old ? 1 : 2);
    sample.U32(0xE0);
    AnimationKeys(sample, 2, 1);
    return old ? sample.Bytes() : Resaved(DataTypeId::BoneAnimation, sample.Bytes());
}

std::string ActionFile()
{
    Data::ActionScript script;
    script.SetName("warrior");
    script.SetAction(1, Action(1));
    // This key does not fit in 16 bits, so a writer or loader that cut it short would lose it.
    script.SetAction(0x10002, Action(2));
    return Saved(script);
}

std::string MapFile(std::uint32_t width, std::uint32_t height)
{
    const std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(width, height);
    if (map == nullptr)
        Fail("no blank map of that size for a seed");
    Data::MAPDATA& stock = map->GetStock();
    // Heights repeat 0 to 6 and layers 0 to 3. The loop is bounded by the heights, so the layer
    // list must be at least as long.
    for (std::size_t i = 0; i < stock.vecHeight.size(); ++i) {
        stock.vecHeight[i] = static_cast<float>(i % 7);
        stock.vecLayer[i] = static_cast<std::uint32_t>(i % 4);
    }
    // The first two cells are neighbours with the same height and file; the third, in the far
    // corner, differs in both.
    map->AddWaterCell(1, 1, 2.5f, "Effect\\Water\\lake.txt");
    map->AddWaterCell(2, 1, 2.5f, "Effect\\Water\\lake.txt");
    map->AddWaterCell(width - 1, height - 1, 0.5f, "Effect\\Water\\sea.txt");
    map->AddCustomTile(4, 4, 3, "road.dds", 2, 1, 1);
    map->AddCustomTile(8, 4, 9, "road.dds", 1, 0, 0);
    map->SetLayerProperty(1, 5);
    return Saved(*map);
}

std::string MapObjectFile()
{
    Data::MapObject objects;
    objects.AddRecord(Placed(1.5f, 2.0f, "tree01.so"));
    objects.AddRecord(Placed(20.0f, 17.5f, "rock.so"));
    // A negative coordinate and an empty name cover the edges of the record.
    objects.AddRecord(Placed(-3.0f, 40.25f, ""));
    return Saved(objects);
}

std::string MapEffectFile()
{
    Data::MapEffect effects;
    for (const float x : {1.0f, 33.0f}) {
        Data::MapEffectRecord record;
        record.position = {x, 2.0f};
        record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
        record.values = {3, 4, 5, 6};
        record.lastValues = {7, 8, 9};
        effects.AddRecord(record);
    }
    return Saved(effects);
}

std::string KeepoutFile(std::uint32_t width, std::uint32_t height)
{
    Data::MapKeepout keepout;
    keepout.Init(width, height);
    keepout.SetCell(0, 0, 1);
    // Both sizes must be at least 1, since 0 - 1 wraps around in unsigned arithmetic. In a 1 x 1
    // grid this is the first cell again, and 2 replaces 1.
    keepout.SetCell(width - 1, height - 1, 2);
    return Saved(keepout);
}

std::string ObjectPackFile()
{
    Data::ObjectPack pack;
    pack.AddRecord(Placed(0.0f, 0.0f, "house.so"));
    pack.AddRecord(Placed(2.0f, 1.0f, "fence.so"));
    // The last two numbers of each link stay below 2, the count of records added.
    pack.SetLinks({{5, 0, 1}, {6, 1, 0}});
    return Saved(pack);
}

std::string MapPackFile()
{
    Data::MapPack pack;
    pack.AddEntry({1, 2, 3, 4, "village.map"});
    pack.AddEntry({5, 6, 7, 8, "forest.map"});
    return Saved(pack);
}

} // namespace Fuzz::Seed
