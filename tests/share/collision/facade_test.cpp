/*
 * Drives the collision facade against scripted creatures, panels, objects and a stage map,
 * checking picks, ground height and kind, zone filing, occlusion, movement and path finding. The
 * fakes ignore the ray they are given and answer with a preset point or with nothing, so a test
 * chooses distances by choosing points. The facade and its registries are reached through static
 * instance pointers, which are valid only while the fixture's providers live. Tests register fakes
 * from their own stack, and the fake map registers itself on construction.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "share/collision/creature.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"
#include "share/collision/object.h"
#include "share/collision/panel.h"
#include "share/navigator/construct.h"
#include "share/navigator/map.h"

namespace {

using namespace Framework::Collision;

// A pick answer: the point hit, or nothing.
using Scripted = std::optional<Platform::Vector3>;

// Answers a pick as scripted: fills hit with the kind, id and point when there is a point.
bool AnswerPick(const Scripted& point, std::uint32_t kind, std::uint32_t id, Hit& hit)
{
    // On a miss hit keeps whatever the caller had in it; the pick tests rely on that by presetting
    // an id and looking for it afterwards.
    if (point) {
        hit.kind = kind;
        hit.id = id;
        hit.point = *point;
    }
    return point.has_value();
}

// Answers a height or ground-kind question as scripted: sets out when there is an answer.
template <typename T>
bool Answer(const std::optional<T>& answer, T& out)
{
    if (answer)
        out = *answer;
    return answer.has_value();
}

// Reports its picks as kind 1. Its position and height are fixed at zero, so the scripted point
// alone places it in a pick.
class FakeCreature final : public ICreature {
public:
    FakeCreature(std::uint32_t id, Scripted point, float radius = 0.5f) : m_Id(id), m_Point(point), m_Radius(radius) {}
    bool Pick(const Ray&, Hit& hit) override { return AnswerPick(m_Point, 1, m_Id, hit); }
    float GetRadius() override { return m_Radius; }
    std::uint32_t GetOwnerId() override { return m_Id; }
    Platform::Vector2 GetPosition() override { return {}; }
    float GetHeight() override { return 0.0f; }
    Platform::Vector3 GetPosition3D() override { return {}; }

private:
    std::uint32_t m_Id;
    Scripted m_Point;
    float m_Radius;
};

// Reports its picks as kind 3 and carries the layer by which panels are ranked against each other.
class FakePanel final : public IPanel {
public:
    FakePanel(std::uint32_t id, std::int32_t layer, Scripted point) : m_Id(id), m_Layer(layer), m_Point(point) {}
    bool Pick(const Ray&, Hit& hit) override { return AnswerPick(m_Point, 3, m_Id, hit); }
    std::uint32_t GetOwnerId() override { return m_Id; }
    std::int32_t GetLayer() override { return m_Layer; }

private:
    std::uint32_t m_Id;
    std::int32_t m_Layer;
    Scripted m_Point;
};

// Reports its picks as kind 2, the same kind as the stage map, so tests tell the two apart by id.
// The answers are public because tests change them after the object has been registered.
class FakeObject final : public IObject {
public:
    FakeObject(std::uint32_t id, Bounds bounds, bool solid = true) : m_Id(id), m_Bounds(bounds), m_Solid(solid) {}
    std::uint32_t GetOwnerId() override { return m_Id; }
    bool IsSolid() override { return m_Solid; }
    void GetCellRect(Bounds& bounds) override { bounds = m_Bounds; }
    void Refresh() override { ++refreshed; }
    void SetSeeThrough(std::uint8_t value) override { occluding = value; }
    bool Pick(const Ray&, Hit& hit) override { return AnswerPick(point, 2, m_Id, hit); }
    bool GetGroundHeight(const GroundPosition&, float& h) override { return Answer(height, h); }
    bool GetGroundMaterial(const GroundPosition&, float& h, std::uint32_t& k) override
    {
        // The height is filled in when there is one, but its result is dropped: the kind alone
        // decides whether the call succeeds.
        Answer(height, h);
        return Answer(kind, k);
    }

    Scripted point;
    std::optional<float> height;
    std::optional<std::uint32_t> kind;
    int refreshed = 0;
    // Starts at -1 so that an object told 0 can be told apart from one that was not told anything.
    int occluding = -1;

private:
    std::uint32_t m_Id;
    Bounds m_Bounds;
    bool m_Solid;
};

// The stage's map: scripted picks, height and kind, and a set of cells that cannot be walked.
class FakeMap final : public IMap {
public:
    // Building the fake makes it the current stage map and destroying it takes it away again, so
    // its lifetime is the time the facade has a map.
    FakeMap() { Register(this); }
    ~FakeMap() override { Unregister(); }
    bool HitTest(const Ray&) override { return point.has_value(); }
    bool Pick(const Ray&, Hit& hit) override { return AnswerPick(point, 2, 77, hit); }
    bool GetHeight(const GroundPosition&, float& h) override { return Answer(height, h); }
    bool GetGroundKind(const GroundPosition&, std::uint32_t& k) override { return Answer(kind, k); }
    // Any cell not listed counts as walkable, however far out it lies; this fake has no grid
    // bounds of its own.
    bool IsMovableCell(const Cell& cell) override { return !blocked.contains({cell.x, cell.y}); }

    Scripted point;
    std::optional<float> height;
    std::optional<std::uint32_t> kind;
    std::set<std::pair<int, int>> blocked;
};

// The facade with its registries, the navigator on an open 512 x 512 grid and a stage map.
class CollisionTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the navigator's map instance exists by the
    // time it is given its size.
    CollisionTest() { Framework::Navigator::IMap::ms_pInstance->Initialize({512, 512}); }

    static Creature::IReference& creatures() { return *Creature::IReference::ms_pInstance; }
    static Panel::IReference& panels() { return *Panel::IReference::ms_pInstance; }
    static Object::IReference& objects() { return *Object::IReference::ms_pInstance; }

    // Blocks the cell both in the path grid and in the stage's map.
    void Block(int x, int y)
    {
        // FindPath is tested against the path grid and the fake map answers from its own set, so
        // both are marked. The coordinates are narrowed to 16 bits here and must not be negative.
        Framework::Navigator::IMap::ms_pInstance->SetCell({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)}, {0, 0});
        m_Map.blocked.insert({x, y});
    }

    // The ray starts at the origin, so the distance of a scripted point is its length: (0, 4, 3)
    // lies at 5.
    Ray m_Ray{0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    // The order of these three matters: the navigator comes up first and the map last, and they go
    // in reverse, so the map unregisters while the facade still exists.
    Framework::Navigator::Construct::Provider m_Navigator;
    Facade::Provider m_Facade;
    FakeMap m_Map;
};

TEST(CollisionFacadeTest, TheFacadeAndItsRegistriesAreTheInstancesWhileItLives)
{
    {
        // The inner scope ends the facade's life before the pointers are checked for null below.
        // The test does without the fixture so that no navigator or map is set up.
        Facade::Provider facade;
        EXPECT_EQ(IFacade::ms_pInstance, &facade);
        EXPECT_NE(Creature::IReference::ms_pInstance, nullptr);
        EXPECT_NE(Panel::IReference::ms_pInstance, nullptr);
        EXPECT_NE(Object::IReference::ms_pInstance, nullptr);
        // Without a collision map or a path finder: nothing is hit and nothing walks.
        Hit hit;
        EXPECT_FALSE(facade.Pick({}, hit));
        EXPECT_FLOAT_EQ(facade.GetHeight({1.0f, 1.0f}), 0.0f);
        // The step of 1 would carry x from 1.5 to 2.5; a stopped walk must leave it at 1.5.
        WalkState state{{1, 1}, 1.5f, 1.5f};
        const GroundPosition step[] = {{1.0f, 0.0f}};
        EXPECT_EQ(facade.WalkPoints(step, state), WalkResult::STOPPED);
        EXPECT_FLOAT_EQ(state.x, 1.5f);
    }
    EXPECT_EQ(IFacade::ms_pInstance, nullptr);
    EXPECT_EQ(Creature::IReference::ms_pInstance, nullptr);
    EXPECT_EQ(Panel::IReference::ms_pInstance, nullptr);
    EXPECT_EQ(Object::IReference::ms_pInstance, nullptr);
}

TEST_F(CollisionTest, TheTopmostPanelWinsWhateverTheDistance)
{
    // At distance 1 the creature is nearer than all the panels, yet a panel must win: distance is
    // not compared between the two.
    FakeCreature creature(1, Platform::Vector3{0, 0, 1});
    // Ids 9 and 12 share layer 5, and 9 wins although 12 is nearer, at 2 against 90. Id 20 has the
    // highest layer but no point, so a panel that is not hit must not count.
    FakePanel behind(5, 3, Platform::Vector3{0, 0, 50}), top(9, 5, Platform::Vector3{0, 0, 90}), level(12, 5, Platform::Vector3{0, 0, 2}),
        missed(20, 8, std::nullopt);
    ASSERT_TRUE(creatures().Add(&creature));
    for (IPanel* panel : std::initializer_list<IPanel*>{&behind, &top, &level, &missed})
        ASSERT_TRUE(panels().Add(panel));
    Hit hit;
    ASSERT_TRUE(m_Facade.Pick(m_Ray, hit));
    EXPECT_EQ(hit.kind, 3u);
    EXPECT_EQ(hit.id, 9u) << "layer 5 over layer 3; equal layers keep the lower id";
    EXPECT_FALSE(panels().Add(&top)) << "an id is registered once";
    EXPECT_TRUE(panels().Remove(9));
    EXPECT_FALSE(panels().Remove(9));
    EXPECT_EQ(panels().Find(9), nullptr);
    // With 9 gone, 12 on layer 5 still goes before 5 on layer 3.
    ASSERT_TRUE(m_Facade.Pick(m_Ray, hit));
    EXPECT_EQ(hit.id, 12u);
}

TEST_F(CollisionTest, PicksTakeTheNearerHitAndTheGroundOnATie)
{
    struct Case {
        const char* what;
        Scripted creature, map, object;
        std::uint32_t kind, id; // kind 0: nothing hit
    };
    const Platform::Vector3 near{0, 0, 3}, far{0, 4, 3}; // distances 3 and 5
    // The two tie rows fix the order at equal distance: the map (77) beats the creature, and the
    // object (40) beats the map. In the other rows with two hits, the one at 3 beats the one at 5.
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, std::nullopt, 0, 0},
        {"the creature alone", near, std::nullopt, std::nullopt, 1, 1},
        {"the map alone", std::nullopt, near, std::nullopt, 2, 77},
        {"a nearer creature", near, far, std::nullopt, 1, 1},
        {"a nearer map", far, near, std::nullopt, 2, 77},
        {"a creature as near as the map", near, near, std::nullopt, 2, 77},
        {"an object as near as the map", std::nullopt, near, near, 2, 40},
        {"a nearer map than the object", std::nullopt, near, far, 2, 77},
        {"a nearer object than the creature", far, std::nullopt, near, 2, 40},
    };
    for (const Case& c : cases) {
        FakeCreature creature(1, c.creature);
        FakeObject object(40, {0, 0, 1, 1});
        object.point = c.object;
        m_Map.point = c.map;
        creatures().Add(&creature);
        objects().Add(&object);
        Hit hit;
        // A marker no fake uses: if nothing is hit, it must still be there after the pick.
        hit.id = 999;
        EXPECT_EQ(m_Facade.Pick(m_Ray, hit), c.kind != 0) << c.what;
        EXPECT_EQ(m_Facade.HitTest(m_Ray), c.kind != 0) << c.what;
        EXPECT_EQ(hit.id, c.kind != 0 ? c.id : 999u) << c.what;
        if (c.kind != 0) {
            EXPECT_EQ(hit.kind, c.kind) << c.what;
        }
        // The fakes die at the end of each round, so they have to leave the registries first; this
        // also frees ids 1 and 40 for the next row.
        creatures().Remove(1);
        objects().Remove(40);
    }
}

TEST_F(CollisionTest, TheNearestCreatureWinsAndTheLowerIdKeepsATie)
{
    // The distances are 6, 4 and 4, so b and c tie and the lower id, 5, wins. c is added first to
    // show that the order of adding does not settle the tie.
    FakeCreature a(3, Platform::Vector3{0, 0, 6}), b(5, Platform::Vector3{0, 0, 4}, 1.5f), c(8, Platform::Vector3{0, 4, 0});
    for (ICreature* creature : std::initializer_list<ICreature*>{&c, &a, &b})
        ASSERT_TRUE(creatures().Add(creature));
    Hit hit;
    ASSERT_TRUE(creatures().Pick(m_Ray, hit));
    EXPECT_EQ(hit.id, 5u);
    EXPECT_EQ(creatures().Find(8), &c);
    EXPECT_FLOAT_EQ(m_Facade.GetRadius(5), 1.5f);
    // An id that is not registered yields a radius of 0 instead of an error.
    EXPECT_FLOAT_EQ(m_Facade.GetRadius(6), 0.0f);
}

TEST_F(CollisionTest, HeightAndGroundKindAskTheObjectsAndTheMap)
{
    const GroundPosition at{20.5f, 3.5f}; // zone (1, 0)
    // With neither map nor object answering, the height falls back to 0.
    EXPECT_FLOAT_EQ(m_Facade.GetHeight(at), 0.0f);
    m_Map.height = 12.5f;
    EXPECT_FLOAT_EQ(m_Facade.GetHeight(at), 12.5f);

    // All three bounds cover the point, so only solidity, height and id can decide between them.
    FakeObject low(2, {16, 0, 32, 16}), high(7, {10, 0, 40, 8}), loose(9, {16, 0, 32, 16}, false);
    low.height = 11.0f;
    high.height = 14.0f;
    loose.height = 99.0f; // not solid: never asked
    low.kind = 5;
    high.kind = 6;
    loose.kind = 1;
    for (IObject* object : std::initializer_list<IObject*>{&high, &loose, &low})
        ASSERT_TRUE(objects().Add(object));
    // The greatest height wins: 14 from the objects against 12.5 from the map. Once the map rises
    // to 20 it wins instead, and with no map height the objects answer alone.
    EXPECT_FLOAT_EQ(m_Facade.GetHeight(at), 14.0f);
    m_Map.height.reset();
    EXPECT_FLOAT_EQ(m_Facade.GetHeight(at), 14.0f);
    m_Map.height = 20.0f;
    EXPECT_FLOAT_EQ(m_Facade.GetHeight(at), 20.0f);

    std::uint32_t kind = 0;
    ASSERT_TRUE(m_Facade.GetGroundKind(at, kind));
    // The kind does not follow the height: id 2 answers although id 7 stands higher, at 14 against
    // 11.
    EXPECT_EQ(kind, 5u) << "the solid object with the lowest id answers";
    low.kind.reset();
    high.kind.reset();
    // The map's kind counts only once both solid objects have none. The loose object still holds
    // kind 1, so getting 3 shows that it is passed over.
    m_Map.kind = 3;
    ASSERT_TRUE(m_Facade.GetGroundKind(at, kind));
    EXPECT_EQ(kind, 3u);
    m_Map.kind.reset();
    // Another marker: a question nobody answers must leave the caller's value alone.
    kind = 42;
    EXPECT_FALSE(m_Facade.GetGroundKind(at, kind));
    EXPECT_EQ(kind, 42u);
}

TEST_F(CollisionTest, ObjectsAreFiledInTheZonesTheirBoundsCover)
{
    // FindZone is called on the concrete provider, so the registry behind the interface has to be
    // cast to it.
    auto* registry = dynamic_cast<Object::Reference::Provider*>(&objects());
    ASSERT_NE(registry, nullptr);
    struct Case {
        IObject::Bounds bounds;
        std::vector<std::pair<int, int>> zones;
    };
    // Zones are 16 cells wide and the upper bounds are exclusive. A rectangle ending at 16 stays
    // in zone 0; one ending at 17 holds cell 16 and so reaches zone 1. Cells 15 and 16 on both
    // axes touch four zones.
    const Case cases[] = {
        {{0, 0, 16, 16}, {{0, 0}}},
        {{0, 0, 17, 16}, {{0, 0}, {1, 0}}},
        {{-5, -5, 3, 3}, {{0, 0}}},
        {{20, 33, 20, 40}, {}}, // no extent across: no zone
        {{15, 15, 17, 17}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        FakeObject object(1, c.bounds);
        ASSERT_TRUE(objects().Add(&object));
        std::vector<std::pair<int, int>> zones;
        // Four zones each way cover cells 0 to 63, beyond the largest bound in the table. Walking
        // x outside and y inside yields the pairs in the order the expected lists use.
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                if (const Object::Reference::Zone* zone = registry->FindZone(x, y)) {
                    zones.emplace_back(x, y);
                    // The fake is solid by default, so it must be filed in both sets of the zone.
                    EXPECT_EQ(zone->all.count(1), 1u);
                    EXPECT_EQ(zone->solid.count(1), 1u);
                }
            }
        }
        EXPECT_EQ(zones, c.zones) << c.bounds.x0 << "," << c.bounds.y0 << " to " << c.bounds.x1 << "," << c.bounds.y1;
        ASSERT_TRUE(objects().Remove(1));
    }

    // The last object to leave a zone deletes it.
    FakeObject a(1, {0, 0, 16, 16}), b(2, {0, 0, 20, 16});
    a.height = 3.0f;
    b.height = 2.0f;
    objects().Add(&a);
    objects().Add(&b);
    EXPECT_FALSE(objects().Add(&b));
    objects().Remove(1);
    float height = 0.0f;
    EXPECT_TRUE(objects().GetHeight({5.0f, 5.0f}, height));
    EXPECT_FLOAT_EQ(height, 2.0f);
    objects().Remove(2);
    EXPECT_EQ(registry->FindZone(0, 0), nullptr);
    EXPECT_FALSE(objects().GetHeight({5.0f, 5.0f}, height));
    EXPECT_FALSE(objects().Remove(2));

    // Bounds as wide as the integers reach are filed along at most the span from the low corner.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kSpan = Object::Reference::Provider::kMaxZoneSpan;
    // A low corner at x 32 lies in zone 2, so the zones run from 2 to 2 + kSpan - 1 across and
    // from 0 to kSpan - 1 down. Without the limit, adding this object would have to visit a huge
    // number of zones.
    FakeObject huge(3, {32, 0, kMax, kMax});
    ASSERT_TRUE(objects().Add(&huge));
    EXPECT_NE(registry->FindZone(2, 0), nullptr);
    EXPECT_NE(registry->FindZone(2 + kSpan - 1, kSpan - 1), nullptr);
    EXPECT_EQ(registry->FindZone(2 + kSpan, 0), nullptr);
    EXPECT_EQ(registry->FindZone(2, kSpan), nullptr);
    EXPECT_TRUE(objects().Remove(3));
    // Removal must cover the same limited range as adding did, or zones would keep an object that
    // is gone.
    EXPECT_EQ(registry->FindZone(2, 0), nullptr);
}

TEST_F(CollisionTest, OcclusionMarksTheObjectsHitWithinTheLimitAndRefreshReachesAll)
{
    FakeObject near(1, {0, 0, 1, 1}), far(2, {0, 0, 1, 1}), missed(3, {0, 0, 1, 1}, false);
    // The limit is inclusive: a hit at exactly 10 is marked, one at 10.5 is not.
    near.point = Platform::Vector3{0, 0, 10};
    far.point = Platform::Vector3{0, 0, 10.5f};
    for (IObject* object : std::initializer_list<IObject*>{&near, &far, &missed})
        objects().Add(object);
    objects().UpdateOcclusion(m_Ray, 10.0f);
    EXPECT_EQ(near.occluding, 1);
    EXPECT_EQ(far.occluding, 0);
    // An object that is not hit is told 0 and not merely skipped, so a mark from an earlier update
    // is cleared. This one is not solid, so solidity does not keep it out.
    EXPECT_EQ(missed.occluding, 0);
    objects().RefreshAll();
    EXPECT_EQ(near.refreshed + far.refreshed + missed.refreshed, 3);
}

TEST_F(CollisionTest, MoveByWalksTowardTheTarget)
{
    MoveState state;
    state.cell = {10, 10};
    state.x = 10.5f;
    state.y = 10.5f;
    state.targetX = 10.8f;
    state.targetY = 10.5f;
    float distance = 0.5f;
    EXPECT_EQ(m_Facade.MoveBy(state, distance), MoveResult::ARRIVED);
    // Reaching 10.8 from 10.5 uses 0.3 of the 0.5, and the rest is handed back through distance.
    // The tolerance absorbs the float rounding of that subtraction.
    EXPECT_NEAR(distance, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(state.x, 10.8f);
    EXPECT_EQ(m_Facade.MoveBy(state, distance), MoveResult::ARRIVED) << "already there";
    EXPECT_NEAR(distance, 0.2f, 1e-6f);

    state.targetX = 14.8f;
    distance = 1.0f;
    EXPECT_EQ(m_Facade.MoveBy(state, distance), MoveResult::MOVED);
    EXPECT_FLOAT_EQ(state.x, 11.8f);
    EXPECT_EQ(state.cell.x, 11);
    EXPECT_FLOAT_EQ(distance, 0.0f);
    // With no distance left to spend, the state stays put and the result is NONE, not ARRIVED.
    EXPECT_EQ(m_Facade.MoveBy(state, distance), MoveResult::NONE);

    Block(13, 10);
    // From 11.8 a distance of 3 would reach the target at 14.8, but cell 13 is in the way. The
    // walk ends in cell 12, 0.01 short of the border.
    distance = 3.0f;
    EXPECT_EQ(m_Facade.MoveBy(state, distance), MoveResult::BLOCKED);
    EXPECT_FLOAT_EQ(distance, 3.0f) << "a blocked walk takes nothing off";
    EXPECT_EQ(state.cell.x, 12);
    EXPECT_FLOAT_EQ(state.x, 12.99f) << "kept off the blocked column";
}

TEST_F(CollisionTest, MoveByFirstLeavesABlockedCell)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> blocked;
        Cell start;
        Cell cell;
        float x, y;
    };
    // The start cell and all eight of its neighbours, so there is no open cell to step out to.
    const std::vector<std::pair<int, int>> ring300 = {{300, 10}, {300, 11}, {300, 9}, {301, 10}, {299, 10},
                                                       {301, 11}, {301, 9}, {299, 9}, {299, 11}};
    // An open cell is entered 0.1 inside its border, as in 41.1 and 40.9. In the last row the
    // mover lands in the middle of (299, 11), which is itself on the blocked list.
    const Case cases[] = {
        {"into the cell below", {{40, 40}}, {40, 40}, {40, 41}, 40.9f, 41.1f},
        {"into the first open neighbour", {{40, 40}, {40, 41}, {40, 39}}, {40, 40}, {41, 40}, 41.1f, 40.9f},
        {"no open neighbour, past the middle", ring300, {300, 10}, {299, 11}, 299.5f, 11.5f},
    };
    for (const Case& c : cases) {
        m_Map.blocked = {c.blocked.begin(), c.blocked.end()};
        MoveState state;
        state.cell = c.start;
        state.x = static_cast<float>(c.start.x) + 0.5f;
        state.y = static_cast<float>(c.start.y) + 0.5f;
        // The target lies five cells to the right, but leaving the blocked cell comes first: it
        // uses up the whole distance, and the call returns NONE.
        state.targetX = state.x + 5.0f;
        state.targetY = state.y;
        float distance = 1.0f;
        EXPECT_EQ(m_Facade.MoveBy(state, distance), MoveResult::NONE) << c.what;
        EXPECT_FLOAT_EQ(distance, 0.0f) << c.what;
        EXPECT_EQ(state.cell.x, c.cell.x) << c.what;
        EXPECT_EQ(state.cell.y, c.cell.y) << c.what;
        EXPECT_FLOAT_EQ(state.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(state.y, c.y) << c.what;
    }
}

TEST_F(CollisionTest, AWalkRestsOffTheBorderOfACellItCannotEnter)
{
    for (int y = 0; y < 20; ++y)
        Block(11, y);
    WalkState state;
    state.cell = {10, 5};
    state.x = 10.5f;
    state.y = 5.5f;
    // Each offset is added to the position reached so far: 10.5 + 0.2 + 0.295 = 10.995. That is
    // still in cell 10, so the walk succeeds, but it is pulled back to 10.99 because column 11 is
    // blocked.
    const GroundPosition offsets[] = {{0.2f, 0.0f}, {0.295f, 0.0f}};
    EXPECT_EQ(m_Facade.WalkPoints(offsets, state), WalkResult::WALKED);
    EXPECT_EQ(state.cell.x, 10);
    EXPECT_FLOAT_EQ(state.x, 10.99f);
    EXPECT_FLOAT_EQ(state.y, 5.5f);

    // Toward an open neighbour the border may be touched, unless the diagonal is blocked.
    state = {{5, 5}, 5.5f, 5.5f};
    const GroundPosition up[] = {{0.0f, 0.495f}};
    EXPECT_EQ(m_Facade.WalkPoints(up, state), WalkResult::WALKED);
    EXPECT_FLOAT_EQ(state.y, 5.995f);
    // (10, 6) is open, so y alone could go to 5.995 as above. With x also at the border, the
    // blocked diagonal pulls both back.
    state = {{10, 5}, 10.995f, 5.5f};
    EXPECT_EQ(m_Facade.WalkPoints(up, state), WalkResult::WALKED);
    EXPECT_FLOAT_EQ(state.x, 10.99f);
    EXPECT_FLOAT_EQ(state.y, 5.99f) << "(11, 6) lies diagonally beyond the corner";

    // A walk into the column stops at it.
    state = {{10, 5}, 10.5f, 5.5f};
    // The first offset would enter column 11, so the walk ends there and the second is not
    // applied: y stays at 5.5.
    const GroundPosition across[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    EXPECT_EQ(m_Facade.WalkPoints(across, state), WalkResult::STOPPED);
    EXPECT_EQ(state.cell.x, 10);
    EXPECT_FLOAT_EQ(state.x, 10.99f);
    EXPECT_FLOAT_EQ(state.y, 5.5f);
}

TEST_F(CollisionTest, FindPathAppendsThePointsAfterTheStart)
{
    // The list already holds a point, which must survive: the path is added behind it. Over open
    // ground that is just the goal, since the start is left out.
    std::vector<GroundPosition> points = {{1.0f, 1.0f}};
    ASSERT_TRUE(m_Facade.FindPath({10, 10}, {40, 20}, points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[1].x, 40.0f);
    EXPECT_FLOAT_EQ(points[1].y, 20.0f);

    // The column spans the full height of the grid, so no way round is left. The failed search
    // must not touch the list.
    for (int y = 0; y < 512; ++y)
        Block(30, y);
    EXPECT_FALSE(m_Facade.FindPath({10, 10}, {40, 20}, points));
    EXPECT_EQ(points.size(), 2u);
}

} // namespace
