// Attack targets: the range and side test of one target and the registry's ownership and walk.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "actor_stubs.h"
#include "module/modelcenter/model2/actor/attack/target.h"

namespace {

using Framework::ModelCenter::Model2::AT_MONSTER;
using Framework::ModelCenter::Model2::AT_NPC;
using Framework::ModelCenter::Model2::AT_PC;
using Framework::ModelCenter::Model2::AT_SERVANT;
using Framework::ModelCenter::Model2::Actor::Attack::ITarget;
namespace Targets = Framework::ModelCenter::Model2::Actor::Attack::Target;

// Checks a target built on a stub actor, then the repository that holds such targets by id. A
// target keeps a pointer to its actor and asks it anew on each query, so the actor must outlive it
// and a change to the actor shows at once. The repository owns what it is given and has one walk
// of its own, started by First and moved on by Next.
TEST(AttackTargetTest, ATargetAnswersForItsActor)
{
    StubActor actor(AT_MONSTER, 0x2001);
    actor.state.position = {10.0f, -4.0f};
    actor.state.height = 2.5f;
    actor.state.tableValue = 1.5f;
    const Targets::Provider target(&actor);

    EXPECT_EQ(target.GetId(), 0x2001u);
    EXPECT_EQ(target.GetPosition(), (Platform::Vector2{10.0f, -4.0f}));
    EXPECT_EQ(target.GetHeight(), 2.5f);
    EXPECT_EQ(target.GetRadius(), 2.5f);
    EXPECT_EQ(target.GetActor(), &actor);
    EXPECT_TRUE(target.IsAlive());
    actor.alive = false;
    EXPECT_FALSE(target.IsAlive());
}

TEST(AttackTargetTest, ThePointMustLieCloserThanRadiusPlusExtra)
{
    StubActor actor(AT_MONSTER, 7);
    // The actor stands at (3, 4), so its distance from the origin is exactly 5.
    actor.state.position = {3.0f, 4.0f};
    actor.state.tableValue = 1.0f; // radius 2
    const Targets::Provider target(&actor);

    // From the origin the target is 5 away: radius 2 + extra 3 is exactly out.
    EXPECT_FALSE(target.IsInRange(0.0f, 0.0f, 3.0f, 2));
    // The small step brings the distance to about 4.9992, just under the limit of 5. The next
    // check keeps the point and widens the limit instead.
    EXPECT_TRUE(target.IsInRange(0.0f, 0.001f, 3.0f, 2));
    EXPECT_TRUE(target.IsInRange(0.0f, 0.0f, 3.001f, 2));
    // Radius 2 plus extra 2 reaches 4, short of 5. At the actor's own place the distance is 0 and
    // the radius alone is enough.
    EXPECT_FALSE(target.IsInRange(0.0f, 0.0f, 2.0f, 2));
    EXPECT_TRUE(target.IsInRange(3.0f, 4.0f, 0.0f, 2));
}

TEST(AttackTargetTest, TheSideChoosesTheKindsItHits)
{
    struct Case {
        std::uint32_t side;
        int kind;
        bool hits;
    };
    // Side works as two bits: 1 hits players and servants, 2 hits monsters, 3 hits both groups. An
    // NPC is not hit by sides 1 or 3, and 0 and 4 choose nobody.
    const Case cases[] = {
        {1, AT_PC, true},       {1, AT_SERVANT, true},  {1, AT_MONSTER, false}, {1, AT_NPC, false},
        {2, AT_MONSTER, true},  {2, AT_PC, false},      {2, AT_SERVANT, false},
        {3, AT_PC, true},       {3, AT_SERVANT, true},  {3, AT_MONSTER, true},  {3, AT_NPC, false},
        {0, AT_PC, false},      {4, AT_MONSTER, false},
    };
    for (const Case& c : cases) {
        StubActor actor(c.kind, 1);
        const Targets::Provider target(&actor);
        // Point and extra are the same for all cases, so only side and kind can change the answer.
        EXPECT_EQ(target.IsInRange(0.0f, 0.0f, 1.0f, c.side), c.hits) << "side " << c.side << " kind " << c.kind;
    }
}

TEST(AttackTargetTest, TheRegistryKeepsOneTargetPerIdAndWalksThemAll)
{
    // The last actor shares id 20 with the second, to try a duplicate.
    StubActor first(AT_PC, 10), second(AT_MONSTER, 20), third(AT_SERVANT, 30), again(AT_MONSTER, 20);
    Targets::Repository targets;
    // Making the repository is enough to install it as the shared instance.
    EXPECT_EQ(ITarget::IRepository::ms_pInstance, &targets);
    EXPECT_EQ(targets.First(), nullptr);
    EXPECT_EQ(targets.Next(), nullptr);

    EXPECT_TRUE(targets.Add(new Targets::Provider(&first)));
    EXPECT_TRUE(targets.Add(new Targets::Provider(&second)));
    EXPECT_TRUE(targets.Add(new Targets::Provider(&third)));
    EXPECT_FALSE(targets.Add(new Targets::Provider(&again))); // deleted, the first stays
    EXPECT_FALSE(targets.Add(nullptr));
    // Both providers with id 20 would answer the same id, so the actor tells which one was kept.
    EXPECT_EQ(targets.Find(20)->GetActor(), &second);
    EXPECT_EQ(targets.Find(40), nullptr);

    std::set<std::uint32_t> seen;
    // The order of the walk is left open. The set refuses an id seen before, so a target visited
    // twice fails here and a missing one fails in the comparison below.
    for (ITarget* target = targets.First(); target != nullptr; target = targets.Next())
        EXPECT_TRUE(seen.insert(target->GetId()).second);
    EXPECT_EQ(seen, (std::set<std::uint32_t>{10, 20, 30}));
    EXPECT_EQ(targets.Next(), nullptr);

    targets.First();
    targets.Remove(99); // not held: the walk goes on
    EXPECT_NE(targets.Next(), nullptr);
    // Removing a held target while walking makes Next return null until First is called again, so
    // a loop that removes targets must start over.
    targets.Remove(20); // ends the walk
    EXPECT_EQ(targets.Next(), nullptr);
    EXPECT_EQ(targets.Find(20), nullptr);
    EXPECT_NE(targets.Find(10), nullptr);
}

} // namespace
