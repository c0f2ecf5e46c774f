// The AI controllers of player characters, monsters and servants, made by the actor factory: how
// they enter the monster AI's trees and what they send when the AI's requests reach them through
// the model center's AI observer.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actor_doubles.h"
#include "actor_stubs.h"
#include "character_connect.h"
#include "module/modelcenter/event/observer.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollcategory.h"
#include "module/modelcenter/model2/actor/ai/controllers.h"
#include "module/modelcenter/model2/actor/factory/actorfactory.h"
#include "module/modelcenter/model2/actor/info/creatureinfo.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/action/flyweight/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/packet/actionpacket.h"
#include "share/sequence/actor/flyweight/container.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/construct.h"
#include "share/sequence/director/operations.h"

namespace AIControllerTests {

namespace Model2 = Framework::ModelCenter::Model2;
namespace Actor = Framework::ModelCenter::Model2::Actor;
namespace Sequence = Framework::Sequence;
using ActorDoubles::FakeMiniPC;
using ActorDoubles::FakeMonster;
using ActorDoubles::FakeServant;
using ActorDoubles::HandingPool;
using ActorDoubles::MakeRecord;
using Packet::ActionRecord;
using Packet::ActionType;

// All records, requests and expected times start from this one server time, so results such as
// kNow + 250 can be compared exactly instead of within a tolerance.
constexpr std::uint32_t kNow = 700000;
constexpr std::uint32_t kLocalId = 0x999;
constexpr std::uint32_t kMonsterId = 0x400;
constexpr std::uint32_t kTargetId = 0x500;
// The direction bytes of the facings (0, 1), (1, 0) and (0, -1).
constexpr std::uint8_t kFacingNorth = 128;
// The byte divides a full turn into 256 steps, so a quarter turn is 64: south 0, north 128, and
// east one quarter further at 192.
constexpr std::uint8_t kFacingEast = 192;
constexpr std::uint8_t kFacingSouth = 0;

// Holds a real factory, actor repository, AI construct and AI observer over a recording kernel. A
// test makes actors with the Add helpers, calls the observer as the AI would, and reads back what
// was posted with Actions() and what was traced with Traces().
class AIControllerTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        clock.SetServer(kNow);
        selector.InstallSender();
        // This id separates the player's own creatures from the rest: AddServant with it as owner
        // gives a controlled servant, and AddCharacter with it gives an actor whose GetAI() is
        // null.
        local.SetObjectId(kLocalId);
        ai = std::make_unique<Sequence::SquenceConstruct::Provider>();
        // The index 31 ties three things together: the action row added below, the AI information
        // that a test inserts under 31, and the log text "Monster 31". Change them together.
        monsterRow.wIndex = 31;
        monsterRow.nMaxHP = 250;
        // The AI pattern rules are looked up under this number, so a test that wants rules must
        // insert them under 6 before it makes the monster.
        monsterRow.wPattern = 6;
        monsterRow.fWalkSpeed = 2.0f;
        monsterRow.fValue19 = 4.0f;
        for (std::uint32_t entry = 0; entry < 8; ++entry) {
            // Values that differ by entry let a test tell which entry a pair was copied from:
            // entry 2 gives 12 and 102, entry 5 gives 15 and 105.
            monsterRow.stAttack[entry].byValueB = static_cast<std::uint8_t>(10 + entry);
            monsterRow.stAttack[entry].nValueC = static_cast<std::int32_t>(100 + entry);
        }
        servantRow.wIndex = 12;
        servantRow.fWalkSpeed = 3.0f;
        // Attacks 0 to 5 and the summon (7) last one second and hit after a quarter of it.
        AddAttacks(DollCategory::MONSTER, 31, {0, 1, 2, 3, 4, 5, 7});
        // The servant gets attack 0 alone. Attack 6 is left out of the monster's list above on
        // purpose, because the test of the missing entry asks for it.
        AddAttacks(DollCategory::SERVANT, 12, {0});
    }
    void TearDown() override
    {
        // Removing an actor also takes its creature out of the AI's trees, so the actors have to
        // go while the AI construct still exists.
        actors.reset();
        ai.reset();
        PlatformTest::TearDown();
    }

    // Builds one action row for the category pair of kind and type, with an entry for each listed
    // attack, keyed by the ATTACK action type and the attack number. The row is handed to the
    // container by raw pointer and is not deleted here.
    void AddAttacks(std::uint32_t kind, std::uint16_t type, const std::vector<std::uint32_t>& attacks)
    {
        auto* row = new Framework::Article::Action::Flyweight::Provider();
        Framework::Article::Action::Header header;
        header.stCategory = {static_cast<std::int32_t>(kind), type};
        row->Init(header);
        for (const std::uint32_t attack : attacks) {
            Framework::Article::Action::IFlyweight::Action entry;
            entry.stKey = {0, static_cast<std::int32_t>(ActionType::ATTACK), attack};
            // In seconds: at 100 % attack speed this becomes an attack of 1000 ms.
            entry.fValue6 = 1.0f;
            // The two bytes reappear as a and b of the hit that an attack leaves. They differ so
            // that a swap would be noticed.
            entry.byValue7 = 0x11;
            entry.byValue8 = 0x22;
            // A fraction of the entry's time, not a time of its own: 0.25 of 1.0 s puts the hit
            // 250 ms after the attack starts.
            entry.fValue9 = 0.25f;
            row->AddAction(entry);
        }
        actionRows.Insert(row);
    }

    // A monster made by the factory, standing at the point facing the direction byte.
    Model2::IActor* AddMonster(std::uint32_t id, float x, float z, std::uint8_t direction = kFacingSouth)
    {
        // The reference points into the vector, and the next emplace_back may move the elements,
        // so it must not be kept beyond this call. The fake itself lives on the heap and stays
        // where it is.
        auto& monster = made.emplace_back(std::make_unique<FakeMonster>(&monsterRow));
        // The record has to be in place before the factory runs, because the AI actor is expected
        // to have this position as soon as the monster is made, before a tick.
        static_cast<FakeMonster&>(*monster).Action().record = MakeRecord(ActionType::STAND, kNow, x, z, direction);
        monsters.next = static_cast<FakeMonster*>(monster.get());
        Model2::IActor* actor = factory.CreateMonster(id, monsters.next);
        // These helpers return a value, so they use EXPECT: a fatal ASSERT leaves with a plain
        // return and compiles only in functions returning void.
        EXPECT_TRUE(actors->Add(id, actor));
        return actor;
    }
    Model2::IActor* AddServant(std::uint32_t id, std::uint32_t owner)
    {
        auto& servant = made.emplace_back(std::make_unique<FakeServant>(&servantRow));
        servants.next = static_cast<FakeServant*>(servant.get());
        Model2::IActor* actor = factory.CreateServant(id, owner, servants.next);
        EXPECT_TRUE(actors->Add(id, actor));
        return actor;
    }
    Model2::IActor* AddCharacter(std::uint32_t id, ActionType type = ActionType::STAND)
    {
        auto& pc = made.emplace_back(std::make_unique<FakeMiniPC>());
        // The position (120, 100) is fixed here, and the visibility test expects that 120 as the
        // AI actor's PosX.
        static_cast<FakeMiniPC&>(*pc).Action().record = MakeRecord(type, kNow - 10, 120.0f, 100.0f);
        Model2::IActor* actor = factory.CreatePC(id, static_cast<FakeMiniPC*>(pc.get()));
        EXPECT_TRUE(actors->Add(id, actor));
        return actor;
    }
    // Adds a plain stub that serves as something to aim at. Its position decides the facing of an
    // attack: a target at (103, 100) makes a monster at (100, 100) face east.
    StubActor* AddTarget(std::uint32_t id, float x, float z)
    {
        auto* target = new StubActor(Model2::AT_PC, id);
        target->state.position = {x, z};
        EXPECT_TRUE(actors->Add(id, target));
        return target;
    }

    // A request for the observer, which reads it during the call.
    template <typename Request>
    static const Request* Ref(const Request& request)
    {
        // A temporary passed in lives until the end of the full expression, which covers the
        // observer call wrapped around Ref. Storing the pointer and using it in a later statement
        // would leave it dangling.
        return &request;
    }
    static Sequence::IActor* AIActorOf(Model2::IActor* actor)
    {
        // The cast is unchecked, so the actor must have a controller derived from AI::Creature.
        // The local player's actor has none and must not be passed here.
        return static_cast<Actor::AI::Creature*>(actor->GetAI())->GetAIActor();
    }
    static std::uint32_t Count(Sequence::IActor::ITree* tree) { return tree->Count(); }
    // Creatures are in this tree whoever drives them. The controlled tree below holds those that
    // this client drives, so a controlled monster is counted in both.
    static Sequence::IActor::ITree* Known() { return Sequence::IActor::ITree::IContainer::ms_pInstance->GetKnown(); }
    static Sequence::IActor::ITree* Controlled() { return Sequence::IActor::ITree::IContainer::ms_pInstance->GetControlled(); }

    // The action packets sent so far: actor id, header time and record.
    struct Sent {
        std::uint32_t actor = 0;
        std::uint32_t time = 0;
        ActionRecord record;
    };
    // Decodes the posted messages without consuming them, so a second call returns the earlier
    // packets again. A test that wants the packets of one step either clears kernel.posted first
    // or keeps a running count.
    std::vector<Sent> Actions() const
    {
        std::vector<Sent> sent;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>()) {
            const Network::PacketBuffer& packet = *message->m_pPacket;
            // Packets with other opcodes are passed over rather than failed, so a test sees action
            // packets alone.
            if (Network::PacketHeader::GetOpcode(packet) != Packet::Action::kOpcode)
                continue;
            EXPECT_EQ(Network::PacketHeader::GetLength(packet), Packet::Action::kLength);
            Sent one;
            one.time = Network::PacketHeader::GetTime(packet);
            // Reading checks the format as well as filling the entry. If it fails, the test is
            // marked failed but the entry is still added, so the count of packets stays true.
            EXPECT_TRUE(Packet::Action::Read(packet, Network::PacketHeader::GetLength(packet), one.actor, one.record));
            sent.push_back(one);
        }
        return sent;
    }
    // Compares whole lines, so the text must match exactly. The tests do not clear diagnostics, so
    // a count covers everything since the test began, even where kernel.posted was emptied in
    // between.
    std::size_t Traces(const std::string& text) const { return static_cast<std::size_t>(std::count(diagnostics.begin(), diagnostics.end(), text)); }

    // Members are destroyed in reverse order of declaration, so the message allocator outlives the
    // kernel, which may still hold posted messages.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    SetClock clock;
    CSenderSelector selector;
    Framework::Creature::PC::Provider local;
    // Keeps a pointer to local, which is therefore declared before it.
    CharacterConnect connect{&local};
    std::unique_ptr<Sequence::SquenceConstruct::Provider> ai;
    Framework::Model::Sequence::Observer observer;
    Framework::Article::Action::Flyweight::Container actionRows;
    Framework::Creature::Monster::Stock monsterRow;
    Framework::Creature::Servant::Stock servantRow;
    HandingPool<Framework::Creature::IMonster> monsters;
    HandingPool<Framework::Creature::IServant> servants;
    HandingPool<Framework::Creature::IMiniPC> characters;
    // Owns the fakes that the actors were made from. It stands before the repository, and TearDown
    // releases the repository first, so no actor outlives its creature.
    std::vector<std::unique_ptr<Framework::ICreature>> made;
    std::unique_ptr<Actor::Repository::Provider> actors = std::make_unique<Actor::Repository::Provider>();
    Model2::ActorFactory::CActorFactory factory;
};

TEST_F(AIControllerTest, TheFactoryGivesEveryCreatureItsController)
{
    Model2::IActor* monster = AddMonster(kMonsterId, 0.0f, 0.0f);
    // The owner 0x777 is not the local player, so this servant starts uncontrolled and the
    // controlled tree stays empty below.
    Model2::IActor* servant = AddServant(0x401, 0x777);
    Model2::IActor* character = AddCharacter(0x402);
    EXPECT_NE(dynamic_cast<Actor::AI::Monster*>(monster->GetAI()), nullptr);
    EXPECT_NE(dynamic_cast<Actor::AI::Servant*>(servant->GetAI()), nullptr);
    EXPECT_NE(dynamic_cast<Actor::AI::PC*>(character->GetAI()), nullptr);
    EXPECT_EQ(Count(Known()), 3u);
    EXPECT_EQ(Count(Controlled()), 0u);
    // Leaving the world takes the creature out of both trees.
    monster->GetAI()->SetControlled(true);
    // The monster was put under control just before, so both counts have to fall: known from 3 to
    // 2, controlled from 1 to 0.
    actors->Remove(kMonsterId);
    EXPECT_EQ(Count(Known()), 2u);
    EXPECT_EQ(Count(Controlled()), 0u);
}

TEST_F(AIControllerTest, AMonsterIsKnownWithItsRowsIdsStatusAttacksPatternAndInformation)
{
    // Rules and information go into their containers before the monster is made, since the test
    // looks for them on the AI actor right after its creation.
    auto* rules = new Sequence::Actor::Pattern::Flyweight::Provider();
    rules->Insert({Sequence::REST, Sequence::SIGHT_IN}, {Sequence::RAGE, Sequence::ACTION_PERSUIT});
    // The key is the monster row's wPattern, while the information below is keyed by the row's
    // wIndex.
    Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance->Insert(6, rules);
    auto* info = new Sequence::Actor::Flyweight::Provider();
    Sequence::AIInfoRecord record;
    record.Sight = 7;
    info->Set(record);
    Sequence::Actor::Flyweight::Container::ms_pInstance->Insert(31, info);

    Model2::IActor* monster = AddMonster(kMonsterId, 40.0f, 60.0f);
    Sequence::IActor* aiActor = AIActorOf(monster);
    ASSERT_NE(aiActor, nullptr);
    EXPECT_EQ(Sequence::Director::FindKnown(kMonsterId), aiActor);
    EXPECT_EQ(aiActor->GetIds()->SelfId, kMonsterId);
    EXPECT_EQ(aiActor->GetIds()->MasterId, 0u);
    EXPECT_EQ(aiActor->GetStatus()->Kind, 31);
    // Monsters are on side 1. The later tests find servants and player characters on side 0.
    EXPECT_EQ(aiActor->GetStatus()->Side, 1);
    EXPECT_EQ(aiActor->GetStatus()->MaxHP, 250);
    EXPECT_FLOAT_EQ(aiActor->GetStatus()->PosX, 40.0f);
    // The AI's plane calls its second axis Y, and it takes the world's z: the 60 passed to
    // AddMonster as z.
    EXPECT_FLOAT_EQ(aiActor->GetStatus()->PosY, 60.0f);
    EXPECT_EQ(aiActor->GetStatus()->Controlled, 0);
    // Pair i takes the row's attack entry 0, 2, 1, 3, 5, 4, 4, 7.
    const std::uint32_t entries[8] = {0, 2, 1, 3, 5, 4, 4, 7};
    for (std::uint32_t slot = 0; slot < 8; ++slot) {
        // For example, slot 4 takes entry 5 and so expects 15 and 105. Entry 4 serves both slot 5
        // and slot 6, and entry 6 is not used.
        EXPECT_EQ(aiActor->GetCombat()->Attack[slot].Range, static_cast<std::int32_t>(10 + entries[slot])) << slot;
        EXPECT_EQ(aiActor->GetCombat()->Attack[slot].Delay, static_cast<std::int32_t>(100 + entries[slot])) << slot;
    }
    ASSERT_NE(aiActor->GetPattern()->Find({Sequence::REST, Sequence::SIGHT_IN}), nullptr);
    EXPECT_EQ(aiActor->GetInfo()->Sight, 7);

    // The tick keeps the AI actor where the creature is.
    monster->GetState()->SetPosition({42.0f, 61.0f});
    CTimeMsg tick(16, kNow, kNow);
    // The tick goes to the actor, not to the controller directly, so this also covers the actor
    // passing its messages on.
    monster->OnMessage(&tick);
    EXPECT_FLOAT_EQ(aiActor->GetStatus()->PosX, 42.0f);
    EXPECT_FLOAT_EQ(aiActor->GetStatus()->PosY, 61.0f);
}

TEST_F(AIControllerTest, ControlEntersTheControlledTreeOnceAndAnUncontrolledMonsterSendsNothing)
{
    Model2::IActor* monster = AddMonster(kMonsterId, 100.0f, 100.0f);
    // A second monster that stays uncontrolled shows that the count of 1 below belongs to the
    // monster that was handed over.
    AddMonster(kMonsterId + 1, 90.0f, 100.0f);
    AddTarget(kTargetId, 100.0f, 101.0f);
    Sequence::IActor* aiActor = AIActorOf(monster);

    // Sends one request of each kind that could lead to a packet. The target exists and attack 0
    // has an entry, so missing control is the one thing that can hold the attack back.
    auto requestEverything = [this] {
        observer.Attack(Ref(Sequence::AttackRequest{kNow, kMonsterId, kTargetId, 0, 0}));
        observer.Move(Ref(Sequence::MoveRequest{kNow, kMonsterId, 1, 100.0f, 110.0f}));
        observer.Stand(Ref(Sequence::StandRequest{kNow, kMonsterId, 100.0f, 100.0f}));
        observer.Follow(Ref(Sequence::FollowRequest{kNow, kMonsterId, 100.0f, 100.0f}));
        observer.Summon(Ref(Sequence::SummonRequest{kNow, kMonsterId, 100.0f, 104.0f}));
    };
    requestEverything();
    EXPECT_TRUE(Actions().empty());

    monster->GetAI()->SetControlled(true);
    // The repeated call must not add a second entry to the tree, so the count below is 1 and not
    // 2.
    monster->GetAI()->SetControlled(true);
    EXPECT_TRUE(monster->GetAI()->IsControlled());
    EXPECT_EQ(Count(Controlled()), 1u);
    EXPECT_EQ(Sequence::Director::FindControlled(kMonsterId), aiActor);
    EXPECT_EQ(aiActor->GetStatus()->Controlled, 1);
    EXPECT_EQ(aiActor->GetStatus()->Side, 1);

    monster->GetAI()->SetControlled(false);
    EXPECT_EQ(Count(Controlled()), 0u);
    EXPECT_EQ(aiActor->GetStatus()->Controlled, 0);
    requestEverything();
    // Actions() reaches back to the start of the test. No request was made while the monster was
    // controlled, so the list must still be empty.
    EXPECT_TRUE(Actions().empty());
}

// The expected speeds fit a factor of 0.01 + 0.99 * percent / 100, with the percentage capped at
// 200. So 50 % gives 0.505 * 2.0 = 1.01, 150 % gives 1.495 * 4.0 = 5.98, 300 % gives 1.99 * 4.0,
// and 0 % still creeps at 0.01 * 2.0 = 0.02.
TEST_F(AIControllerTest, AMonsterMovesAtTheSpeedOfItsMoveSpeedPercentage)
{
    Model2::IActor* monster = AddMonster(kMonsterId, 100.0f, 100.0f);
    monster->GetAI()->SetControlled(true);
    struct Case {
        std::int32_t percent;
        std::uint8_t flag;
        float speed;
    };
    // Walking 2.0, running 4.0: below 100 % the creature walks whatever the flag.
    const Case cases[] = {{50, 1, 1.01f}, {150, 1, 5.98f}, {300, 1, 1.99f * 4.0f}, {150, 0, 1.495f * 2.0f}, {0, 0, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // Emptied for each case, so that Actions() returns this case's packet alone.
        kernel.posted.clear();
        static_cast<Actor::State::CCreatureState*>(monster->GetState())->SetMoveSpeed(c.percent);
        observer.Move(Ref(Sequence::MoveRequest{kNow, kMonsterId, c.flag, 100.0f, 110.0f}));
        const auto sent = Actions();
        ASSERT_EQ(sent.size(), 1u);
        const ActionRecord& move = sent[0].record;
        EXPECT_EQ(sent[0].actor, kMonsterId);
        EXPECT_EQ(sent[0].time, kNow);
        EXPECT_EQ(move.GetType(), ActionType::MOVE);
        EXPECT_EQ(move.GetTime(), kNow);
        // Sent in 128ths, cut toward zero.
        EXPECT_NEAR(move.U16<ActionRecord::kMoveSpeedAt>() / 128.0f, c.speed, 1.0f / 128.0f);
        // The flag is sent as requested even when the speed is the walking one, as in the case of
        // 50 % with flag 1.
        EXPECT_EQ(move.U8<ActionRecord::kMoveRunningAt>(), c.flag);
        EXPECT_EQ(move.U8<ActionRecord::kMoveDirectionAt>(), kFacingNorth);
        EXPECT_EQ(move.GetPosition().wX, Packet::EncodeCoordinate(100.0f));
    }
    EXPECT_EQ(Traces("------------------------------Monster MovePos Send"), std::size(cases));
}

// The factor multiplies the entry's time: 0 % doubles 1000 ms to 2000, 100 % leaves it, and 200 %
// shortens it to 410. Beyond 200 % the factor stays at 0.41, so 300 % also gives 410.
TEST_F(AIControllerTest, AnAttackLastsItsEntrysTimeStretchedByTheAttackSpeedAndLeavesItsHit)
{
    EXPECT_FLOAT_EQ(Actor::AI::AttackSpeedFactor(0), 2.0f);
    EXPECT_FLOAT_EQ(Actor::AI::AttackSpeedFactor(100), 1.0f);
    EXPECT_FLOAT_EQ(Actor::AI::AttackSpeedFactor(200), 0.41f);
    EXPECT_FLOAT_EQ(Actor::AI::AttackSpeedFactor(300), 0.41f);

    Model2::IActor* monster = AddMonster(kMonsterId, 100.0f, 100.0f);
    AddTarget(kTargetId, 103.0f, 100.0f);
    monster->GetAI()->SetControlled(true);
    struct Case {
        std::int32_t percent;
        std::uint32_t duration;
    };
    for (const Case c : {Case{0, 2000}, Case{100, 1000}, Case{200, 410}, Case{300, 410}}) {
        SCOPED_TRACE(c.percent);
        kernel.posted.clear();
        static_cast<Actor::State::CCreatureState*>(monster->GetState())->SetAttackSpeed(c.percent);
        // Uses attack 3, a nonzero number, so that the step byte in the record and the number in
        // the hit cannot match by default.
        observer.Attack(Ref(Sequence::AttackRequest{kNow, kMonsterId, kTargetId, 3, 0}));
        const auto sent = Actions();
        ASSERT_EQ(sent.size(), 1u);
        const ActionRecord& attack = sent[0].record;
        EXPECT_EQ(attack.GetType(), ActionType::ATTACK);
        EXPECT_EQ(attack.U32<ActionRecord::kAttackEndAt>(), kNow + c.duration);
        EXPECT_EQ(attack.U8<ActionRecord::kAttackStepAt>(), 3);
        EXPECT_EQ(attack.U16<ActionRecord::kAttackDistanceAt>(), 0);
        // The target stands at (103, 100), straight along x from the monster, which makes the
        // facing (1, 0) and the byte 192.
        EXPECT_EQ(attack.GetPosition().wDirection, kFacingEast);
    }
    // The hit lands after the entry's own fraction of its time, whatever the attack speed.
    const auto* info = dynamic_cast<Actor::Info::CMonsterInfo*>(monster->GetInfo());
    ASSERT_NE(info->GetHit(), nullptr);
    // The hit left is that of the last case, whose attack lasts 410 ms. A quarter of that would be
    // about 102 ms, so 250 shows that the speed factor is not applied to the hit.
    EXPECT_EQ(info->GetHit()->time, kNow + 250);
    EXPECT_EQ(info->GetHit()->target, kTargetId);
    EXPECT_EQ(info->GetHit()->a, 0x11);
    EXPECT_EQ(info->GetHit()->b, 0x22);
    EXPECT_EQ(info->GetHit()->c, kFacingEast);
    EXPECT_EQ(info->GetHit()->attack, 3);
    // The attack request only records the hit. At this point it is still waiting to be sent.
    EXPECT_FALSE(info->GetHit()->sent);
    EXPECT_EQ(Traces("------------------------------Monster Attack Send"), 4u);
}

// With both on the same spot the vector to the target is zero and gives no direction. The monster
// is made facing east, not the default south, whose byte 0 could not be told from an unset value.
TEST_F(AIControllerTest, AnAttackOnATargetOnTheMonstersOwnSpotKeepsItsFacing)
{
    Model2::IActor* monster = AddMonster(kMonsterId, 100.0f, 100.0f, kFacingEast);
    AddTarget(kTargetId, 100.0f, 100.0f);
    monster->GetAI()->SetControlled(true);
    observer.Attack(Ref(Sequence::AttackRequest{kNow, kMonsterId, kTargetId, 0, 0}));
    const auto sent = Actions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].record.GetPosition().wDirection, kFacingEast);
    EXPECT_EQ(dynamic_cast<Actor::Info::CMonsterInfo*>(monster->GetInfo())->GetHit()->c, kFacingEast);
}

TEST_F(AIControllerTest, AMissingAttackEntryOrTargetSendsNothingAndAWrongLogicObjectIsReported)
{
    Model2::IActor* monster = AddMonster(kMonsterId, 100.0f, 100.0f);
    monster->GetAI()->SetControlled(true);
    AddTarget(kTargetId, 100.0f, 104.0f);
    // No entry was added for attack 6, so this request ends in the log line checked below.
    observer.Attack(Ref(Sequence::AttackRequest{kNow, kMonsterId, kTargetId, 6, 0}));
    // Attack 0 has an entry but the target id is unknown. This request is dropped silently: the
    // exact comparison of the log allows for no second line.
    observer.Attack(Ref(Sequence::AttackRequest{kNow, kMonsterId, kTargetId + 1, 0, 0}));
    EXPECT_TRUE(Actions().empty());
    EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, "Cannot Find 6(Monster 31) Attack Action"}}));

    kernel.logs.clear();
    // The stub calls itself a monster but does not carry a monster's information. The controllers
    // go by the information, not by the actor type, and are left without an AI actor.
    StubActor stranger(Model2::AT_MONSTER, 0x600);
    Actor::AI::Monster controller(&stranger);
    Actor::AI::Servant servant(&stranger);
    EXPECT_EQ(controller.GetAIActor(), nullptr);
    EXPECT_EQ(servant.GetAIActor(), nullptr);
    EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, "Invalid Actor Info"}, {2, "Invalid Actor Info"}}));
    // Without an AI actor there is nothing to put into the tree, so taking control must leave the
    // count at the 1 that the first monster accounts for.
    controller.SetControlled(true);
    EXPECT_EQ(Count(Controlled()), 1u) << "only the first monster";
}

TEST_F(AIControllerTest, AMonsterStandsSummonsTakesItsConsoleWordAndCallsItsMates)
{
    Model2::IActor* monster = AddMonster(kMonsterId, 100.0f, 100.0f, kFacingEast);
    Model2::IActor* mate = AddMonster(kMonsterId + 1, 90.0f, 100.0f);
    monster->GetAI()->SetControlled(true);

    // The record takes the requested position but keeps the monster's own facing, as a stand
    // request carries no direction.
    observer.Stand(Ref(Sequence::StandRequest{kNow, kMonsterId, 101.0f, 102.0f}));
    observer.Summon(Ref(Sequence::SummonRequest{kNow, kMonsterId, 100.0f, 108.0f}));
    const auto sent = Actions();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].record.GetType(), ActionType::STAND);
    EXPECT_EQ(sent[0].record.GetPosition().wX, Packet::EncodeCoordinate(101.0f));
    EXPECT_EQ(sent[0].record.GetPosition().wY, Packet::EncodeCoordinate(102.0f));
    EXPECT_EQ(sent[0].record.GetPosition().wDirection, kFacingEast);
    EXPECT_EQ(sent[1].record.GetType(), ActionType::ATTACK);
    EXPECT_EQ(sent[1].record.U8<ActionRecord::kAttackStepAt>(), 7);
    // The point (100, 108) lies straight north of (100, 100), where the monster was made. The
    // stand request before did not move it, since from (101, 102) the direction would not be
    // exactly north.
    EXPECT_EQ(sent[1].record.GetPosition().wDirection, kFacingNorth);
    const Actor::Info::MonsterHit* hit = dynamic_cast<Actor::Info::CMonsterInfo*>(monster->GetInfo())->GetHit();
    ASSERT_NE(hit, nullptr);
    // A summon aims at a point, not at an actor, so the id is this marker and the hit carries the
    // requested x and y.
    EXPECT_EQ(hit->target, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(hit->x, 100.0f);
    EXPECT_FLOAT_EQ(hit->y, 108.0f);
    EXPECT_EQ(hit->attack, 7);
    EXPECT_EQ(Traces("------------------------------Monster Stand Send"), 1u);
    EXPECT_EQ(Traces("------------------------------Monster Summons Send"), 1u);

    CConsoleCommandMsg word("enemy_monster", {"1"}, "enemy_monster 1");
    EXPECT_TRUE(monster->GetAI()->OnMessage(&word));
    CConsoleCommandMsg other("respawn", {}, "respawn");
    // A word the controller does not know must be answered with false, so that it is not counted
    // as taken.
    EXPECT_FALSE(monster->GetAI()->OnMessage(&other));

    // A call reaches only a mate this client controls.
    observer.Call(Ref(Sequence::CallRequest{kNow, kMonsterId + 1, kTargetId}));
    EXPECT_EQ(*AIActorOf(mate)->GetMood(), Sequence::REST);
    mate->GetAI()->SetControlled(true);
    // The same request as before, so control is the only difference between staying at REST and
    // going BERSERK.
    observer.Call(Ref(Sequence::CallRequest{kNow, kMonsterId + 1, kTargetId}));
    EXPECT_EQ(*AIActorOf(mate)->GetMood(), Sequence::BERSERK);
}

TEST_F(AIControllerTest, TheLocalPlayersServantIsControlledFromTheStartAndWarpsByStanding)
{
    Model2::IActor* player = AddCharacter(kLocalId);
    Model2::IActor* servant = AddServant(0x401, kLocalId);
    Model2::IActor* other = AddServant(0x402, 0x777);
    EXPECT_TRUE(servant->GetAI()->IsControlled());
    EXPECT_FALSE(other->GetAI()->IsControlled());
    EXPECT_EQ(Sequence::Director::FindControlled(0x401), AIActorOf(servant));
    EXPECT_EQ(AIActorOf(servant)->GetIds()->MasterId, kLocalId);
    EXPECT_EQ(AIActorOf(servant)->GetStatus()->Side, 0);
    // The local player is in the known tree although its actor has no controller, and the
    // servant's id is entered on that AI actor.
    EXPECT_EQ(Sequence::Director::FindKnown(kLocalId)->GetIds()->ServantId, 0x401u);
    EXPECT_EQ(player->GetAI(), nullptr) << "the local player takes no orders";

    AddTarget(kTargetId, 0.0f, 5.0f);
    // A servant answers a follow request with a stand record at the requested point, so it arrives
    // at (7, 8) at once instead of walking there.
    observer.Follow(Ref(Sequence::FollowRequest{kNow, 0x401, 7.0f, 8.0f}));
    observer.Attack(Ref(Sequence::AttackRequest{kNow + 5, 0x401, kTargetId, 0, 0}));
    // A servant sends nothing for a summon, which is why three requests lead to two packets.
    observer.Summon(Ref(Sequence::SummonRequest{kNow, 0x401, 1.0f, 1.0f}));
    const auto sent = Actions();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].record.GetType(), ActionType::STAND);
    EXPECT_EQ(sent[0].record.GetPosition().wX, Packet::EncodeCoordinate(7.0f));
    EXPECT_EQ(sent[1].record.GetType(), ActionType::ATTACK);
    const Actor::Info::ServantHit* hit = dynamic_cast<Actor::Info::CServantInfo*>(servant->GetInfo())->GetHit();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->target, kTargetId);
    // The hit is counted from the server clock and not from the request's own time, which would
    // give kNow + 255. The trace below does show the request's time, 700005.
    EXPECT_EQ(hit->time, kNow + 250);
    EXPECT_EQ(Traces("------------------------------Servant Warp Send"), 1u);
    EXPECT_EQ(Traces(Util::Format("------------------------------SERVANT ATTACK Send [ Tick : %d] ", kNow + 5)), 1u);
}

TEST_F(AIControllerTest, APlayerCharacterIsKnownOnlyWhileItsDollIsVisible)
{
    Model2::IActor* character = AddCharacter(0x402);
    auto* controller = dynamic_cast<Actor::AI::PC*>(character->GetAI());
    ASSERT_NE(controller, nullptr);
    Sequence::IActor* aiActor = controller->GetAIActor();
    EXPECT_EQ(Sequence::Director::FindKnown(0x402), aiActor);
    // A player character follows no pattern rules, unlike the monster above, so code that reads
    // the pattern has to allow for null.
    EXPECT_EQ(aiActor->GetPattern(), nullptr);
    EXPECT_EQ(aiActor->GetStatus()->Side, 0);

    CTimeMsg tick(16, kNow, kNow);
    // Hiding the doll changes nothing in the tree by itself. The controller looks at the doll on a
    // tick, so each change is followed by one.
    character->GetRemoteDoll()->SetVisible(false);
    character->OnMessage(&tick);
    EXPECT_EQ(Sequence::Director::FindKnown(0x402), nullptr);
    EXPECT_FALSE(controller->IsRegistered());
    character->GetRemoteDoll()->SetVisible(true);
    character->OnMessage(&tick);
    // The same AI actor comes back, not a new one: the controller keeps it while it is out of the
    // tree, so the pointer taken at the start stays valid.
    EXPECT_EQ(Sequence::Director::FindKnown(0x402), aiActor);
    EXPECT_FLOAT_EQ(aiActor->GetStatus()->PosX, 120.0f);
}

// The server decides which monsters this client drives: the monster-control packet hands a monster
// to the local player or to someone else, and only while it is the local player's does the AI tick
// it and its requests reach the server.
TEST_F(AIControllerTest, TheServerHandsMonsterControlOverAndTakesItBack)
{
    Model2::Event::EventHandler::CNetworkEventHandler handler;
    Model2::IActor* monster = AddMonster(kMonsterId, 100.0f, 100.0f);
    Model2::IActor* servant = AddServant(0x402, 0x777);
    Sequence::IActor* aiActor = AIActorOf(monster);
    // Builds the control packet and returns the handler's answer. The fields fill the 28 bytes up
    // to the end: controller at 16, creature at 20, sector at 24, then one byte each for attack
    // speed and move speed.
    auto control = [&handler](std::uint32_t controller, std::uint32_t id, std::uint8_t attack, std::uint8_t move) {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x050D0004, 28);
        Network::PutU32(*packet, 16, controller);
        Network::PutU32(*packet, 20, id);
        Network::PutU16(*packet, 24, 513);
        packet->bytes[26] = attack;
        packet->bytes[27] = move;
        CReceivePacketMsg message(0x050D0004, packet);
        return handler.Dispatch(message);
    };
    auto stand = [this] { observer.Stand(Ref(Sequence::StandRequest{kNow, kMonsterId, 100.0f, 100.0f})); };
    const auto* state = dynamic_cast<const Actor::State::CCreatureState*>(monster->GetState());
    ASSERT_NE(state, nullptr);

    struct Step {
        const char* name;
        std::uint32_t controller;
        bool mine;
    };
    // Handing over and taking back are each sent twice in a row, so a repeated packet must change
    // nothing in the trees. Taking back is tried with another player's id and with 0.
    const Step steps[] = {{"handed to this client", kLocalId, true},
                          {"handed again", kLocalId, true},
                          {"taken back for another player", 0x777, false},
                          {"taken back again", 0, false},
                          {"handed once more", kLocalId, true}};
    // Runs on over the steps, as kernel.posted is not emptied here: the expected totals are 1, 2,
    // 2, 2 and 3.
    std::size_t sent = 0;
    std::uint8_t percent = 60;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Fresh speeds in each step, from 61 and 62 up to 65 and 66, so a value left from the step
        // before would show. They are taken over even when the monster goes to someone else.
        ++percent;
        EXPECT_TRUE(control(step.controller, kMonsterId, percent, static_cast<std::uint8_t>(percent + 1)));
        EXPECT_EQ(monster->GetAI()->IsControlled(), step.mine);
        EXPECT_EQ(state->IsControlled(), step.mine);
        EXPECT_EQ(aiActor->GetStatus()->Controlled, step.mine ? 1 : 0);
        EXPECT_EQ(Sequence::Director::FindControlled(kMonsterId), step.mine ? aiActor : nullptr);
        EXPECT_EQ(Count(Controlled()), step.mine ? 1u : 0u);
        EXPECT_EQ(Sequence::Director::FindKnown(kMonsterId), aiActor) << "known whoever drives it";
        EXPECT_EQ(state->GetSector(), 513);
        EXPECT_EQ(state->GetAttackSpeed(), percent);
        EXPECT_EQ(state->GetMoveSpeed(), percent + 1);
        stand();
        sent += step.mine ? 1 : 0;
        EXPECT_EQ(Actions().size(), sent) << "requests reach the server only while this client drives it";
    }

    // A servant is not handed over this way: it keeps its control and the packet is only traced.
    EXPECT_TRUE(control(kLocalId, 0x402, 100, 100));
    // Although the packet names the local player as controller, the servant stays uncontrolled,
    // because its owner is 0x777.
    EXPECT_FALSE(servant->GetAI()->IsControlled());
    // The ids are written in hexadecimal without a prefix, so the line reads "402 Controlled by
    // 999".
    EXPECT_EQ(Traces(Util::Format("%X Controlled by %X", 0x402u, kLocalId)), 1u);
    // A monster this client does not know is only traced.
    EXPECT_TRUE(control(kLocalId, 0x4FF, 100, 100));
    EXPECT_EQ(Traces("-- Unhandled Monster Control Packet Received"), 1u);
    // Only the monster of the last step is left in the tree. Neither the servant nor the unknown
    // id was added.
    EXPECT_EQ(Count(Controlled()), 1u);
}

} // namespace AIControllerTests
