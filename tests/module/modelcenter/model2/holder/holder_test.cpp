// Effect holders: a skill effect on an actor plays at once and is not held; a placed one gets a
// doll of its own that lives until the first tick past its end.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "effect_recorders.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/modelcenter/model2/holder/holder.h"
#include "recording_kernel.h"

namespace {

using Framework::ModelCenter::Model2::IHolder;
namespace Holders = Framework::ModelCenter::Model2::Holder;

class EffectHolderTest : public ::testing::Test {
public:
    // A placed effect 9 of skill 301 at (10, 1, 20) facing (0, 1), from 1000 to 3000.
    static Holders::Record Placed()
    {
        // The target keeps its default, which makes the record a placed one; a test of the actor
        // path sets it afterwards. The unset direction[0] is relied on to be zero.
        Holders::Record record;
        record.effect = 9;
        record.skill = 301;
        record.position[0] = 10.0f;
        record.position[1] = 1.0f;
        record.position[2] = 20.0f;
        record.direction[1] = 1.0f;
        record.start = 1000;
        record.end = 3000;
        return record;
    }

protected:
    std::size_t Held() { return static_cast<std::size_t>(std::distance(holders.Begin(), holders.End())); }

    // Members are destroyed from last to first, so the registry goes before the recorders and the
    // kernel. Keep that order: a registry that still holds effects posts destroy messages and
    // calls the effect reference from its destructor.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    RecordingEffectHandler effects;
    RecordingEffectReference references;
    Holders::Repository holders;
    Holders::Handler handler;
};

TEST_F(EffectHolderTest, AnEffectOnAnActorPlaysAtOnceAndIsNotHeld)
{
    Holders::Record record = Placed();
    record.target = 0x3003;
    Holders::Start(record, 1200);

    // Effect 9 is sent as 0x640000 + 9. The 2000 is the length, 3000 - 1000, and the 200 is what
    // had already elapsed at the call, 1200 - 1000.
    EXPECT_EQ(effects.calls, (std::vector<EffectCall>{{"PlayStandAt", {0, 0x3003, 0x640009, 301, 2000, 200, 1}}}));
    EXPECT_EQ(Held(), 0u);
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_TRUE(references.calls.empty());
}

TEST_F(EffectHolderTest, APlacedEffectLivesThroughTheTickOfItsEndAndGoesAtTheNext)
{
    Holders::Start(Placed(), 1500);
    ASSERT_EQ(Held(), 1u);
    const std::uint32_t doll = holders.Begin()->second->GetId();
    // The registry is keyed by the doll's id, so two effects at the same place still get separate
    // entries.
    EXPECT_EQ(holders.Begin()->first, doll);
    EXPECT_NE(doll, 0u);

    const auto created = kernel.PostedOf<CCreateFlyObjectDollMsg>();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->GetCreateKind(), ICreateDollMsg::kFlyObject);
    EXPECT_EQ(created[0]->GetDollId(), doll);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(created[0]->m_fFrom[axis], Placed().position[axis]);
        // Both ends of the flight are the effect's own position, so the fly object stays where it
        // was placed.
        EXPECT_EQ(created[0]->m_fTo[axis], Placed().position[axis]);
    }
    // The record's direction has two ground components: the second lands on the third axis and the
    // middle axis stays 0, so (0, 1) becomes (0, 0, 1).
    EXPECT_EQ(created[0]->m_fDirection[0], 0.0f);
    EXPECT_EQ(created[0]->m_fDirection[1], 0.0f);
    EXPECT_EQ(created[0]->m_fDirection[2], 1.0f);
    EXPECT_TRUE(created[0]->m_strText1.empty());
    EXPECT_EQ(effects.calls, (std::vector<EffectCall>{{"Play", {doll, 0x640009, 301, 2000, 500, 1}}}));

    // The end time is inclusive: at 3000 the holder is kept and nothing has been posted or removed
    // yet.
    handler.Tick(2999);
    handler.Tick(3000);
    EXPECT_EQ(Held(), 1u);
    EXPECT_TRUE(kernel.PostedOf<CDestroyDollMsg>().empty());
    EXPECT_TRUE(references.calls.empty());

    handler.Tick(3001);
    EXPECT_EQ(Held(), 0u);
    const auto destroyed = kernel.PostedOf<CDestroyDollMsg>();
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0]->GetDollId(), doll);
    EXPECT_EQ(references.calls, (std::vector<EffectCall>{{"RemoveDoll", {doll}}}));

    // The id went back to the factory: it is handed out again after the pass.
    kernel.GetIDFactory()->EndFrame();
    Holders::Start(Placed(), 1500);
    EXPECT_EQ(holders.Begin()->second->GetId(), doll);
}

TEST_F(EffectHolderTest, EndTimesCompareAcrossTheClockWrap)
{
    Holders::Record record = Placed();
    record.start = 0xFFFFFF00u;
    record.end = 0x00000100u; // 512 ms later, past the wrap
    Holders::Start(record, 0xFFFFFF80u);
    ASSERT_EQ(effects.calls.size(), 1u);
    EXPECT_EQ(effects.calls[0].args[3], 512u); // duration
    EXPECT_EQ(effects.calls[0].args[4], 128u); // elapsed

    // As a plain unsigned number 0xFFFFFFFF is far above the end 0x100, so a direct comparison
    // would drop the holder here, 257 ms too early. The comparison has to go by the wrapped
    // difference.
    handler.Tick(0xFFFFFFFFu);
    handler.Tick(0x00000100u);
    EXPECT_EQ(Held(), 1u);
    handler.Tick(0x00000101u);
    EXPECT_EQ(Held(), 0u);
}

TEST_F(EffectHolderTest, TicksRemoveOnlyTheEndedHoldersOfOneDollAmongSeveral)
{
    Holders::Record early = Placed();
    Holders::Record late = Placed();
    late.end = 5000;
    // The two early holders are started around the late one, so one pass has to remove several
    // entries and still step over the one that stays.
    Holders::Start(early, 1000);
    Holders::Start(late, 1000);
    Holders::Start(early, 1000);
    ASSERT_EQ(Held(), 3u);
    handler.Tick(4000);
    ASSERT_EQ(Held(), 1u);
    EXPECT_TRUE(holders.Begin()->second->IsAlive(5000));
    EXPECT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 2u);
}

TEST_F(EffectHolderTest, AnEffectWithoutEffectOrSkillNumberStartsNothing)
{
    Holders::Record noEffect = Placed();
    noEffect.effect = 0;
    Holders::Record noSkill = Placed();
    noSkill.skill = 0;
    // With a target this record would take the actor path, while the one above would be placed, so
    // the check for a zero number is covered on both paths.
    noSkill.target = 5;
    Holders::Start(noEffect, 1000);
    Holders::Start(noSkill, 1000);
    EXPECT_TRUE(effects.calls.empty());
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_EQ(Held(), 0u);
}

TEST(EffectHolderRegistryTest, TheRegistryIgnoresNullAndItsEndEndsWhatItStillHolds)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    RecordingEffectReference references;
    {
        // The inner scope ends the registry while the kernel and the reference still exist to
        // record what its destructor does. No effect handler is made in this test, and Start still
        // adds the holder.
        Holders::Repository holders;
        holders.Add(nullptr);
        EXPECT_EQ(holders.Begin(), holders.End());
        Holders::Start(EffectHolderTest::Placed(), 1000);
        EXPECT_NE(holders.Begin(), holders.End());
        EXPECT_TRUE(kernel.PostedOf<CDestroyDollMsg>().empty());
    }
    EXPECT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 1u);
    EXPECT_EQ(references.calls.size(), 1u);
}

} // namespace
