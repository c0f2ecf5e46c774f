// The render-unit registry: registration by group, the collect order, culling with and without a
// map, and the zone filing of humans and static dolls.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data_installation.h"
#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "stage_doubles.h"

namespace {

using namespace StageDoubles;
using Framework::DollStage::Sketch::CSketchBook;
using namespace Framework::DollStage::Sketch;

// The spies write each call into the shared log, so the tests compare the order in which the book
// tests and collects its units. Failed internal checks arrive in traps, which is why many tests
// end by expecting it to be empty.
class SketchBookTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<RecordingKernel>();
        book = std::make_unique<CSketchBook>();
    }

    void TearDown() override
    {
        // The book goes first, while the kernel it was built under still exists. The data
        // installation is set in tests that call WriteMap; resetting it is harmless elsewhere.
        book.reset();
        data.reset();
        kernel.reset();
        PlatformTest::TearDown();
    }

    // A 64 x 64 map "field.map" (4 x 4 zones) written through the map format's writer into a fresh
    // installation.
    void WriteMap()
    {
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        // The module path points into the new installation, so that the map file can be found by
        // its bare name.
        backend->SetModulePath(data->Root() + "bin/talmire");
        std::unique_ptr<Framework::DriverKernel::Data::Map> map = Framework::DriverKernel::Data::Helper::CreateBlankMap(64, 64);
        Framework::DriverKernel::Data::Buffer buffer(200000);
        ASSERT_TRUE(map->Save(buffer));
        // The length is the number of bytes written, not the buffer's capacity, and passing it
        // keeps zero bytes inside the map data.
        data->Write("Map/field.map", std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
    }

    // Culls with any view, then collects a fresh frame.
    SFrameDescription Frame()
    {
        // Culling comes first because collecting skips the units it marked as culled. The empty
        // view is enough, as the spies answer from their own inside flag.
        book->Cull(Frustum{}, CornerRays{});
        SFrameDescription frame;
        book->Collect(frame);
        return frame;
    }

    CallLog log;
    std::unique_ptr<RecordingKernel> kernel;
    std::unique_ptr<DataInstallation> data;
    std::unique_ptr<CSketchBook> book;
};

TEST_F(SketchBookTest, CollectsGroupOneThenTheMapThenGroupsZeroTwoThreeFour)
{
    SpyUnit always(log, "always"), human(log, "human"), statics(log, "static"), effect(log, "effect"),
        effectDoll(log, "effect doll");
    MapUnitStub map(log);
    // Registered in another order than collected.
    book->Register(5, &effectDoll, kGroupEffectDolls);
    book->Register(4, &effect, kGroupEffects);
    book->Register(3, &statics, kGroupStatics);
    book->Register(2, &human, kGroupHumans);
    book->Register(1, &always, kGroupAlways);
    book->SetMapUnit(9, &map, "missing.map");
    map.visible = {};
    map.loaded = false;  // culled by their own tests
    log.clear();
    SFrameDescription frame = Frame();
    const std::string owner = " collect 4294967295";
    // Testing and collecting run in different orders: static dolls are tested before humans but
    // collected after them. The group-one unit and the map are collected without any test.
    EXPECT_EQ(log, (CallLog{"static inside", "human inside", "effect inside", "effect doll inside", "always" + owner,
                            "map" + owner, "human" + owner, "static" + owner, "effect" + owner, "effect doll" + owner}));
    // The ambient light is cleared before the first unit writes.
    EXPECT_EQ(always.ambientSeen, 0.0f);
    // The map stub is a local and dies before TearDown destroys the book, so it is taken out here.
    book->ClearMapUnit(9);
    EXPECT_TRUE(traps.empty());
}

TEST_F(SketchBookTest, AmbientLightIsClearedEvenWhenTheFrameHadSome)
{
    SpyUnit always(log, "always");
    book->Register(1, &always, kGroupAlways);
    SFrameDescription frame;
    frame.ambient = {{1, 1, 1}, 0.7f};
    // Collect is called without a Cull, so the light of 0.7 can be cleared by nothing but Collect
    // itself.
    book->Collect(frame);
    EXPECT_EQ(always.ambientSeen, 0.0f);
    EXPECT_EQ(frame.ambient.color.x, 0.0f);
}

TEST_F(SketchBookTest, RegisteringAgainFollowsEachGroupsRule)
{
    SpyUnit first(log, "first"), second(log, "second"), other(log, "other");
    struct Case {
        std::uint32_t group;
        CallLog collected;  // after registering first (1), other (2), then second (1)
    };
    const Case cases[] = {
        {kGroupAlways, {"second"}},               // the second unit replaces the first
        {kGroupHumans, {"second"}},
        {kGroupStatics, {"first"}},               // the first static doll stays
        {kGroupEffects, {"other", "second"}},     // moves to the end of the order
        {kGroupEffectDolls, {"other", "second"}},
    };
    for (const Case& c : cases) {
        // A new book for each case keeps registrations of the previous group out of the result.
        book = std::make_unique<CSketchBook>();
        book->Register(1, &first, c.group);
        // The second id matters just where order is kept: without it, moving to the end could not
        // be told from staying in place.
        if (c.group == kGroupEffects || c.group == kGroupEffectDolls)
            book->Register(2, &other, c.group);
        book->Register(1, &second, c.group);
        log.clear();
        Frame();
        CallLog collected;
        for (const std::string& line : log) {
            // Lines of the inside tests are dropped, and a collect line is cut at its first space:
            // "second collect 4294967295" becomes "second". The spies' names must therefore
            // contain no space.
            if (line.ends_with(" collect 4294967295"))
                collected.push_back(line.substr(0, line.find(' ')));
        }
        EXPECT_EQ(collected, c.collected) << "group " << c.group;
    }
}

TEST_F(SketchBookTest, UnknownIdsAndGroupsAreIgnored)
{
    SpyUnit unit(log, "unit");
    MapUnitStub map(log);
    book->Register(1, &unit, 7);  // no such group: stores nothing
    // Id 42 was never registered. Removing it must do nothing in each known group and in the
    // unknown group 9, both before and after a map is set.
    for (bool withMap : {false, true}) {
        if (withMap)
            book->SetMapUnit(3, &map, "missing.map");
        for (std::uint32_t group : {0u, 1u, 2u, 3u, 4u, 9u})
            book->Unregister(42, group);
    }
    book->Register(1, &unit, kGroupHumans);
    book->Unregister(1, kGroupHumans);
    // Removing the same human twice is harmless, and the frame below then holds the map alone.
    book->Unregister(1, kGroupHumans);
    log.clear();
    Frame();
    EXPECT_EQ(log, CallLog{"map collect 4294967295"});
    book->ClearMapUnit(3);
    EXPECT_TRUE(traps.empty());
}

TEST_F(SketchBookTest, MapUnitMistakesAreRefused)
{
    MapUnitStub map(log), second(log);
    book->SetMapUnit(3, &map, "missing.map");
    book->SetMapUnit(4, &second, "missing.map");
    book->ClearMapUnit(4);
    // The first entry comes from setting a map while one is held, the second from clearing with an
    // id that is not the holder's. Both calls leave the first map in place, as the next frame
    // shows.
    EXPECT_EQ(traps, (std::vector<std::string>{"m_dwMapID == 0", "m_dwMapID == i_dwOwnerID"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, CallLog{"map collect 4294967295"});
    book->ClearMapUnit(3);
    book->ClearMapUnit(3);
    // After the first clear no owner is left, so the same id is refused the second time.
    EXPECT_EQ(traps.back(), "m_dwMapID == i_dwOwnerID");
    EXPECT_FALSE(book->HasMapUnit());
}

TEST_F(SketchBookTest, WithoutAMapEveryHumanAndStaticIsTested)
{
    SpyUnit near(log, "near"), far(log, "far");
    far.inside = false;
    book->Register(1, &near, kGroupHumans);
    book->Register(2, &far, kGroupStatics);
    log.clear();
    Frame();
    // The far unit is tested but not collected, and its culled flag is what keeps it out.
    EXPECT_EQ(log, (CallLog{"far inside", "near inside", "near collect 4294967295"}));
    EXPECT_FALSE(near.IsCulled());
    EXPECT_TRUE(far.IsCulled());
}

TEST_F(SketchBookTest, WithAMapOnlyUnitsOfVisibleZonesAreTested)
{
    WriteMap();
    // The static doll is filed under two zones, of which one is visible. That suffices, and the
    // expected log has it tested once.
    SpyUnit inZone(log, "in zone", {5}), outside(log, "outside", {6, 7}), statics(log, "static", {6, 5});
    MapUnitStub map(log);
    map.visible = {5};
    book->Register(1, &inZone, kGroupHumans);
    book->SetMapUnit(3, &map, "field.map");
    // Filed while the map is set as well as before.
    book->Register(2, &outside, kGroupHumans);
    book->Register(4, &statics, kGroupStatics);
    log.clear();
    Frame();
    // The first scene graph (static dolls) before the second (humans).
    EXPECT_EQ(log, (CallLog{"static inside", "in zone inside", "map collect 4294967295", "in zone collect 4294967295",
                            "static collect 4294967295"}));
    // The outside unit is culled without being asked, which is why the log holds no line for it.
    EXPECT_TRUE(outside.IsCulled());

    // When the map unit sees nothing, every unit is tested by itself again.
    map.loaded = false;
    log.clear();
    Frame();
    EXPECT_FALSE(outside.IsCulled());

    book->ClearMapUnit(3);
    EXPECT_TRUE(traps.empty());
}

// Changing the spy's zones alone moves nothing in the book. A human is refiled by registering it
// again, and its old zone 1 must then no longer show it.
TEST_F(SketchBookTest, HumanRegisteredAgainIsRefiledUnderItsZonesNow)
{
    WriteMap();
    SpyUnit human(log, "human", {1});
    MapUnitStub map(log);
    book->SetMapUnit(3, &map, "field.map");
    book->Register(8, &human, kGroupHumans);
    human.zones = {2};
    book->Register(8, &human, kGroupHumans);

    map.visible = {1};
    Frame();
    EXPECT_TRUE(human.IsCulled());
    map.visible = {2};
    Frame();
    EXPECT_FALSE(human.IsCulled());

    // A static doll keeps the zones of its registration.
    SpyUnit statics(log, "static", {1});
    book->Register(9, &statics, kGroupStatics);
    statics.zones = {2};
    map.visible = {2};
    Frame();
    // Zone 2 is visible, but the static doll was not registered again and is still filed under
    // zone 1.
    EXPECT_TRUE(statics.IsCulled());

    book->Unregister(8, kGroupHumans);
    book->Unregister(9, kGroupStatics);
    book->ClearMapUnit(3);
    EXPECT_TRUE(traps.empty());
}

TEST_F(SketchBookTest, SettingTheMapFilesTheUnitsRegisteredBefore)
{
    WriteMap();
    SpyUnit human(log, "human", {4}), statics(log, "static", {4});
    book->Register(1, &human, kGroupHumans);
    book->Register(2, &statics, kGroupStatics);
    MapUnitStub map(log);
    map.visible = {4};
    book->SetMapUnit(3, &map, "field.map");
    Frame();
    EXPECT_FALSE(human.IsCulled());
    EXPECT_FALSE(statics.IsCulled());
    // Cleared, the map no longer files them: each is tested by itself.
    book->ClearMapUnit(3);
    // The inside flag is turned off after the map is gone, so the culling below can come only from
    // the unit's own test.
    human.inside = false;
    Frame();
    EXPECT_TRUE(human.IsCulled());
}

} // namespace
