// Remote attacks made by the actor factory: the assault each record type gets, what a flying bolt,
// a homing missile, a trap and a timer show, and the contacts and the end they report when the
// attack is this client's.

#include <gmock/gmock.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "actor_doubles.h"
#include "actor_stubs.h"
#include "character_connect.h"
#include "effect_recorders.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/modelcenter/model2/actor/attack/target.h"
#include "module/modelcenter/model2/actor/factory/actorfactory.h"
#include "module/modelcenter/model2/actor/remote/assault.h"
#include "module/modelcenter/model2/actor/remote/remote.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"
#include "share/logicobject/creature/iremote.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/packet/position.h"
#include "share/sequence/construct.h"
#include "share/sequence/iactor.h"

namespace RemoteAttackTests {

namespace Model2 = Framework::ModelCenter::Model2;
namespace Actor = Framework::ModelCenter::Model2::Actor;
namespace Assault2 = Framework::ModelCenter::Model2::Actor::Attack::Assault2;
using ActorDoubles::HandingPool;
using ActorDoubles::MakeRecord;
using Packet::ActionRecord;
using Packet::ActionType;
using testing::ElementsAre;
using testing::IsEmpty;

// The server time in milliseconds at which the fixture starts; records and ticks are given
// relative to it.
constexpr std::uint32_t kNow = 900000;
// The local player's object id. An attack made with this owner counts as mine, and one owned by
// kOtherCaster does so only while that creature is controlled here.
constexpr std::uint32_t kLocalId = 0x999;
constexpr std::uint32_t kRemoteId = 0x700;
constexpr std::uint32_t kOtherCaster = 0x123;
// The effect number in the row; the effect calls are expected to carry it added to 0x640000.
constexpr std::uint16_t kEffect = 40;

// A remote attack's logic object over the test's row; its pierce value is the test's.
class FakeRemote final : public Framework::Creature::IRemote {
public:
    // Keeps only a pointer to the row, so the row must outlive this object. A later change to the
    // fixture's row is seen through it as well.
    FakeRemote(const Framework::Creature::Remote::Stock* row, std::uint8_t pierce) : m_pRow(row), m_byPierce(pierce) {}
    void Reset() override {}
    std::uint16_t GetMapIndex() const override { return 0; }
    // The comma stores the record first and then answers whether there is a row, so the record is
    // kept even when the opening fails.
    bool Open(std::uint16_t, const RemoteRecord& record) override { return m_Record = record, m_pRow != nullptr; }
    const RemoteRecord* GetRecord() const override { return &m_Record; }
    // Answers null on purpose of the fake's shape: the row is reachable only through GetStock.
    const Framework::Creature::Remote::IFlyweight* GetRow() const override { return nullptr; }
    const Framework::Creature::Remote::Stock* GetStock() const override { return m_pRow; }
    std::uint8_t GetCharge() const override { return 0; }
    bool SetCharge(std::uint8_t) override { return false; }
    // This is where the pierce value comes out: 0 lets a bolt touch one target, 1 lets it touch
    // each target it meets.
    std::uint8_t GetRowByte() const override { return m_byPierce; }
    std::uint8_t GetStateByte() const override { return 0; }
    void SetStateByte(std::uint8_t) override {}

private:
    const Framework::Creature::Remote::Stock* m_pRow;
    std::uint8_t m_byPierce;
    RemoteRecord m_Record;
};

// A target of radius 1 at a point, hit by every side.
class RoundTarget final : public Actor::Attack::ITarget {
public:
    RoundTarget(std::uint32_t id, Platform::Vector2 at) : m_dwId(id), m_At(at) {}
    Platform::Vector2 GetPosition() const override { return m_At; }
    float GetHeight() const override { return 0.0f; }
    std::uint32_t GetId() const override { return m_dwId; }
    float GetRadius() const override { return 1.0f; }
    bool IsAlive() const override { return true; }
    Model2::IActor* GetActor() const override { return nullptr; }
    bool IsInRange(float x, float y, float extra, std::uint32_t) const override
    {
        // The comparison is strict: with an extra of 2 the reach is 3, and a point exactly 3 away
        // is out. The last argument is ignored, so no side is spared.
        return Platform::Vec2Length(m_At - Platform::Vector2{x, y}) < GetRadius() + extra;
    }

private:
    std::uint32_t m_dwId;
    Platform::Vector2 m_At;
};

// Flat ground with one blocked cell, (50, 50).
class FlatGround final : public Framework::Collision::IMap {
public:
    FlatGround() { Register(this); }
    ~FlatGround() override { Unregister(); }
    bool HitTest(const Framework::Collision::Ray&) override { return false; }
    bool Pick(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    // Ground at height 0 is found everywhere, so heights in the tests come from the records alone.
    bool GetHeight(const Framework::Collision::GroundPosition&, float& height) override { return height = 0.0f, true; }
    bool GetGroundKind(const Framework::Collision::GroundPosition&, std::uint32_t&) override { return false; }
    // A position such as (50.5, 50.5) falls into this cell; the tests use it to put an attack on
    // blocked ground.
    bool IsMovableCell(const Framework::Collision::Cell& cell) override { return !(cell.x == 50 && cell.y == 50); }
};

// Makes remote attacks through the real actor factory and watches them from outside. Make hands
// the factory a fake logic object over the shared row and adds the result to the actor repository;
// Tick then sets the server clock and sends a time message, on which the attack looks for targets.
// What it shows arrives as doll messages in the kernel and as calls in the effect recorder, and
// what it reports arrives as send packets, which Contacts and Expiries sort out by opcode. Nothing
// moves a bolt here, so tests place it by hand through its state.
class RemoteAttackTest : public testing::Test {
protected:
    RemoteAttackTest()
    {
        // Set before any attack is made, because the ages and due times of the attacks are
        // measured against the server clock.
        clock.SetServer(kNow);
        selector.InstallSender();
        local.SetObjectId(kLocalId);
        // The one row behind all attacks of a test. A test that needs other values changes them
        // before Make, as the timer test does with the duration and the period.
        row.wValue11 = kEffect;
        row.wValue12 = 3;         // effect value
        row.dwValue13 = 2000;     // duration
        row.wValue14 = 30;        // maximum range
        row.wValue15 = 2;         // contact radius
        row.dwValue16 = 1000;     // contact period
    }

    // A bolt from (x, y) toward the destination at the speed.
    static ActionRecord Bolt(float x, float y, float toX, float toY, float speed)
    {
        ActionRecord fly = MakeRecord(ActionType::FLY, kNow, x, y);
        // The destination is two 16-bit coordinates in a row, so the second lies two bytes after
        // the first. The speed uses the same encoding as a coordinate.
        fly.SetU16<ActionRecord::kFlyDestinationAt>(Packet::EncodeCoordinate(toX));
        fly.SetU16<ActionRecord::kFlyDestinationAt + 2>(Packet::EncodeCoordinate(toY));
        fly.SetU16<ActionRecord::kFlySpeedAt>(Packet::EncodeCoordinate(speed));
        return fly;
    }

    // The remote of the owner made by the factory from the record; the table row is the test's.
    Actor::Remote2* Make(std::uint32_t owner, const ActionRecord& record, std::uint8_t pierce = 0)
    {
        // The fixture keeps the fake alive while the attack uses it through a plain pointer. The
        // vector holds pointers, so its growth does not move the fakes.
        auto& remote = made.emplace_back(std::make_unique<FakeRemote>(&row, pierce));
        // The pool hands out this object when the factory next asks for a logic object, so it has
        // to be set before CreateRemote.
        remotes.next = remote.get();
        std::uint8_t wire[40] = {};
        wire[36] = 3; // every side
        Model2::IActor* actor = factory.CreateRemote(kRemoteId, owner, wire, record);
        EXPECT_NE(actor, nullptr);
        if (actor != nullptr) {
            // Every attack uses the same id, so a test removes the previous one from the
            // repository before it makes another.
            EXPECT_TRUE(actors.Add(kRemoteId, actor));
        }
        return static_cast<Actor::Remote2*>(actor);
    }
    void AddTarget(std::uint32_t id, float x, float y) { targets.Add(new RoundTarget(id, {x, y})); }
    StubActor* AddActor(std::uint32_t id, float x, float y)
    {
        // The position is set before the actor is added, so it is never found at a default place.
        auto* actor = new StubActor(Model2::AT_PC, id);
        actor->state.position = {x, y};
        EXPECT_TRUE(actors.Add(id, actor));
        return actor;
    }
    void Tick(Model2::IActor* actor, std::uint32_t now)
    {
        // The clock is moved together with the message, so that code reading either one sees the
        // same time.
        clock.SetServer(now);
        CTimeMsg tick(16, now, now);
        // The attack must not swallow a time message: it answers false even when it has acted on
        // it.
        EXPECT_FALSE(actor->OnMessage(&tick));
    }

    // The contacts sent so far (their target ids), and the number of end reports.
    std::vector<std::uint32_t> Contacts() const
    {
        // Counts from the last clear of the kernel, not from the last tick, so the tests compare
        // running totals.
        std::vector<std::uint32_t> contacts;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>()) {
            const Network::PacketBuffer& packet = *message->m_pPacket;
            if (Network::PacketHeader::GetOpcode(packet) != 0x06020002)
                continue;
            // A contact is 24 bytes: the attack's id stands at offset 16 and the target's id at
            // offset 20.
            EXPECT_EQ(Network::PacketHeader::GetLength(packet), 24);
            EXPECT_EQ(Network::GetU32(packet, 16), kRemoteId);
            contacts.push_back(Network::GetU32(packet, 20));
        }
        return contacts;
    }
    std::size_t Expiries() const
    {
        // An end report is 20 bytes and names only the attack, at offset 16. The tests expect at
        // most one for each attack.
        std::size_t count = 0;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>()) {
            const Network::PacketBuffer& packet = *message->m_pPacket;
            if (Network::PacketHeader::GetOpcode(packet) == 0x05120003) {
                EXPECT_EQ(Network::PacketHeader::GetLength(packet), 20);
                EXPECT_EQ(Network::GetU32(packet, 16), kRemoteId);
                ++count;
            }
        }
        return count;
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    SetClock clock;
    CSenderSelector selector;
    Framework::Creature::PC::Provider local;
    CharacterConnect connect{&local};
    RecordingEffectHandler effects;
    FlatGround ground;
    Framework::Collision::Facade::Provider facade;
    Framework::Sequence::SquenceConstruct::Provider ai;
    // Declared before the fakes that point to it, so it is destroyed after them.
    Framework::Creature::Remote::Stock row;
    HandingPool<Framework::Creature::IRemote> remotes;
    // Declared before the actor repository, so attacks still in the repository at the end of a
    // test go before the logic objects they use.
    std::vector<std::unique_ptr<FakeRemote>> made;
    Actor::Attack::Target::Repository targets;
    Actor::Repository::Provider actors;
    Model2::ActorFactory::CActorFactory factory;
};

TEST_F(RemoteAttackTest, TheRecordsTypeChoosesTheAssaultAndTheOwnerWhetherItIsMine)
{
    struct Case {
        ActionType type;
        const char* assault;
    };
    // A record of type ATTACK still makes an actor, but one without an assault.
    const Case cases[] = {{ActionType::FLY, "fly"}, {ActionType::HOMING, "homing"}, {ActionType::TRAP, "trap"},
                          {ActionType::TIMER, "timer"}, {ActionType::ATTACK, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assault);
        Actor::Remote2* remote = Make(kLocalId, MakeRecord(c.type, kNow, 10.0f, 10.0f));
        Actor::Attack::IAssault2* assault = remote->GetAssault();
        // A dynamic_cast of a null pointer gives null, so a missing assault falls through all four
        // tests to "none".
        const char* kind = dynamic_cast<Assault2::Fly*>(assault) != nullptr      ? "fly"
                           : dynamic_cast<Assault2::Homing*>(assault) != nullptr ? "homing"
                           : dynamic_cast<Assault2::Trap*>(assault) != nullptr   ? "trap"
                           : dynamic_cast<Assault2::Timer*>(assault) != nullptr  ? "timer"
                                                                                 : "none";
        EXPECT_STREQ(kind, c.assault);
        EXPECT_EQ(remote->GetKind(), Model2::AT_REMOTE);
        EXPECT_EQ(remote->GetAI(), nullptr);
        if (assault != nullptr) {
            EXPECT_TRUE(assault->IsMine());
        }
        // Frees the id for the next record type.
        actors.Remove(kRemoteId);
    }

    // Another player's bolt is not mine; a monster's is while this client controls it.
    EXPECT_FALSE(Make(kOtherCaster, Bolt(0, 0, 1, 0, 1))->GetAssault()->IsMine());
    actors.Remove(kRemoteId);
    auto* actorPool = Framework::Sequence::IActor::IFactory::ms_pInstance;
    Framework::Sequence::IActor* monster = actorPool->Create(1, nullptr);
    // Entering the monster under the caster's id is what turns the same bolt from not mine into
    // mine.
    Framework::Sequence::IActor::ITree::IContainer::ms_pInstance->GetControlled()->Insert(kOtherCaster, monster);
    EXPECT_TRUE(Make(kOtherCaster, Bolt(0, 0, 1, 0, 1))->GetAssault()->IsMine());
    actors.Remove(kRemoteId);
    // Taken out before the release, so that the container is not left with a pointer to a released
    // actor.
    Framework::Sequence::IActor::ITree::IContainer::ms_pInstance->GetControlled()->Remove(kOtherCaster);
    actorPool->Release(1, monster);
}

TEST_F(RemoteAttackTest, ABoltFliesItsSpeedForItsDurationWhateverItsDestination)
{
    // The destinations lie 5 units away, 100 units away and on the start itself. Each time the
    // bolt goes 20 units, which is its speed of 10 for the row's 2000 ms, so the destination gives
    // only the direction.
    for (const float toX : {15.0f, 110.0f, 10.0f}) {
        SCOPED_TRACE(toX);
        kernel.posted.clear();
        effects.calls.clear();
        // The destination at the height the caster launches from when it is out of view.
        ActionRecord bolt = Bolt(10.0f, 10.0f, toX, 10.0f, 10.0f);
        // The start takes this height too, so the flight is level and its whole length lies in the
        // ground plane.
        bolt.SetU16<ActionRecord::kFlyHeightAt>(Packet::EncodeCoordinate(1.5f));
        Make(kOtherCaster, bolt);
        const auto dolls = kernel.PostedOf<CCreateFlyObjectDollMsg>();
        ASSERT_EQ(dolls.size(), 1u);
        const Platform::Vector3 from{dolls[0]->m_fFrom[0], dolls[0]->m_fFrom[1], dolls[0]->m_fFrom[2]};
        const Platform::Vector3 to{dolls[0]->m_fTo[0], dolls[0]->m_fTo[1], dolls[0]->m_fTo[2]};
        EXPECT_EQ(dolls[0]->GetDollId(), kRemoteId);
        EXPECT_FLOAT_EQ(from.y, 1.5f);
        EXPECT_NEAR(Platform::Vec3Length(to - from), 20.0f, 1e-3f);
        EXPECT_FLOAT_EQ(dolls[0]->m_fSpeed, 10.0f);
        // A destination on the start itself: along the record's facing, (0, -1).
        const Platform::Vector2 expected = toX == 10.0f ? Platform::Vector2{10.0f, -10.0f} : Platform::Vector2{30.0f, 10.0f};
        EXPECT_NEAR(to.x, expected.x, 1e-3f);
        EXPECT_NEAR(to.z, expected.y, 1e-3f);
        EXPECT_THAT(effects.calls, ElementsAre(EffectCall{"Play", {kRemoteId, 0x640000 + kEffect, 3, 2000, 0, 1}}));
        // Cleared so that the count below holds only what the removal posts: the attack takes its
        // doll with it.
        kernel.posted.clear();
        actors.Remove(kRemoteId);
        EXPECT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 1u);
    }
}

TEST_F(RemoteAttackTest, ABoltTouchesOneTargetOrEachTargetOnceWhenItPassesThrough)
{
    for (const std::uint8_t pierce : {0, 1}) {
        SCOPED_TRACE(pierce);
        kernel.posted.clear();
        // The bolt will be placed at x 20.5, half a unit from both targets, so both are in reach
        // on every one of the three ticks.
        AddTarget(0x501, 20.0f, 10.0f);
        AddTarget(0x502, 21.0f, 10.0f);
        Actor::Remote2* remote = Make(kLocalId, Bolt(10.0f, 10.0f, 40.0f, 10.0f, 10.0f), pierce);
        remote->GetState()->SetPosition({20.5f, 10.0f});
        for (std::uint32_t t = 0; t < 3; ++t)
            Tick(remote, kNow + 100 * t);
        std::vector<std::uint32_t> contacts = Contacts();
        // The order in which the targets are found is not part of the rule, so the ids are sorted
        // before they are compared.
        std::sort(contacts.begin(), contacts.end());
        // Three ticks within reach still give one contact without piercing and one for each target
        // with it: a target already touched is not touched again.
        if (pierce != 0)
            EXPECT_EQ(contacts, (std::vector<std::uint32_t>{0x501, 0x502}));
        else
            EXPECT_EQ(contacts.size(), 1u);
        // The doll's end is reported once.
        CNotifyDollEventMsg end(kRemoteId, 0, CNotifyDollEventMsg::kAnimationEnd);
        // The repeated event is still taken, but it must not send a second end report.
        EXPECT_TRUE(remote->OnMessage(&end));
        EXPECT_TRUE(remote->OnMessage(&end));
        EXPECT_EQ(Expiries(), 1u);
        actors.Remove(kRemoteId);
        targets.Remove(0x501);
        targets.Remove(0x502);
    }
}

TEST_F(RemoteAttackTest, ABoltBeyondItsRangeOrOnABlockedCellStopsTouching)
{
    // The target stands in the middle of the blocked cell, so the bolt would touch it there if the
    // cell were free.
    AddTarget(0x501, 50.5f, 50.5f);
    Actor::Remote2* remote = Make(kLocalId, Bolt(10.0f, 10.0f, 60.0f, 60.0f, 10.0f));
    // From (10, 10) this is 35 units along both axes, about 49.5 in all and well past the range of
    // 30.
    remote->GetState()->SetPosition({45.0f, 45.0f});
    // Drops the messages from the making, so that the damage message counted next comes from the
    // tick.
    kernel.posted.clear();
    Tick(remote, kNow);
    EXPECT_EQ(kernel.PostedOf<Framework::DollStage::Message::Effect::Damage>().size(), 1u) << "beyond its range of 30";
    // Puts the bolt right on the target, to show that it touches nothing any more; the two ticks
    // together give a single end report.
    remote->GetState()->SetPosition({50.5f, 50.5f});
    Tick(remote, kNow + 100);
    EXPECT_THAT(Contacts(), IsEmpty());
    EXPECT_EQ(Expiries(), 1u);
}

TEST_F(RemoteAttackTest, AHomingMissileHitsWhenItsFlightEndsAHundredMillisecondsEarly)
{
    // The missile flies between these two actors and not from the record's own position: the steps
    // of 3 and 4 between them make a distance of 5.
    AddActor(0x501, 10.0f, 10.0f);
    AddActor(0x502, 13.0f, 14.0f);
    ActionRecord homing = MakeRecord(ActionType::HOMING, kNow, 0.0f, 0.0f);
    homing.SetU32<ActionRecord::kHomingSourceAt>(0x501);
    homing.SetU32<ActionRecord::kHomingTargetAt>(0x502);
    homing.SetU16<ActionRecord::kHomingSpeedAt>(Packet::EncodeCoordinate(10.0f));
    Actor::Remote2* remote = Make(kLocalId, homing);
    // Five units at ten a second: 500 ms, played over 600.
    EXPECT_THAT(effects.calls, ElementsAre(EffectCall{"PlayPosToDollAt", {0, 0x502, 0x640000 + kEffect, 3, 0x502, 600, 0, 2000}}));
    // The hit time is the end of the pure flight; the effect is given 100 ms more than that.
    EXPECT_EQ(static_cast<Assault2::Homing*>(remote->GetAssault())->GetHitTime(), kNow + 500);
    // The contact is sent from 100 ms before the hit time, so 399 is one millisecond too soon and
    // 400 is enough. The tick at 500 must not send it again.
    Tick(remote, kNow + 399);
    EXPECT_THAT(Contacts(), IsEmpty());
    Tick(remote, kNow + 400);
    Tick(remote, kNow + 500);
    // No round target was added, so the id comes from the record's target and not from a search by
    // distance.
    EXPECT_THAT(Contacts(), ElementsAre(0x502u));
    // Ending the missile also stops its effect on the target.
    EXPECT_EQ(effects.calls.back(), (EffectCall{"Stop", {0x502, 0x640000 + kEffect}}));
}

TEST_F(RemoteAttackTest, ATrapTouchesOneTargetAPeriod)
{
    AddActor(kLocalId, 0.0f, 0.0f);
    // Both targets are within reach of the trap all the time, so a count that rises by one shows
    // the limit of one contact a period.
    AddTarget(0x501, 10.0f, 10.0f);
    AddTarget(0x502, 10.5f, 10.0f);
    Actor::Remote2* remote = Make(kLocalId, MakeRecord(ActionType::TRAP, kNow, 10.0f, 10.0f));
    std::vector<std::size_t> counts;
    // The first contact comes at once. The next periods begin at 1000 and 2000, and a contact is
    // let through 300 ms before each, so 699 gives nothing and 700 does, then 1699 and 1700
    // likewise. The tick at 1000 adds nothing because that period's contact has already been made.
    for (const std::uint32_t t : {0u, 500u, 699u, 700u, 1000u, 1699u, 1700u}) {
        Tick(remote, kNow + t);
        counts.push_back(Contacts().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 1, 2, 2, 2, 3}));
    // Its time is over 100 ms before its end.
    Tick(remote, kNow + 1901);
    EXPECT_EQ(Expiries(), 1u);
}

TEST_F(RemoteAttackTest, ATimerLateForItsRecordKeepsItsRhythmAndTouchesEveryTarget)
{
    AddTarget(0x501, 10.0f, 10.0f);
    AddTarget(0x502, 10.5f, 10.0f);
    // The usual 2000 ms would be over already, since the record is 2500 ms old when the attack is
    // made.
    row.dwValue13 = 10000;
    ActionRecord timer = MakeRecord(ActionType::TIMER, kNow - 2500, 10.0f, 10.0f);
    timer.SetU8<ActionRecord::kTimerPlacementAt>(2);
    Actor::Remote2* remote = Make(kLocalId, timer);
    remote->GetState()->SetPosition({10.0f, 10.0f});
    // The periods are counted from the record's time and not from the making: 3000 ms after a
    // start at -2500 is the next one still to come, at +500.
    EXPECT_EQ(static_cast<Assault2::Timer*>(remote->GetAssault())->GetNext(), kNow + 500);
    Tick(remote, kNow + 199);
    EXPECT_THAT(Contacts(), IsEmpty());
    // As with the trap, the contact comes 300 ms before the due time: 500 less 300 is 200. Unlike
    // the trap, the timer touches both targets in the same tick.
    Tick(remote, kNow + 200);
    EXPECT_EQ(Contacts().size(), 2u);
    Tick(remote, kNow + 500);
    // The next time moves on by one period of 1000 from the due time, not from the tick that
    // touched, so the rhythm does not drift. That is also why this tick adds no contact.
    EXPECT_EQ(static_cast<Assault2::Timer*>(remote->GetAssault())->GetNext(), kNow + 1500);
    EXPECT_EQ(Contacts().size(), 2u);

    // A period of 0 touches on every tick.
    actors.Remove(kRemoteId);
    kernel.posted.clear();
    clock.SetServer(kNow);
    // Changed before Make, so the new timer is built with a period of 0.
    row.dwValue16 = 0;
    remote = Make(kLocalId, timer);
    remote->GetState()->SetPosition({10.0f, 10.0f});
    for (std::uint32_t t = 0; t < 3; ++t)
        Tick(remote, kNow + t);
    // Two targets on each of three ticks, one millisecond apart.
    EXPECT_EQ(Contacts().size(), 6u);
}

TEST_F(RemoteAttackTest, AnAttackThatIsNotMineNeverTouchesButATrapOrTimerOnABlockedCellEndsAtOnce)
{
    AddActor(kOtherCaster, 0.0f, 0.0f);
    // Stands exactly where the attacks are put, so only the question of whose attack it is can
    // keep them from touching it.
    AddTarget(0x501, 10.0f, 10.0f);
    for (const ActionType type : {ActionType::FLY, ActionType::TRAP, ActionType::TIMER}) {
        Actor::Remote2* remote = Make(kOtherCaster, MakeRecord(type, kNow, 10.0f, 10.0f));
        remote->GetState()->SetPosition({10.0f, 10.0f});
        // Eight ticks from 0 to 1750 ms, past the times at which a trap of this client would have
        // touched three times.
        for (std::uint32_t t = 0; t < 2000; t += 250)
            Tick(remote, kNow + t);
        actors.Remove(kRemoteId);
    }
    EXPECT_THAT(Contacts(), IsEmpty());
    EXPECT_EQ(Expiries(), 0u);

    // The attacks are made on the blocked cell and get no tick at all: the trap and the timer
    // report their end during the making, although they belong to another caster.
    for (const ActionType type : {ActionType::TRAP, ActionType::TIMER, ActionType::FLY}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Both counts of this loop start from zero for each type, so one type's report cannot be
        // taken for the next one's.
        kernel.posted.clear();
        ActionRecord record = MakeRecord(type, kNow, 50.5f, 50.5f);
        record.SetU8<ActionRecord::kTimerPlacementAt>(2);
        Make(kOtherCaster, record);
        EXPECT_EQ(Expiries(), type == ActionType::FLY ? 0u : 1u) << "a bolt tests its cell only while mine";
        actors.Remove(kRemoteId);
    }
}

} // namespace RemoteAttackTests
