// The transform of human dolls: root motion along a direction in each mode and turned with the
// facing, the world matrix, set-position onto blocked cells, path walks with their events and
// re-targeting, stuck walks against a wall, the slide, the velocity and the camera ray.

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "action_rows.h"
#include "camera_double.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human/movement.h"
#include "module/dollstage/doll/human/transform.h"
#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/framedescription.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"
#include "share/collision/object.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "skeleton_file.h"
#include "stage_data_fixture.h"

namespace TransformTesting {

namespace Collision = Framework::Collision;
namespace Linked = Framework::DollStage::Doll::Linked;
using Framework::DollStage::Doll::Human::ITransformObserver;
using Framework::DollStage::Doll::Human::Transfrom::CAnimTransform;
using Platform::Vector2;

// A bone animation of one bone whose root motion runs through the move keys (phase, x, z).
std::string MotionAnimation(const std::vector<std::array<float, 3>>& moves)
{
    // A key holds the offset reached since the start of the loop, not the step since the key
    // before. The last key is therefore what one loop covers, and half a loop of {0, 0, 0}, {1, 0,
    // -1.5} gives -0.75 in z.
    Writers::AnimationMotion motion;
    for (const auto& key : moves)
        motion.moves.push_back({key[0], {key[1], key[2]}});
    // The bone's own lists stay empty, since the transform tests need only the motion block.
    return Writers::AnimationOf({{"Bip01", {}, {}, {}}}, motion);
}

// The animation keys of the fixture, by their second word.
TDoll::AnimationKey KeyOf(std::uint32_t kind) { return {0, kind, 0}; }
constexpr std::uint32_t kWalk = 1;   // 1.5 forward per loop, in a straight line
constexpr std::uint32_t kRun = 2;    // 5.0 forward per loop
constexpr std::uint32_t kSide = 3;   // 1.0 to the animation's +x per loop
// It has no row in the description's file table, so the lookup yields null and the doll gets no
// distance to walk.
constexpr std::uint32_t kStand = 19; // no root motion

// A description that names the fixture's animation files by the key's second word.
class DescriptionStub final : public Linked::IAnimDesc {
public:
    const std::string& GetName() const override { return m_Name; }
    const Entry* FindEntry(const TDoll::AnimationKey&) const override { return nullptr; }
    // A hit overwrites the one record of this object and returns its address, so a record from an
    // earlier call changes with the next hit. The style word of the key plays no part here.
    const Linked::AnimRecord* Find(const TDoll::AnimationKey& key) override
    {
        static const std::map<std::uint32_t, std::string> kFiles = {{kWalk, "walk.ani"}, {kRun, "run.ani"}, {kSide, "side.ani"}};
        const auto file = kFiles.find(key.kind);
        if (file == kFiles.end())
            return nullptr;
        m_Record.file = file->second;
        return &m_Record;
    }
    const Framework::Article::Action::IFlyweight* GetCategory() const override { return nullptr; }
    const std::string& GetSkeleton() const override { return m_Name; }
    bool IsKnown() const override { return true; }

private:
    std::string m_Name = "fixture";
    Linked::AnimRecord m_Record;
};

// The world as the transform sees it: flat ground at height 0.5, a wall at x = wallX that no walk
// crosses, and paths scripted by (start cell, goal cell).
class FacadeStub final : public Collision::IFacade {
public:
    using CellPair = std::pair<std::pair<int, int>, std::pair<int, int>>;

    // Registered for as long as it lives. As a member of the fixture it is in place before SetUp
    // makes the transform.
    FacadeStub() { Register(this); }
    ~FacadeStub() override { Unregister(); }

    bool HitTest(const Collision::Ray&) override { return false; }
    bool Pick(const Collision::Ray&, Collision::Hit&) override { return false; }
    bool PickGround(const Collision::Ray&, Collision::Hit&) override { return false; }
    // Expected heights in the tests are this 0.5 plus the doll's height offset, such as 0.5 + 0.25
    // = 0.75.
    float GetHeight(const Collision::GroundPosition&) override { return 0.5f; }
    bool GetGroundKind(const Collision::GroundPosition&, std::uint32_t&) override { return false; }
    float GetRadius(std::uint32_t) override { return 0.0f; }
    // Only a scripted pair of cells has a path. A pair scripted with no points still succeeds,
    // which differs from a pair that is missing, and found points are appended to what the caller
    // already holds.
    bool FindPath(const Collision::Cell& from, const Collision::Cell& to, std::vector<Collision::GroundPosition>& points) override
    {
        const auto path = paths.find({{from.x, from.y}, {to.x, to.y}});
        if (path == paths.end())
            return false;
        points.insert(points.end(), path->second.begin(), path->second.end());
        return true;
    }
    // Takes one straight step toward the target and lowers the distance by what was walked, so
    // that the caller can spend the rest on its next waypoint. The y members hold the world's z.
    Collision::MoveResult MoveBy(Collision::MoveState& state, float& distance) override
    {
        if (distance < 0.000001f)
            return Collision::MoveResult::NONE;
        const float dx = state.targetX - state.x, dz = state.targetY - state.y;
        const float length = std::sqrt(dx * dx + dz * dz);
        // Already on the target: the division below would have a length of zero, and the distance
        // stays unspent.
        if (length < 0.000001f)
            return Collision::MoveResult::ARRIVED;
        // The step ends at the target at the latest. With 1.0 to go and a distance of 1.5 it is
        // 1.0, and 0.5 is left over.
        const float step = std::min(length, distance);
        const Collision::GroundPosition offset = {dx / length * step, dz / length * step};
        // A blocked step returns before the distance is lowered, though the state may have moved
        // up to the wall.
        if (WalkPoints({&offset, 1}, state) == Collision::WalkResult::STOPPED)
            return Collision::MoveResult::BLOCKED;
        distance -= step;
        // The distance is already lowered here, so adding the step gives back what it was on
        // entry. The comparison is strict: a target exactly as far as the distance counts as
        // MOVED, and the next call finds it reached by the length check above.
        return length < distance + step ? Collision::MoveResult::ARRIVED : Collision::MoveResult::MOVED;
    }
    // The offsets are steps relative to the current position, added one after the other. The first
    // one that passes the wall ends the walk and the rest are dropped.
    Collision::WalkResult WalkPoints(std::span<const Collision::GroundPosition> offsets, Collision::WalkState& state) override
    {
        for (const Collision::GroundPosition& offset : offsets) {
            state.x += offset.x;
            state.y += offset.y;
            // Has to be read before the clamp below, after which x can no longer exceed the wall.
            // Standing exactly on the wall does not count as stopped.
            const bool stopped = state.x > wallX;
            state.x = std::min(state.x, wallX);
            // The cast cuts off the fraction, so (2.5, 3.5) lies in cell (2, 3). The scripted
            // paths are looked up by such cells.
            state.cell = {static_cast<std::int32_t>(state.x), static_cast<std::int32_t>(state.y)};
            if (stopped)
                return Collision::WalkResult::STOPPED;
        }
        return Collision::WalkResult::WALKED;
    }

    // Far beyond the positions the tests walk to, so there is no wall until a test lowers it.
    float wallX = 1000.0f;
    std::map<CellPair, std::vector<Collision::GroundPosition>> paths;
};

// A map face whose blocked cells the test lists.
class MapFaceStub final : public Collision::IMap {
public:
    MapFaceStub() { Register(this); }
    ~MapFaceStub() override { Unregister(); }
    bool HitTest(const Collision::Ray&) override { return false; }
    bool Pick(const Collision::Ray&, Collision::Hit&) override { return false; }
    bool GetHeight(const Collision::GroundPosition&, float&) override { return false; }
    bool GetGroundKind(const Collision::GroundPosition&, std::uint32_t&) override { return false; }
    // Cells that are not listed are movable, so an empty set blocks nothing.
    bool IsMovableCell(const Collision::Cell& cell) override { return blocked.count({cell.x, cell.y}) == 0; }

    std::set<std::pair<int, int>> blocked;
};

// An object registry that keeps the camera rays it is given.
class ObjectsStub final : public Collision::Object::IReference {
public:
    ObjectsStub() { Register(this); }
    ~ObjectsStub() override { Unregister(); }
    bool Add(Collision::IObject*) override { return false; }
    bool Remove(std::uint32_t) override { return false; }
    Collision::IObject* Find(std::uint32_t) override { return nullptr; }
    bool Pick(const Collision::Ray&, Collision::Hit&) override { return false; }
    void UpdateOcclusion(const Collision::Ray& ray, float limit) override { rays.emplace_back(ray, limit); }
    bool GetHeight(const Collision::GroundPosition&, float&) override { return false; }
    bool GetGroundKind(const Collision::GroundPosition&, std::uint32_t&) override { return false; }
    void RefreshAll() override {}

    std::vector<std::pair<Collision::Ray, float>> rays;
};

// The id is the one the camera test gives its camera's owner. In the events the tests expect 0 for
// a walk that reached its goal and 1 for one that was blocked.
class ObserverStub final : public ITransformObserver {
public:
    std::uint32_t GetDollId() const override { return 42; }
    void OnMovementEvent(std::uint32_t kind) override { events.push_back(kind); }
    std::vector<std::uint32_t> events;
};

// The look-at point is 4 straight ahead of the eye along +z, which makes the expected ray easy to
// read: origin height 10, direction (0, 0, 1), limit 4.
class CameraOwnedBy final : public CameraDouble {
public:
    explicit CameraOwnedBy(std::uint32_t owner) : m_Owner(owner) {}
    std::uint32_t GetOwner() const override { return m_Owner; }
    Platform::Vector3 GetEye() const override { return {0, 10, 0}; }
    Platform::Vector3 GetLookAt() const override { return {0, 10, 4}; }
    float GetDistance() const override { return 4.0f; }

private:
    std::uint32_t m_Owner;
};

// Gives each test the three motion files, the flat world and a new transform that reports to the
// observer. Tests that loop over cases make the transform anew, so that no walk or facing is
// carried from one case to the next.
class TransformTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        // Forward in an animation's own space is -z.
        data->Write("Anim/walk.ani", MotionAnimation({{0, 0, 0}, {1, 0, -1.5f}}));
        data->Write("Anim/run.ani", MotionAnimation({{0, 0, 0}, {1, 0, -5}}));
        data->Write("Anim/side.ani", MotionAnimation({{0, 0, 0}, {1, 1, 0}}));
        transform = std::make_unique<CAnimTransform>(&description);
        // The observer belongs to one transform. A test that makes its own has to set it again if
        // it looks at the events.
        transform->SetObserver(&observer);
    }

    void TearDown() override
    {
        // The transform goes first, while the description and observer it was given still exist
        // and before the base takes down its data.
        transform.reset();
        StageDataTest::TearDown();
    }

    // Ground positions and directions are two-dimensional, so the y of the result is the world's
    // z.
    Vector2 Position() const
    {
        Vector2 p;
        transform->GetPosition(p.x, p.y);
        return p;
    }
    Vector2 Direction() const
    {
        Vector2 d;
        transform->GetDirection(d.x, d.y);
        return d;
    }
    // The mode travels in the command's count and the factor in its value. A failed ASSERT in a
    // helper leaves only the helper, so the calling test would run on.
    void DirectionMove(const Vector2& direction, std::int32_t mode, float factor, std::uint8_t notify = 0)
    {
        TDoll::CDirectionMoveCmd command;
        command.directionX = direction.x;
        command.directionZ = direction.y;
        command.flag = notify;
        command.count = mode;
        command.value = factor;
        ASSERT_TRUE(transform->Execute(command));
    }
    // With keep set, a walk under way may hold on to its next waypoint when it is given a new
    // destination.
    void PathMove(float x, float z, std::uint8_t keep = 0)
    {
        TDoll::CPathFindMoveCmd command;
        command.destinationX = x;
        command.destinationZ = z;
        command.flags[0] = 1;
        command.flags[3] = keep;
        ASSERT_TRUE(transform->Execute(command));
    }

    FacadeStub facade;
    DescriptionStub description;
    ObserverStub observer;
    // Declared last, so it is destroyed before the facade, description and observer above it.
    std::unique_ptr<CAnimTransform> transform;
};

TEST_F(TransformTest, DirectionMoveShapesTheRootMotionByItsMode)
{
    struct Case {
        std::uint32_t animation;
        std::int32_t mode;
        float factor, scale;
        std::vector<std::pair<float, float>> advances;  // phases
        float travelled;
    };
    // Mode 0 takes the root motion as it is, mode 1 stretches a loop to the factor, mode 2
    // multiplies by the factor (2 x 1.5 = 3) and mode 3 cuts the way off at the factor. In the
    // mode 3 row the first advance gives 0.2 x 5 = 1, the second would add 2 but stops at 2 in
    // all, and the third adds nothing.
    const Case cases[] = {
        {kWalk, 0, 1.0f, 1.0f, {{0, 0.5f}, {0.5f, 1}}, 1.5f},
        {kWalk, 1, 3.0f, 1.0f, {{0, 1}}, 3.0f},  // one loop covers the factor
        {kWalk, 1, 3.0f, 2.0f, {{0, 1}}, 6.0f},  // times the scale
        {kWalk, 2, 2.0f, 1.0f, {{0, 1}}, 3.0f},
        {kRun, 3, 2.0f, 1.0f, {{0, 0.2f}, {0.2f, 0.6f}, {0.6f, 1}}, 2.0f},  // stops at the factor
        {kStand, 0, 1.0f, 1.0f, {{0, 1}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "animation " << c.animation << " mode " << c.mode << " scale " << c.scale);
        transform = std::make_unique<CAnimTransform>(&description);
        // Placed facing +z while the move goes to +x, so the direction check below also shows that
        // the command turns the doll, even in the row without root motion.
        transform->Place({10, 10}, {0, 1}, 0, c.scale);
        transform->SetAnimation(KeyOf(c.animation));
        DirectionMove({1, 0}, c.mode, c.factor);
        for (const auto& [from, to] : c.advances)
            transform->Advance(from, to, 0.1f);
        EXPECT_NEAR(Position().x, 10 + c.travelled, 1e-4f);
        EXPECT_NEAR(Position().y, 10, 1e-4f);
        EXPECT_EQ(Direction().x, 1.0f);
    }
}

TEST_F(TransformTest, TheRootMotionsHeightTrackIsTakenAlongWithItsMoveTrack)
{
    Writers::AnimationMotion motion;
    motion.moves = {{0.0f, {0.0f, 0.0f}}, {1.0f, {0.0f, -1.0f}}};
    motion.heights = {{0.0f, 0.0f}, {1.0f, 2.0f}};
    data->Write("Anim/hop.ani", Writers::AnimationOf({{"Bip01", {}, {}, {}}}, motion));

    Framework::DollStage::Doll::Human::Transfrom::CMovement movement;
    // Before an animation is set the height track can be sampled and is flat.
    EXPECT_EQ(movement.GetJumps().Sample(0.5f), 0.0f);
    movement.SetAnimation("hop.ani");
    ASSERT_NE(movement.GetAnimation(), nullptr);
    // Both tracks are interpolated between their keys: halfway, the height is half of 2 and the
    // move half of -1.
    EXPECT_NEAR(movement.GetJumps().Sample(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(movement.Sample(0.5f).y, -0.5f, 1e-5f);

    // An animation without root motion, and a reset, leave a flat height track.
    movement.SetAnimation("walk.ani");
    // walk.ani has move keys but no height keys, so the heights of the hop must not survive the
    // change of animation.
    EXPECT_EQ(movement.GetJumps().Sample(0.5f), 0.0f);
    // Loaded again so that the reset has a height track to clear.
    movement.SetAnimation("hop.ani");
    movement.Reset();
    EXPECT_EQ(movement.GetJumps().Sample(0.5f), 0.0f);
}

TEST_F(TransformTest, RootMotionTurnsWithTheFacing)
{
    transform->Place({10, 10}, {0, 1}, 0, 1);
    transform->SetAnimation(KeyOf(kSide));
    DirectionMove({0, 1}, 0, 1);
    transform->Advance(0, 1, 0.5f);
    // The animation's +x is the left of its forward (-z); facing +z, the doll steps to -x.
    EXPECT_NEAR(Position().x, 9.0f, 1e-5f);
    EXPECT_NEAR(Position().y, 10.0f, 1e-5f);
    // The velocity is the way of the last advance over its time: -1 in 0.5 seconds is -2.
    float vx = 0, vz = 0;
    transform->GetVelocity(vx, vz);
    EXPECT_NEAR(vx, -2.0f, 1e-4f);
    EXPECT_TRUE(transform->IsMoving());

    // A time of zero must give a velocity of zero, not a division by it.
    transform->Advance(0, 1, 0);  // moved, but no time passed
    transform->GetVelocity(vx, vz);
    EXPECT_EQ(vx, 0.0f);
    EXPECT_EQ(vz, 0.0f);
}

TEST_F(TransformTest, WorldMatrixScalesTurnsToTheFacingAndStandsOnTheGround)
{
    transform->Place({3, 4}, {1, 0}, 0.25f, 2);
    EXPECT_FLOAT_EQ(transform->GetHeight(), 0.75f);
    Platform::Matrix world;
    transform->GetWorldMatrix(world);
    // The point is scaled to a length of 2, turned to +x and then moved by (3, 0.75, 4), which
    // gives (5, 0.75, 4).
    const Platform::Vector3 ahead = Platform::Vec3TransformCoord({0, 0, -1}, world);  // the model's forward
    EXPECT_NEAR(ahead.x, 5.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.75f, 1e-5f);
    EXPECT_NEAR(ahead.z, 4.0f, 1e-5f);

    SMeshInstance instance;
    transform->FillInstance(instance);
    EXPECT_EQ(instance.position.x, 3.0f);
    EXPECT_EQ(instance.position.y, 0.75f);
    EXPECT_EQ(instance.scale, 2.0f);
    // The instance keeps its scale apart from its rotation, so the turned vector still has a
    // length of 1, where the world matrix gave 2.
    const Platform::Vector3 turned = Platform::Vec3TransformCoord({0, 0, -1}, Math::MatrixFromQuat(instance.rotation));
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
}

TEST_F(TransformTest, TheInstanceFacingFollowsEveryChangeOfDirection)
{
    const auto expectFacing = [&](const Vector2& direction) {
        SMeshInstance instance;
        transform->FillInstance(instance);
        // Compared exactly, without a tolerance: the instance must hold the very rotation that
        // this function gives for the current direction.
        const Platform::Quaternion expected = Math::RotationFromDirection2D(direction);
        EXPECT_EQ(instance.rotation.x, expected.x);
        EXPECT_EQ(instance.rotation.y, expected.y);
        EXPECT_EQ(instance.rotation.z, expected.z);
        EXPECT_EQ(instance.rotation.w, expected.w);
    };
    expectFacing({0, 1});  // before it is placed
    transform->Place({3, 4}, {1, 0}, 0, 1);
    expectFacing({1, 0});
    expectFacing({1, 0});  // asked again without a change
    TDoll::CSetPositionCmd command;
    command.positionX = 3.0f;
    command.positionZ = 4.0f;
    command.directionX = -0.0f;
    command.directionZ = -1.0f;
    command.factor = 1.0f;
    ASSERT_TRUE(transform->Execute(command));
    expectFacing({-0.0f, -1.0f});
    // -0.0f == 0.0f is true, so a check for changes that compares the directions with == would
    // miss this command and keep the rotation before it.
    command.directionX = 0.0f;  // equal as a number, a rotation of its own
    ASSERT_TRUE(transform->Execute(command));
    expectFacing({0.0f, -1.0f});
    transform->Place({3, 4}, {0.6f, 0.8f}, 0, 2);
    expectFacing({0.6f, 0.8f});
}

TEST_F(TransformTest, SetPositionOntoABlockedCellTakesTheLastMovableCellAround)
{
    // Local to this test; the other tests run without a map face.
    MapFaceStub map;
    struct Case {
        std::set<std::pair<int, int>> blocked;
        std::pair<int, int> cell;
    };
    // Only the cells one lower in x, in z or in both are tried, and a later movable one replaces
    // an earlier one. The last row shows the limit: (6, 5) is still movable there but is not
    // taken.
    const Case cases[] = {
        {{}, {5, 5}},
        {{{5, 5}}, {5, 4}},                          // (4, 4), (4, 5), (5, 4) movable: the last
        {{{5, 5}, {5, 4}}, {4, 5}},
        {{{5, 5}, {5, 4}, {4, 5}, {4, 4}}, {5, 5}},  // none movable: its own cell
    };
    for (const Case& c : cases) {
        map.blocked = c.blocked;
        TDoll::CSetPositionCmd command;
        command.positionX = 5.0f;
        command.positionZ = 5.0f;
        command.directionX = -1.0f;
        command.value = 1.5f;   // height offset
        command.factor = 3.0f;  // scale
        ASSERT_TRUE(transform->Execute(command));
        EXPECT_EQ(transform->GetCell().x, c.cell.first);
        EXPECT_EQ(transform->GetCell().y, c.cell.second);
    }
    EXPECT_EQ(transform->GetScale(), 3.0f);
    EXPECT_EQ(transform->GetHeightOffset(), 1.5f);
    // Set-position stores the offset, but the ground is only asked for its height during an
    // advance.
    EXPECT_EQ(transform->GetHeight(), 0.0f) << "not before the next advance";
    EXPECT_EQ(Direction().x, -1.0f);
    // An advance without any phase still refreshes the height: 0.5 + 1.5 = 2.
    transform->Advance(0, 0, 0.1f);
    EXPECT_EQ(transform->GetHeight(), 2.0f);
}

TEST_F(TransformTest, APathOfTheStartCellAloneIsReachedAtTheFirstAdvanceThatHasABudget)
{
    // Found but without points, as when the path has nothing beyond the start cell.
    facade.paths[{{2, 2}, {2, 3}}] = {};
    transform->Place({2.5f, 2.5f}, {0, 1}, 0, 1);
    PathMove(2.5f, 3.5f);
    transform->SetAnimation(KeyOf(kStand));
    // Standing has no root motion, so there is no distance to spend and the arrival is not yet
    // reported.
    transform->Advance(0, 1, 0.1f);
    EXPECT_TRUE(observer.events.empty()) << "no budget";
    transform->SetAnimation(KeyOf(kWalk));
    transform->Advance(0, 0.1f, 0.1f);
    EXPECT_THAT(observer.events, testing::ElementsAre(0u));
    // The goal is at z 3.5, yet the doll stays where it is, because the path has no waypoint to
    // walk to.
    EXPECT_EQ(Position().x, 2.5f);
    EXPECT_EQ(Position().y, 2.5f);
}

TEST_F(TransformTest, APathWalkFollowsItsWaypointsAndIsReachedAtTheEnd)
{
    facade.paths[{{0, 0}, {3, 2}}] = {{1.5f, 0.5f}, {3.5f, 2.5f}};
    transform->Place({0.5f, 0.5f}, {0, 1}, 0, 1);
    transform->SetAnimation(KeyOf(kWalk));  // 0.15 per tenth of a loop
    PathMove(3.5f, 2.5f);
    transform->Advance(0, 0.2f, 0.1f);
    EXPECT_NEAR(Position().x, 0.8f, 1e-5f);
    EXPECT_NEAR(Direction().x, 1.0f, 1e-5f);
    // The path is 1 + 2.83 = 3.83 long and an advance covers 0.3, so about 13 advances reach the
    // end. The limit of 20 keeps a walk that never arrives from looping for ever.
    for (int i = 0; i < 20 && observer.events.empty(); ++i)
        transform->Advance(0, 0.2f, 0.1f);
    EXPECT_THAT(observer.events, testing::ElementsAre(0u));
    EXPECT_NEAR(Position().x, 3.5f, 1e-4f);
    EXPECT_NEAR(Position().y, 2.5f, 1e-4f);
    EXPECT_NEAR(Direction().x, std::sqrt(0.5f), 1e-4f) << "arriving keeps the facing of the last step";
}

// A step long enough to reach the target at once (a slow frame's) leaves the doll facing the way
// it walked, as the shorter steps of a fast frame rate do: straight on and along waypoints.
TEST_F(TransformTest, AWalkReachedInOneStepFacesTheWayItWent)
{
    struct Case {
        const char* what;
        bool waypoints;
    };
    for (const Case& c : {Case{"straight on", false}, Case{"along a waypoint", true}}) {
        SCOPED_TRACE(c.what);
        // Without a scripted path FindPath fails, and the doll walks straight to its goal.
        facade.paths.clear();
        if (c.waypoints)
            facade.paths[{{0, 0}, {1, 1}}] = {{1.5f, 1.5f}};
        observer.events.clear();
        transform = std::make_unique<CAnimTransform>(&description);
        transform->SetObserver(&observer);
        // Faces away from the goal at first, so the facing checked below can only come from the
        // step itself. The goal is 1.41 away and the loop covers 1.5, so one advance reaches it.
        transform->Place({0.5f, 0.5f}, {0, -1}, 0, 1);
        transform->SetAnimation(KeyOf(kWalk));  // 1.5 a loop: the whole loop walks past the target
        PathMove(1.5f, 1.5f);
        transform->Advance(0, 1, 1.0f);
        EXPECT_THAT(observer.events, testing::ElementsAre(0u));
        EXPECT_NEAR(Position().x, 1.5f, 1e-5f);
        EXPECT_NEAR(Position().y, 1.5f, 1e-5f);
        EXPECT_NEAR(Direction().x, std::sqrt(0.5f), 1e-5f);
        EXPECT_NEAR(Direction().y, std::sqrt(0.5f), 1e-5f);
    }
}

TEST_F(TransformTest, RetargetingKeepsTheNextWaypointWhileTheDetourIsAtMostAFifthLonger)
{
    struct Case {
        float detourEnd;  // where the detour from the next waypoint ends
        bool kept;
    };
    // The new path from (0.5, 0.5) to (10.5, 0.5) is 10 long; through the next waypoint (0.5, 2.5)
    // the detour is 2 + the distance from there to its end.
    const Case cases[] = {{10.5f, true}, {12.5f, false}};
    for (const Case& c : cases) {
        facade.paths.clear();
        // The first walk has (0.5, 2.5) as its next waypoint. No advance comes between the two
        // commands, so the second one still finds the doll at its start.
        facade.paths[{{0, 0}, {0, 9}}] = {{0.5f, 2.5f}, {0.5f, 5.5f}, {0.5f, 9.5f}};
        facade.paths[{{0, 0}, {10, 0}}] = {{5.5f, 0.5f}, {10.5f, 0.5f}};
        // Only the length of this path matters to the choice, which is why its end may lie off the
        // goal.
        facade.paths[{{0, 2}, {10, 0}}] = {{c.detourEnd, 2.5f}};
        transform = std::make_unique<CAnimTransform>(&description);
        transform->Place({0.5f, 0.5f}, {0, 1}, 0, 1);
        PathMove(0.5f, 9.5f);
        PathMove(10.5f, 0.5f, 1);
        // 2 + 10 is within 1.2 x 10; 2 + 12 is not.
        transform->SetAnimation(KeyOf(kWalk));
        // A step of 0.15 is shorter than the first leg of either path, so the facing tells which
        // waypoint the doll is heading for.
        transform->Advance(0, 0.1f, 0.1f);
        if (c.kept)
            EXPECT_NEAR(Direction().y, 1.0f, 1e-5f) << "toward the kept waypoint";
        else
            EXPECT_NEAR(Direction().x, 1.0f, 1e-5f) << "along the new path";
    }
}

TEST_F(TransformTest, AWalkAgainstAWallIsBlockedOnlyAfterFiveStuckSteps)
{
    facade.wallX = 10.0f;
    transform->Place({10, 10}, {1, 0}, 0, 1);
    transform->SetAnimation(KeyOf(kWalk));
    DirectionMove({1, 0}, 0, 1, 1);
    // The doll stands on the wall already, so the steps of 0.15 gain no ground. Five in a row stay
    // silent and the sixth reports.
    for (int step = 1; step <= 5; ++step) {
        transform->Advance(0, 0.1f, 0.1f);
        EXPECT_TRUE(observer.events.empty()) << "step " << step;
    }
    transform->Advance(0, 0.1f, 0.1f);
    EXPECT_THAT(observer.events, testing::ElementsAre(1u));

    // A walk that gets 0.05 or more before the wall is blocked at once.
    observer.events.clear();
    // From 9.9 the walk gains 0.1 before it meets the wall at 10, which is over the 0.05, so the
    // first advance reports.
    transform->Place({9.9f, 10}, {1, 0}, 0, 1);
    DirectionMove({1, 0}, 0, 1, 1);
    transform->SetAnimation(KeyOf(kWalk));
    transform->Advance(0, 1, 0.1f);
    EXPECT_THAT(observer.events, testing::ElementsAre(1u));
    EXPECT_EQ(Position().x, 10.0f);
}

TEST_F(TransformTest, ASlideGoesOutForHalfItsTimeAndComesBack)
{
    transform->Place({10, 10}, {0, 1}, 0, 1);
    TDoll::CSlideCmd slide;
    // The slide moves by direction times time: 5 x 0.2 = 1 out in the first half, and the same way
    // back in the second.
    slide.directionX = 5.0f;
    slide.b = 0.4f;  // seconds
    ASSERT_TRUE(transform->Execute(slide));
    // The phases stand still, so the slide runs on the elapsed time alone.
    transform->Advance(0, 0, 0.2f);
    EXPECT_NEAR(Position().x, 11.0f, 1e-5f);
    transform->Advance(0, 0, 0.2f);
    EXPECT_NEAR(Position().x, 10.0f, 1e-5f);
    transform->Advance(0, 0, 0.2f);
    EXPECT_NEAR(Position().x, 10.0f, 1e-5f) << "over";
    EXPECT_FALSE(transform->Execute(TDoll::CStopAnimationCmd()));
}

TEST_F(TransformTest, TheCameraOwnersAdvanceHandsTheCameraRayToTheObjects)
{
    ObjectsStub objects;
    transform->Place({10, 10}, {0, 1}, 0, 1);
    {
        // Its owner is not the observer's doll 42, so this advance must hand over no ray. The
        // scope ends this camera before the next one is made.
        CameraOwnedBy other(7);
        transform->Advance(0, 0.1f, 0.1f);
        EXPECT_TRUE(objects.rays.empty());
    }
    CameraOwnedBy camera(42);
    transform->Advance(0, 0.1f, 0.1f);
    ASSERT_EQ(objects.rays.size(), 1u);
    EXPECT_EQ(objects.rays[0].first.origin.y, 10.0f);
    // Eye to look-at is (0, 0, 4), so the direction handed over is normalized. The camera's
    // distance goes along as the limit.
    EXPECT_EQ(objects.rays[0].first.direction.z, 1.0f);
    EXPECT_EQ(objects.rays[0].second, 4.0f);
}

TEST_F(TransformTest, MoveExtentsAreTheRootMotionBlockScaledLastFourFirst)
{
    transform->Place({0, 0}, {0, 1}, 0, 2);
    Framework::DollStage::Doll::Human::ITransform::MoveExtents extents{};
    transform->GetMoveExtents(extents, KeyOf(kWalk));
    // The walk's -1.5 times the scale of 2. The values stay in the animation's own space, where
    // forward is -z, although the doll faces +z.
    EXPECT_THAT(extents, testing::ElementsAre(0, 0, 0, -3, 0, -3, 0, 0));
    // The array still holds the walk's values, so a key without a motion has to write zeros over
    // them.
    transform->GetMoveExtents(extents, KeyOf(kStand));
    EXPECT_THAT(extents, testing::Each(0.0f));
}

// A character whose weapon style the action files leave without a walk still walks, with the
// bare-handed walk: without a motion his doll would stand where it is and no move would ever be
// reported to the server.
TEST_F(TransformTest, AStyleWithoutItsOwnWalkWalksWithTheBareHandedWalk)
{
    constexpr std::uint8_t kBareHanded = 1, kSword = 3;
    constexpr std::uint32_t kMove = 2, kAttack = 6;
    Framework::Article::Action::Flyweight::Container actions;
    // The sword has a row for the attack but none for the move, while the bare hand has the move.
    // That gap is what the test is about.
    actions.Insert(TestFiles::ActionRowOf(static_cast<std::int32_t>(DollCategory::PC), 0, "fixture",
                                          {{{kBareHanded, static_cast<std::int32_t>(kMove), 0}, "walk.ani"},
                                           {{kSword, static_cast<std::int32_t>(kAttack), 0}, "side.ani"}})
                       .release());
    Linked::AnimDesc::Factory descriptions;
    // The real description takes the place of the fixture's, which ignores the style and so could
    // not show one style falling back on another.
    transform = std::make_unique<CAnimTransform>(descriptions.Get({DollCategory::PC, 0}));
    transform->SetObserver(&observer);
    transform->Place({0.5f, 0.5f}, {0, 1}, 0, 1);
    transform->SetMoveAnimation({kSword, kMove, 0}, 1.5f);
    // No path is scripted between these cells, so the doll walks straight. The goal is 10 away, so
    // one loop of 1.5 ends at z 2 without arriving.
    PathMove(0.5f, 10.5f);
    transform->Advance(0, 1, 1.0f);
    EXPECT_NEAR(Position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(Position().y, 2.0f, 1e-5f) << "one loop of the bare-handed walk";

    // The style's own motion is played where the files give it.
    Framework::DollStage::Doll::Human::ITransform::MoveExtents extents{};
    // The attack's own side step shows as 1 in x. A fall back to the walk would show -1.5 in z
    // instead.
    transform->GetMoveExtents(extents, {kSword, kAttack, 0});
    EXPECT_THAT(extents, testing::ElementsAre(0, 0, 1, 0, 0, 0, 1, 0));
}

} // namespace TransformTesting
