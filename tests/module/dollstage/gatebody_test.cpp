// The gate body of human dolls: its mesh-status table, the linked bodies it makes, removes and
// hands commands to, the nearest hit, the bounds, and the animation it plays, remembers while
// inactive and replays.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "body_doubles.h"
#include "module/dollstage/doll/linked/gatebody.h"

namespace GateBodyTesting {

using BodyDoubles::CallLog;
using BodyDoubles::ConstructDouble;
using BodyDoubles::LinkedBodyDouble;
using Framework::DollStage::Doll::Linked::CGateBody;
using Framework::DollStage::Doll::Linked::MeshStatus;
using Framework::DollStage::Doll::Linked::MeshStatusRef;
using testing::ElementsAre;

MeshStatusRef StatusOf(std::uint8_t id)
{
    auto status = std::make_shared<MeshStatus>();
    status->id = id;
    return status;
}

std::unique_ptr<TDoll::CCreateLinkedBodyCmd> CreateCommand(const std::string& body, const std::string& parent = "")
{
    auto command = std::make_unique<TDoll::CCreateLinkedBodyCmd>();
    command->body = body;
    command->bone = parent;
    return command;
}

std::unique_ptr<TDoll::CDestroyLinkedBodyCmd> DestroyCommand(const std::string& body)
{
    auto command = std::make_unique<TDoll::CDestroyLinkedBodyCmd>();
    command->body = body;
    return command;
}

class GateBodyTest : public testing::Test {
protected:
    // Makes linked bodies of the names through create commands; answers the doubles.
    std::vector<LinkedBodyDouble*> Attach(const std::vector<std::string>& names)
    {
        std::vector<LinkedBodyDouble*> made;
        for (const std::string& name : names) {
            made.push_back(construct.Prepare(name));
            EXPECT_TRUE(gate.Execute(*CreateCommand(name))) << name;
        }
        log.clear();
        return made;
    }

    CallLog log;
    ConstructDouble construct{log};
    CGateBody gate;
};

// Each row: an operation on the table ("add", "remove") with its id, then what the table holds.
TEST_F(GateBodyTest, StatusTableKeepsLowIdsAndOneRisingTop)
{
    const MeshStatusRef first = StatusOf(7);
    const MeshStatusRef second = StatusOf(7);
    gate.AddStatus(7, first);
    gate.AddStatus(7, second);
    EXPECT_EQ(gate.FindStatus(7), first) << "an id up to 100 keeps its first status";
    gate.AddStatus(100, second);
    EXPECT_EQ(gate.FindStatus(100), second);
    EXPECT_FALSE(gate.HasTopStatus()) << "100 is a table id";
    gate.RemoveStatus(7);
    EXPECT_EQ(gate.FindStatus(7), nullptr);
    EXPECT_FALSE(gate.IsStatusTableEmpty());

    struct Step {
        const char* operation;
        std::uint8_t id;
        std::uint8_t topAfter;
    };
    const Step steps[] = {
        {"add", 150, 150},    // the first top id
        {"add", 120, 150},    // a smaller id does not replace it
        {"add", 150, 150},    // nor does the same one
        {"remove", 120, 150}, // only the top id clears it
        {"add", 200, 200},    // a greater one replaces it
        {"remove", 150, 200},
        {"remove", 200, 0},
        {"add", 101, 101},
    };
    for (const Step& step : steps) {
        if (std::string(step.operation) == "add")
            gate.AddStatus(step.id, StatusOf(step.id));
        else
            gate.RemoveStatus(step.id);
        std::uint8_t top = 0xFF;
        const MeshStatusRef status = gate.GetTopStatus(top);
        EXPECT_EQ(top, step.topAfter) << step.operation << " " << int(step.id);
        EXPECT_EQ(gate.HasTopStatus(), step.topAfter != 0);
        EXPECT_EQ(status != nullptr ? status->id : 0, step.topAfter);
    }
    gate.RemoveStatus(100);
    EXPECT_TRUE(gate.IsStatusTableEmpty()) << "the top entry is not in the table";
}

TEST_F(GateBodyTest, CreateCommandsMakeBodiesOnlyForTheGate)
{
    LinkedBodyDouble* sword = Attach({"sword"})[0];
    EXPECT_EQ(sword->parent, &gate);
    ASSERT_EQ(gate.GetBodies().size(), 1u);

    // The construct makes none: not taken, and offered to nobody else.
    EXPECT_FALSE(gate.Execute(*CreateCommand("shield")));
    EXPECT_THAT(log, ElementsAre("create shield"));
    log.clear();

    // A create command naming a parent goes to the linked bodies; none takes it.
    EXPECT_FALSE(gate.Execute(*CreateCommand("gem", "nowhere")));
    EXPECT_THAT(log, ElementsAre("sword execute 48"));
    EXPECT_EQ(gate.GetBodies().size(), 1u);

    // Without a construct nothing is made.
    CGateBody alone;
    EXPECT_FALSE(alone.Execute(*CreateCommand("sword")));
}

TEST_F(GateBodyTest, DestroyRemovesTheFirstOfTheNameOrReachesDeeper)
{
    std::vector<LinkedBodyDouble*> bodies = Attach({"sword", "shield", "sword"});
    bodies[2]->takes = {TDoll::kDestroyLinkedBody};

    EXPECT_TRUE(gate.Execute(*DestroyCommand("sword")));
    EXPECT_THAT(log, ElementsAre("sword deleted"));
    ASSERT_EQ(gate.GetBodies().size(), 2u);
    EXPECT_EQ(gate.GetBodies()[0].get(), bodies[1]);
    log.clear();

    // No direct body is named "gem": the command goes down the list until one takes it.
    EXPECT_TRUE(gate.Execute(*DestroyCommand("gem")));
    EXPECT_THAT(log, ElementsAre("shield execute 49", "sword execute 49"));
    log.clear();

    // Any other command too, and nobody taking it answers false.
    EXPECT_FALSE(gate.Execute(TDoll::CMeshCommand()));
    EXPECT_THAT(log, ElementsAre("shield execute 1", "sword execute 1"));
}

TEST_F(GateBodyTest, NearestHitWinsAndATieKeepsTheEarlier)
{
    std::vector<LinkedBodyDouble*> bodies = Attach({"a", "b", "c", "d"});
    const Platform::Vector3 points[] = {{0, 0, 5}, {0, 0, 3}, {3, 0, 0}, {0, 0, 1}};
    for (std::size_t index = 0; index < bodies.size(); ++index) {
        bodies[index]->hits = index != 3;  // the nearest one misses
        bodies[index]->id = static_cast<std::uint32_t>(index + 1);
        bodies[index]->point = points[index];
    }
    Framework::DollStage::Doll::Linked::IntersectQuery ray;
    ray.direction = {0, 0, 1};
    Framework::DollStage::Doll::Linked::PickResult hit;
    ASSERT_TRUE(gate.Intersect(ray, hit));
    EXPECT_EQ(hit.id, 2u) << "b and c lie 3 from the origin; b came first";

    for (LinkedBodyDouble* body : bodies)
        body->hits = false;
    hit = {};
    EXPECT_FALSE(gate.Intersect(ray, hit));
    EXPECT_EQ(hit.id, 0u);
}

TEST_F(GateBodyTest, BoundsAreTheUnionOfTheLinkedBodies)
{
    Math::Box box;
    gate.GetBounds(box);
    EXPECT_EQ(box.low, (Platform::Vector3{-1, -1, -1}));
    EXPECT_EQ(box.high, (Platform::Vector3{1, 1, 1}));

    std::vector<LinkedBodyDouble*> bodies = Attach({"a", "b"});
    bodies[0]->box = {{-2, 0, 0}, {0, 1, 1}};
    bodies[1]->box = {{0, -1, -3}, {1, 4, 0}};
    gate.GetBounds(box);
    EXPECT_EQ(box.low, (Platform::Vector3{-2, -1, -3}));
    EXPECT_EQ(box.high, (Platform::Vector3{1, 4, 1}));
}

TEST_F(GateBodyTest, AnimationWaitsForActiveAndReplays)
{
    Attach({"sword"});
    const TDoll::AnimationKey walk{0, 3, 0};

    // Inactive: remembered, not played; the phase follows the updates.
    gate.PlayAnimation(walk, 0.0f);
    gate.UpdateAnimation(0.0f, 0.25f, 0.1f);
    EXPECT_TRUE(log.empty());
    gate.SetActive(true);
    gate.UpdateAnimation(0.25f, 0.5f, 0.1f);
    EXPECT_THAT(log, ElementsAre("sword play 3 0.25", "sword update 0.5 0.1"));
    log.clear();

    // Going inactive forgets the animation: coming back replays nothing.
    gate.SetActive(false);
    gate.SetActive(true);
    EXPECT_TRUE(log.empty());

    // A scaled animation started while inactive replays scaled.
    gate.SetActive(false);
    gate.PlayAnimationScaled(walk, 0.5f, 2.0f);
    gate.SetActive(true);
    gate.SetActive(true);
    EXPECT_THAT(log, ElementsAre("sword play scaled 3 0.5 2"));
    log.clear();

    // While active, parts are filled; inactive, none.
    SFrameDescription frame;
    SMeshInstance instance;
    gate.FillInstance(frame, instance);
    gate.SetActive(false);
    gate.FillInstance(frame, instance);
    EXPECT_EQ(instance.bodies.size(), 1u);
    EXPECT_THAT(log, ElementsAre("sword fill"));
}

TEST_F(GateBodyTest, QueriesGoToTheLinkedBodiesInOrder)
{
    std::vector<LinkedBodyDouble*> bodies = Attach({"a", "b", "c"});
    bodies[1]->bone = 4;
    bodies[1]->boneMatrix = Platform::MatrixTranslation(1, 2, 3);
    bodies[2]->bone = 4;
    bodies[2]->ground = true;
    Platform::Matrix matrix;
    EXPECT_TRUE(gate.GetBoneMatrix(4, matrix));
    EXPECT_EQ(matrix, Platform::MatrixTranslation(1, 2, 3)) << "the first that has the bone answers";
    EXPECT_FALSE(gate.GetBoneMatrixDirect(5, matrix));
    EXPECT_TRUE(gate.HasGround());

    Framework::DollStage::Doll::TraceDesc trace;
    std::vector<Framework::DollStage::Doll::Linked::LinkedMeshEntry> entries;
    gate.CollectTrace(trace, entries);
    EXPECT_EQ(trace.kind, "abc");
    Framework::DollStage::Doll::BodyLines line;
    gate.FindLine(line, "b", "weaponline");
    EXPECT_THAT(line.bones, ElementsAre(7u));

    EXPECT_EQ(gate.GetDollId(), -1);
    EXPECT_EQ(gate.GetKind(), Framework::DollStage::Doll::kBodyGate);
}

} // namespace GateBodyTesting
