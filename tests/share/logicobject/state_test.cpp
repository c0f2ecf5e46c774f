// The derived state: the bounds of the state value's setters, the update rule of the state
// articles and the dead test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform_fixture.h"
#include "share/logicobject/article/action/manager.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/state/manager.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/creature/npc/provider.h"

namespace {

namespace State = Framework::Article::State;
using Framework::Article::IState;
using Framework::Article::StateRecord;

// A setter pulls a value outside its range to the nearest bound instead of refusing it, and the
// average it derives is taken after that.
TEST(StateValueTest, SettersKeepTheirBounds)
{
    State::Provider state;
    // Taken once, this reference shows the effect of later setter calls, because GetRecord hands
    // out the state's own record and not a copy.
    const StateRecord& record = *state.GetRecord();
    state.SetFireDamage(10, 20);
    EXPECT_EQ(record.stDamage.stFire.nMin, 10);
    EXPECT_EQ(record.stDamage.stFire.nAverage, 15);
    EXPECT_EQ(record.stDamage.stFire.nMax, 20);
    // The minimum becomes 0 and the maximum 65535, so the average is 65535 / 2 = 32767 in whole
    // numbers; the average of the raw arguments would be 69995 / 2 = 34997.
    state.SetPoisonDamage(-5, 70000);
    EXPECT_EQ(record.stDamage.stPoison.nMin, 0);
    EXPECT_EQ(record.stDamage.stPoison.nAverage, 32767) << "the average of the clamped values";
    EXPECT_EQ(record.stDamage.stPoison.nMax, 65535);
    state.SetAttack(-1, 65536);
    state.SetDefense(3, 4);
    EXPECT_EQ(record.stDamage.stAttack.nMin, 0);
    EXPECT_EQ(record.stDamage.stAttack.nMax, 65535);
    EXPECT_EQ(record.stDefense.nMax, 4);

    state.SetSizeRate(2, 120);
    EXPECT_EQ(record.chSizeRate[2], 100);
    state.SetSizeRate(2, -120);
    EXPECT_EQ(record.chSizeRate[2], -100);
    state.SetSizeRate(5, 50);
    state.SetAttackRating(12000);
    EXPECT_EQ(record.wAttackRating, 9999);

    // The field is a reference into the live record, so the loop reads it after set has run; a
    // copied byte would still hold the value from before the call.
    struct Case {
        std::function<void()> set;
        const std::uint8_t& field;
        std::uint8_t bound;
    };
    // 255 is the largest byte, so each row drives its setter to the upper bound: SetResist(4, 255)
    // leaves 100, while SetExtraLimit1(255) leaves 50.
    const Case bytes[] = {
        {[&] { state.SetResist(4, 255); }, record.byResist[4], 100},
        {[&] { state.SetDamageRate(0, 255); }, record.byDamageRate[0], 250},
        {[&] { state.SetDamageRate6(255); }, record.byDamageRate6, 250},
        {[&] { state.SetDefeatRate(255, 255); }, record.stDefeatRate.byMax, 100},
        {[&] { state.SetCritical(255); }, record.byCritical, 100},
        {[&] { state.SetBlock(255); }, record.byBlock, 100},
        {[&] { state.SetGuard(255, 255); }, record.byGuardEfficiency, 100},
        {[&] { state.SetExtraRate2(255); }, record.byExtraRate[1], 100},
        {[&] { state.SetReflectMP(255, 7); }, record.stReflect.stMP.byPercent, 100},
        {[&] { state.SetExtraLimit1(255); }, record.byExtraLimit[0], 50},
    };
    for (const Case& c : bytes) {
        c.set();
        EXPECT_EQ(c.field, c.bound);
    }
    // An addition has 0 as its lower bound, so -3 becomes 0; the bias below may be negative and
    // stops at -100 when given -128.
    state.SetDamageAdd(1, -3);
    state.SetDamageAdd(9, 5);
    state.SetExtraBias(-128);
    state.SetAttackSpeed(250, 2.5f);
    EXPECT_EQ(record.nDamageAdd[1], 0);
    EXPECT_EQ(record.chExtraBias, -100);
    EXPECT_EQ(record.stSpeeds.byAttackSpeedPercent, 250) << "speeds are stored as given";

    State::Provider copy;
    // A null source is answered with false, so a caller has to look at the result before it relies
    // on the copy.
    EXPECT_FALSE(copy.CopyFrom(nullptr));
    EXPECT_TRUE(copy.CopyFrom(&state));
    EXPECT_EQ(copy.GetRecord()->stDamage.stPoison.nMax, 65535);
}

// The setters get values inside their bounds here, so whatever a getter answers is the number that
// went in and not a bound.
TEST(StateValueTest, EachGetterAnswersItsPartOfTheRecord)
{
    State::Provider state;
    const IState& value = state;
    const StateRecord& record = *state.GetRecord();
    state.SetMagic(5, 6);
    state.SetCurseDamage(1, 3);
    state.SetDefense(7, 8);
    state.SetResist(2, 40);
    state.SetDamageRate(3, 50);
    state.SetDamageAdd(4, 60);
    state.SetMoveSpeed(90, 1.5f);
    state.SetAttackRating(70);
    state.SetExtraRate1(11);
    state.SetSizeRate(4, -20);
    state.SetGrade(3);
    state.SetReflectHP(12, 34);
    state.SetPair(21, 22);
    state.SetDefeatRate(1, 2);

    // The addresses are compared: the getter points into the record itself, so a caller that keeps
    // the pointer sees later changes.
    EXPECT_EQ(value.GetDamage(), &record.stDamage);
    EXPECT_EQ(value.GetDamage()->stMagic.nMax, 6);
    EXPECT_EQ(value.GetDamage()->stCurse.nAverage, 2);
    EXPECT_EQ(value.GetDefense()->nMin, 7);
    EXPECT_EQ(value.GetResists()[2], 40);
    EXPECT_EQ(value.GetDamageRates()[3], 50);
    EXPECT_EQ(value.GetDamageAdds()[4], 60);
    EXPECT_EQ(value.GetSpeeds()->byMoveSpeedPercent, 90);
    EXPECT_EQ(value.GetSpeeds()->fMoveSpeed, 1.5f);
    EXPECT_EQ(*value.GetAttackRating(), 70);
    EXPECT_EQ(value.GetExtraRates()[0], 11);
    EXPECT_EQ(value.GetSizeRates()[4], -20);
    EXPECT_EQ(*value.GetGrade(), 3);
    EXPECT_EQ(value.GetReflect()->stHP.wAmount, 34);
    EXPECT_EQ(value.GetPair()->nMax, 22);
    EXPECT_EQ(value.GetDefeatRate()->byMin, 1);
    EXPECT_EQ(value.GetDefeatRate()->byMax, 2);
}

// Counts its updates.
class CountingManager final : public State::Manager {
public:
    // Counts the call before the base decides whether the time is later. GetState reaches this
    // override, so the count shows how often it asked for an update.
    bool UpdateState(std::uint32_t now) override
    {
        ++updates;
        return State::Manager::UpdateState(now);
    }

    int updates = 0;
};

// GetState updates on the first call and then only for a time after the last update; asking again
// at 10, or at 9, leaves the count at 1.
TEST(StateManagerTest, AStateIsUpdatedOncePerLaterTime)
{
    CountingManager manager;
    IState* value = manager.GetState(10);
    manager.GetState(10);
    EXPECT_EQ(manager.updates, 1);
    EXPECT_EQ(manager.GetLastUpdate(), 10u);
    manager.GetState(9);
    EXPECT_EQ(manager.updates, 1) << "an earlier time updates nothing";
    // The address stays the same over an update: the value is refreshed in place, so a pointer
    // from an earlier GetState remains usable.
    EXPECT_EQ(manager.GetState(11), value);
    EXPECT_EQ(manager.updates, 2);
    // From 0xFFFFFFF0 to 0x10 is a step of 0x20 in 32-bit arithmetic. A plain comparison would see
    // 0x10 as the smaller number and leave the count at 2.
    manager.SetLastUpdate(0xFFFFFFF0u);
    manager.GetState(0x10);
    EXPECT_EQ(manager.updates, 3) << "a time after the clock's wrap is later";

    State::PC::Manager pc;
    EXPECT_TRUE(pc.UpdateState(20));
    // The refused call leaves the time at 20, so an earlier time never moves the clock back.
    EXPECT_FALSE(pc.UpdateState(19));
    EXPECT_EQ(pc.GetLastUpdate(), 20u);
    pc.Close();
    EXPECT_EQ(pc.GetLastUpdate(), 0u);
    State::Monster::Manager monster;
    monster.SetLastUpdate(30);
    monster.Close();
    EXPECT_EQ(monster.GetLastUpdate(), 30u) << "only the player character's Close resets the time";

    State::Remote::Manager remote;
    remote.SetLastUpdate(50);
    // Answers true for a time before the last update, where the player character's manager answers
    // false; true does not mean here that anything was updated.
    EXPECT_TRUE(remote.UpdateState(10));
    remote.GetState(100);
    EXPECT_EQ(remote.GetLastUpdate(), 50u) << "the remote attack's state never updates";
    EXPECT_EQ(remote.GetKind(), Framework::ArticleKind::STATE);
    EXPECT_EQ(remote.GetFamily(), Framework::ArticleFamily::STATE);
}

// A state of the test's own for the action types the dead test reads.
class StillState final : public Framework::Article::Action::IState {
public:
    void Update(std::uint32_t, Framework::Article::IAction&) override {}
    // Any change is allowed, so the test can go from DEAD back to STAND without a state refusing
    // the step.
    bool CanChangeTo(const Packet::ActionRecord&, const Framework::Article::IAction&) const override { return true; }
    Packet::WirePosition GetPosition(std::uint32_t, Framework::Article::IAction& action) const override
    {
        return action.GetPosition();
    }
    bool IsInPlay() const override { return false; }
    bool GetEndTime(const Packet::ActionRecord&, std::uint32_t&) const override { return false; }
    std::int32_t ShiftTime(Packet::ActionRecord&, std::uint32_t) const override { return 0; }
};

class DeadTest : public PlatformTest {
protected:
    // The helper returns void because ASSERT_TRUE leaves the function with a bare return. A
    // failure here ends only the helper; the test that called it runs on.
    void SetAction(Framework::ICreature& creature, Packet::ActionType type)
    {
        Packet::ActionRecord record;
        record.SetType(type);
        ASSERT_TRUE(creature.GetArticleOf<Framework::Article::IAction::IManager>()->GetAction()->SetAction(record));
    }

    // As fixture members, both exist before the test body starts and outlast the creatures, which
    // are locals of that body.
    Framework::Article::Factory::Provider factory;
    Framework::Article::Action::State::Container states;
};

TEST_F(DeadTest, DeadIsADeadOrLeavingActionOrNoHP)
{
    for (Packet::ActionType type : {Packet::ActionType::STAND, Packet::ActionType::DEAD, Packet::ActionType::LEAVE})
        states.Install(type, new StillState);
    Framework::Creature::Monster::Provider monster;
    auto* point = monster.GetArticleOf<Framework::Article::IPoint::IManager>()->GetValue();
    // Points above 0 come first, so that the action alone decides the next four answers.
    point->SetHP(5.0f);
    EXPECT_FALSE(State::IsDead(monster));
    SetAction(monster, Packet::ActionType::DEAD);
    EXPECT_TRUE(State::IsDead(monster));
    SetAction(monster, Packet::ActionType::LEAVE);
    EXPECT_TRUE(State::IsDead(monster));
    // Nothing is remembered from the DEAD action: the answer is worked out from the present action
    // and points, and it turns back to false.
    SetAction(monster, Packet::ActionType::STAND);
    EXPECT_FALSE(State::IsDead(monster));
    // The action is still STAND, so having no points is enough by itself.
    point->SetHP(0.0f);
    EXPECT_TRUE(State::IsDead(monster));

    Framework::Creature::NPC::Provider npc; // an action article, no point article
    // A creature without points is not taken for one whose points are at 0; the missing article
    // must not make it dead.
    EXPECT_FALSE(State::IsDead(npc));
}

} // namespace
