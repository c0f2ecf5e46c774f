// The pre-loader with its builders and the preload list unit.

#include <memory>
#include <string>
#include <vector>

#include "composite_fixture.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/resmanager/resource/preloader.h"
#include "module/resmanager/resource/units/preload.h"

namespace {

using namespace Framework::ResManager;
namespace Data = Framework::DriverKernel::Data;

// Runs the pre-loader by hand against files written into the test's data folder. A test adds keys,
// calls Step until it answers true, then looks the units up in the pool and checks their reference
// counts. Adding a key leaves a build pending or, for a unit already pooled, takes a reference at
// once; Clear gives such references back. The counter handed to Step is measured against GetTotal,
// and a failed build leaves it short. Pooled is given names in their normalised form: lower case,
// forward slashes and, for textures, the .dds ending.
class PreLoaderTest : public CompositeTest {
protected:
    static IResource::IPreLoader& PreLoader() { return *IResource::IPreLoader::ms_pInstance; }

    // Steps until the pre-loader reports that nothing was pending; the number of steps.
    static int StepAll(std::uint32_t& progress)
    {
        // Counts the steps that answer false; the last call, which answers true, is not counted.
        // The limit of 1000 ends the loop should the pre-loader never finish, and the caller then
        // sees 1000.
        int steps = 0;
        while (!PreLoader().Step(progress) && steps < 1000)
            ++steps;
        return steps;
    }

    // The bytes that the data object saves.
    static std::string Saved(const Framework::DriverKernel::IData& data)
    {
        // The string is built from an explicit length, so zero bytes inside the saved data do not
        // cut it short.
        Data::Buffer buffer(1000000);
        EXPECT_TRUE(data.Save(buffer));
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
    }

    // Finding a unit takes no reference, so the counts checked below are those of the real
    // holders.
    IResource* Pooled(const std::string& name, ResourceType type) { return Pool().Find({name, type}); }
};

TEST_F(PreLoaderTest, TextureNamesAreNormalisedAndBuiltInTwoSteps)
{
    WriteData("Texture", "texture/sky.dds", "image");
    // A time that no default would give, so the touch time checked below must come from this
    // clock.
    clock->Set(4321);
    EXPECT_TRUE(PreLoader().IsIdle());
    // The backslash, the capitals and the .JPG ending all differ from the file on disk; the
    // texture is found only if all three are normalised.
    PreLoader().Add({"Texture\\Sky.JPG", ResourceType::Texture});
    EXPECT_FALSE(PreLoader().IsIdle());
    EXPECT_EQ(PreLoader().GetTotal(), 1u);
    EXPECT_EQ(Pooled("texture/sky.dds", ResourceType::Texture), nullptr);  // built in steps, not at once

    // The odd start value shows that a working step sets the counter instead of adding to it: it
    // becomes 1, not 100.
    std::uint32_t progress = 99;
    EXPECT_FALSE(PreLoader().Step(progress));  // loads the unit
    EXPECT_EQ(progress, 1u);
    EXPECT_FALSE(PreLoader().Step(progress));  // hands it to the pool
    // The pre-loader is idle as soon as the last build ends, but the step that ended it still
    // answered false. The answer true comes from the next call, which finds nothing to do.
    EXPECT_TRUE(PreLoader().IsIdle());
    IResource* sky = Pooled("texture/sky.dds", ResourceType::Texture);
    ASSERT_NE(sky, nullptr);
    // This one reference belongs to the pre-loader, which keeps the texture alive until Clear.
    EXPECT_EQ(sky->GetStock().nRefCount, 1);
    EXPECT_EQ(sky->GetStock().dwTouchTime, 4321u);
    EXPECT_TRUE(PreLoader().Step(progress));
    EXPECT_EQ(progress, 1u);

    PreLoader().Clear();
    // Clear gives the reference back but leaves the unit in the pool, so the pointer may still be
    // read here.
    EXPECT_EQ(sky->GetStock().nRefCount, 0);
    EXPECT_EQ(PreLoader().GetTotal(), 1u);
}

TEST_F(PreLoaderTest, PendingKeyMakesOneBuilderAndPooledKeyTakesAReferenceEachTime)
{
    WriteData("Texture", "a.dds", "image");
    WriteData("Texture", "b.dds", "image");
    PreLoader().Add({"a.dds", ResourceType::Texture});
    // Differs from the pending key in case alone, so it falls together with it and the total stays
    // at 1.
    PreLoader().Add({"A.dds", ResourceType::Texture});
    EXPECT_EQ(PreLoader().GetTotal(), 1u);

    IResource* b = LoadTexture("b.dds");
    ASSERT_NE(b, nullptr);
    PreLoader().Add({"b.dds", ResourceType::Texture});
    PreLoader().Add({"b.dds", ResourceType::Texture});
    // One reference from LoadTexture and one from each of the two Add calls. No builder was made
    // for b.dds, so the total still counts a.dds alone.
    EXPECT_EQ(b->GetStock().nRefCount, 3);
    EXPECT_EQ(PreLoader().GetTotal(), 1u);
    // An empty name is ignored and adds no work.
    PreLoader().Add({"", ResourceType::Texture});
    EXPECT_EQ(PreLoader().GetTotal(), 1u);

    std::uint32_t progress = 0;
    // Both steps belong to a.dds, one to load it and one to hand it to the pool.
    EXPECT_EQ(StepAll(progress), 2);
    PreLoader().Clear();
    // Clear gives back as many references as Add took: b.dds falls from 3 to the 1 of LoadTexture,
    // a.dds from 1 to 0.
    EXPECT_EQ(b->GetStock().nRefCount, 1);
    EXPECT_EQ(Pooled("a.dds", ResourceType::Texture)->GetStock().nRefCount, 0);
    Repository().Release(b);
}

TEST_F(PreLoaderTest, WithoutWorkTheTotalIsOneAndTheFirstStepFinishes)
{
    // A marker: with nothing pending, Step leaves the caller's counter as it was.
    std::uint32_t progress = 7;
    // The total is 1 and not 0 without work, so progress divided by the total stays defined.
    EXPECT_EQ(PreLoader().GetTotal(), 1u);
    EXPECT_TRUE(PreLoader().Step(progress));
    EXPECT_EQ(progress, 7u);
}

TEST_F(PreLoaderTest, MissingFilesNeverKeepThePreLoaderBusy)
{
    PreLoader().Add({"none.dds", ResourceType::Texture});
    PreLoader().Add({"none.map", ResourceType::Map});
    PreLoader().Add({"none.pre", ResourceType::PreLoad});
    PreLoader().Add({"none.fx", ResourceType::EffectText});  // a type without a unit class
    EXPECT_FALSE(PreLoader().IsIdle());
    std::uint32_t progress = 0;
    StepAll(progress);
    EXPECT_TRUE(PreLoader().IsIdle());
    // Failed builds add no progress, so the counter may end below the total. The end of the work
    // is told by Step and IsIdle, not by the counter.
    EXPECT_EQ(progress, 0u);
    EXPECT_EQ(Pooled("none.dds", ResourceType::Texture), nullptr);
    EXPECT_EQ(Pooled("none.map", ResourceType::Map), nullptr);
    EXPECT_EQ(Pooled("none.pre", ResourceType::PreLoad), nullptr);
}

TEST_F(PreLoaderTest, FilesThatTheirUnitsRefuseAreNamedAsDamagedAndNeverKeepThePreLoaderBusy)
{
    // A map of 8 x 8 cells reads whole, but its unit makes zones of 16 cells only.
    std::unique_ptr<Data::Map> small = Data::Helper::CreateBlankMap(16, 16);
    ASSERT_NE(small, nullptr);
    Data::MAPDATA& stock = small->GetStock();
    stock.dwWidth = stock.dwHeight = 8;
    // The arrays follow the new size: (8 + 1) x (8 + 1) = 81 entries for heights, colours, layers
    // and normals, and 8 x 8 = 64 for the patterns. The file is then consistent in itself and is
    // refused for its size.
    stock.vecHeight.resize(81);
    stock.vecColor.resize(81);
    stock.vecLayer.resize(81);
    stock.vecNormal.resize(81);
    stock.vecTexPattern.resize(64);
    WriteData("Map", "small.map", Saved(*small));
    // A skeleton of an unknown version reads whole, but its unit refuses it.
    WriteData("Bone", "odd.bon", std::string("\x01\x01\x99\x19\x00\x00\x00\x00", 8) + std::string(88, '\0'));

    PreLoader().Add({"small.map", ResourceType::Map});
    PreLoader().Add({"odd.bon", ResourceType::Bone});
    std::uint32_t progress = 0;
    StepAll(progress);
    EXPECT_TRUE(PreLoader().IsIdle());
    EXPECT_EQ(Pooled("small.map", ResourceType::Map), nullptr);
    EXPECT_EQ(Pooled("odd.bon", ResourceType::Bone), nullptr);
    const std::string refused = " is damaged: its contents are not in a form this program reads.";
    // The match is exact: one box for each refused file, in the order in which the keys were
    // added.
    EXPECT_THAT(boxes, testing::ElementsAre("Talmire: " + root + "Data/Map/small.map" + refused,
                                            "Talmire: " + root + "Data/Bone/odd.bon" + refused));
}

TEST_F(PreLoaderTest, PurgeWaitsWhileBuildsArePending)
{
    WriteData("Texture", "a.dds", "image");
    IResource* a = LoadTexture("a.dds");
    Repository().Release(a);
    // With an age of 10000 the limit is now 50000 - 10000 = 40000, and the released texture was
    // touched before that.
    clock->Set(50000);
    // A missing file is enough here, because its builder stays pending until it is stepped.
    PreLoader().Add({"none.dds", ResourceType::Texture});
    Repository().Purge(10000);
    EXPECT_NE(Pooled("a.dds", ResourceType::Texture), nullptr);
    std::uint32_t progress = 0;
    StepAll(progress);
    // The same call at the same time deletes the texture now, so the pending build alone had held
    // it back.
    Repository().Purge(10000);
    EXPECT_EQ(Pooled("a.dds", ResourceType::Texture), nullptr);
}

TEST_F(PreLoaderTest, MapKeyAddsItsTileWaterAndCustomTileTextures)
{
    std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(16, 16);
    ASSERT_NE(map, nullptr);
    // The folder is put before the atlas and custom tile names and normalised with them:
    // \"Tiles\\\\\" and \"rock.JPG\" lead to tiles/rock.dds.
    map->GetStock().strTileFolder = "Tiles\\";
    // No file is written for the lake, so its build is counted in the total but fails.
    map->AddWaterCell(1, 1, 2.0f, "lake");
    ASSERT_TRUE(map->AddCustomTile(0, 0, 0, "rock.JPG", 1, 0, 0));
    WriteData("Map", "m.map", Saved(*map));
    for (const char* name : {"tiles/maptex_first.dds", "tiles/maptex_second.dds", "tiles/rock.dds"})
        WriteData("Texture", name, "image");

    PreLoader().Add({"M.map", ResourceType::Map});
    // One leaf of the 16 x 16 map, two atlases, the custom tile and the water area.
    EXPECT_EQ(PreLoader().GetTotal(), 5u);
    std::uint32_t progress = 0;
    StepAll(progress);
    // The total of 5 less the one failed water build.
    EXPECT_EQ(progress, 4u);  // the water description is missing
    ASSERT_NE(Pooled("m.map", ResourceType::Map), nullptr);
    EXPECT_TRUE(Pooled("m.map", ResourceType::Map)->GetStock().bLoaded);
    EXPECT_NE(Pooled("tiles/maptex_first.dds", ResourceType::Texture), nullptr);
    EXPECT_NE(Pooled("tiles/maptex_second.dds", ResourceType::Texture), nullptr);
    EXPECT_NE(Pooled("tiles/rock.dds", ResourceType::Texture), nullptr);
}

TEST_F(PreLoaderTest, MapObjectKeyAddsOneSimpleObjectPerName)
{
    Data::MapObject objects;
    // The name tree.sobj comes twice to show that a repeated name makes no second build.
    for (const char* name : {"tree.sobj", "rock.sobj", "tree.sobj"}) {
        Data::MapObjectRecord record;
        record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
        record.name = name;
        objects.AddRecord(record);
    }
    WriteData("MapObject", "m.mol", Saved(objects));
    WriteData("Object", "tree.sobj", Lines({"shadow 1"}));
    WriteData("Object", "rock.sobj", Lines({"shadow 2"}));
    PreLoader().Add({"m.mol", ResourceType::MapObject});
    // One for the object list itself and one for each of the two different names.
    EXPECT_EQ(PreLoader().GetTotal(), 3u);
    std::uint32_t progress = 0;
    StepAll(progress);
    EXPECT_EQ(progress, 3u);
    EXPECT_NE(Pooled("tree.sobj", ResourceType::SimpleObject), nullptr);
    EXPECT_NE(Pooled("rock.sobj", ResourceType::SimpleObject), nullptr);
}

TEST_F(PreLoaderTest, PreloadListOfThreeTexturesIsBuiltInFiveSteps)
{
    for (const char* name : {"a.dds", "b.dds", "c.dds"})
        WriteData("Texture", name, "image");
    WriteData("Preload", "list.pre", Lines({"<texture>", "a.dds", "b.dds", "c.dds", "</texture>"}));
    PreLoader().Add({"list.pre", ResourceType::PreLoad});
    EXPECT_EQ(PreLoader().GetTotal(), 15u);
    std::uint32_t progress = 0;
    // Three steps add 5 each and reach the total of 15; the fourth adds nothing and still leaves
    // work pending.
    const std::uint32_t expected[] = {5, 10, 15, 15};
    for (std::uint32_t reported : expected) {
        EXPECT_FALSE(PreLoader().Step(progress));
        EXPECT_EQ(progress, reported);
        EXPECT_FALSE(PreLoader().IsIdle());
    }
    // Progress has stood at the total for two steps by now. A caller that stopped there would
    // leave the list unfinished.
    EXPECT_FALSE(PreLoader().Step(progress));  // the fifth step finishes the list
    EXPECT_TRUE(PreLoader().IsIdle());

    auto* list = static_cast<Resource::Units::PreLoad*>(Pooled("list.pre", ResourceType::PreLoad));
    ASSERT_NE(list, nullptr);
    // A list built in steps does not get this flag, while one read through the repository does, as
    // the next test shows.
    EXPECT_FALSE(list->GetStock().bLoaded);  // built in steps
    EXPECT_EQ(list->GetHeld(ResourceType::Texture), Pooled("a.dds", ResourceType::Texture));
    for (const char* name : {"a.dds", "b.dds", "c.dds"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Pooled(name, ResourceType::Texture), nullptr);
        // One reference for each texture, so none is counted twice between the list and the
        // pre-loader.
        EXPECT_EQ(Pooled(name, ResourceType::Texture)->GetStock().nRefCount, 1);
    }
}

TEST_F(PreLoaderTest, ListTagFaultsAreLoggedAndTheEntriesStillLoad)
{
    WriteData("Texture", "a.dds", "image");
    WriteData("Texture", "b.dds", "image");
    // A name before any tag has no type to load as, the first closing tag has nothing to close,
    // </mesh> does not match the open <texture>, and <sky> is no known type. The empty line is
    // skipped, and of \"b.dds extra\" the first word is taken as the name.
    WriteData("Preload", "bad.pre", Lines({"outside.dds", "</texture>", "<texture>", "a.dds", "</mesh>", "<sky>",
                                           "ignored.dds", "</sky>", "<texture>", "", "b.dds extra", "</texture>"}));
    // Read through the repository, so the whole list and its entries load within this call.
    auto* list = static_cast<Resource::Units::PreLoad*>(Repository().Load({"bad.pre", ResourceType::PreLoad}));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->GetStock().bLoaded);
    EXPECT_THAT(diagnostics, testing::Contains("<<<<<<<<<<<<<<<<<<<<<<<<<<<<< No Data Type to Get"));
    EXPECT_THAT(diagnostics, testing::Contains("<<<<<<<<<<<<<<<<<<<<<<<<<<<<< No Data Type to Pop"));
    EXPECT_THAT(diagnostics, testing::Contains("<<<<<<<<<<<<<<<<<<<<<<<<<<<<< Invalid Pre Load Pop Type"));
    EXPECT_THAT(diagnostics, testing::Contains("Invalid Type Name <sky>"));
    IResource* a = Pooled("a.dds", ResourceType::Texture);
    IResource* b = Pooled("b.dds", ResourceType::Texture);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(list->GetHeld(ResourceType::Texture), a);  // only the first of a type is held

    // Destroyed, the list gives back what it holds; the second texture keeps its reference.
    Repository().Release(list);
    // Remove deletes idle units only, so the list's last reference must be given back first.
    Repository().Remove({"bad.pre", ResourceType::PreLoad});
    EXPECT_EQ(Pooled("bad.pre", ResourceType::PreLoad), nullptr);
    EXPECT_EQ(a->GetStock().nRefCount, 0);
    EXPECT_EQ(b->GetStock().nRefCount, 1);
    EXPECT_THAT(diagnostics, testing::Contains("<<<<<<<<<<<<<<<<<<< Preload data Released : bad.pre "));
}

TEST_F(PreLoaderTest, ListsThatNameThemselvesEnd)
{
    // Two kinds of loop: a.pre names itself, written in another case, and a.pre and b.pre name
    // each other.
    WriteData("Preload", "a.pre", Lines({"<pre>", "b.pre", "A.pre", "</pre>"}));
    WriteData("Preload", "b.pre", Lines({"<pre>", "a.pre", "</pre>"}));
    // The direct load must come to an end as well; endless recursion would show here, before the
    // pre-loader is used.
    IResource* a = Repository().Load({"a.pre", ResourceType::PreLoad});
    ASSERT_NE(a, nullptr);
    PreLoader().Add({"a.pre", ResourceType::PreLoad});  // pooled: a reference, then its links
    std::uint32_t progress = 0;
    // 1000 is the limit in StepAll, so a smaller number means that the pre-loader itself reported
    // the end.
    EXPECT_LT(StepAll(progress), 1000);
    EXPECT_TRUE(PreLoader().IsIdle());
    Repository().Release(a);
}

} // namespace
