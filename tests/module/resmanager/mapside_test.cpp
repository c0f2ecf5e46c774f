// The units of what lies on or beside a map: placed objects and effects by zone, keep-out grids,
// map packs and object packs.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/data/loader.h"
#include "module/resmanager/resource/units/mapside.h"
#include "resmanager_fixture.h"
#include "tests/module/driverkernel/data/format_fixture.h"

namespace {

using namespace Framework::ResManager;
using namespace Framework::ResManager::Resource::Units;
namespace Data = Framework::DriverKernel::Data;
using Framework::DriverKernel::IData;

// The base SetUp runs first because it provides the kernel whose property manager is used right
// after it. The folder set here is the one the object-saving test reads back from, as
// Data/MapObject/saved.mol.
class MapSideTest : public ResManagerTest {
protected:
    void SetUp() override
    {
        ResManagerTest::SetUp();
        kernel->GetPropertyManager()->SetValue("path_mapobject", "MapObject\\");
    }

    // The bytes a data object saves.
    static std::string Bytes(const IData& data)
    {
        // Only the first GetCurrent() bytes go into the string, so the unwritten rest of the
        // buffer never takes part in a comparison.
        Data::Buffer buffer(100000);
        data.Save(buffer);
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
    }
};

// Orientation is fixed at (0, 0, 0, 1), so two calls with the same arguments give equal records.
// The tests rely on this by building their expected lists with the same helper.
Data::MapObjectRecord Object(float x, float y, const std::string& name)
{
    Data::MapObjectRecord record;
    record.position = {x, y};
    record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    record.name = name;
    return record;
}

// Only position and the first value are set; the other fields keep what the record's own
// construction gives them, and equal arguments must still compare equal.
Data::MapEffectRecord Effect(float x, float y, std::uint32_t value)
{
    Data::MapEffectRecord record;
    record.position = {x, y};
    record.firstValue = value;
    return record;
}

// A zone index is the coordinate divided by 16 with the fraction dropped, taken for each axis on
// its own.
TEST(ZoneTest, PositionsFallIntoZonesOfSixteenCells)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Platform::Vector2 position;
        ZoneKey zone;
    };
    // Examples: 47.5 / 16 = 2.97 gives zone 2, and 511.9 / 16 = 31.99 gives zone 31, while 15.99
    // still belongs to zone 0 and 16.0 begins zone 1. Negative, NaN and huge coordinates all end
    // in zone 0, so 1e20 does not land in a last zone. A NaN in x leaves y alone: (NaN, 32) is
    // zone (0, 2).
    const Case cases[] = {
        {{-3.5f, 0.0f}, {0, 0}},     {{15.99f, 16.0f}, {0, 1}}, {{16.0f, 15.99f}, {1, 0}}, {{47.5f, 511.9f}, {2, 31}},
        {{-16.0f, -100.0f}, {0, 0}}, {{nan, 32.0f}, {0, 2}},    {{1e20f, -1e20f}, {0, 0}},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a failure, so the trace is needed to tell which
        // position failed.
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        EXPECT_EQ(ZoneOf(c.position), c.zone);
    }
}

TEST_F(MapSideTest, PlacedObjectsAreFiledByZone)
{
    // The concrete type is kept until the records are in, then moved into an IData pointer,
    // because Load takes the base pointer by reference and empties it on success.
    auto file = std::make_unique<Data::MapObject>();
    file->AddRecord(Object(1.0f, 1.0f, "a"));
    file->AddRecord(Object(20.0f, 3.0f, "b"));
    file->AddRecord(Object(15.0f, 15.0f, "c"));
    std::unique_ptr<IData> data = std::move(file);

    MapObject unit("map01.mol");
    ASSERT_TRUE(unit.Load(data));
    EXPECT_EQ(data, nullptr);
    EXPECT_TRUE(unit.GetStock().bLoaded);
    ASSERT_EQ(unit.GetZoneList().size(), 2u);
    // "a" and "c" share zone (0, 0) and keep their file order although "b", at x = 20 and so in
    // zone (1, 0), stands between them in the file.
    EXPECT_EQ(unit.GetZoneList().at({0, 0}), (std::vector<Data::MapObjectRecord>{Object(1, 1, "a"), Object(15, 15, "c")}));
    EXPECT_EQ(unit.GetZoneList().at({1, 0}), (std::vector<Data::MapObjectRecord>{Object(20, 3, "b")}));

    // A zone without an entry gets one; the data object takes the record too.
    unit.Add(Object(100.0f, 40.0f, "d"));
    // 100 / 16 = 6.25 and 40 / 16 = 2.5, hence zone (6, 2).
    EXPECT_EQ(unit.GetZoneList().at({6, 2}), (std::vector<Data::MapObjectRecord>{Object(100, 40, "d")}));
    EXPECT_EQ(unit.GetFile()->GetCount(), 4u);

    // Saving must write the data object as it stands after Add, so the file is compared byte for
    // byte and then parsed again to find "d" as its last record.
    ASSERT_TRUE(unit.Save("saved.mol"));
    const std::string saved = ReadFile("Data/MapObject/saved.mol");
    EXPECT_EQ(saved, Bytes(*unit.GetFile()));
    const auto reloaded = Data::Loader::CreateData(Framework::DriverKernel::DataTypeId::MapObject, saved.data(),
                                                   static_cast<std::uint32_t>(saved.size()));
    ASSERT_NE(reloaded, nullptr);
    // The cast to MapObject rests on the type id passed to CreateData, and the assertion above
    // must come first because the pointer is dereferenced here.
    EXPECT_EQ(static_cast<const Data::MapObject&>(*reloaded).GetRecords().back(), Object(100, 40, "d"));
}

// One effect data object is offered to four units of other kinds in turn. That works only because
// a refused Load leaves the pointer with the caller; the effect unit at the end then accepts the
// same object.
TEST_F(MapSideTest, UnitsRefuseDataOfAnotherKind)
{
    std::unique_ptr<IData> data = std::make_unique<Data::MapEffect>();
    MapObject objects("a.mol");
    MapKeepout keepout("a.mal");
    MapPack mapPack("a.pack");
    ObjectPack objectPack("a.opk");
    EXPECT_FALSE(objects.Load(data));
    EXPECT_FALSE(keepout.Load(data));
    EXPECT_FALSE(mapPack.Load(data));
    EXPECT_FALSE(objectPack.Load(data));
    ASSERT_NE(data, nullptr);  // still the caller's
    EXPECT_FALSE(objects.GetStock().bLoaded);
    MapEffect effects("a.mel");
    EXPECT_TRUE(effects.Load(data));
    EXPECT_EQ(effects.GetType(), ResourceType::MapEffect);
    EXPECT_EQ(objects.GetType(), ResourceType::MapObject);
    EXPECT_EQ(keepout.GetType(), ResourceType::MapKeepout);
    EXPECT_EQ(mapPack.GetType(), ResourceType::MapPack);
    EXPECT_EQ(objectPack.GetType(), ResourceType::ObjectPack);

    // Nothing is added to a unit that holds no data object.
    objects.Add(Object(1, 1, "x"));
    // The refused Load left this unit without a data object, so Add has nowhere to store the
    // record and must not create a zone for it either.
    EXPECT_TRUE(objects.GetZoneList().empty());
}

// Zero bytes are a valid effect file, which parses to an object without records. A blank unit
// counts as loaded too, though its size is 0.
TEST_F(MapSideTest, AnEmptyEffectFileGivesNoZonesAndBlankUnitsStartEmpty)
{
    std::unique_ptr<IData> data = Data::Loader::CreateData(Framework::DriverKernel::DataTypeId::MapEffect, "", 0);
    ASSERT_NE(data, nullptr);
    MapEffect effects("empty.mel");
    ASSERT_TRUE(effects.Load(data));
    EXPECT_TRUE(effects.GetZoneList().empty());

    MapEffect blank("new.mel");
    ASSERT_TRUE(blank.CreateBlank());
    EXPECT_TRUE(blank.GetStock().bLoaded);
    EXPECT_EQ(blank.GetStock().dwSize, 0u);
    blank.Add(Effect(33.0f, 2.0f, 5));
    // 33 / 16 gives 2 and 2 / 16 gives 0. The record must show up both in the zone list and in the
    // data object, since saving works from the latter.
    EXPECT_EQ(blank.GetZoneList().at({2, 0}), (std::vector<Data::MapEffectRecord>{Effect(33.0f, 2.0f, 5)}));
    EXPECT_EQ(blank.GetFile()->GetRecords(), (std::vector<Data::MapEffectRecord>{Effect(33.0f, 2.0f, 5)}));

    MapObject objects("new.mol");
    ASSERT_TRUE(objects.CreateBlank());
    EXPECT_EQ(objects.GetFile()->GetCount(), 0u);
}

// Cells are stored row by row, one byte each, so cell (x, y) lies at y * width + x. With a width
// of 4, (1, 0) is byte 1 and (3, 2) is byte 11, the last of twelve; the expected file is the two
// size words followed by 0, 2, nine zeros and 1.
TEST_F(MapSideTest, KeepOutCellsAreSetReadAndSaved)
{
    MapKeepout keepout("field.mal");
    ASSERT_TRUE(keepout.CreateBlank(4, 3));
    EXPECT_EQ(keepout.GetWidth(), 4u);
    EXPECT_EQ(keepout.GetHeight(), 3u);
    EXPECT_EQ(keepout.GetGrid(), std::vector<std::uint8_t>(12, 0));

    keepout.SetCell(3, 2, 1);
    keepout.SetCell(1, 0, 2);
    EXPECT_EQ(keepout.GetCell(3, 2), 1);
    EXPECT_EQ(keepout.GetCell(1, 0), 2);
    EXPECT_EQ(keepout.GetCell(0, 0), 0);
    ASSERT_TRUE(keepout.Save("saved.mal"));
    // Keep-outs lie below the map-effect folder.
    EXPECT_EQ(ReadFile("Data/MapEffect/saved.mal"),
              Sample().Words({4, 3}).U8(0).U8(2).Raw(std::string(9, '\0')).U8(1).Bytes());

    // Cells outside the grid are refused.
    debugOutput.clear();
    // Each axis needs its own check: (4, 0) would give offset 4, which is inside the grid but
    // belongs to cell (0, 1), whereas (0, 3) would give 12, one past the end.
    keepout.SetCell(4, 0, 9);
    keepout.SetCell(0, 3, 9);
    EXPECT_EQ(keepout.GetCell(4, 0), 0);
    // Two refused writes and one refused read make three lines of debug output, counted from the
    // clear above. The read returns 0, the same value as an empty cell.
    EXPECT_EQ(debugOutput.size(), 3u);
    EXPECT_EQ(Bytes(*keepout.GetStock().pData), Sample().Words({4, 3}).U8(0).U8(2).Raw(std::string(9, '\0')).U8(1).Bytes());
}

TEST_F(MapSideTest, PacksAreCopiedInOrder)
{
    auto mapFile = std::make_unique<Data::MapPack>();
    mapFile->AddEntry({1, 2, 3, 4, "field01"});
    mapFile->AddEntry({5, 6, 7, 8, "town"});
    // The entries are copied before the file is moved away, because Load takes the data object and
    // the local pointer can no longer be used for the comparison.
    const std::vector<Data::MapPackEntry> entries = mapFile->GetEntries();
    std::unique_ptr<IData> mapData = std::move(mapFile);
    MapPack mapPack("world.pack");
    ASSERT_TRUE(mapPack.Load(mapData));
    EXPECT_EQ(mapPack.GetEntries(), entries);

    auto objectFile = std::make_unique<Data::ObjectPack>();
    objectFile->AddRecord(Object(1, 2, "house"));
    objectFile->AddRecord(Object(3, 4, "fence"));
    objectFile->SetLinks({{9, 0, 1}});
    std::unique_ptr<IData> objectData = std::move(objectFile);
    ObjectPack objectPack("village.opk");
    ASSERT_TRUE(objectPack.Load(objectData));
    // Records and links are checked separately, as the pack keeps them in two lists, both in file
    // order.
    EXPECT_EQ(objectPack.GetRecords(), (std::vector<Data::MapObjectRecord>{Object(1, 2, "house"), Object(3, 4, "fence")}));
    EXPECT_EQ(objectPack.GetLinks(), (std::vector<Data::ObjectPackLink>{{9, 0, 1}}));
}

// Resource keys ignore case and the kind of slash: field.mol is found as Field.MOL, and
// New\Effects.mel as new/effects.mel.
TEST_F(MapSideTest, TheRepositoryLoadsAndCreatesMapSideUnits)
{
    Data::MapObject file;
    file.AddRecord(Object(1, 2, "house"));
    WriteData("MapObject", "field.mol", Bytes(file));
    IResource* loaded = Repository().Load({"Field.MOL", ResourceType::MapObject});
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(dynamic_cast<MapObject*>(loaded), nullptr);

    // The test writes no files for these three, so the loads below have to return the units that
    // creation put into the pool.
    Repository().CreateMapEffect("New\\Effects.mel");
    Repository().CreateMapObject("new/objects.mol");
    Repository().CreateMapKeepout("New\\Field.mal", 8, 4);
    auto* effects = dynamic_cast<MapEffect*>(Repository().Load({"new/effects.mel", ResourceType::MapEffect}));
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->GetZoneList().empty());
    EXPECT_NE(dynamic_cast<MapObject*>(Repository().Load({"new/objects.mol", ResourceType::MapObject})), nullptr);
    auto* keepout = dynamic_cast<MapKeepout*>(Repository().Load({"new/field.mal", ResourceType::MapKeepout}));
    ASSERT_NE(keepout, nullptr);
    EXPECT_EQ(keepout->GetWidth(), 8u);
    EXPECT_EQ(keepout->GetHeight(), 4u);

    // A second creation under a pooled key keeps the first unit.
    keepout->SetCell(0, 0, 1);
    // The new size of 2 by 2 is ignored. The same pointer comes back and the cell set before is
    // still 1, so holders of the first unit are not left with a replaced grid.
    Repository().CreateMapKeepout("new/field.mal", 2, 2);
    EXPECT_EQ(Repository().Load({"new/field.mal", ResourceType::MapKeepout}), keepout);
    EXPECT_EQ(keepout->GetCell(0, 0), 1);
}

} // namespace
