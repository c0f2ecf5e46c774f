/*
 * Checks the files that accompany a map by saving a container, comparing the result with bytes put
 * together by hand, and loading it back. The containers hold placed objects, effects, keep-out
 * grids, object packs and map packs. Damaged input, such as a count larger than the data behind
 * it, must make the load return null. Containers with placed records or cells are also turned,
 * using the quarter-turn kinds 1 to 3. The expected bytes fix the order and width of the fields,
 * so changing a writer means changing its reader and these samples together.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "format_fixture.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/data/mappack.h"
#include "module/driverkernel/data/objectpack.h"

namespace {

using namespace Framework::DriverKernel::Data;

using MapSideFileTest = FormatTest;

// The orientation is not the identity, so a turn shows up as a change in it. The second value has
// its top bit set, which would expose a loss of width on the way through the file.
MapObjectRecord Object(float x, float y, const std::string& name)
{
    MapObjectRecord record;
    record.position = {x, y};
    record.orientation = {0.1f, 0.2f, 0.3f, 0.9f};
    record.firstValue = 11;
    record.secondValue = 0xFFFFFFF0;
    record.name = name;
    return record;
}

// The nine integers run from 1 to 9 in file order, so two swapped fields would show in the bytes.
MapEffectRecord Effect(float x, float y)
{
    MapEffectRecord record;
    record.position = {x, y};
    record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    record.firstValue = 1;
    record.secondValue = 2;
    record.values = {3, 4, 5, 6};
    record.lastValues = {7, 8, 9};
    return record;
}

// The file form of an object record, field by field.
Sample ObjectBytes(const MapObjectRecord& record)
{
    Sample sample;
    sample.Floats({record.position.x, record.position.y});
    sample.Floats({record.orientation.x, record.orientation.y, record.orientation.z, record.orientation.w});
    sample.Words({record.firstValue, record.secondValue}).Text(record.name);
    return sample;
}

TEST_F(MapSideFileTest, MapObjectsAreWrittenFieldByFieldAndReadBack)
{
    MapObject objects;
    objects.AddRecord(Object(1.5f, 2.0f, "tree01.so"));
    // A negative coordinate and an empty name have to survive the round trip as well.
    objects.AddRecord(Object(-3.0f, 40.25f, ""));
    const std::string file = Saved(objects);
    EXPECT_EQ(file, Sample().U32(2).Append(ObjectBytes(objects.GetRecords()[0])).Append(ObjectBytes(objects.GetRecords()[1])).Bytes());

    const auto loaded = Load<MapObject>(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCount(), 2u);
    EXPECT_EQ(loaded->GetRecords(), objects.GetRecords());
    // The size is that of the file the container was loaded from, and Clear() sets it back to 0. A
    // cleared container still saves a count of 0.
    EXPECT_EQ(loaded->GetSize(), file.size());
    ExpectEveryCutFails<MapObject>(file);

    loaded->Clear();
    EXPECT_EQ(loaded->GetCount(), 0u);
    EXPECT_EQ(loaded->GetSize(), 0u);
    EXPECT_EQ(Saved(*loaded), Sample().U32(0).Bytes());
}

TEST_F(MapSideFileTest, MapEffectsAreSixtyBytesEach)
{
    MapEffect effects;
    effects.AddRecord(Effect(4.0f, 5.0f));
    const std::string file = Saved(effects);
    const std::string expected = Sample()
                                     .U32(1)
                                     .Floats({4.0f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f})
                                     .Words({1, 2, 3, 4, 5, 6, 7, 8, 9})
                                     .Bytes();
    // Six floats take 24 bytes and nine words 36, which makes 60 per record after the 4-byte
    // count.
    ASSERT_EQ(expected.size(), 4u + 60u);
    EXPECT_EQ(file, expected);
    const auto loaded = Load<MapEffect>(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRecords(), effects.GetRecords());
}

TEST_F(MapSideFileTest, AnEmptyFileIsAnEmptyMapEffectButNoMapObject)
{
    const auto effects = Load<MapEffect>("");
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->GetCount(), 0u);
    EXPECT_EQ(Load<MapObject>(""), nullptr);
    // Anything between nothing and a whole file is damaged.
    const std::string file = Saved(*[] {
        auto one = std::make_unique<MapEffect>();
        one->AddRecord(Effect(1.0f, 1.0f));
        return one;
    }());
    // Starts at 1 because size 0 is the one short length that loads.
    for (std::size_t size = 1; size < file.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Load<MapEffect>(file.substr(0, size)), nullptr);
    }
}

TEST_F(MapSideFileTest, CountsBeyondTheDataFail)
{
    // Several counts are picked so that a size computed in 32 bits would look harmless: 0x80000000
    // links of 6 bytes and 0x10000000 pack entries of at least 16 bytes both wrap to 0. Others
    // miss by a single byte: two effects need 120 bytes but get 119, and a 3 x 2 grid needs 6 but
    // gets 5.
    EXPECT_EQ(Load<MapObject>(Sample().U32(0xFFFFFFFF).Bytes()), nullptr);
    EXPECT_EQ(Load<MapEffect>(Sample().U32(2).Raw(std::string(119, '\0')).Bytes()), nullptr);
    EXPECT_EQ(Load<ObjectPack>(Sample().U32(0).U32(0x80000000).Bytes()), nullptr);
    EXPECT_EQ(Load<MapPack>(Sample().U32(0x10000000).Bytes()), nullptr);
    EXPECT_EQ(Load<MapKeepout>(Sample().Words({0xFFFFFFFF, 0xFFFFFFFF}).Bytes()), nullptr);
    EXPECT_EQ(Load<MapKeepout>(Sample().Words({3, 2}).Raw("12345").Bytes()), nullptr);
}

TEST_F(MapSideFileTest, PlacedRecordsTurnWithTheMap)
{
    struct Case {
        int kind;
        Platform::Vector2 expected;
    };
    // (10.5, 3) on a 64 x 32 map.
    const Case cases[] = {{0, {10.5f, 3.0f}}, {1, {29.0f, 10.5f}}, {2, {53.5f, 29.0f}}, {3, {3.0f, 53.5f}}, {9, {10.5f, 3.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        diagnostics.clear();
        MapObject objects;
        objects.AddRecord(Object(10.5f, 3.0f, "a"));
        MapEffect effects;
        effects.AddRecord(Effect(10.5f, 3.0f));
        objects.Rotate(c.kind, 64, 32);
        effects.Rotate(c.kind, 64, 32);
        EXPECT_EQ(objects.GetRecords()[0].position, c.expected);
        EXPECT_EQ(effects.GetRecords()[0].position, c.expected);
        const bool turns = c.kind >= 1 && c.kind <= 3;
        EXPECT_EQ(objects.GetRecords()[0].orientation != Object(0, 0, "").orientation, turns);
        // Kind 9 is replaced by 0 here because the helper would report the invalid kind itself and
        // add to the diagnostics counted on the next line.
        EXPECT_EQ(effects.GetRecords()[0].orientation, Helper::RotateOrientation(turns ? c.kind : 0, Effect(0, 0).orientation));
        // One line for each of the two containers: a bad kind is reported once per Rotate, not
        // separately for position and orientation.
        EXPECT_EQ(diagnostics.size(), c.kind == 9 ? 2u : 0u);
    }
}

TEST_F(MapSideFileTest, KeepOutGridsAreByteGridsThatTurn)
{
    MapKeepout keepout;
    keepout.Init(3, 2);
    keepout.SetCell(2, 0, 7);
    keepout.SetCell(0, 1, 9);
    // Column 3 of row 0 would compute to index 3, which is cell (0, 1), so without the column
    // check the 9 stored there would become 1.
    keepout.SetCell(3, 0, 1);  // outside: refused
    const std::string file = Saved(keepout);
    EXPECT_EQ(file, Sample().Words({3, 2}).U8(0).U8(0).U8(7).U8(9).U8(0).U8(0).Bytes());
    // Two 4-byte sides and 3 * 2 cells of one byte: 8 + 6 = 14.
    ASSERT_EQ(file.size(), 14u);
    ExpectEveryCutFails<MapKeepout>(file);

    const auto loaded = Load<MapKeepout>(file);
    ASSERT_NE(loaded, nullptr);
    loaded->Rotate(1);
    ASSERT_EQ(loaded->GetWidth(), 2u);
    ASSERT_EQ(loaded->GetHeight(), 3u);
    // (2, 0) goes to (1, 2) and (0, 1) to (0, 0).
    EXPECT_EQ(loaded->GetCells(), (std::vector<std::uint8_t>{9, 0, 0, 0, 0, 7}));
    // A half turn keeps the 2 x 3 shape and simply reverses the order of the cells.
    loaded->Rotate(2);
    EXPECT_EQ(loaded->GetCells(), (std::vector<std::uint8_t>{7, 0, 0, 0, 0, 9}));
    // Six quarter turns in all make a half turn.
    loaded->Rotate(3);
    EXPECT_EQ(loaded->GetWidth(), 3u);
    EXPECT_EQ(loaded->GetCells(), (std::vector<std::uint8_t>{0, 0, 9, 7, 0, 0}));
    // The kind is not reduced modulo 4: taken as a half turn, 6 would swap the 7 and the 9, but
    // the grid stays as it is.
    loaded->Rotate(6);
    EXPECT_EQ(loaded->GetCells(), (std::vector<std::uint8_t>{0, 0, 9, 7, 0, 0}));
    EXPECT_EQ(Saved(*loaded), Sample().Words({3, 2}).U8(0).U8(0).U8(9).U8(7).U8(0).U8(0).Bytes());
}

TEST_F(MapSideFileTest, ObjectPackLinksAreWrittenFirstSecondValue)
{
    ObjectPack pack;
    pack.AddRecord(Object(1.0f, 2.0f, "a"));
    pack.AddRecord(Object(3.0f, 4.0f, "bb"));
    pack.SetLinks({{7, 1, 2}});
    const std::string file = Saved(pack);
    // A link takes 6 bytes: its second and third members as one byte each, then the first as four
    // bytes, lowest first. The explicit length of 6 is needed because the string would otherwise
    // end at the first zero byte.
    const std::string expected = Sample()
                                     .U32(2)
                                     .Append(ObjectBytes(pack.GetRecords()[0]))
                                     .Append(ObjectBytes(pack.GetRecords()[1]))
                                     .U32(1)
                                     .Raw(std::string("\x01\x02\x07\x00\x00\x00", 6))
                                     .Bytes();
    EXPECT_EQ(file, expected);
    ExpectEveryCutFails<ObjectPack>(file);

    const auto loaded = Load<ObjectPack>(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRecords(), pack.GetRecords());
    EXPECT_EQ(loaded->GetLinks(), (std::vector<ObjectPackLink>{{7, 1, 2}}));
    // Clearing the records leaves the links in place, so the file has a record count of 0 followed
    // by the one link.
    loaded->ClearRecords();
    EXPECT_EQ(Saved(*loaded), Sample().U32(0).U32(1).Raw(std::string("\x01\x02\x07\x00\x00\x00", 6)).Bytes());
}

TEST_F(MapSideFileTest, MapPackEntriesKeepTheirLastValueBehindTheName)
{
    MapPack pack;
    pack.AddEntry({1, 2, 3, 4, ""});
    // The count takes 4 bytes and the four numbers 2 + 2 + 4 + 4 = 12, which leaves 4 for the
    // empty name.
    EXPECT_EQ(Saved(pack).size(), 20u);
    pack.AddEntry({0xFFFF, 5, 6, 7, "field01"});
    const std::string file = Saved(pack);
    // The third and fourth members swap places in the file: for {1, 2, 3, 4} the 4 comes before
    // the name and the 3 after it. The 0xFFFF in the second entry fills its 16-bit field
    // completely.
    const std::string expected = Sample()
                                     .U32(2)
                                     .U16(1).U16(2).U32(4).Text("").U32(3)
                                     .U16(0xFFFF).U16(5).U32(7).Text("field01").U32(6)
                                     .Bytes();
    EXPECT_EQ(file, expected);
    ExpectEveryCutFails<MapPack>(file);
    const auto loaded = Load<MapPack>(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetEntries(), pack.GetEntries());
}

} // namespace
