// The player-killing view: which actors have PK values, whose they are, and their colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "module/gamehandler/pk.h"
#include "party_fixture.h"
#include "servant_actor.h"
#include "share/logicobject/article/ichaotic.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/creature/minipc/provider.h"
#include "share/logicobject/creature/servant/provider.h"

namespace PartyFixture {
namespace {

// Checks which actors have PK values and whose values they are. A query starts from an actor id: a
// player answers for itself, a servant for its owner, and other actors give no record. The local
// player's values are gathered from its state, its chaotic record and its count, another player's
// from the record its creature was opened with. Apply follows the same path in the other direction
// and writes to whoever the id leads to. The colour is then chosen from the flag first and the
// value second.
constexpr std::uint32_t kSelf = 1;
constexpr std::uint32_t kOther = 610;
constexpr std::uint32_t kOwnServant = 620;
constexpr std::uint32_t kOtherServant = 621;
constexpr std::uint32_t kServantOfServant = 622;
constexpr std::uint32_t kSelfOwned = 623;
constexpr std::uint32_t kMonster = 630;

// Builds one actor for each kind of owner on top of the party fixture, so a test picks its case by
// id alone.
class PKTest : public PartyTest {
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        pc->SetObjectId(kSelf);
        Framework::Creature::IMiniPC::MiniPCRecord record;
        std::snprintf(record.szName, sizeof record.szName, "Vex");
        // The other player's creature comes from a pool and is shared with the actor below, so a
        // test that opens it again changes what that actor answers.
        other = miniPool.Create(1, nullptr);
        other->Open(7, record);
        auto* actor = new StubActor(Model2::AT_PC, kOther);
        actor->info.creature = other;
        actors.Add(kOther, actor);
        // The second id is the owner. The four servants cover the user's own, another player's,
        // one owned by a servant and one owned by itself.
        AddServant(kOwnServant, kSelf);
        AddServant(kOtherServant, kOther);
        AddServant(kServantOfServant, kOwnServant);
        AddServant(kSelfOwned, kSelfOwned);
        auto* monster = new StubActor(Model2::AT_MONSTER, kMonster);
        monster->info.creature = &npcLogic;
        actors.Add(kMonster, monster);
    }
    void TearDown() override
    {
        // The actors go first because they hold pointers to the creatures, and the other player's
        // creature returns to its pool only after that. The base fixture is taken down last.
        for (std::uint32_t id : {kOwnServant, kOtherServant, kServantOfServant, kSelfOwned, kOther, kMonster})
            actors.Remove(id);
        other->Reset();
        miniPool.Release(1, other);
        PartyTest::TearDown();
    }
    void AddServant(std::uint32_t id, std::uint32_t owner) { actors.Add(id, new ServantActor(id, servantPool.Create(1, nullptr), owner)); }
    Framework::Article::IChaotic& Chaotic() { return *pc->GetArticleOf<Framework::Article::IChaotic::IManager>()->GetChaotic(); }
    // The local player's PK value, flag and count, and its state's shield 3 of 6.
    void Outlaw(std::uint16_t value, bool flag)
    {
        Chaotic().SetChaoticValue(value);
        // The flag is not stored as such: it reads as 1 while this timer runs. The 900000 given
        // here comes back as dwChaotic.
        if (flag)
            Chaotic().StartTimer(900000);
        else
            Chaotic().StopTimer();
        pc->SetPKCount(4);
        auto* state = pc->GetArticleOf<Framework::Article::IState::IManager>()->GetState(1000000);
        state->SetShield(3.0f);
        state->SetMaxShield(6.0f);
    }

    static GH::IPK::IHandler& Handler() { return *GH::IPK::IHandler::ms_pInstance; }
    static GH::IPK::IUIHandler& Colours() { return *GH::IPK::IUIHandler::ms_pInstance; }

    Framework::Creature::MiniPC::Factory miniPool;
    Framework::Creature::Servant::Factory servantPool;
    Framework::Creature::IMiniPC* other = nullptr;
};

TEST_F(PKTest, LocalPlayerReadsItsStateAndChaoticRecords)
{
    Outlaw(7, true);
    const GH::IPK::Record* record = Handler().GetRecord(kSelf);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->fValueA, 3.0f);
    EXPECT_FLOAT_EQ(record->fValueB, 6.0f);
    EXPECT_EQ(record->dwChaotic, 900000u);
    EXPECT_EQ(record->wPKCount, 4);
    EXPECT_EQ(record->wPKValue, 7);
    EXPECT_EQ(record->byPKFlag, 1);
    EXPECT_EQ(record->dwActor, kSelf);
    EXPECT_EQ(Handler().GetSpare(kSelf), 0);
    EXPECT_EQ(GH::LocalPKFlag(kSelf), 1);
}

TEST_F(PKTest, EachActorAnswersForItselfOrItsOwner)
{
    Outlaw(7, false);
    struct Case {
        // reads and value say whose numbers are expected. In rows without a record both are 0, and
        // reads is then not checked.
        std::uint32_t actor;
        bool record;
        std::uint32_t reads; // the actor whose values are answered
        std::uint16_t value;
    };
    // kOwnServant leads to kSelf and answers 7. kServantOfServant leads to kOwnServant, which is
    // again a servant, so the search ends without a record; kSelfOwned would go round for ever if
    // owners were followed further.
    for (const Case& c : {Case{kSelf, true, kSelf, 7}, Case{kOwnServant, true, kSelf, 7}, Case{kOther, true, kOther, 0},
                          Case{kOtherServant, true, kOther, 0}, Case{kMonster, false, 0, 0}, Case{kNPCActor, false, 0, 0},
                          Case{999, false, 0, 0}, Case{kPlayerActor, false, 0, 0},
                          // One owner step at most: a servant's servant and a servant owning itself.
                          Case{kServantOfServant, false, 0, 0}, Case{kSelfOwned, false, 0, 0}}) {
        const GH::IPK::Record* record = Handler().GetRecord(c.actor);
        ASSERT_EQ(record != nullptr, c.record) << c.actor;
        // A null record is the right result in several rows, so the assertion above does not rule
        // it out here.
        if (record != nullptr) {
            EXPECT_EQ(record->dwActor, c.reads) << c.actor;
        }
        EXPECT_EQ(Handler().GetPKValue(c.actor), c.value) << c.actor;
        EXPECT_EQ(Handler().HasPKValue(c.actor), c.value != 0) << c.actor;
        EXPECT_EQ(Colours().GetPKColour(c.actor), c.value != 0 ? GH::IPK::kValueColour : GH::IPK::kPlainColour) << c.actor;
    }
}

TEST_F(PKTest, FlagWinsTheColourButNotHasPKValue)
{
    // A value of 0 with the flag set separates the two questions: HasPKValue looks at the value
    // alone, while the colour looks at the flag first.
    Outlaw(0, true);
    EXPECT_FALSE(Handler().HasPKValue(kSelf));
    EXPECT_EQ(Handler().GetPKFlag(kSelf), 1);
    EXPECT_EQ(Colours().GetPKColour(kSelf), GH::IPK::kFlagColour);
    EXPECT_EQ(Colours().GetPKColour(kOwnServant), GH::IPK::kFlagColour);
    Outlaw(3, false);
    EXPECT_EQ(Colours().GetPKColour(kSelf), GH::IPK::kValueColour);
}

TEST_F(PKTest, ApplyWritesTheLocalPlayersRecords)
{
    GH::IPK::Record record;
    // The record names the servant, but the writes land on the local player, its owner.
    record.dwActor = kOwnServant;
    record.wPKCount = 9;
    record.wPKValue = 12;
    record.byPKFlag = 1;
    EXPECT_TRUE(GH::IPK::IReference::ms_pInstance->Apply(record));
    EXPECT_EQ(pc->GetPKCount(), 9);
    EXPECT_EQ(Chaotic().GetChaoticValue(), 12);
    // A flag of 1 starts the timer and a flag of 0 stops it, which is how the flag is kept for the
    // local player.
    EXPECT_TRUE(Chaotic().IsTimerRunning());
    record.byPKFlag = 0;
    EXPECT_TRUE(GH::IPK::IReference::ms_pInstance->Apply(record));
    EXPECT_FALSE(Chaotic().IsTimerRunning());
    // A monster has no player behind it, so Apply reports false.
    record.dwActor = kMonster;
    EXPECT_FALSE(GH::IPK::IReference::ms_pInstance->Apply(record));
}

TEST_F(PKTest, AnotherPlayerAnswersThePKValuesOfItsRecord)
{
    Framework::Creature::IMiniPC::MiniPCRecord record;
    // The order is points, count, value, flag and extra byte: -25 points, count 6, value 40, flag
    // 1, extra 9.
    record.stPK = {-25, 6, 40, 1, 9};
    other->Open(7, record);
    for (std::uint32_t actor : {kOther, kOtherServant}) {
        const GH::IPK::Record* read = Handler().GetRecord(actor);
        ASSERT_NE(read, nullptr) << actor;
        EXPECT_EQ(read->dwActor, kOther) << actor;
        EXPECT_FLOAT_EQ(read->fValueA, -25.0f) << actor << ": the PK points";
        EXPECT_FLOAT_EQ(read->fValueB, 0.0f) << actor;
        EXPECT_EQ(read->dwChaotic, 0u) << actor;
        // The record does hold a count of 6, but it is not passed on.
        EXPECT_EQ(read->wPKCount, 0) << actor << ": another player's count is not known";
        EXPECT_EQ(read->wPKValue, 40) << actor;
        EXPECT_EQ(read->byPKFlag, 1) << actor;
        EXPECT_TRUE(Handler().HasPKValue(actor)) << actor;
        EXPECT_EQ(Handler().GetPKFlag(actor), 1) << actor;
        EXPECT_EQ(Colours().GetPKColour(actor), GH::IPK::kFlagColour) << actor;
    }
    EXPECT_EQ(GH::LocalPKFlag(kOther), 1);
    // With the flag gone, the value of 3 decides the colour.
    record.stPK = {0, 0, 3, 0, 0};
    other->Open(7, record);
    EXPECT_EQ(Colours().GetPKColour(kOther), GH::IPK::kValueColour);
}

TEST_F(PKTest, ApplyGivesAnotherPlayerItsValueAndFlagAndKeepsTheRest)
{
    Framework::Creature::IMiniPC::MiniPCRecord opening;
    opening.stPK = {-25, 6, 40, 1, 9};
    other->Open(7, opening);
    GH::IPK::Record record;
    record.dwActor = kOtherServant;
    // The 77 and the count of 3 must not be stored. They differ from the opening's -25 and 6, so a
    // write to either field would show below.
    record.fValueA = 77.0f;
    record.wPKCount = 3;
    record.wPKValue = 12;
    record.byPKFlag = 0;
    EXPECT_TRUE(GH::IPK::IReference::ms_pInstance->Apply(record));
    // Read from the creature itself, as the handler's record would hide the count and the extra
    // byte.
    const Framework::Creature::IMiniPC::PK& pk = other->GetRecord(0)->stPK;
    EXPECT_EQ(pk.wValue, 12);
    EXPECT_EQ(pk.byFlag, 0);
    EXPECT_EQ(pk.byExtra, 9) << "the byte after the flag is the record's own";
    EXPECT_EQ(pk.nPoints, -25);
    EXPECT_EQ(pk.wCount, 6);
    EXPECT_EQ(Handler().GetPKValue(kOther), 12);
    EXPECT_EQ(Colours().GetPKColour(kOther), GH::IPK::kValueColour);
    EXPECT_EQ(pc->GetPKCount(), 0) << "the local player is not touched";
}

} // namespace
} // namespace PartyFixture
