// Skill rows, skill instances with their states and observers, and the skill article with its
// tree, points and quick slots.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "item_articles.h"
#include "share/logicobject/article/skill/manager.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/creature/monster/provider.h"
#include "skill_sheets.h"

namespace {

using Framework::Article::ISkill;
using SkillRowOf = ISkill::IFlyweight;

// An observer that writes down every change it is told of.
class RecordingObserver final : public ISkill::IObserver {
public:
    explicit RecordingObserver(std::vector<Change>& log) : m_Log(log) {}
    // push_back stores a copy, so the log keeps each change as it was at the moment of the call.
    void Notify(const Change& change) override { m_Log.push_back(change); }

private:
    // Only a reference: the vector belongs to the test and has to be alive whenever a change is
    // reported.
    std::vector<Change>& m_Log;
};

// Runs skills on times the tests pass in, so that no result depends on a real clock. A test
// inserts its rows, makes skills from them, then moves them with Use, Update and Cancel, or
// through the tree with UpdateAll, and reads the outcome from the state code and the memento.
class SkillTest : public ItemArticleTest {
protected:
    ISkill* Make(std::uint16_t index, std::uint8_t level)
    {
        // The row has to be inserted beforehand: without one Create answers null, as it does for
        // skill 6 in WordsAndLevels.
        ISkill* skill = services.skills.Create(ISkill::Word(index, level));
        EXPECT_NE(skill, nullptr);
        made.push_back(skill);
        return skill;
    }
    void TearDown() override
    {
        for (ISkill* skill : made) {
            // Only skills standing in no tree are released here; those in a tree are left to it.
            if (skill->GetTree() == nullptr)
                services.skills.Release(skill);
        }
        ItemArticleTest::TearDown();
    }
    ISkill::IManager& Skills() { return Of<ISkill::IManager>(); }
    std::uint32_t Code(const ISkill* skill) const { return skill->GetStateCode(); }

    SkillServices services;
    std::vector<ISkill*> made;
    std::vector<ISkill::IObserver::Change> changes;
};

TEST_F(SkillTest, RowsAnswerTheirKindStylesAndClass)
{
    // The arguments after index and type are the number of level entries, the cast time, the first
    // and last combo step, the cool time and the step durations. Two level entries cover levels 0
    // and 1.
    SkillRowOf::Stock stock = SkillServices::MakeRow(5, SkillRowOf::TYPE_PASSIVE | SkillRowOf::TYPE_MASTERY, 2, 0, 0, 0, 0, {});
    stock.dwClassMask = SkillRowOf::ClassBit(1);
    stock.vStyles.SetSize(1);
    stock.vStyles[0] = Framework::Article::IStyle::BOW;
    services.rows.Insert(stock);
    // The same stock is changed and inserted again as row 6. That row 5 still answers index 5
    // below shows that the table holds its own copy.
    stock.wIndex = 6;
    stock.vStyles.SetSize(0);
    services.rows.Insert(stock);
    const SkillRowOf* archer = services.rows.Find(5);
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->Get()->wIndex, 5);
    EXPECT_TRUE(archer->IsPassive());
    EXPECT_TRUE(archer->IsMastery());

    Framework::Article::IStyle& style = *Of<Framework::Article::IStyle::IManager>().GetValue();
    style.SetStyleCode(Framework::Article::IStyle::BOW);
    EXPECT_TRUE(archer->AllowsStyle(&style));
    EXPECT_FALSE(services.rows.Find(6)->AllowsStyle(&style)) << "MaxStyleCode 0 allows no style";
    style.SetStyleCode(Framework::Article::IStyle::SWORD);
    EXPECT_FALSE(archer->AllowsStyle(&style));

    EXPECT_TRUE(archer->AllowsClass(pc)) << "the character is of class 1";
    // The first argument is the class, so the character moves out of the mask, which holds only
    // the bit of class 1.
    SetCharacter(2, 10, 100, 100, 100);
    EXPECT_FALSE(archer->AllowsClass(pc));
    Framework::Creature::Monster::Provider monster;
    // A monster is refused by a class mask just like a character of the wrong class.
    EXPECT_FALSE(archer->AllowsClass(&monster));
    EXPECT_EQ(services.rows.Find(7), nullptr);
}

TEST_F(SkillTest, ACastSkillRunsCastActionCoolingAndIdleInTime)
{
    // Cast 500, one combo step of 300, cool time 1000.
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_CAST, 2, 500, 0, 0, 1000, {300}));
    ISkill* skill = Make(5, 1);
    ASSERT_TRUE(Skills().GetTree()->Add(skill));
    ASSERT_TRUE(skill->Use(0, nullptr));
    std::string timeline;
    // The updates come every 100, the greatest common step of 500, 300 and 1000, so each stage
    // ends exactly on an update and no time is lost between stages.
    for (std::uint32_t t = 100; t <= 2000; t += 100) {
        Skills().GetTree()->UpdateAll(t);
        // Each state code is a single digit, so the character at position i is the state at time
        // (i + 1) * 100.
        timeline += std::to_string(Code(skill));
    }
    // 100 to 400 Cast, 500 to 700 Action, 800 to 1700 Cooling, 1800 on Idle.
    EXPECT_EQ(timeline, "11112223333333333000");
    const auto& values = skill->GetMemento()->GetValues();
    EXPECT_EQ(values.dwLastUpdate, 2000u);
    // The action runs from 500 to 800 and the cooling takes 1000 more: 800 + 1000 = 1800, although
    // the last update was at 2000.
    EXPECT_EQ(values.dwStageStart, 1800u) << "idle from the cooling end";
    EXPECT_EQ(values.dwPrevState, static_cast<std::uint32_t>(ISkill::COOLING));
}

TEST_F(SkillTest, TheCoolingEndsAtItsEndTimeAndTheActionStageStartsAtTheUpdate)
{
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_CAST, 2, 500, 0, 0, 1000, {300}));
    ISkill* skill = Make(5, 1);
    ASSERT_TRUE(skill->Use(0, nullptr));
    EXPECT_TRUE(skill->Update(550));
    EXPECT_EQ(Code(skill), static_cast<std::uint32_t>(ISkill::ACTION));
    // The cast was over at 500, but the action counts from the update that noticed it, so its 300
    // end at 850 and not at 800.
    EXPECT_EQ(skill->GetMemento()->GetValues().dwStageStart, 550u) << "the action starts at the update";
    EXPECT_TRUE(skill->Update(900));
    EXPECT_EQ(Code(skill), static_cast<std::uint32_t>(ISkill::COOLING));
    // The cooling, unlike the action, starts at the computed end of the stage before it: 550 + 300
    // = 850, although the update came at 900. Its end is then 850 + 1000 = 1850.
    EXPECT_EQ(skill->GetMemento()->GetValues().dwStageStart, 850u);
    EXPECT_EQ(skill->GetMemento()->GetValues().dwCoolEnd, 1850u);
    // A false answer does not mean that nothing happened: the skill did leave the cooling. A
    // caller has to read the state code to tell this from a refused update.
    EXPECT_FALSE(skill->Update(1900)) << "the return to Idle answers false";
    EXPECT_EQ(Code(skill), static_cast<std::uint32_t>(ISkill::IDLE));
    // The last update is put at the end of the cooling, 1850, not at the 1900 passed in.
    EXPECT_EQ(skill->GetMemento()->GetValues().dwLastUpdate, 1850u);
}

TEST_F(SkillTest, ALateUpdateRepeatedWithTheSameTimeRunsThroughSeveralStages)
{
    // An ACTION skill of three combo steps of 100 (steps 0 to 2) and one of four (0 to 3).
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_ACTION, 2, 0, 0, 2, 1000, {100, 100, 100, 100}));
    // Both rows carry four durations; only the last step differs, 2 here above and 3 in this row,
    // and that alone decides how many steps run.
    services.rows.Insert(SkillServices::MakeRow(6, SkillRowOf::TYPE_ACTION, 2, 0, 0, 3, 1000, {100, 100, 100, 100}));
    ISkill* three = Make(5, 1);
    ISkill* four = Make(6, 1);
    ISkill::ITree& tree = *Skills().GetTree();
    ASSERT_TRUE(tree.Add(three));
    ASSERT_TRUE(tree.Add(four));
    ASSERT_TRUE(three->Use(0, nullptr));
    ASSERT_TRUE(four->Use(0, nullptr));

    // Because the last update goes back to 100, the end of step 0, the same time 5000 still counts
    // as later and can be passed again to work off the next step.
    ASSERT_TRUE(three->Update(5000));
    EXPECT_EQ(three->GetMemento()->GetValues().byCombo, 1) << "one update moves one step";
    EXPECT_EQ(three->GetMemento()->GetValues().dwLastUpdate, 100u) << "back to the step boundary";

    // UpdateAll repeats the update for each skill, but at most four times in a call. Skill three
    // needs three more: two for its steps and one for the cooling.
    tree.UpdateAll(5000);
    // Three: steps 1 and 2 end, the cooling (300 to 1300) ends: Idle from 1300.
    EXPECT_EQ(Code(three), static_cast<std::uint32_t>(ISkill::IDLE));
    EXPECT_EQ(three->GetMemento()->GetValues().dwLastUpdate, 1300u);
    // Four: four updates end its four steps; the fifth, which would end the cooling, is not made.
    EXPECT_EQ(Code(four), static_cast<std::uint32_t>(ISkill::COOLING));
    // Four steps of 100 end at 400, and 400 + 1000 = 1400.
    EXPECT_EQ(four->GetMemento()->GetValues().dwCoolEnd, 1400u);
    EXPECT_EQ(four->GetMemento()->GetValues().byHits, 0);
    // A second call with the same time is enough to finish, since the last update of skill four
    // still lies well before 5000.
    tree.UpdateAll(5000);
    EXPECT_EQ(Code(four), static_cast<std::uint32_t>(ISkill::IDLE));
}

TEST_F(SkillTest, CancelCoolsUntilItsTimeAndEqualTimesAreRefusedButInIdle)
{
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_CAST, 2, 500, 0, 0, 1000, {300}));
    ISkill* skill = Make(5, 1);
    EXPECT_TRUE(skill->Update(0)) << "Idle takes an equal time";
    // Converted to unsigned, -5 is 0xFFFFFFFB, which the wrap-aware order places five before 0.
    // The update above has to come first, because a skill never updated would accept this time as
    // well.
    EXPECT_FALSE(skill->Update(static_cast<std::uint32_t>(-5))) << "but not an earlier one";
    ASSERT_TRUE(skill->Use(0, nullptr));
    EXPECT_TRUE(skill->Update(100));
    EXPECT_FALSE(skill->Update(100)) << "Cast refuses an equal time";
    // Cancelling sets the cooling end to the time of the cancel, so the 1000 of the row are not
    // waited for. The skill still passes through COOLING and needs a later update to get out of
    // it.
    EXPECT_TRUE(skill->Cancel(200));
    // A reference to the live values, which is why the checks further down see later changes
    // without fetching it again.
    const auto& values = skill->GetMemento()->GetValues();
    EXPECT_EQ(Code(skill), static_cast<std::uint32_t>(ISkill::COOLING));
    EXPECT_EQ(values.dwCoolEnd, 200u);
    EXPECT_EQ(values.dwStageStart, 200u);
    // 200 equals the last update and is refused, so the skill keeps cooling although its end is
    // reached. The update at 201 also answers false, but that one does bring it to Idle; only the
    // state tells the two apart.
    EXPECT_FALSE(skill->Update(200));
    EXPECT_EQ(Code(skill), static_cast<std::uint32_t>(ISkill::COOLING));
    EXPECT_TRUE(skill->Cancel(250)) << "cancelling a cooling changes nothing";
    EXPECT_EQ(values.dwCoolEnd, 200u);
    EXPECT_FALSE(skill->Update(201));
    EXPECT_EQ(Code(skill), static_cast<std::uint32_t>(ISkill::IDLE));
    EXPECT_TRUE(skill->Use(300, nullptr)) << "idle again, the skill may be used";
}

TEST_F(SkillTest, ANewSkillTakesItsFirstUpdateAtAnyTimeAndLaterOnesOnlyForward)
{
    // A clock past 2^31 ms is "before" the 0 of a skill never updated: the first update takes it
    // all the same, and from then on the wrap-aware order holds.
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_CAST, 2, 500, 0, 0, 1000, {300}));
    // Seen from 0 as a signed difference, the first two values are negative and so lie in the
    // past, while 5 lies ahead. Each round makes a new skill, since only the first update is free
    // of the order.
    for (const std::uint32_t now : {0x80000001u, 0xFFFFFF00u, 5u}) {
        ISkill* skill = Make(5, 1);
        EXPECT_TRUE(skill->Update(now)) << now;
        EXPECT_EQ(skill->GetMemento()->GetValues().dwLastUpdate, now);
        // For 5 this wraps to 0xFFFFFFFB, which still counts as earlier.
        EXPECT_FALSE(skill->Update(now - 10)) << now;
        EXPECT_TRUE(skill->Update(now + 10)) << now;
    }
}

TEST_F(SkillTest, TimesAreComparedAcrossTheWrapOfTheClock)
{
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_CAST, 2, 500, 0, 0, 1000, {300}));
    ISkill* skill = Make(5, 1);
    const std::uint32_t start = 0xFFFFFF00u;
    ASSERT_TRUE(skill->Use(start, nullptr));
    EXPECT_TRUE(skill->Update(start + 400)); // wraps to 0x90
    EXPECT_EQ(Code(skill), static_cast<std::uint32_t>(ISkill::CAST));
    // The sum wraps to 0xF4, a smaller number than the start, but the difference is still 500 and
    // so the cast is over.
    EXPECT_TRUE(skill->Update(start + 500));
    EXPECT_EQ(Code(skill), static_cast<std::uint32_t>(ISkill::ACTION));
}

// The skill instances come from a pool of block 4096 that hands an instance out again as its last
// user left it; the create facade builds each afresh from it.
TEST_F(SkillTest, TheInstancePoolHandsOutWhatCameBackLast)
{
    // A pool of the test's own, apart from the one in services, so that its count starts at 0
    // whatever the fixture made.
    Framework::Article::Skill::Factory::Provider pool;
    EXPECT_EQ(pool.Capacity(), 4096u);
    ISkill* first = pool.Create();
    ISkill* second = pool.Create();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool.Count(), 2u);
    EXPECT_TRUE(pool.Release(first));
    // Null is accepted and changes nothing: the count comes out at exactly 0 after the two real
    // instances are released.
    EXPECT_TRUE(pool.Release(nullptr));
    EXPECT_EQ(pool.Create(), first);
    EXPECT_TRUE(pool.Release(first));
    EXPECT_TRUE(pool.Release(second));
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(SkillTest, WordsAndLevels)
{
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_CAST, 5, 0, 0, 0, 0, {}));
    ISkill* skill = Make(5, 3);
    // The word holds the index times 16 plus the level: 5 * 16 + 3 = 83. Raising the level to 4
    // gives 84 and leaves the index alone.
    EXPECT_EQ(skill->GetMemento()->GetWord(), 83);
    skill->GetMemento()->SetLevel(4);
    EXPECT_EQ(skill->GetMemento()->GetWord(), 84);
    EXPECT_EQ(skill->GetIndex(), 5);
    EXPECT_EQ(skill->GetLevel(), 4);
    EXPECT_EQ(skill->GetFamily(), Framework::ArticleFamily::SKILL);
    EXPECT_EQ(services.skills.Create(ISkill::Word(6, 1)), nullptr) << "no row for skill 6";
}

TEST_F(SkillTest, ObserversHearOfANewInstanceOnItsFirstSuccessAndOfEveryChange)
{
    // The list takes the observer over, so the test keeps no pointer to it and does not delete it.
    services.observers.Add(new RecordingObserver(changes));
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_CAST, 2, 500, 0, 0, 1000, {300}));
    ISkill* skill = Make(5, 1);
    EXPECT_TRUE(changes.empty());
    // Creating the skill tells nobody. The first successful update reports it even though it stays
    // in Idle, and the second one at 20 has nothing new to tell.
    EXPECT_TRUE(skill->Update(10));
    ASSERT_EQ(changes.size(), 1u) << "the new instance";
    EXPECT_EQ(changes[0].wIndex, 5);
    EXPECT_EQ(changes[0].byLevel, 1);
    EXPECT_EQ(changes[0].dwState, 0u);
    EXPECT_TRUE(skill->Update(20));
    EXPECT_EQ(changes.size(), 1u) << "nothing changed";
    ASSERT_TRUE(skill->Use(30, nullptr));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].dwState, static_cast<std::uint32_t>(ISkill::CAST));
    EXPECT_EQ(changes[1].dwPrevState, static_cast<std::uint32_t>(ISkill::IDLE));
    EXPECT_EQ(changes[1].dwUseStart, 30u);
    EXPECT_EQ(changes[1].dwStageStart, 30u);

    // A second observer hears in list order; removing one deletes it.
    std::vector<ISkill::IObserver::Change> second;
    auto* other = new RecordingObserver(second);
    services.observers.Add(other);
    skill->Cancel(40);
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(second.size(), 1u);
    // The observer is deleted by this call, so its pointer may not be used afterwards. It also has
    // to leave the list before the local vector it writes to goes out of scope.
    EXPECT_TRUE(services.observers.Remove(other));
    // An address that was never in the list; it is there to be compared and must not be followed
    // or deleted.
    EXPECT_FALSE(services.observers.Remove(reinterpret_cast<ISkill::IObserver*>(&second)));
    EXPECT_NE(services.observers.First(), nullptr);
    EXPECT_EQ(services.observers.Next(), nullptr);
}

TEST_F(SkillTest, ThePointPoolCountsResetsToFiveAndNeverSpendsBelowZero)
{
    ISkill::IPointPool& points = *Skills().GetPointPool();
    std::vector<int> counts;
    // Six resets where the count stops at five: the sixth answers 5 again. SetResetCount holds to
    // the same limit and turns 9 into 5.
    for (int i = 0; i < 6; ++i)
        counts.push_back(points.CountReset());
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 5}));
    points.SetResetCount(9);
    EXPECT_EQ(points.GetResetCount(), 5);
    points.SetSkillPoints(5);
    // Spending is all or nothing: a request above the balance is refused and leaves the points
    // untouched, while one equal to it brings them to 0.
    EXPECT_FALSE(points.SpendSkillPoints(6));
    EXPECT_EQ(points.GetSkillPoints(), 5);
    EXPECT_TRUE(points.SpendSkillPoints(5));
    EXPECT_EQ(points.GetSkillPoints(), 0);
    EXPECT_TRUE(points.AddSkillPoints(4));
    EXPECT_FALSE(points.SpendSkillPoints(5));
    EXPECT_EQ(points.GetSkillPoints(), 4);
}

TEST_F(SkillTest, QuickSlotsTakeThreeBarsOfSixAndForgetARemovedSkill)
{
    services.rows.Insert(SkillServices::MakeRow(5, SkillRowOf::TYPE_CAST, 2, 0, 0, 0, 0, {}));
    services.rows.Insert(SkillServices::MakeRow(6, SkillRowOf::TYPE_CAST, 2, 0, 0, 0, 0, {}));
    ISkill* five = Make(5, 1);
    ISkill* six = Make(6, 1);
    ISkill::ITree& tree = *Skills().GetTree();
    ASSERT_TRUE(tree.Add(five));
    ASSERT_TRUE(tree.Add(six));
    // The index alone identifies a skill in the tree, so another level of skill 5 is refused too.
    // This one stays outside the tree and is released in TearDown.
    EXPECT_FALSE(tree.Add(Make(5, 2))) << "a second skill 5";
    EXPECT_FALSE(tree.Lacks(5));
    EXPECT_TRUE(tree.Lacks(7));

    ISkill::IQuickSlot& slots = *Skills().GetQuickSlot();
    // A place is {bar, slot}, and {2, 5} is the last one, with bars 0 to 2 and slots 0 to 5. The
    // two refused places below are each one step past an end.
    EXPECT_TRUE(slots.Set({2, 5}, five));
    EXPECT_FALSE(slots.Set({3, 0}, five));
    EXPECT_FALSE(slots.Set({0, 6}, five));
    EXPECT_TRUE(slots.Set({0, 0}, five));
    EXPECT_TRUE(slots.Set({0, 0}, six)) << "an occupied place takes the new skill";
    EXPECT_EQ(slots.Find({0, 0}), six);
    slots.SetCurrentBar(2);
    slots.SetCurrentSlot(5);
    EXPECT_EQ(slots.FindCurrent(), five);
    // With a bar out of range FindCurrent answers null instead of reading past the bars.
    slots.SetCurrentBar(7);
    EXPECT_EQ(slots.FindCurrent(), nullptr);

    // Removing a skill also empties the slots that point to it; otherwise {2, 5} would keep a
    // pointer to a skill no longer in the tree.
    EXPECT_TRUE(tree.Remove(5));
    EXPECT_FALSE(tree.Remove(5));
    EXPECT_EQ(slots.Find({2, 5}), nullptr) << "no slot keeps a skill given back";
    EXPECT_EQ(slots.Find({0, 0}), six);
    EXPECT_EQ(tree.Find(5), nullptr);

    Skills().GetPointPool()->SetSkillPoints(3);
    // Closing the article resets all three parts together: the tree, the quick slots and the
    // points.
    Skills().Close();
    EXPECT_EQ(tree.First(), nullptr);
    EXPECT_EQ(slots.Find({0, 0}), nullptr);
    EXPECT_EQ(Skills().GetPointPool()->GetSkillPoints(), 0);
}

TEST_F(SkillTest, PassiveOptionsComeFromQualifyingSkillsTheHigherIndexWinning)
{
    using Framework::Article::OptionTotals;
    // 5 and 8 passive with option 8; 6 an ACTION skill and 7 a CAST skill with option 9; 9 passive
    // asking level 20 with option 10; 10 a mastery of bows with option 11.
    const auto add = [this](std::uint16_t index, std::uint32_t type, std::uint32_t code, std::int32_t value, std::uint8_t level) {
        SkillRowOf::Stock stock = SkillServices::MakeRow(index, type, 2, 0, 0, 0, 0, {});
        // The option goes into level entry 1, because the skills are made at level 1 and the other
        // entry is not to count.
        stock.vLevels[1].vOptions.SetSize(1);
        stock.vLevels[1].vOptions[0] = {code, value};
        stock.vLevels[1].byPCLevel = level;
        // A row without styles allows none, so the mastery row names the bow to have a style it
        // can meet.
        if (type == SkillRowOf::TYPE_MASTERY) {
            stock.vStyles.SetSize(1);
            stock.vStyles[0] = Framework::Article::IStyle::BOW;
        }
        services.rows.Insert(stock);
        ASSERT_TRUE(Skills().GetTree()->Add(Make(index, 1)));
    };
    // Skill 8 goes in before skill 5, so the later result follows the index order and not the
    // order of insertion.
    add(8, SkillRowOf::TYPE_PASSIVE, 8, 40, 0);
    add(5, SkillRowOf::TYPE_PASSIVE, 8, 30, 0);
    add(6, SkillRowOf::TYPE_ACTION, 9, 50, 0);
    add(7, SkillRowOf::TYPE_CAST, 9, 60, 0);
    add(9, SkillRowOf::TYPE_PASSIVE, 10, 70, 20);
    add(10, SkillRowOf::TYPE_MASTERY, 11, 80, 0);
    SetCharacter(1, 19, 100, 100, 100);

    OptionTotals totals;
    // A value left over from before: it has to be 0 after the call, which shows that the totals
    // are cleared first and not added to.
    totals.nTotal[3] = 99;
    Skills().GetPassiveOptions(totals);
    EXPECT_EQ(totals.nTotal[8], 40) << "skill 8 comes after skill 5";
    EXPECT_EQ(totals.nTotal[9], 0) << "ACTION and CAST skills add nothing";
    EXPECT_EQ(totals.nTotal[10], 0) << "level 19 is below 20";
    EXPECT_EQ(totals.nTotal[11], 0) << "bare hands are not a bow";
    EXPECT_EQ(totals.nTotal[3], 0);

    SetCharacter(1, 20, 100, 100, 100);
    Of<Framework::Article::IStyle::IManager>().GetValue()->SetStyleCode(Framework::Article::IStyle::BOW);
    Skills().GetPassiveOptions(totals);
    EXPECT_EQ(totals.nTotal[10], 70);
    EXPECT_EQ(totals.nTotal[11], 80);

    OptionTotals sum;
    sum.nTotal[8] = 2;
    // Add sums up, where GetPassiveOptions overwrites: 2 + 40 = 42.
    sum.Add(totals);
    EXPECT_EQ(sum.nTotal[8], 42);
    EXPECT_EQ(sum.nTotal[11], 80);
}

} // namespace
