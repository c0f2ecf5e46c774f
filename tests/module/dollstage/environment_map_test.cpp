// The environment's map element over map files written through their own writers: loading and
// dropping the map, the keep-out file and the path grid, the map tool's cell lists and console
// words, and the collision face.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "camera_double.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/handler.h"
#include "module/dollstage/doll/placed.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/environment/map.h"
#include "module/dollstage/environment/provider.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/dollstage/sketch.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/data/mapeffect.h"
#include "module/driverkernel/data/mapkeepout.h"
#include "module/driverkernel/data/mapobject.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "share/collision/map.h"
#include "share/navigator/pathfind/map.h"
#include "stage_data_fixture.h"

namespace EnvironmentMapTesting {

using Framework::DollStage::Environment::Element::Map;

// Fixture that drives the map element from outside. A test writes files into the data store with
// the same Data classes that define the formats, sends messages through the environment provider,
// then reads the results from the map, the sketch book, the path grid or the messages the kernel
// double has collected.
class EnvironmentMapTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        messages = std::make_unique<Framework::System::Message::Allocator>();
        console = std::make_unique<Framework::System::Support::Console::Provider>();
        book = std::make_unique<Framework::DollStage::Sketch::CSketchBook>();
        environment = std::make_unique<Framework::DollStage::Environment::Provider>();
        environment->Init();
        // Borrowed from the environment, so it is valid only until TearDown resets the
        // environment.
        map = environment->GetMap();
    }
    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the environment goes before the book its map
        // unit sits in. The collected messages are let go while the message allocator still
        // exists, and the allocator is released last, after the base fixture. That is why the
        // resets are spelled out here and not left to the member destructors, which would run only
        // after the base TearDown.
        environment.reset();
        book.reset();
        console.reset();
        kernel->posted.clear();
        StageDataTest::TearDown();
        messages.reset();
    }

    // A 64 x 64 map "field.map".
    void WriteMap(const std::string& name)
    {
        std::unique_ptr<Framework::DriverKernel::Data::Map> file = Framework::DriverKernel::Data::Helper::CreateBlankMap(64, 64);
        Framework::DriverKernel::Data::Buffer buffer(200000);
        ASSERT_TRUE(file->Save(buffer));
        // The length comes from GetCurrent, the bytes actually saved, not from the 200000 the
        // buffer was made with. Passing it explicitly also keeps zero bytes inside the binary
        // data, where a plain C string would stop.
        data->Write("Map/" + name, std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    }
    // A 4 x 3 keep-out file blocking (1, 0) and (3, 1), with a 2 at (0, 2); or, as "other.kpt",
    // one blocking (2, 2) alone.
    void WriteKeepout(bool other = false)
    {
        if (other)
            WriteKeepoutFile("other.kpt", 4, 3, {{2, 2, 1}});
        else
            WriteKeepoutFile("field.kpt", 4, 3, {{1, 0, 1}, {0, 2, 2}, {3, 1, 1}});
    }
    // A keep-out file of width x height cells of 0 but the given ones (x, z, value).
    void WriteKeepoutFile(const std::string& name, std::uint32_t width, std::uint32_t height,
                          const std::vector<std::array<std::uint32_t, 3>>& cells)
    {
        Framework::DriverKernel::Data::MapKeepout file;
        file.Init(width, height);
        // Each cell is given as x, z, value. The value is narrowed to a byte, so it has to stay
        // within 0 to 255.
        for (const auto& [x, z, value] : cells)
            file.SetCell(x, z, static_cast<std::uint8_t>(value));
        Framework::DriverKernel::Data::Buffer buffer(1000);
        ASSERT_TRUE(file.Save(buffer));
        data->Write(name, std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    }

    bool Send(Framework::System::IMessage* message)
    {
        // Takes ownership of the bare pointer the tests pass in, so the message is deleted as soon
        // as OnMessage has returned. The result says whether the message was handled, not whether
        // its work succeeded: a create message for a missing map still returns true.
        const std::unique_ptr<Framework::System::IMessage> owned(message);
        return environment->OnMessage(message);
    }
    bool Console(const std::string& word, const std::string& argument)
    {
        // The command message carries the word, a list with the single argument, and the whole
        // line as typed, for example "ds_showgrid", {"1"} and "ds_showgrid 1".
        return Send(new CConsoleCommandMsg(word, {argument}, word + " " + argument));
    }

    // Declared in the order of creation, so even without TearDown the implicit destruction would
    // take the environment first and the allocator last.
    std::unique_ptr<Framework::System::Message::Allocator> messages;
    std::unique_ptr<Framework::System::Support::Console::Provider> console;
    std::unique_ptr<Framework::DollStage::Sketch::CSketchBook> book;
    std::unique_ptr<Framework::DollStage::Environment::Provider> environment;
    Map* map = nullptr;
};

TEST_F(EnvironmentMapTest, LoadedMapIsShownWithEmptyListsAndServesAsTheCollisionMap)
{
    WriteMap("field.map");
    // Both cell lists are filled before the load on purpose: finding them empty afterwards shows
    // that loading clears them, not merely that they start empty.
    EXPECT_TRUE(Send(new CMapHighlightNodeMsg({1, 2})));
    EXPECT_TRUE(Send(new CMapKeepOutNodeMsg({3})));
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("field.map")));
    ASSERT_NE(map->GetMapResource(), nullptr);
    EXPECT_TRUE(map->IsGeometryShown());
    EXPECT_FALSE(map->IsGridShown());
    EXPECT_TRUE(map->GetHighlightCells().empty());
    EXPECT_TRUE(map->GetKeepoutCells().empty());
    EXPECT_TRUE(book->HasMapUnit());
    // The loaded map registers itself as the global collision map. The pointer has to be null
    // again once the map is destroyed, as checked at the end.
    EXPECT_EQ(Framework::Collision::IMap::ms_pInstance, map);

    float height = -1.0f;
    // The last cell of a 64 cell side covers 63 up to 64, so 63.5 is still on the map. The blank
    // map is flat at height 0, and the -1 set beforehand proves that the value was written.
    EXPECT_TRUE(map->GetHeight({10.5f, 63.5f}, height));
    EXPECT_FLOAT_EQ(height, 0.0f);
    std::uint32_t kind = 99;
    EXPECT_TRUE(map->GetGroundKind({1.0f, 1.0f}, kind));
    // The map covers 0 up to but not including 64 on both axes. The three points step out below x,
    // at exactly z 64 and at exactly x 64, so an inclusive upper bound would be caught on either
    // axis.
    for (const Framework::Collision::GroundPosition outside : {Framework::Collision::GroundPosition{-0.5f, 3.0f},
                                                               {3.0f, 64.0f}, {64.0f, 3.0f}}) {
        EXPECT_FALSE(map->GetHeight(outside, height)) << outside.x << ", " << outside.y;
        EXPECT_FALSE(map->GetGroundKind(outside, kind)) << outside.x << ", " << outside.y;
    }

    // A second map clears the first one's unit before it sets its own.
    WriteMap("other.map");
    // The list is filled again because the first load emptied it; otherwise the check after the
    // second load would prove nothing.
    EXPECT_TRUE(Send(new CMapHighlightNodeMsg({1, 2})));
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("other.map")));
    EXPECT_TRUE(book->HasMapUnit());
    EXPECT_TRUE(map->GetHighlightCells().empty());
    EXPECT_TRUE(traps.empty());

    EXPECT_TRUE(Send(new CDestroyEnvironmentMapMsg()));
    EXPECT_EQ(map->GetMapResource(), nullptr);
    EXPECT_FALSE(book->HasMapUnit());
    // Destroying a loaded map also switches its geometry off, in contrast to a destroy with no
    // map, which leaves the flag as it was.
    EXPECT_FALSE(map->IsGeometryShown());
    EXPECT_EQ(Framework::Collision::IMap::ms_pInstance, nullptr);
}

TEST_F(EnvironmentMapTest, GroundKindIsWaterWhereTheWaterLiesAboveTheGround)
{
    std::unique_ptr<Framework::DriverKernel::Data::Map> file = Framework::DriverKernel::Data::Helper::CreateBlankMap(64, 64);
    // Cell (5, 6) covers x 5 to 6 and z 6 to 7, so the query below at (5.5, 6.5) falls in its
    // middle. With the ground at 0, water at 1.5 gives kind 3, while water at -2 in cell (7, 6)
    // must not.
    file->AddWaterCell(5, 6, 1.5f, "lake");   // above the ground at 0
    file->AddWaterCell(7, 6, -2.0f, "lake");  // below it
    Framework::DriverKernel::Data::Buffer buffer(200000);
    ASSERT_TRUE(file->Save(buffer));
    data->Write("Map/water.map", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("water.map")));
    ASSERT_NE(map->GetMapResource(), nullptr);

    std::uint32_t kind = 99;
    ASSERT_TRUE(map->GetGroundKind({5.5f, 6.5f}, kind));
    EXPECT_EQ(kind, 3u);
    ASSERT_TRUE(map->GetGroundKind({7.5f, 6.5f}, kind));
    EXPECT_NE(kind, 3u) << "water under the ground counts as the cell's own kind";
    ASSERT_TRUE(map->GetGroundKind({6.5f, 6.5f}, kind));
    EXPECT_NE(kind, 3u) << "no water";
}

TEST_F(EnvironmentMapTest, MapThatCannotBeLoadedLeavesNoUnitAndItsDestroyDoesNothing)
{
    // The message counts as handled although the file does not exist. The failure shows only in
    // the state: no resource, no unit in the book and no collision map.
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("missing.map")));
    EXPECT_EQ(map->GetMapResource(), nullptr);
    EXPECT_FALSE(book->HasMapUnit());
    EXPECT_EQ(Framework::Collision::IMap::ms_pInstance, nullptr);
    float height = 0.0f;
    EXPECT_FALSE(map->GetHeight({1.0f, 1.0f}, height));
    EXPECT_TRUE(Send(new CDestroyEnvironmentMapMsg()));
    // The destroy found no map to drop, so it did not switch the geometry off.
    EXPECT_TRUE(map->IsGeometryShown());
    // The next map loads afresh.
    WriteMap("field.map");
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("field.map")));
    EXPECT_TRUE(book->HasMapUnit());
    EXPECT_TRUE(traps.empty());
}

TEST_F(EnvironmentMapTest, KeepoutFileBlocksExactlyItsCellsOfOneOnThePathGrid)
{
    Framework::Navigator::PathFind::Map grid;
    // The grid is not passed to the map anywhere; it only has to be initialized before the
    // keep-out message is sent, since the blocked cells are written into it at that moment.
    grid.Initialize({8, 8});
    EXPECT_TRUE(map->IsMovableCell({1, 0}));
    WriteKeepout();
    EXPECT_TRUE(Send(new CSetMapKeepOutFileMsg("field.kpt")));
    ASSERT_NE(map->GetKeepout(), nullptr);
    // The 8 x 8 scan reaches beyond the 4 x 3 file, so it also proves that cells outside the file
    // stay open. Cell (0, 2) holds a 2 and must stay walkable too, because only a 1 blocks.
    for (std::uint16_t z = 0; z < 8; ++z) {
        for (std::uint16_t x = 0; x < 8; ++x) {
            const bool blocked = (x == 1 && z == 0) || (x == 3 && z == 1);
            EXPECT_EQ(grid.GetCell({x, z}).movable, blocked ? 0 : 1) << x << ", " << z;
            EXPECT_EQ(map->IsMovableCell({x, z}), !blocked) << x << ", " << z;
        }
    }
    // A negative coordinate lies outside the file and counts as walkable; it must not be turned
    // into an index.
    EXPECT_TRUE(map->IsMovableCell({-1, 0}));

    // Another file opens the cells the first blocked and blocks its own; the grid's words stay.
    grid.SetCell({1, 0}, {77, 0});
    WriteKeepout(true);
    EXPECT_TRUE(Send(new CSetMapKeepOutFileMsg("other.kpt")));
    for (std::uint16_t z = 0; z < 8; ++z) {
        for (std::uint16_t x = 0; x < 8; ++x)
            EXPECT_EQ(grid.GetCell({x, z}).movable, x == 2 && z == 2 ? 0 : 1) << x << ", " << z;
    }
    EXPECT_EQ(grid.GetCell({1, 0}).word, 77u);
    // Closes (1, 0) again, so that the failed load below has a blocked cell it could wrongly
    // reopen.
    EXPECT_TRUE(Send(new CSetMapKeepOutFileMsg("field.kpt")));

    // A keep-out file that cannot be loaded leaves the grid alone and every cell walkable.
    EXPECT_TRUE(Send(new CSetMapKeepOutFileMsg("missing.kpt")));
    EXPECT_EQ(map->GetKeepout(), nullptr);
    EXPECT_EQ(grid.GetCell({1, 0}).movable, 0);
    EXPECT_TRUE(map->IsMovableCell({1, 0}));
}

TEST_F(EnvironmentMapTest, SmallerKeepoutReopensTheCellsALargerOneClosedBeyondIt)
{
    Framework::Navigator::PathFind::Map grid;
    grid.Initialize({16, 16});
    // The blocked cell (10, 8) lies outside the 4 x 3 of the small file. Opening only the cells
    // that the new file covers would leave it closed, so the cells of the old file have to be
    // opened over the old size.
    WriteKeepoutFile("large.kpt", 12, 10, {{10, 8, 1}});
    WriteKeepoutFile("small.kpt", 4, 3, {{2, 2, 1}});
    // Collects the closed cells as (x, z) over the whole 16 x 16 grid. Comparing the full list
    // catches a cell left closed by mistake as well as one not closed.
    const auto closed = [&grid] {
        std::vector<std::pair<int, int>> cells;
        for (std::uint16_t z = 0; z < 16; ++z)
            for (std::uint16_t x = 0; x < 16; ++x)
                if (grid.GetCell({x, z}).movable == 0)
                    cells.emplace_back(x, z);
        return cells;
    };
    EXPECT_TRUE(Send(new CSetMapKeepOutFileMsg("large.kpt")));
    EXPECT_EQ(closed(), (std::vector<std::pair<int, int>>{{10, 8}}));
    EXPECT_TRUE(Send(new CSetMapKeepOutFileMsg("small.kpt")));
    EXPECT_EQ(closed(), (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_TRUE(Send(new CSetMapKeepOutFileMsg("large.kpt")));
    EXPECT_EQ(closed(), (std::vector<std::pair<int, int>>{{10, 8}}));
}

TEST_F(EnvironmentMapTest, ShowCollisionListsEveryMarkedKeepoutCellByXThenZ)
{
    // With no keep-out file loaded there is nothing to list, and the word is reported as not
    // handled.
    EXPECT_FALSE(Console("ds_showcollision", "1"));
    WriteKeepout();
    EXPECT_TRUE(Send(new CSetMapKeepOutFileMsg("field.kpt")));
    EXPECT_TRUE(Console("ds_showcollision", "1"));
    // A cell's number is z times the file's width of 4 plus x. Going by x first, (0, 2) gives 8,
    // (1, 0) gives 1 and (3, 1) gives 7, hence the unsorted look. The cell with value 2 is listed
    // although it does not block: any mark other than 0 counts here.
    EXPECT_EQ(map->GetKeepoutCells(), (std::vector<std::uint32_t>{8, 1, 7}));
    EXPECT_TRUE(Console("ds_showcollision", "0"));
    EXPECT_TRUE(map->GetKeepoutCells().empty());

    EXPECT_TRUE(Console("ds_showgrid", "1"));
    EXPECT_TRUE(map->IsGridShown());
    EXPECT_TRUE(Console("ds_showgeometry", "1"));
    EXPECT_TRUE(map->IsGeometryShown());
    // An argument that is not a number counts as off. The word is still handled, so the call
    // returns true while the geometry disappears.
    EXPECT_TRUE(Console("ds_showgeometry", "yes"));
    EXPECT_FALSE(map->IsGeometryShown());
    EXPECT_FALSE(Console("ds_other", "1"));
}

} // namespace EnvironmentMapTesting

namespace EnvironmentMapTesting {

// A camera looking down at the middle of the map from the view corners the test gives.
class OverheadCamera final : public CameraDouble {
public:
    Platform::Vector3 GetLookAt() const override { return {32.0f, 0.0f, 32.0f}; }
    // Far larger than the 64 x 64 map, so the bounds checked below come from the corner rays and
    // the map's edges, not from the viewing distance.
    float GetCullDistance() const override { return 1000.0f; }
};

TEST_F(EnvironmentMapTest, CulledMapCollectsItsBlockAndTheGroundUnderTheViewLimitedToTheMap)
{
    // Not handed to anything by name; it has to stay in scope while the book culls, because the
    // look-at point and the cull distance are read from it.
    OverheadCamera camera;
    WriteMap("field.map");
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("field.map")));
    EXPECT_TRUE(Send(new CMapGridVisibilityMsg(1, 0xFF00FF00)));
    EXPECT_TRUE(Send(new CMapWaterVisibilityMsg(1)));
    EXPECT_TRUE(Send(new CMapWaterHighlightVisibilityMsg(1)));
    // Sent after the map has been loaded, since loading empties both lists.
    EXPECT_TRUE(Send(new CMapHighlightNodeMsg({5})));
    EXPECT_TRUE(Send(new CMapKeepOutNodeMsg({6, 7})));

    // Corner rays from 20 above (10, 10): two meet the ground at x 0 and 20 and z -10 and 30, one
    // points upwards (its origin counts) and one lies flat.
    Framework::DollStage::Sketch::CornerRays corners{};
    const Platform::Vector3 eye{10.0f, 20.0f, 10.0f};
    // From (10, 20, 10) the direction (-10, -20, -20) drops 20 and lands at x 0, z -10; the next
    // one lands at x 20, z 30. Normalizing changes the length of the ray, not the point where it
    // meets the ground.
    corners[0] = {eye, Platform::Vec3Normalize(Platform::Vector3{-10.0f, -20.0f, -20.0f})};
    corners[1] = {eye, Platform::Vec3Normalize(Platform::Vector3{10.0f, -20.0f, 20.0f})};
    corners[2] = {eye, {0.0f, 1.0f, 0.0f}};
    // A flat ray has no crossing with the ground. Were it followed out to the cull distance of
    // 1000, the largest x would end up at the map's edge instead of 20.
    corners[3] = {eye, {1.0f, 0.0f, 0.0f}};
    book->Cull(Framework::DollStage::Sketch::Frustum{}, corners);
    SFrameDescription frame;
    book->Collect(frame);

    EXPECT_EQ(frame.mapGeometry.map, map->GetMapResource());
    EXPECT_FALSE(frame.mapGeometry.visiblePatches.empty());
    EXPECT_EQ(frame.mapGeometry.showGrid, 1);
    EXPECT_EQ(frame.mapGeometry.gridColor, 0xFF00FF00u);
    // No message switched the terrain on; loading the map did.
    EXPECT_EQ(frame.mapGeometry.showTerrain, 1);
    EXPECT_EQ(frame.mapGeometry.showWater, 1);
    EXPECT_EQ(frame.mapGeometry.showMapCells, 1);
    EXPECT_EQ(frame.mapGeometry.selectedCells, (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(frame.mapGeometry.warnedCells, (std::vector<std::uint32_t>{6, 7}));
    EXPECT_EQ(frame.mapBounds.minX, 0);
    // The rays reach z -10, which is limited to the map's edge at 0. The other three bounds
    // already lie on the map and pass through unchanged.
    EXPECT_EQ(frame.mapBounds.minZ, 0);
    EXPECT_EQ(frame.mapBounds.maxX, 20);
    EXPECT_EQ(frame.mapBounds.maxZ, 30);
}

TEST_F(EnvironmentMapTest, TerrainIsPickedOnlyWhileTheGeometryOrTheGridIsShown)
{
    WriteMap("field.map");
    // Straight down from height 10 onto flat ground at 0, so the hit must lie at (20, 0, 20).
    const Framework::Collision::Ray down{0, {20.0f, 10.0f, 20.0f}, {0.0f, -1.0f, 0.0f}};
    Framework::Collision::Hit hit;
    EXPECT_FALSE(map->Pick(down, hit));
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("field.map")));
    ASSERT_TRUE(map->Pick(down, hit));
    EXPECT_EQ(hit.kind, 2u);
    EXPECT_EQ(hit.id, Map::kMapId);
    EXPECT_NEAR(hit.point.x, 20.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_TRUE(map->HitTest(down));
    EXPECT_TRUE(Send(new CMapGeometryVisibilityMsg(0)));
    EXPECT_FALSE(map->Pick(down, hit));
    EXPECT_FALSE(map->HitTest(down));
    // The grid alone is enough to make the terrain pickable again while the geometry stays hidden.
    EXPECT_TRUE(Send(new CMapGridVisibilityMsg(1, 0)));
    EXPECT_TRUE(map->HitTest(down));
}

} // namespace EnvironmentMapTesting

namespace EnvironmentMapTesting {

// A camera that sees the ground within 4 of its look-at point.
class NearCamera final : public CameraDouble {
public:
    Platform::Vector3 GetLookAt() const override { return lookAt; }
    // Zones are 16 wide. With the look-at point in the middle of a zone, at 8, 24 or 40, a reach
    // of 4 stays inside that zone, so exactly one zone is seen at each step and its direct
    // neighbours count as near.
    float GetCullDistance() const override { return 4.0f; }
    Platform::Vector3 lookAt{8.0f, 0.0f, 8.0f};
};

TEST_F(EnvironmentMapTest, PlacedObjectsStreamInAndOutWithTheZonesAroundTheView)
{
    NearCamera camera;
    WriteMap("field.map");
    Framework::DriverKernel::Data::MapObject objects;
    auto place = [&objects](float x, float z, const char* name) {
        Framework::DriverKernel::Data::MapObjectRecord record;
        record.position = {x, z};
        record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
        // The records keep these floats as raw 32-bit patterns: 0x3F000000 is 0.5 and 0x40000000
        // is 2 in IEEE single precision. Writing a plain 2 here would give a tiny number, not a
        // scale of 2.
        record.firstValue = 0x3F000000;   // 0.5 above the ground
        record.secondValue = 0x40000000;  // scale 2
        record.name = name;
        objects.AddRecord(record);
    };
    place(3.0f, 3.0f, "tree");
    // At x 35 the rock is in zone 2 (32 to 48), two zones away from the first view, so it must not
    // come in with the tree. The nameless record shares its zone, so both are reached by the same
    // cull.
    place(35.0f, 5.0f, "rock");
    place(36.0f, 6.0f, "");
    Framework::DriverKernel::Data::Buffer buffer(1000);
    ASSERT_TRUE(objects.Save(buffer));
    data->Write("field.obj", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("field.map")));
    EXPECT_TRUE(Send(new CLoadStaticObjectMsg("field.obj")));
    // Loading only reads the records; the dolls are made by the next cull.
    EXPECT_TRUE(kernel->PostedOf<CCreateEditorDollMsg>().empty());

    const auto cull = [this] { book->Cull(Framework::DollStage::Sketch::Frustum{}, {}); };
    // Zone (0, 0) seen: zones (0..1, 0..1) are near, and the tree comes in.
    cull();
    auto created = kernel->PostedOf<CCreateEditorDollMsg>();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->m_strObjectName, "tree");
    EXPECT_FLOAT_EQ(created[0]->m_fPosition[0], 3.0f);
    EXPECT_FLOAT_EQ(created[0]->m_fHeight, 0.5f);
    EXPECT_FLOAT_EQ(created[0]->m_fScale, 2.0f);
    EXPECT_EQ(created[0]->m_nDollType, CCreateEditorDollMsg::kFieldDoll);
    EXPECT_EQ(created[0]->m_nValue, 1);
    const std::uint32_t tree = created[0]->GetDollId();

    // Zone (1, 0) seen: zone (2, 0) comes near with the rock; the record without a name makes none.
    camera.lookAt.x = 24.0f;
    cull();
    // Posted messages pile up over the whole test, so the counts here are running totals: the
    // tree's message is still at index 0 and the rock's is new at index 1.
    created = kernel->PostedOf<CCreateEditorDollMsg>();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1]->m_strObjectName, "rock");
    // From zone 1 the zones 0 to 2 are near, so the tree in zone 0 stays.
    EXPECT_TRUE(kernel->PostedOf<CDestroyDollMsg>().empty());

    // Zone (2, 0) seen: zones (0, 0) and (0, 1) leave, and the tree goes.
    camera.lookAt.x = 40.0f;
    cull();
    const auto destroyed = kernel->PostedOf<CDestroyDollMsg>();
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0]->GetDollId(), tree);
    // Only the rock's entry is left; near zones without dolls do not add entries of their own.
    EXPECT_EQ(map->GetObjectDolls().size(), 1u);

    // Clearing the objects destroys the rest.
    EXPECT_TRUE(Send(new CClearStaticObjectMsg()));
    // A running total again: the tree's message from before plus the rock's.
    EXPECT_EQ(kernel->PostedOf<CDestroyDollMsg>().size(), 2u);
    EXPECT_TRUE(map->GetObjectDolls().empty());

    // After the map goes, objects loaded again wait for the next view of the next map.
    EXPECT_TRUE(Send(new CDestroyEnvironmentMapMsg()));
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("field.map")));
    EXPECT_TRUE(Send(new CLoadStaticObjectMsg("field.obj")));
    EXPECT_EQ(kernel->PostedOf<CCreateEditorDollMsg>().size(), 2u);
    cull();
    // The camera still looks at x 40, so only the rock comes in: two earlier messages plus one.
    // The tree's zone is out of reach.
    EXPECT_EQ(kernel->PostedOf<CCreateEditorDollMsg>().size(), 3u);
}

TEST_F(EnvironmentMapTest, StreamedObjectsBecomeFieldDollsOnTheGroundAtOnce)
{
    NearCamera camera;
    WriteMap("field.map");
    Framework::DriverKernel::Data::MapObject objects;
    Framework::DriverKernel::Data::MapObjectRecord record;
    record.position = {3.0f, 3.0f};
    record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    record.firstValue = 0x3F000000;   // 0.5 above the ground
    record.secondValue = 0x3F800000;  // scale 1
    record.name = "tree.sobj";
    objects.AddRecord(record);
    Framework::DriverKernel::Data::Buffer buffer(1000);
    ASSERT_TRUE(objects.Save(buffer));
    data->Write("field.obj", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    // These three must exist before the cull below. With a handler in place the create message is
    // taken during the cull itself; without one, as in the test before, it ends up among the
    // posted messages.
    Framework::DollStage::Doll::Factory::Provider factory;
    Framework::DollStage::Doll::Reference::Provider registry;
    Framework::DollStage::Doll::Handler::Provider handler;
    EXPECT_TRUE(Send(new CCreateEnvironmentMapMsg("field.map")));
    EXPECT_TRUE(Send(new CLoadStaticObjectMsg("field.obj")));

    book->Cull(Framework::DollStage::Sketch::Frustum{}, {});
    ASSERT_EQ(map->GetObjectDolls().size(), 1u);
    // Each entry pairs a key with the list of doll ids made for it; here there is one entry and
    // its first id is the tree.
    const std::uint32_t id = map->GetObjectDolls().begin()->second.front();
    EXPECT_TRUE(kernel->PostedOf<CCreateEditorDollMsg>().empty()) << "the doll handler took it at once";
    const auto* field = dynamic_cast<const Framework::DollStage::Doll::Field*>(registry.Find(id));
    ASSERT_NE(field, nullptr);
    // The flat ground at 0 plus the record's 0.5.
    EXPECT_FLOAT_EQ(field->GetWorldY(), 0.5f);

    // Sent while the handler and the registry are still alive, as these locals are gone before
    // TearDown. The id must be unknown to the registry as soon as the message returns.
    EXPECT_TRUE(Send(new CClearStaticObjectMsg()));
    EXPECT_EQ(registry.Find(id), nullptr);
}

} // namespace EnvironmentMapTesting

namespace EnvironmentMapTesting {

TEST_F(EnvironmentMapTest, PlacedEffectsAllBecomeDollsWhenTheirFileLoads)
{
    Framework::DriverKernel::Data::MapEffect effects;
    Framework::DriverKernel::Data::MapEffectRecord record;
    record.position = {3.0f, 40.0f};
    record.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    record.firstValue = 0x3F800000;  // y 1
    // In order these become the effect, the scene, the lifetime and the fly time of the create
    // message, as checked below.
    record.values = {0x00020005, 3, 1500, 250};
    record.lastValues = {0x40000000, 0, 0xBF800000};  // offset (2, 0, -1)
    effects.AddRecord(record);
    // The second record reuses all other values and changes only the position, to a far corner.
    // Both being made shows that effects, unlike objects, do not wait for their zone to come near.
    record.position = {60.0f, 2.0f};
    effects.AddRecord(record);
    Framework::DriverKernel::Data::Buffer buffer(1000);
    ASSERT_TRUE(effects.Save(buffer));
    data->Write("field.eff", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));

    // No map, no view: the effects of every zone are made at once.
    EXPECT_TRUE(Send(new CLoadStaticEffectMsg("field.eff")));
    const auto created = kernel->PostedOf<Framework::DollStage::Message::Effect::Create>();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]->GetCreateKind(), 5u);
    EXPECT_FLOAT_EQ(created[0]->m_fPosition[0], 3.0f);
    // The stored y is used as it is; there is no map here whose ground height could be added.
    EXPECT_FLOAT_EQ(created[0]->m_fPosition[1], 1.0f);
    EXPECT_FLOAT_EQ(created[0]->m_fPosition[2], 40.0f);
    EXPECT_EQ(created[0]->m_dwEffect, 0x00020005u);
    EXPECT_EQ(created[0]->m_nScene, 3);
    EXPECT_EQ(created[0]->m_nLifetime, 1500);
    EXPECT_EQ(created[0]->m_nFlyTime, 250);
    EXPECT_FLOAT_EQ(created[0]->m_fOffset[0], 2.0f);
    EXPECT_FLOAT_EQ(created[0]->m_fOffset[2], -1.0f);
    EXPECT_EQ(map->GetEffectDolls().size(), 2u);

    // Loading again replaces them; clearing destroys them.
    EXPECT_TRUE(Send(new CLoadStaticEffectMsg("field.eff")));
    // The reload destroys the two old dolls and makes two new ones, and the clear destroys those,
    // so the running total goes from 2 to 4.
    EXPECT_EQ(kernel->PostedOf<CDestroyDollMsg>().size(), 2u);
    EXPECT_TRUE(Send(new CClearStaticEffectMsg()));
    EXPECT_EQ(kernel->PostedOf<CDestroyDollMsg>().size(), 4u);
    EXPECT_TRUE(map->GetEffectDolls().empty());
}

} // namespace EnvironmentMapTesting
