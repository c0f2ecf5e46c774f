// The skill use facade on a player character: using, learning and raising skills, paying costs,
// and the stage of other creatures' skill actions.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "item_articles.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/creature/monster/provider.h"
#include "skill_sheets.h"

namespace {

using Framework::Article::ISkill;
using UseRow = ISkill::IFlyweight;
using Use = ISkill::IUseFacade;

// Checks the skill use facade on a player character whose HP and MP are set by hand. Learnt
// inserts a row and puts the skill into the character's tree, after which CheckUse names the first
// reason against using it and PayCosts takes HP, MP and items. Learning and raising skills go
// through the facade as well and draw on the point pool. Costs are checked against the state
// article, while the HP and MP left after paying are read from the point record.
class SkillUseTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        ItemArticleTest::SetUp();
        SetPoints(100.0f, 100.0f);
    }
    // A learned skill of the row at the level.
    ISkill* Learnt(const UseRow::Stock& stock, std::uint8_t level)
    {
        services.rows.Insert(stock);
        ISkill* skill = services.skills.Create(ISkill::Word(stock.wIndex, level));
        // The skill belongs to the tree from here on, so this fixture releases none itself.
        EXPECT_TRUE(Skills().GetTree()->Add(skill));
        return skill;
    }
    // A CAST skill row of the index with the costs of level 1.
    static UseRow::Stock CastRow(std::uint16_t index, std::uint16_t hp, std::uint16_t mp)
    {
        // Three level entries cover levels 0 to 2, which makes 2 the highest level of these rows.
        UseRow::Stock stock = SkillServices::MakeRow(index, UseRow::TYPE_CAST, 3, 500, 0, 0, 1000, {300});
        // The same costs go into every entry, so a test may use the skill at any level of the row.
        for (std::uint32_t l = 0; l < 3; ++l) {
            stock.vLevels[l].wHP = hp;
            stock.vLevels[l].wMP = mp;
        }
        return stock;
    }
    void SetPoints(float hp, float mp)
    {
        Framework::Article::IState* state = Of<Framework::Article::IState::IManager>().GetState(0);
        state->SetHP(hp);
        state->SetMP(mp);
    }
    const Framework::Article::PointRecord& Points() { return *Of<Framework::Article::IPoint::IManager>().GetValue()->GetPoints(); }
    ISkill::IManager& Skills() { return Of<ISkill::IManager>(); }

    Framework::Article::Action::State::Container actionStates;
    SkillServices services;
};

TEST_F(SkillUseTest, TheFirstFailingTestDecidesCheckUse)
{
    Use& use = services.use;
    ISkill* ok = Learnt(CastRow(1, 10, 10), 1);
    EXPECT_EQ(use.CheckUse(nullptr, ok, 0), Use::USE_NO_PC);
    EXPECT_EQ(use.CheckUse(pc, nullptr, 0), Use::USE_NO_SKILL);
    Framework::Creature::Monster::Provider monster;
    // A creature that is no player character gets the same answer as a null one.
    EXPECT_EQ(use.CheckUse(&monster, ok, 0), Use::USE_NO_PC);
    EXPECT_EQ(use.CheckUse(pc, ok, 0), Use::USE_OK);

    // Class before style: a row refusing both answers the class.
    UseRow::Stock stock = CastRow(2, 10, 10);
    // Only the bit of class 0 is set, while the character is of class 1.
    stock.dwClassMask = UseRow::ClassBit(0);
    stock.vStyles.SetSize(1);
    stock.vStyles[0] = Framework::Article::IStyle::BOW;
    EXPECT_EQ(use.CheckUse(pc, Learnt(stock, 1), 0), Use::USE_CLASS);
    stock = CastRow(3, 10, 10);
    stock.vStyles.SetSize(1);
    stock.vStyles[0] = Framework::Article::IStyle::BOW;
    EXPECT_EQ(use.CheckUse(pc, Learnt(stock, 1), 0), Use::USE_STYLE);

    // Level before kind, kind before costs.
    stock = CastRow(4, 500, 500);
    stock.dwType = UseRow::TYPE_PASSIVE;
    stock.vLevels[1].byPCLevel = 11;
    ISkill* passive = Learnt(stock, 1);
    EXPECT_EQ(use.CheckUse(pc, passive, 0), Use::USE_LEVEL);
    SetCharacter(1, 11, 100, 100, 100);
    EXPECT_EQ(use.CheckUse(pc, passive, 0), Use::USE_KIND);
    EXPECT_EQ(use.CheckUse(pc, Learnt(CastRow(5, 500, 500), 1), 0), Use::USE_MP) << "MP before HP";
    // An MP cost of 100 equals the points and passes, which leaves the HP as the only reason.
    EXPECT_EQ(use.CheckUse(pc, Learnt(CastRow(6, 500, 100), 1), 0), Use::USE_HP);
    EXPECT_EQ(use.CheckUse(pc, Learnt(CastRow(7, 100, 100), 1), 0), Use::USE_OK) << "costs equal to the points pass";

    // HP and MP are affordable here, so the potion that the character does not carry decides.
    stock = CastRow(8, 1, 1);
    stock.vLevels[1].dwItemCode = Items::kPotion;
    stock.vLevels[1].byItemCount = 1;
    EXPECT_EQ(use.CheckUse(pc, Learnt(stock, 1), 0), Use::USE_ITEM);

    // A cooling skill is free but not idle.
    ASSERT_TRUE(ok->Use(0, nullptr));
    ok->Cancel(10);
    EXPECT_EQ(ok->GetStateCode(), static_cast<std::uint32_t>(ISkill::COOLING));
    EXPECT_TRUE(use.IsFree(ok));
    // The cooling ended at 10 and the time is 20, but CheckUse goes by the state the skill is in
    // and does not move it on. It takes the update at 30 to make it idle.
    EXPECT_EQ(use.CheckUse(pc, ok, 20), Use::USE_BUSY);
    ok->Update(30);
    ASSERT_TRUE(ok->Use(40, nullptr));
    EXPECT_FALSE(use.IsFree(ok)) << "casting";

    // The action article: a dead character takes no SKILL record.
    Packet::ActionRecord dead;
    dead.SetType(Packet::ActionType::DEAD);
    ASSERT_TRUE(Of<Framework::Article::IAction::IManager>().GetAction()->SetAction(dead));
    // Skill 7 passed with USE_OK above, so the dead character is the only thing that changed for
    // it.
    EXPECT_EQ(use.CheckUse(pc, Skills().GetTree()->Find(7), 100), Use::USE_ACTION);
}

TEST_F(SkillUseTest, PayCostsKeepsTheCharacterAliveAndCutsToIntegers)
{
    ISkill* all = Learnt(CastRow(1, 100, 0), 1);
    ISkill* some = Learnt(CastRow(2, 10, 5), 1);
    // The fractions are cut off before the costs are taken: 100.9 counts as 100, so a cost of 100
    // would leave exactly 0.
    SetPoints(100.9f, 50.5f);
    EXPECT_EQ(services.use.CheckUse(pc, all, 0), Use::USE_OK) << "a cost equal to the HP passes the check";
    EXPECT_FALSE(services.use.PayCosts(all, 0)) << "but nothing would be left";
    // The record is still at 0 because paying is what writes to it, and a refused payment writes
    // nothing.
    EXPECT_FLOAT_EQ(Points().fHP, 0.0f) << "nothing was paid";
    EXPECT_TRUE(services.use.PayCosts(some, 0));
    // 100 - 10 = 90 and, from 50.5 cut to 50, 50 - 5 = 45.
    EXPECT_FLOAT_EQ(Points().fHP, 90.0f);
    EXPECT_FLOAT_EQ(Points().fMP, 45.0f);
    // 9 HP do not cover the cost of 10, so the payment is refused.
    SetPoints(9.0f, 50.0f);
    EXPECT_FALSE(services.use.PayCosts(some, 0));
    EXPECT_FALSE(services.use.PayCosts(nullptr, 0));
}

TEST_F(SkillUseTest, ItemCostsTakeTheBagFirstThenTheBelt)
{
    using Framework::Article::IItem;
    UseRow::Stock stock = CastRow(1, 0, 0);
    stock.vLevels[1].dwItemCode = Items::kPotion;
    stock.vLevels[1].byItemCount = 5;
    ISkill* skill = Learnt(stock, 1);
    IItem* bag = Make(Items::kPotion, 3);
    IItem* belt = Make(Items::kPotion, 4);
    ASSERT_TRUE(Of<IItem::IBag>().Insert(bag));
    ASSERT_TRUE(Of<IItem::ISuit>().Put(16, belt));
    // The check adds up both holders: neither the 3 in the bag nor the 4 in the belt reach 5, but
    // together they are 7.
    EXPECT_EQ(services.use.CheckUse(pc, skill, 0), Use::USE_OK);
    ASSERT_TRUE(services.use.PayCosts(skill, 0));
    EXPECT_FALSE(Of<IItem::IBag>().HasItem(bag)) << "the three in the bag are used up";
    ASSERT_EQ(Of<IItem::ISuit>().GetItem(16), belt);
    // The bag gives 3 of the 5, so the belt gives 2 and keeps 4 - 2 = 2, too few for a second use.
    EXPECT_EQ(belt->GetRecord()->byStackCount, 2);
    EXPECT_EQ(services.use.CheckUse(pc, skill, 0), Use::USE_ITEM);
}

TEST_F(SkillUseTest, LearningAndRaisingFollowLevelsPrerequisitesAndPoints)
{
    Use& use = services.use;
    UseRow::Stock base = CastRow(9, 0, 0);
    // The entry of a level holds the price of reaching it: 1 point to learn the skill, 2 points
    // and character level 20 to raise it to level 2.
    base.vLevels[1].bySPCost = 1;
    base.vLevels[2].bySPCost = 2;
    base.vLevels[2].byPCLevel = 20;
    services.rows.Insert(base);
    UseRow::Stock advanced = CastRow(7, 0, 0);
    advanced.vLevels[1].vRequires.SetSize(2);
    advanced.vLevels[1].vRequires[0] = {0, 9}; // skill 0 does not count
    // A requirement is {skill, level}, here skill 9 at level 2.
    advanced.vLevels[1].vRequires[1] = {9, 2};
    advanced.vLevels[1].bySPCost = 3;
    services.rows.Insert(advanced);
    UseRow::Stock other = CastRow(8, 0, 0);
    other.dwClassMask = UseRow::ClassBit(3);
    services.rows.Insert(other);
    ISkill::IPointPool& points = *Skills().GetPointPool();

    // No points have been given yet, so the price of 1 cannot be met.
    EXPECT_EQ(use.CheckLearn(pc, 9), Use::LEARN_POINTS);
    EXPECT_EQ(use.CheckLearn(pc, 8), Use::LEARN_CLASS);
    EXPECT_EQ(use.CheckLearn(pc, 99), Use::LEARN_NO_SKILL);
    points.SetSkillPoints(3);
    ASSERT_TRUE(use.Learn(pc, 9));
    EXPECT_EQ(points.GetSkillPoints(), 2);
    EXPECT_EQ(Skills().GetTree()->Find(9)->GetLevel(), 1);
    EXPECT_EQ(use.CheckLearn(pc, 9), Use::LEARN_KNOWN);
    // IsLearnable stays true for a skill already known, so it does not tell whether Learn will
    // succeed; CheckLearn does.
    EXPECT_TRUE(use.IsLearnable(pc, 9));
    EXPECT_FALSE(use.Learn(pc, 9));
    // The 2 points left would not pay the price of 3 either, so the prerequisite is tested before
    // the points.
    EXPECT_EQ(use.CheckLearn(pc, 7), Use::LEARN_REQUIRE) << "skill 9 is at level 1, not 2";

    // The 2 points would be enough here, which leaves the character's level as the reason.
    EXPECT_EQ(use.CheckLevelUp(pc, 9), Use::LEVELUP_LEVEL);
    SetCharacter(1, 20, 100, 100, 100);
    points.SetSkillPoints(1);
    EXPECT_EQ(use.CheckLevelUp(pc, 9), Use::LEVELUP_POINTS);
    points.SetSkillPoints(2);
    ASSERT_TRUE(use.LevelUp(pc, 9));
    EXPECT_EQ(points.GetSkillPoints(), 0);
    EXPECT_EQ(Skills().GetTree()->Find(9)->GetMemento()->GetWord(), ISkill::Word(9, 2));
    EXPECT_EQ(use.CheckLevelUp(pc, 9), Use::LEVELUP_TOP) << "the highest level, even without points";
    EXPECT_EQ(use.CheckLevelUp(pc, 7), Use::LEVELUP_NO_SKILL);
    // With skill 9 at level 2 the answer moves on to the next test, and no points are left for the
    // price of 3.
    EXPECT_EQ(use.CheckLearn(pc, 7), Use::LEARN_POINTS) << "the prerequisite is met now";
    Framework::Creature::Monster::Provider monster;
    EXPECT_EQ(use.CheckLearn(&monster, 9), Use::LEARN_NO_SKILL) << "a monster has no skill article";
}

TEST_F(SkillUseTest, StageQueriesReadOtherCreaturesSkillRecords)
{
    Use& use = services.use;
    // Level 1 casts 500 and runs steps 2 to 3 (300 and 200).
    services.rows.Insert(SkillServices::MakeRow(7, UseRow::TYPE_CAST, 2, 500, 2, 3, 1000, {10, 20, 300, 200}));
    // Makes a SKILL record for any stage without a creature acting: InitSkill sets it up, and the
    // four fields are then written at their offsets.
    const auto record = [](std::uint16_t index, std::uint8_t level, std::uint32_t stage, std::uint8_t combo) {
        Packet::ActionRecord r;
        Packet::ActionRecord::InitSkill(r, 0, 0);
        r.SetU16<Packet::ActionRecord::kSkillIndexAt>(index);
        r.SetU8<Packet::ActionRecord::kSkillLevelAt>(level);
        r.SetU32<Packet::ActionRecord::kSkillStageAt>(stage);
        r.SetU8<Packet::ActionRecord::kSkillComboAt>(combo);
        return r;
    };
    EXPECT_TRUE(use.IsStageBusy(record(7, 1, ISkill::CAST, 0)));
    EXPECT_FALSE(use.IsStageActing(record(7, 1, ISkill::CAST, 0)));
    EXPECT_EQ(use.GetRecordStageDuration(record(7, 1, ISkill::CAST, 0)), 500u);
    EXPECT_TRUE(use.IsStageActing(record(7, 1, ISkill::ACTION, 3)));
    EXPECT_EQ(use.GetRecordStageDuration(record(7, 1, ISkill::ACTION, 3)), 200u);
    EXPECT_EQ(use.GetRecordStageDuration(record(7, 1, ISkill::ACTION, 0)), 300u) << "held to the first step, 2";
    EXPECT_EQ(use.GetRecordStageDuration(record(7, 1, ISkill::ACTION, 9)), 200u) << "held to the last step, 3";
    // The answer points into the row itself, not to a copy, so it can be compared by address.
    EXPECT_EQ(use.GetStageStep(record(7, 1, ISkill::ACTION, 9)), &services.rows.Find(7)->Get()->aCombos[3]);
    EXPECT_FALSE(use.IsStageBusy(record(7, 1, ISkill::COOLING, 0)));
    // Outside the action stage the combo step is not held to the range 2 to 3: step 0 stays step
    // 0.
    EXPECT_EQ(use.GetStageStep(record(7, 1, ISkill::IDLE, 0)), &services.rows.Find(7)->Get()->aCombos[0]);
    // Outside the row: no row, a stage above 3, a level beyond the row, a combo step of 150.
    for (const Packet::ActionRecord& outside :
         {record(8, 1, ISkill::CAST, 0), record(7, 1, 4, 0), record(7, 2, ISkill::CAST, 0), record(7, 1, ISkill::ACTION, 150)}) {
        EXPECT_FALSE(use.IsStageBusy(outside));
        EXPECT_FALSE(use.IsStageActing(outside));
        EXPECT_EQ(use.GetStageTiming(outside), nullptr);
        EXPECT_EQ(use.GetStageStep(outside), nullptr);
        EXPECT_EQ(use.GetRecordStageDuration(outside), 0u);
    }
}

TEST_F(SkillUseTest, ProgressIsTheShareOfTheStagePassed)
{
    ISkill* skill = Learnt(CastRow(1, 0, 0), 1);
    EXPECT_EQ(services.use.GetProgress(skill), 0.0f) << "Idle lasts 0";
    ASSERT_TRUE(skill->Use(1000, nullptr));
    // GetProgress takes no time argument and goes by the last update: 1125 - 1000 = 125 of 500 is
    // 0.25.
    skill->Update(1125);
    EXPECT_EQ(services.use.GetStageDuration(skill), 500u);
    EXPECT_FLOAT_EQ(services.use.GetProgress(skill), 0.25f);
    EXPECT_EQ(services.use.GetProgress(nullptr), 0.0f);
}

} // namespace
