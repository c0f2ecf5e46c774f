// Mediation on a player character: while it is switched on, each change of a component flags its
// change at the character's mediator, and the stat and point setters answer the mediator's answer;
// while it is off (as in the client), the character has no mediator and nothing is flagged.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "item_articles.h"
#include "item_sheets.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istat.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/status/provider.h"
#include "share/logicobject/mediator/pc.h"
#include "share/packet/bytes.h"
#include "skill_sheets.h"

namespace {

namespace Article = Framework::Article;
using Framework::Mediator::PC;

// Gives each test a player character from the item fixture, a status pool and the skill services.
// A test turns the mediator on or off, fetches the mediator from the character and then reads
// which flags a change left on it.
class MediationTest : public ItemArticleTest {
protected:
    void TearDown() override
    {
        // The switch is a free function and not part of the character, so its setting would
        // outlast this test. It goes off before the base fixture takes its own parts down.
        Framework::Mediator::SwitchOn(false);
        ItemArticleTest::TearDown();
    }

    // A status of the code from the status pool.
    Article::IStatus* MakeStatus(std::uint16_t code)
    {
        // The block starts as zeros and only its first four bytes are filled, with the code, so
        // Init finds zeros in the rest.
        std::uint8_t block[Article::Status::IMemento::kSize] = {};
        Packet::PutU32(block, code);
        Article::IStatus* status = statuses.Create(1, nullptr);
        status->GetMemento()->Init(block);
        return status;
    }

    Article::Status::Factory::Provider statuses;
    SkillServices skills;
};

TEST_F(MediationTest, EachChangeFlagsTheCharacterMediatorOnlyWhileSwitchedOn)
{
    Article::IStat* stat = Of<Article::IStat::IManager>().GetValue();
    Article::IPoint* point = Of<Article::IPoint::IManager>().GetValue();
    Article::ILevel* level = Of<Article::ILevel::IManager>().GetValue();
    auto& buffer = Of<Article::IStatus::IBuffer>();
    auto& suit = Of<Article::IItem::ISuit>();
    auto& known = Of<Article::ISkill::IManager>();
    // Skill 9 is learnt in the first round, skill 10 in the second; each is then raised.
    for (std::uint16_t index : {9, 10})
        skills.rows.Insert(SkillServices::MakeRow(index, Article::ISkill::IFlyweight::TYPE_CAST, 3, 500, 0, 0, 1000, {300}));
    // The skill cases of both rounds draw on this one pool of points, which is not refilled
    // between them.
    known.GetPointPool()->SetSkillPoints(100);
    constexpr std::uint8_t kPlace = 7;

    // One operation with the flag it must raise. The round is passed in because a skill cannot be
    // learnt twice: round 0 works on skill 9 and round 1 on skill 10.
    struct Case {
        const char* name;
        PC::Flag flag;
        bool answersMediator; // the operation's answer is the mediator's; else its own success
        std::function<bool(std::uint16_t round)> change;
    };
    // The order matters, since the whole table runs twice on one character. Add comes before
    // Remove and Put before Pop, so status 7 and place 7 are free again when the second round
    // starts; Learn must precede LevelUp of the same skill.
    const Case cases[] = {
        {"SetSTR", PC::STATS, true, [&](std::uint16_t) { return stat->SetSTR(5); }},
        {"SetDEX", PC::STATS, true, [&](std::uint16_t) { return stat->SetDEX(5); }},
        {"SetCON", PC::STATS, true, [&](std::uint16_t) { return stat->SetCON(5); }},
        {"SetSPR", PC::STATS, true, [&](std::uint16_t) { return stat->SetSPR(5); }},
        {"SetHP", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetHP(1.0f); }},
        {"SetHPRate", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetHPRate(1.0f); }},
        {"SetMaxHP", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetMaxHP(1.0f); }},
        {"SetMP", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetMP(1.0f); }},
        {"SetMPRate", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetMPRate(1.0f); }},
        {"SetMaxMP", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetMaxMP(1.0f); }},
        {"SetShield", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetShield(1.0f); }},
        {"SetShieldRate", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetShieldRate(1.0f); }},
        {"SetMaxShield", PC::REGENERATE, true, [&](std::uint16_t) { return point->SetMaxShield(1.0f); }},
        {"RaiseLevel", PC::LEVEL, false, [&](std::uint16_t) { return level->RaiseLevel(1) == 1; }},
        {"LowerLevel", PC::LEVEL, false, [&](std::uint16_t) { return level->LowerLevel(1) == 1; }},
        {"Add", PC::STATUS, false, [&](std::uint16_t) { return buffer.Add(MakeStatus(7)); }},
        {"Remove", PC::STATUS, false,
         [&](std::uint16_t) {
             // What Remove returns is not used here; success is read from the buffer no longer
             // finding the code.
             buffer.Remove(7);
             return buffer.Find(7) == nullptr;
         }},
        {"Learn", PC::SKILLS, false, [&](std::uint16_t round) { return skills.use.Learn(pc, 9 + round); }},
        {"LevelUp", PC::SKILLS, false, [&](std::uint16_t round) { return skills.use.LevelUp(pc, 9 + round); }},
        {"Put", PC::EQUIPMENT, false, [&](std::uint16_t) { return suit.Put(kPlace, Make(Items::kRing)); }},
        {"Pop", PC::EQUIPMENT, false, [&](std::uint16_t) { return suit.Pop(kPlace) != nullptr; }},
    };

    for (std::uint16_t round : {0, 1}) {
        const bool on = round == 1;
        Framework::Mediator::SwitchOn(on);
        // The mediator is fetched after the switch is set, because whether the character has one
        // depends on it. A null pointer stays null through the cast, so the next check covers both
        // rounds.
        auto* mediator = dynamic_cast<PC*>(pc->GetMediator());
        ASSERT_EQ(mediator != nullptr, on);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? " switched on" : " switched off"));
            // Without this the flag of the case before would still stand, for example STATS from
            // SetSPR while SetHP is checked for REGENERATE alone.
            if (mediator != nullptr)
                mediator->Reset();
            const bool answer = c.change(round);
            // SetSTR must answer false in round 0 and true in round 1, while RaiseLevel must
            // succeed in both.
            EXPECT_EQ(answer, c.answersMediator ? on : true);
            if (mediator == nullptr)
                continue;
            // Every flag is compared, not just the expected one, so a change that raises a second
            // flag fails as well.
            for (std::uint8_t flag = 0; flag < PC::FLAGS; ++flag)
                EXPECT_EQ(mediator->IsFlagged(static_cast<PC::Flag>(flag)), flag == c.flag) << int{flag};
        }
    }
}

TEST_F(MediationTest, AFailedChangeFlagsNothing)
{
    Framework::Mediator::SwitchOn(true);
    auto* mediator = dynamic_cast<PC*>(pc->GetMediator());
    ASSERT_NE(mediator, nullptr);
    auto& buffer = Of<Article::IStatus::IBuffer>();
    auto& suit = Of<Article::IItem::ISuit>();
    ASSERT_TRUE(buffer.Add(MakeStatus(7)));
    ASSERT_TRUE(suit.Put(7, Make(Items::kRing)));
    // The two accepted additions above raised flags of their own; clearing them leaves only what
    // the refused changes below might raise.
    mediator->Reset();

    // The buffer already holds code 7 and refuses the twin, which therefore stays with the test
    // and is released by it.
    Article::IStatus* twin = MakeStatus(7);
    EXPECT_FALSE(buffer.Add(twin)) << "a code already held";
    statuses.Release(1, twin);
    // Removing a code that is not held must pass quietly, without a STATUS flag.
    buffer.Remove(8);
    EXPECT_FALSE(suit.Put(7, Make(Items::kRing))) << "a place already worn";
    // This test inserts no skill rows, so 99 can be neither learnt nor raised.
    EXPECT_FALSE(skills.use.Learn(pc, 99)) << "no such skill";
    EXPECT_FALSE(skills.use.LevelUp(pc, 99));
    for (std::uint8_t flag = 0; flag < PC::FLAGS; ++flag)
        EXPECT_FALSE(mediator->IsFlagged(static_cast<PC::Flag>(flag))) << int{flag};
}

} // namespace
