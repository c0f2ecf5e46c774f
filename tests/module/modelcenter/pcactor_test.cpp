// The PC-like actor and its action controller, seen through what reaches the kernel (doll
// commands, effect messages, sent packets) and the recording effect handler, effect reference and
// effect events: controlled actors' death and removal, sector reports, doll reports and events,
// the console's test skill, liveness, and what the battle results and actions show.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "actor_doubles.h"
#include "effect_recorders.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/table/effectmodel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/model2/actor/attack/target.h"
#include "module/modelcenter/model2/actor/command/builder.h"
#include "module/modelcenter/model2/actor/handler.h"
#include "module/modelcenter/model2/actor/pc/pc.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/remotedoll/remotecontroller.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/action/flyweight/provider.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/collision/facade.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/sector/provider.h"

namespace PCActorTests {

namespace Model2 = Framework::ModelCenter::Model2;
namespace Actor = Framework::ModelCenter::Model2::Actor;
using ActorDoubles::FakeActor;
using ActorDoubles::FakeInfo;
using ActorDoubles::MakeRecord;
using ActorDoubles::ScriptedCreature;
using Packet::ActionRecord;
using Packet::ActionType;
using testing::ElementsAre;
using testing::IsEmpty;
using PCActor = Actor::PC::PC;
namespace Effect = Model::Message::Effect;

// The ids, the time and the doll type are arbitrary, but tests depend on them agreeing: kDollType
// must be the same in Make and AddRow, because an action row is found by the pair of kind and doll
// type.
constexpr std::uint32_t kId = 0x500;
constexpr std::uint32_t kNow = 200000;
constexpr std::uint16_t kDollType = 5;

// The connection model as the actors ask it: the login flag and the local player's character.
class FakeConnect final : public Model::IConnect {
public:
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    const ServerSelection& GetServerSelection() const override { return m_Selection; }
    std::uint32_t GetSerialKey() const override { return 0; }
    std::uint16_t GetMapId() const override { return 0; }
    // Returns whatever the test set, without owning it. SetUp points it at the fixture's
    // localCharacter, whose id decides which actor counts as the local player.
    Framework::Creature::IPC* GetCharacter() const override { return character; }
    std::uint8_t GetLoginFlag() const override { return loginFlag; }
    bool IsGameMaster() const override { return false; }
    std::uint32_t GetPrivilege() const override { return 0; }

    Framework::Creature::IPC* character = nullptr;
    std::uint8_t loginFlag = 1;

private:
    ServerSelection m_Selection;
};

// An AI that says whether it controls its actor and counts its deletions.
class FakeAI final : public Model2::IActor::IAI {
public:
    // The counter belongs to the test, not to the AI, so a deletion can still be read after the AI
    // is gone. This is how the tests see who owns an AI handed to SetAI.
    FakeAI(bool controlled, int& deleted) : m_bControlled(controlled), m_Deleted(deleted) {}
    ~FakeAI() override { ++m_Deleted; }
    bool IsControlled() const override { return m_bControlled; }
    void Tick() override { ++ticks; }

    int ticks = 0;

private:
    bool m_bControlled;
    int& m_Deleted;
};

// Holds one set of recorders and one scripted logic object for each test. A test makes actors with
// Make, drives them through OnAction, Offer, Tick or the action controller directly, and then
// reads what reached the kernel and the effect recorders.
class PCActorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The server time has to be set before any actor runs, since sent packets and started
        // actions are stamped with it. The sender is installed here as well, so that packets end
        // up in the kernel's record, where Sent finds them.
        clock.SetServer(kNow);
        selector.InstallSender();
        // An actor made with id 0x999 is taken for the local player. With any other id, such as
        // kId, it is treated as somebody else's wherever the code compares ids.
        localCharacter.SetObjectId(0x999);
        connect.character = &localCharacter;
    }

    // A new actor of the kind (with the state of its kind) whose logic object is `creature`, its
    // doll created; the kernel's record starts empty.
    PCActor& Make(int kind, std::uint32_t id = kId)
    {
        // The kind picks the state class, and any kind other than monster or servant gets the
        // player character's state. The casts give the branches a common base type, which pointers
        // to different state classes do not have by themselves.
        Actor::IActorState* state = kind == Model2::AT_MONSTER   ? static_cast<Actor::IActorState*>(new Actor::State::CMonsterState())
                                    : kind == Model2::AT_SERVANT ? static_cast<Actor::IActorState*>(new Actor::State::CServantState())
                                                                 : new Actor::State::CPCState();
            // This member follows the newest actor. After a second Make it no longer reaches the
            // first actor's info, so a test that changes class, style or sounds must do so before
            // making the next actor or keep its own reference. The logic object, in contrast, is
            // the same for every actor of the test.
            info = new FakeInfo(kind, id, &creature);
        actors.push_back(std::make_unique<PCActor>(info, state));
        // The category passed here, {kind, kDollType}, is the one AddRow writes into its header.
        // If the two differed, the action controller would fall back to its default times.
        actors.back()->GetRemoteDoll()->CreateHuman(id, {}, {0.0f, 1.0f}, 0.0f, 1.0f, {static_cast<std::uint32_t>(kind), kDollType},
                                                    0, false, 0, 0);
        // Drops what creating the doll posted, and also everything earlier actors posted. Counts
        // taken after a second Make therefore start from zero, while the effect and event
        // recorders keep their calls.
        kernel.posted.clear();
        return *actors.back();
    }

    // Offers the message; answers whether the actor took it. The message is deleted.
    bool Offer(PCActor& actor, Framework::System::IMessage* message)
    {
        // The message is owned before the call, so it is deleted whether or not the actor takes
        // it. A test must not read the message after Offer returns.
        std::unique_ptr<Framework::System::IMessage> owned(message);
        return actor.OnMessage(message);
    }
    // Moves the server clock and the message's time together, so code reading either one sees the
    // same moment. The expectation inside also checks at every tick that the actor does not take
    // the time message, which would keep it from other receivers.
    void Tick(PCActor& actor, std::uint32_t now, std::uint32_t elapsed = 16)
    {
        clock.SetServer(now);
        EXPECT_FALSE(Offer(actor, new CTimeMsg(elapsed, now, now)));
    }

    // The packets sent, as {opcode, length, time}.
    std::vector<std::vector<std::uint32_t>> Sent() const
    {
        // Reads the packet headers in posting order. Comparing the whole list checks the number of
        // packets as well as their contents, so an unexpected extra packet fails the test too.
        std::vector<std::vector<std::uint32_t>> sent;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>())
            sent.push_back({Network::PacketHeader::GetOpcode(*message->m_pPacket), Network::PacketHeader::GetLength(*message->m_pPacket),
                            Network::PacketHeader::GetTime(*message->m_pPacket)});
        return sent;
    }
    // The reference points into the kernel's record and is valid until kernel.posted is cleared.
    // An index past the last packet throws instead of reading outside the list.
    const Network::PacketBuffer& SentPacket(std::size_t index) const { return *kernel.PostedOf<CSendPacketMsg>().at(index)->m_pPacket; }

    // Every doll command posted, in order.
    std::vector<const TDoll::ICommand*> DollCommands() const
    {
        // One message can carry several commands, so they are flattened into one list. The
        // pointers still belong to the recorded messages and must not be used after kernel.posted
        // is cleared.
        std::vector<const TDoll::ICommand*> commands;
        for (const CDollCommandMsg* message : kernel.PostedOf<CDollCommandMsg>()) {
            for (const auto& command : message->GetCommands())
                commands.push_back(command.get());
        }
        return commands;
    }
    std::vector<std::uint32_t> DollCommandTypes() const
    {
        std::vector<std::uint32_t> types;
        for (const TDoll::ICommand* command : DollCommands())
            types.push_back(command->GetType());
        return types;
    }

    // A row of the action table for the doll category of `kind`, with entries {style, type,
    // index} → {seconds, effect event, effect duration}.
    struct Entry {
        std::uint8_t style;
        std::int32_t type;
        std::uint32_t index;
        float seconds;
        std::int32_t event = 0;
        std::int32_t duration = 0;
    };
    // Builds one row for a kind and hands it to the container. Rows may be added after the actor
    // was made, because the controller looks its times up when asked. Each entry's seconds, event
    // and duration go to fValue6, nValue13 and nValue14.
    void AddRow(int kind, const std::vector<Entry>& entries)
    {
        auto* row = new Framework::Article::Action::Flyweight::Provider();
        Framework::Article::Action::Header header;
        header.stCategory = {kind, kDollType};
        row->Init(header);
        for (const Entry& entry : entries) {
            Framework::Article::Action::IFlyweight::Action action;
            action.stKey = {entry.style, entry.type, entry.index};
            action.fValue6 = entry.seconds;
            action.nValue13 = entry.event;
            action.nValue14 = entry.duration;
            row->AddAction(action);
        }
        actionRows.Insert(row);
    }

    // Members are destroyed in reverse order, so this order matters. The actors, declared last, go
    // first, while the kernel, the recorders and the target repository still exist: a dying actor
    // posts a message, removes its doll's effects and drops its target. The allocator, declared
    // first, outlives the messages the kernel has recorded.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    SetClock clock;
    Actor::Builder::CBuilder builder;
    RecordingEffectHandler effects;
    RecordingEffectReference references;
    RecordingEventEffect events;
    Actor::Attack::Target::Repository targets;
    Framework::Support::Sector::Provider sectors;
    Framework::Article::Action::Flyweight::Container actionRows;
    FakeConnect connect;
    CSenderSelector selector;
    Framework::Creature::PC::Provider localCharacter;
    // Shared by all actors of a test as their logic object. Writing its action record changes what
    // each of them sees at once, without passing through any actor's state queue.
    ScriptedCreature creature;
    FakeInfo* info = nullptr;
    std::vector<std::unique_ptr<PCActor>> actors;
};

TEST_F(PCActorTest, AControlledMonsterFadesOnceAfterItsDeathAndIsReportedRemovedOnce)
{
    // Its death starts just before the clock wraps.
    const std::uint32_t died = 0xFFFFF000u;
    clock.SetServer(died);
    PCActor& monster = Make(Model2::AT_MONSTER);
    // A monster has to be put under control for its death to be reported, unlike a servant, which
    // starts that way.
    monster.SetControlled(true);
    monster.OnAction(MakeRecord(ActionType::DEAD, died));
    // Removes what the death action itself posted, so that the later counts show what the ticks
    // did.
    kernel.posted.clear();

    // The limit is exclusive: at exactly 4500 ms after the death nothing happens, and one
    // millisecond later the fade starts, with a delay of 1000 ms.
    Tick(monster, died + 4500);
    EXPECT_THAT(kernel.PostedOf<CDeathEffectMsg>(), IsEmpty());
    Tick(monster, died + 4501);
    ASSERT_EQ(kernel.PostedOf<CDeathEffectMsg>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<CDeathEffectMsg>()[0]->GetDollId(), kId);
    EXPECT_EQ(kernel.PostedOf<CDeathEffectMsg>()[0]->m_dwDelay, 1000u);
    EXPECT_THAT(events.calls, ElementsAre(EffectCall{"FireEvent", {21, 4, 0, 0, kId}}));
    // At 6000 ms the fade is not posted a second time, and the removal is not due yet, since its
    // limit is exclusive too.
    Tick(monster, died + 6000);
    EXPECT_EQ(kernel.PostedOf<CDeathEffectMsg>().size(), 1u);
    EXPECT_THAT(Sent(), IsEmpty());

    Tick(monster, died + 6001);
    // The packet is 20 bytes long, with the actor's id in the last four, from byte 16. Its time is
    // the wrapped clock value, died + 6001, which is 1905.
    ASSERT_THAT(Sent(), ElementsAre(std::vector<std::uint32_t>{PCActor::kRemovalOpcode, 20, died + 6001}));
    EXPECT_EQ(Network::GetU32(SentPacket(0), 16), kId);
    EXPECT_THAT(references.calls, ElementsAre(EffectCall{"RemoveDoll", {kId}}));
    // This mark keeps the report from being repeated: the tick at 7000 ms is also past the limit
    // but sends no second packet and fires no further event.
    EXPECT_TRUE(monster.GetState()->IsRemovalSent());
    Tick(monster, died + 7000);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(events.calls.size(), 1u);
}

TEST_F(PCActorTest, AControlledLeavePastItsEndOnlyMarksTheRemoval)
{
    PCActor& servant = Make(Model2::AT_SERVANT);  // a servant starts controlled
    ActionRecord leave = MakeRecord(ActionType::LEAVE, kNow);
    // A leave carries its own end time in the record, so the 4500 and 6000 ms of a death play no
    // part here. The removal is marked at the first tick after the end: kNow + 100 is still too
    // early and kNow + 101 is late enough.
    leave.SetU32<ActionRecord::kTimedEndAt>(kNow + 100);
    servant.OnAction(leave);
    Tick(servant, kNow + 100);
    EXPECT_FALSE(servant.GetState()->IsRemovalSent());
    Tick(servant, kNow + 101);
    EXPECT_TRUE(servant.GetState()->IsRemovalSent());
    // Unlike a death, a finished leave sends no removal packet, although it sets the same mark.
    EXPECT_THAT(Sent(), IsEmpty());

    // An uncontrolled monster never reports its death.
    PCActor& monster = Make(Model2::AT_MONSTER, kId + 1);
    monster.OnAction(MakeRecord(ActionType::DEAD, kNow));
    Tick(monster, kNow + 7000);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_THAT(kernel.PostedOf<CDeathEffectMsg>(), IsEmpty());
}

TEST_F(PCActorTest, DollReportsMoveTheStateAndAControlledActorReportsANewSector)
{
    PCActor& monster = Make(Model2::AT_MONSTER);
    // Builds a full doll report and answers whether the monster took it. Position, label height
    // and id vary between calls, while direction, placement and height stay fixed, so one check of
    // those three is enough.
    const auto report = [&](float x, float z, float label, std::uint32_t id = kId) {
        auto* notice = new CNotifyDollInfoMsg();
        notice->m_dwID = id;
        notice->m_Position = {x, z};
        notice->m_Direction = {1.0f, 0.0f};
        notice->m_fPlacement = 0.25f;
        notice->m_fHeight = 3.5f;
        notice->m_fLabelHeight = label;
        return Offer(monster, notice);
    };
    // A report for another id must be declined so that its own actor can still receive it.
    EXPECT_FALSE(report(20.0f, 20.0f, 0.0f, kId + 1));
    EXPECT_TRUE(report(20.0f, 20.0f, 0.0f));  // 2560 units each way: sector 33; not controlled
    EXPECT_THAT(Sent(), IsEmpty());
    // Sectors are numbered row by row, 32 to a row. Column 1 of row 1 is 1 * 32 + 1 = 33, column 2
    // of that row is 34, and column 2 of row 2 is 66.
    EXPECT_EQ(monster.GetState()->GetSector(), 33);
    EXPECT_EQ(monster.GetPosition(), (Platform::Vector2{20.0f, 20.0f}));
    EXPECT_EQ(monster.GetDirection(), (Platform::Vector2{1.0f, 0.0f}));
    EXPECT_EQ(monster.GetState()->GetPlacementValue(), 0.25f);
    EXPECT_EQ(monster.GetHeight(), 3.5f);
    EXPECT_EQ(monster.GetLabelHeight(), 1.5f);  // 0 is not reported

    EXPECT_TRUE(report(40.0f, 20.0f, 2.5f));  // x 40 is 5120 units: sector 34
    // The sector did change here, from 33 to 34, but an uncontrolled actor only records it; the
    // server hears nothing.
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(monster.GetState()->GetSector(), 34);
    EXPECT_EQ(monster.GetLabelHeight(), 2.5f);

    monster.SetControlled(true);
    // Control alone does not cause a report: the monster is still in sector 34. A label height of
    // -1 is ignored just as 0 is, so the 2.5 from the report before stays.
    EXPECT_TRUE(report(40.0f, 20.0f, -1.0f));
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(monster.GetLabelHeight(), 2.5f);
    EXPECT_TRUE(report(40.0f, 40.0f, 0.0f));  // z 40 is row 2: sector 66
    // This is the one case with both control and a new sector. The packet holds the id at byte 16
    // and the sector as 16 bits at byte 20.
    ASSERT_THAT(Sent(), ElementsAre(std::vector<std::uint32_t>{PCActor::kSectorOpcode, 24, kNow}));
    EXPECT_EQ(Network::GetU32(SentPacket(0), 16), kId);
    EXPECT_EQ(Network::GetU16(SentPacket(0), 20), 66);
}

TEST_F(PCActorTest, DollEventsOfAnOldSerialAreTakenAndIgnoredAndABlockedWalkStandsOrAsksTheServer)
{
    PCActor& monster = Make(Model2::AT_MONSTER);
    monster.GetState()->SetPosition({10.0f, 10.0f});
    monster.GetState()->SetDirection({1.0f, 0.0f});
    // The style is set before the action plays, and it comes back below as the argument of the
    // stand request.
    info->style = 3;
    monster.OnAction(MakeRecord(ActionType::STAND, kNow, 10.0f, 10.0f));
    // Events from the doll name the serial they belong to. Keeping the current one lets the test
    // send both an outdated event and a matching one.
    const std::uint32_t serial = monster.GetRemoteDoll()->GetController()->GetSerial();
    ASSERT_EQ(monster.GetState()->Front()->GetType(), Actor::ICommand::STAND);
    // Comparing this pointer later shows whether the queue still holds the very same command. The
    // type alone could not tell it from a fresh Stand.
    const Actor::ICommand* stand = monster.GetState()->Front();

    EXPECT_FALSE(Offer(monster, new CNotifyDollEventMsg(kId + 1, serial, 0)));
    // Taking an outdated event keeps it from being offered further, while ignoring it keeps a late
    // report about an earlier command from ending the current one.
    EXPECT_TRUE(Offer(monster, new CNotifyDollEventMsg(kId, serial - 1, 0)));
    EXPECT_EQ(monster.GetState()->Front(), stand);

    // Blocked while an AI controls it: one stand request, the queue untouched.
    int deleted = 0;
    monster.SetAI(new FakeAI(true, deleted));
    EXPECT_TRUE(Offer(monster, new CNotifyDollEventMsg(kId, serial, CNotifyDollEventMsg::kBlocked)));
    EXPECT_EQ(monster.GetState()->Front(), stand);
    // The 48 bytes are the header up to byte 16, the id, a 12-byte action record from byte 20, and
    // 16 zero bytes from byte 32.
    ASSERT_THAT(Sent(), ElementsAre(std::vector<std::uint32_t>{0x050D0000, 48, kNow}));
    const Network::PacketBuffer& request = SentPacket(0);
    EXPECT_EQ(Network::GetU32(request, 16), kId);
    ActionRecord sent;
    ASSERT_TRUE(sent.Read(request.bytes + 20, 12));
    EXPECT_EQ(sent.GetType(), ActionType::STAND);
    EXPECT_EQ(sent.GetTime(), kNow);
    EXPECT_EQ(sent.GetArgument(), 3);
    // Positions travel in units of 1/128, so x 10 becomes 1280. A full turn is 256 steps, so three
    // quarters of a turn is 192.
    EXPECT_EQ(sent.GetPosition().wX, 1280);
    EXPECT_EQ(sent.GetPosition().wDirection, 192);  // facing (1, 0) is three quarters of a turn
    EXPECT_EQ(std::vector<std::uint8_t>(request.bytes + 32, request.bytes + 48), std::vector<std::uint8_t>(16, 0));

    // A new AI replaces (and deletes) the old one; without control the actor stands in place.
    monster.SetAI(new FakeAI(false, deleted));
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(Offer(monster, new CNotifyDollEventMsg(kId, serial, CNotifyDollEventMsg::kBlocked)));
    EXPECT_NE(monster.GetState()->Front(), stand);
    EXPECT_EQ(monster.GetState()->Front()->GetType(), Actor::ICommand::STAND);
    // Still the one packet from before: standing in place is done locally and asks the server
    // nothing. The serial rises because a new command was given to the doll, which makes events
    // for the old serial outdated.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_GT(monster.GetRemoteDoll()->GetController()->GetSerial(), serial);

    // Doll event 0 for the new serial ends the Stand and a fresh one plays.
    const std::uint32_t fresh = monster.GetRemoteDoll()->GetController()->GetSerial();
    // The serial rises by exactly one, so ending the Stand starts one new command and not several.
    EXPECT_TRUE(Offer(monster, new CNotifyDollEventMsg(kId, fresh, 0)));
    EXPECT_EQ(monster.GetRemoteDoll()->GetController()->GetSerial(), fresh + 1);
    // Destroying the actor also deletes the AI it holds at that moment, which brings the count
    // from 1 to 2.
    actors.clear();
    EXPECT_EQ(deleted, 2);
}

TEST_F(PCActorTest, TheTestSkillReachesEveryActorAndPlaysInPlaceOfMotions)
{
    Actor::Repository::Provider registry;
    Actor::Handler::Provider walk;
    PCActor& first = Make(Model2::AT_PC, kId);
    PCActor& second = Make(Model2::AT_MONSTER, kId + 1);
    // The actors move from the fixture to the registry, because the handler reaches actors through
    // the registry. Each pointer is released first so that the fixture does not delete it as well.
    // The references first and second stay valid, since the actors themselves do not move in
    // memory.
    std::vector<std::unique_ptr<PCActor>> owned = std::move(actors);
    for (auto& actor : owned) {
        const std::uint32_t id = actor->GetInfo()->GetId();
        registry.Add(id, actor.release());
    }

    std::unique_ptr<CConsoleCommandMsg> command(new CConsoleCommandMsg("testskill", {"1", "2", "3"}, "testskill 1 2 3"));
    // The handler passes the command on to every registered actor and still answers false, so the
    // console command remains open to other receivers.
    EXPECT_FALSE(Model2::IActor::IHandler::GetInstance()->OnMessage(command.get()));
    for (PCActor* actor : {&first, &second}) {
        EXPECT_EQ(actor->GetTestSkill().style, 1);
        EXPECT_EQ(actor->GetTestSkill().action, 2u);
        EXPECT_EQ(actor->GetTestSkill().effect, 3u);
    }

    // A motion plays the skill motion {style, 10, 2} (style 1: no cast raise) and the test effect.
    first.GetActionController().Motion(MakeRecord(ActionType::MOTION, kNow, 0.0f, 0.0f, 0, 4));
    const auto* animation = static_cast<const TDoll::CAnimationCmd*>(DollCommands().back());
    ASSERT_EQ(animation->GetType(), TDoll::kAnimation);
    EXPECT_EQ(animation->key, (TDoll::AnimationKey{4, 10, 2}));
    EXPECT_THAT(events.calls, ElementsAre(EffectCall{"FireEvent", {20, 3, 0, 0, kId}}));

    // Three zeros switch the test skill off again. The same motion then plays its ordinary key {4,
    // 15, 0}, and the event count stays at 1 because no test effect is fired.
    command.reset(new CConsoleCommandMsg("testskill", {"0", "0", "0"}, "testskill 0 0 0"));
    EXPECT_FALSE(Model2::IActor::IHandler::GetInstance()->OnMessage(command.get()));
    first.GetActionController().Motion(MakeRecord(ActionType::MOTION, kNow, 0.0f, 0.0f, 0, 4));
    EXPECT_EQ(static_cast<const TDoll::CAnimationCmd*>(DollCommands().back())->key, (TDoll::AnimationKey{4, 15, 0}));
    EXPECT_EQ(events.calls.size(), 1u);
}

TEST_F(PCActorTest, LivenessFollowsTheActionOrTheMonstersFlagAndTheTickIsNeverTaken)
{
    PCActor& pc = Make(Model2::AT_PC);
    // The record is written straight into the logic object, so the player character's answer is
    // shown to come from there at each call. A reviving character does not count as alive yet.
    for (const auto& [type, alive] : {std::pair{ActionType::STAND, true}, std::pair{ActionType::DEAD, false},
                                      std::pair{ActionType::REVIVE, false}, std::pair{ActionType::MOVE, true}}) {
        creature.Action()->record = MakeRecord(type, kNow);
        EXPECT_EQ(pc.IsAlive(), alive) << static_cast<int>(type);
        EXPECT_EQ(pc.GetActionType(), static_cast<int>(type));
    }
    PCActor& monster = Make(Model2::AT_MONSTER, kId + 1);
    creature.Action()->record = MakeRecord(ActionType::DEAD, kNow);
    // A monster ignores the shared record and goes by its own flag: it stays alive while the
    // record says DEAD, and after the Dead message it stays dead while the record says STAND.
    EXPECT_TRUE(monster.IsAlive());
    EXPECT_TRUE(Offer(monster, new Effect::Dead(kId + 1)));
    creature.Action()->record = MakeRecord(ActionType::STAND, kNow);
    EXPECT_FALSE(monster.IsAlive());

    // A servant's control is not changed through the actor; a player character's state has none.
    PCActor& servant = Make(Model2::AT_SERVANT, kId + 2);
    servant.SetControlled(false);
    EXPECT_TRUE(servant.GetState()->IsControlled());
    pc.SetControlled(true);
    EXPECT_FALSE(pc.GetState()->IsControlled());

    int deleted = 0;
    auto* ai = new FakeAI(false, deleted);
    pc.SetAI(ai);
    // The AI is ticked even though it says that it does not control the actor.
    Tick(pc, kNow + 10);
    EXPECT_EQ(ai->ticks, 1);
}

TEST_F(PCActorTest, BloodFollowsTheDamageAndTheShareOfPointsItTook)
{
    struct Case {
        std::uint32_t damage;
        float points;
        std::uint8_t severity;
    };
    // For equal damage the severity falls as the points rise: 850 damage gives 16 against 1000
    // points but 10 against 4000. The damage itself counts as well: 200 against 100 points is more
    // than the whole, yet gives just 5.
    const Case cases[] = {
        {850, 1000.0f, 16}, {850, 2000.0f, 15}, {850, 2500.0f, 14}, {850, 4000.0f, 10}, {600, 1000.0f, 12}, {600, 1900.0f, 11},
        {600, 4000.0f, 8},  {300, 500.0f, 7},   {300, 750.0f, 5},   {200, 100.0f, 5},
    };
    PCActor& monster = Make(Model2::AT_MONSTER);
    for (const Case& c : cases) {
        creature.SetPoints(c.points);
        // Both records are emptied for each case, because the checks below count messages and read
        // the events by index.
        kernel.posted.clear();
        events.calls.clear();
        auto* defeat = new Effect::Defeat(kId);
        defeat->m_dwDamage = c.damage;
        defeat->m_bySecondStyle = 1;
        EXPECT_TRUE(Offer(monster, defeat));
        ASSERT_EQ(kernel.PostedOf<CBloodEffectMsg>().size(), 1u);
        const CBloodEffectMsg& blood = *kernel.PostedOf<CBloodEffectMsg>()[0];
        EXPECT_EQ(blood.m_bySeverity, c.severity) << c.damage << " of " << c.points;
        EXPECT_EQ(blood.m_dwTargetClass, 3u);
        EXPECT_EQ(blood.m_byBloodKind, 4);
        // The event's value is 70 times the severity, so severity 16 gives 1120 and severity 5
        // gives 350.
        EXPECT_EQ(events.calls.at(0), (EffectCall{"FireEventWithValue", {21, 0, 4, 0, kId, c.severity * 70u}}));
        EXPECT_EQ(events.calls.at(1), (EffectCall{"FireEventBetween", {21, 1, 2, 0, kId, 0}}));
        const auto damage = kernel.PostedOf<Framework::DollStage::Message::Effect::Damage>();
        ASSERT_EQ(damage.size(), 1u);
        EXPECT_EQ(damage[0]->m_dwKind, 4u);
        EXPECT_EQ(damage[0]->m_byStyle, 1);
        EXPECT_EQ(damage[0]->m_dwValue, c.damage);
    }

    // No damage: kind 1 and no blood; the hit sound's variant alternates.
    kernel.posted.clear();
    auto* defeat = new Effect::Defeat(kId);
    defeat->m_byFirstStyle = 9;
    EXPECT_TRUE(Offer(monster, defeat));
    EXPECT_THAT(kernel.PostedOf<CBloodEffectMsg>(), IsEmpty());
    ASSERT_EQ(kernel.PostedOf<Framework::DollStage::Message::Effect::Damage>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<Framework::DollStage::Message::Effect::Damage>()[0]->m_dwKind, 1u);
    // Copied rather than referenced, since the next Defeat adds to the list and can move its
    // elements.
    const EffectCall sound = events.calls.back();
    EXPECT_TRUE(Offer(monster, new Effect::Defeat(kId)));
    ASSERT_EQ(sound.args.size(), 6u);
    // The last argument is the sound's variant, 0 or 1. Which one comes first depends on the hits
    // before, so the test takes the first as found and expects 1 minus it for the second. The
    // second argument is the message's first style: 9, then 0.
    EXPECT_EQ(sound, (EffectCall{"FireEventBetween", {5, 9, 0, 0, kId, sound.args[5]}}));
    EXPECT_EQ(events.calls.back(), (EffectCall{"FireEventBetween", {5, 0, 0, 0, kId, 1 - sound.args[5]}}));

    // A player character's blood is always of severity 4.
    PCActor& pc = Make(Model2::AT_PC, kId + 1);
    auto* hit = new Effect::Defeat(kId + 1);
    // The same 850 damage gave a monster a severity of 10 or more in the cases above.
    hit->m_dwDamage = 850;
    EXPECT_TRUE(Offer(pc, hit));
    ASSERT_EQ(kernel.PostedOf<CBloodEffectMsg>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<CBloodEffectMsg>()[0]->m_bySeverity, 4);
    EXPECT_EQ(kernel.PostedOf<CBloodEffectMsg>()[0]->m_dwTargetClass, 2u);
    EXPECT_EQ(kernel.PostedOf<Framework::DollStage::Message::Effect::Damage>()[0]->m_byStyle, 0);
}

TEST_F(PCActorTest, ALeaveFadesUntilItsEndAndTheLocalPlayerIsNotPlacedByItsStand)
{
    PCActor& monster = Make(Model2::AT_MONSTER);
    // The fade lasts as long as the leave has left to run. An end in the past or exactly now gives
    // 1000 ms instead. Without that rule, kNow - 1 minus kNow would wrap to a delay of more than
    // four billion milliseconds.
    for (const auto& [end, delay] : {std::pair{kNow + 3000, 3000u}, std::pair{kNow - 1, 1000u}, std::pair{kNow, 1000u}}) {
        kernel.posted.clear();
        ActionRecord leave = MakeRecord(ActionType::LEAVE, kNow);
        leave.SetU32<ActionRecord::kTimedEndAt>(end);
        // Calling the action controller directly skips the state's queue, so just the commands and
        // messages of this one action are recorded.
        monster.GetActionController().Leave(leave);
        ASSERT_EQ(kernel.PostedOf<CDeathEffectMsg>().size(), 1u);
        EXPECT_EQ(kernel.PostedOf<CDeathEffectMsg>()[0]->m_dwDelay, delay);
    }

    PCActor& local = Make(Model2::AT_PC, 0x999);
    local.GetActionController().Stand(MakeRecord(ActionType::STAND, kNow, 5.0f, 5.0f));
    // There is no SetPosition here. Placing the local player's doll at the record's position on
    // every stand would pull it back from where it already is.
    EXPECT_THAT(DollCommandTypes(), ElementsAre(TDoll::kDirectionMove, TDoll::kAnimation));
    kernel.posted.clear();
    ActionRecord attack = MakeRecord(ActionType::ATTACK, kNow, 5.0f, 5.0f);
    attack.SetU16<ActionRecord::kAttackDistanceAt>(256);
    attack.SetU32<ActionRecord::kAttackEndAt>(kNow + 700);
    local.GetActionController().Attack(attack);
    // An attack does place the local player's doll, and does so before the move, so that the move
    // starts from the record's position.
    ASSERT_THAT(DollCommandTypes(), ElementsAre(TDoll::kSetPosition, TDoll::kDirectionMove, TDoll::kAnimation));
    const auto* move = static_cast<const TDoll::CDirectionMoveCmd*>(DollCommands()[1]);
    EXPECT_EQ(move->count, 3);
    // The record's distance is in units of 1/128, so 256 becomes 2.0. The animation is given the
    // time left until the attack's end, 700 ms or 0.7 seconds.
    EXPECT_EQ(move->value, 2.0f);
    EXPECT_FLOAT_EQ(static_cast<const TDoll::CAnimationCmd*>(DollCommands()[2])->seconds, 0.7f);

    // Another player's stand places its doll and makes it pickable first.
    PCActor& other = Make(Model2::AT_PC, kId + 2);
    other.GetActionController().Stand(MakeRecord(ActionType::STAND, kNow, 5.0f, 5.0f));
    EXPECT_EQ(kernel.PostedOf<CChangeIntersectableMsg>().size(), 1u);
    EXPECT_THAT(DollCommandTypes(), ElementsAre(TDoll::kSetPosition, TDoll::kDirectionMove, TDoll::kAnimation));
}

TEST_F(PCActorTest, OnlyDeadMonstersOfASplittingClassSplitWhileTheLoginFlagIsSet)
{
    struct Case {
        int kind;
        int classValue;
        std::uint8_t loginFlag;
        std::uint8_t deathStyle;
        bool splits;
    };
    // The first two rows split and each of the others changes something that prevents it: the
    // death style, the class, the login flag, or the kind.
    const Case cases[] = {
        {Model2::AT_MONSTER, 1, 1, 4, true},  {Model2::AT_MONSTER, 1, 1, 3, true},  {Model2::AT_MONSTER, 1, 1, 2, false},
        {Model2::AT_MONSTER, 3, 1, 4, false}, {Model2::AT_MONSTER, 1, 0, 4, false}, {Model2::AT_PC, 1, 1, 4, false},
        {Model2::AT_SERVANT, 1, 1, 4, false},
    };
    std::uint32_t id = kId;
    for (const Case& c : cases) {
        // Each case gets an id of its own, so the event can be tied to the actor of that case.
        PCActor& actor = Make(c.kind, ++id);
        info->classValue = c.classValue;
        connect.loginFlag = c.loginFlag;
        events.calls.clear();
        ActionRecord dead = MakeRecord(ActionType::DEAD, kNow);
        dead.SetU8<ActionRecord::kDeadStyleAt>(c.deathStyle);
        actor.GetActionController().Dead(dead);
        const bool split = !events.calls.empty();
        EXPECT_EQ(split, c.splits) << c.kind << " class " << c.classValue << " flag " << int(c.loginFlag) << " style " << int(c.deathStyle);
        if (split) {
            // The event's variant is the death style less 3, so style 3 gives 0 and style 4 gives
            // 1. Styles below 3 do not split and never get to this subtraction, which would wrap
            // for them.
            EXPECT_THAT(events.calls, ElementsAre(EffectCall{"FireEvent", {7, 0, c.deathStyle - 3u, 0, id}}));
        }
        // The dead are never pickable.
        EXPECT_FALSE(actor.GetRemoteDoll()->IsIntersectable());
    }
}

TEST_F(PCActorTest, ActionRowsGiveTimesAndEffectsAndMissingRowsTheDefaults)
{
    PCActor& monster = Make(Model2::AT_MONSTER);
    Actor::PC::Action& action = monster.GetActionController();
    // With no row in the table, each query falls back to a default. Stand and market times are in
    // seconds, while dead and motion durations are in whole milliseconds.
    EXPECT_EQ(action.GetStandTime(0, 0), 1.0f);
    EXPECT_EQ(action.GetDeadDuration(0), 4000u);
    EXPECT_EQ(action.GetMotionDuration(3, 0), 1000u);
    EXPECT_EQ(action.GetOpenMarketTime(), 1.0f);
    EXPECT_EQ(action.GetCloseMarketTime(), 1.0f);

    // The entries are read by {style, type, index}: type 1 is the stand, 8 the death, 15 the
    // motion, 17 and 18 opening and closing a market, and 6 the attack. The same calls gave
    // defaults a moment ago, so the controller must not keep looked-up times.
    AddRow(Model2::AT_MONSTER, {{0, 1, 0, 2.5f, 40, 800}, {0, 8, 0, 3.25f}, {0, 15, 3, 0.5f}, {0, 17, 0, 1.5f}, {0, 18, 0, 0.75f},
                                {0, 6, 2, 1.0f, 0, 0}});
    EXPECT_EQ(action.GetStandTime(0, 0), 2.5f);
    // Seconds become milliseconds here: 3.25 gives 3250, and the motion's 0.5 gives 500.
    EXPECT_EQ(action.GetDeadDuration(0), 3250u);
    EXPECT_EQ(action.GetMotionDuration(3, 0), 500u);
    EXPECT_EQ(action.GetOpenMarketTime(), 1.5f);
    EXPECT_EQ(action.GetCloseMarketTime(), 0.75f);

    // The stand's row starts effect event 40, held for 800 ms under its event number.
    events.answers[{25, 1, 1, 40}] = 0x77;
    action.Stand(MakeRecord(ActionType::STAND, kNow));
    EXPECT_THAT(events.calls, ElementsAre(EffectCall{"FireEvent", {25, 1, 1, 40, kId}}));
    ASSERT_EQ(action.GetHeldEffects().count(40), 1u);
    EXPECT_EQ(action.GetHeldEffects().at(40).id, 0x77u);

    // An attack whose row names event 0 starts nothing but stops the running stand effect.
    clock.SetServer(kNow + 799);
    ActionRecord attack = MakeRecord(ActionType::ATTACK, kNow + 799);
    attack.SetU8<ActionRecord::kAttackStepAt>(2);
    action.Attack(attack);
    EXPECT_THAT(effects.calls, ElementsAre(EffectCall{"Stop", {kId, 0x77}}));
    EXPECT_THAT(action.GetHeldEffects(), IsEmpty());
    EXPECT_EQ(events.calls.size(), 1u);

    // A stand effect that has run its time stays held; the next stand renews it without firing.
    action.Stand(MakeRecord(ActionType::STAND, kNow + 800));
    clock.SetServer(kNow + 1700);
    action.Stand(MakeRecord(ActionType::STAND, kNow + 1700));
    EXPECT_EQ(events.calls.size(), 2u);
    EXPECT_EQ(effects.calls.size(), 1u);
    EXPECT_EQ(action.GetHeldEffects().at(40).start, kNow + 1700);

    // A row whose time is below 0 or not a number gives no time, never a wrapped one.
    PCActor& pc = Make(Model2::AT_PC, kId + 1);
    // Converting a negative or not-a-number float to an unsigned integer is undefined in C++, so
    // such times have to be caught before the conversion. Both give 0 and not the defaults of 4000
    // and 1000, because the rows do exist.
    AddRow(Model2::AT_PC, {{0, 8, 0, -2.0f}, {0, 15, 1, std::nanf("")}});
    EXPECT_EQ(pc.GetActionController().GetDeadDuration(0), 0u);
    EXPECT_EQ(pc.GetActionController().GetMotionDuration(1, 0), 0u);
}

// The effect table with the models the test files: id → {key, scene, time, loop}.
class FakeEffectModels final : public Framework::DriverKernel::Table::IEffectModel {
public:
    FakeEffectModels() { Register(this); }
    ~FakeEffectModels() override { Unregister(); }
    const Framework::ResManager::Resource::Units::EffectModelRecord* Find(std::uint32_t id) override
    {
        const auto found = models.find(id);
        return found != models.end() ? &found->second : nullptr;
    }
    void Reload() override {}

    std::map<std::uint32_t, Framework::ResManager::Resource::Units::EffectModelRecord> models;
};

// The skill game handler's lookup over a skill table of the test's rows.
class FakeSkills final : public Framework::GameHandler::ISkill::IHandler {
public:
    FakeSkills() { Register(this); }
    ~FakeSkills() override { Unregister(); }
    const Framework::Article::ISkill::IFlyweight* FindSkill(std::uint16_t number) override { return rows.Find(number); }
    bool IsCasting() const override { return false; }

    Framework::Article::Skill::Flyweight::Container rows;
};

// A collision facade whose ground kind the test sets (none: outside the map).
class GroundFacade final : public Framework::Collision::Facade::Provider {
public:
    bool GetGroundKind(const Framework::Collision::GroundPosition&, std::uint32_t& kind) override
    {
        // A negative value means that there is no ground at all. The answer is then false and kind
        // is left untouched, so the caller has to supply its own value for that case.
        if (ground < 0)
            return false;
        kind = static_cast<std::uint32_t>(ground);
        return true;
    }
    int ground = -1;
};

TEST_F(PCActorTest, NewActionsReplaceTheQueueAndFollowTheirTypeWithTracesSoundsAndEffects)
{
    FakeEffectModels models;
    models.models[51] = {0x00120005, 7, 1500, 2};
    PCActor& pc = Make(Model2::AT_PC);
    FakeInfo& pcInfo = *info;
    // An action for another id is refused before anything is queued or shown.
    EXPECT_FALSE(Offer(pc, new Model::Message::Actor::Action(kId + 1, MakeRecord(ActionType::STAND, kNow))));
    struct Case {
        ActionType type;
        std::uint8_t on;
        std::uint8_t skill;
        float scale;
    };
    // Attack and skill switch the trace on and the stand switches it off. The skill is marked as
    // such and gets a slightly larger scale, 1.1.
    for (const Case& c : {Case{ActionType::ATTACK, 1, 0, 1.0f}, Case{ActionType::SKILL, 1, 1, 1.1f}, Case{ActionType::STAND, 0, 0, 1.0f}}) {
        kernel.posted.clear();
        EXPECT_TRUE(Offer(pc, new Model::Message::Actor::Action(kId, MakeRecord(c.type, kNow))));
        const auto traces = kernel.PostedOf<CBloodTraceEffectMsg>();
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_EQ(traces[0]->m_byOn, c.on);
        EXPECT_EQ(traces[0]->m_bySkill, c.skill);
        EXPECT_EQ(traces[0]->m_fScale, c.scale);
        EXPECT_EQ(traces[0]->m_byBloodKind, 255);
    }
    // Three actions leave two sounds: the skill adds none of its own here.
    EXPECT_THAT(pcInfo.sounds, ElementsAre("attack", "idle"));

    // With a position: the jump to the record's place comes last.
    EXPECT_TRUE(Offer(pc, new Model::Message::Actor::Position(kId, MakeRecord(ActionType::MOTION, kNow, 30.0f, 20.0f))));
    ASSERT_EQ(pc.GetState()->Front()->GetType(), Actor::ICommand::MOTION);
    const Actor::ICommand* motion = pc.GetState()->Front();
    // PopFront takes the command off the queue without deleting it, which is why the pointer is
    // saved first and deleted by hand. What follows must be the jump, with nothing left over from
    // the stand before.
    ASSERT_TRUE(pc.GetState()->PopFront());
    EXPECT_EQ(pc.GetState()->Front()->GetType(), Actor::ICommand::POSITION);
    delete motion;
    kernel.posted.clear();

    // A monster's leave shows effect 51 and no trace.
    PCActor& monster = Make(Model2::AT_MONSTER, kId + 1);
    EXPECT_TRUE(Offer(monster, new Model::Message::Actor::Action(kId + 1, MakeRecord(ActionType::LEAVE, kNow))));
    EXPECT_THAT(kernel.PostedOf<CBloodTraceEffectMsg>(), IsEmpty());
    // The arguments after the id are the four values of table row 51, in the order in which the
    // row holds them.
    EXPECT_THAT(effects.calls, ElementsAre(EffectCall{"Play", {kId + 1, 0x00120005, 7, 1500, 2, 0}}));
    // An id the table does not hold shows nothing.
    EXPECT_TRUE(Offer(monster, new CChangePointMsg(kId + 1, 2, 10, 20)));
    EXPECT_EQ(effects.calls.size(), 1u);
}

TEST_F(PCActorTest, TheLocalPlayersWalkToAPointFindsItsPathAndRecordsAMove)
{
    PCActor& pc = Make(Model2::AT_PC);
    // The walk starts from the position in the state, so this has to be set first. From (10, 10)
    // to (13, 14) the way is (3, 4).
    pc.GetState()->SetPosition({10.0f, 10.0f});
    auto* walk = new CActorMoveDestMsg(kId);
    walk->m_To = {13.0f, 14.0f};
    walk->m_fSpeed = 6.5f;
    walk->m_dwStyle = 3;
    walk->m_byRun = 1;
    walk->m_byPassOn = 1;
    EXPECT_TRUE(Offer(pc, walk));
    // The path comes first and the running animation second, in the order in which the doll
    // receives them.
    ASSERT_THAT(DollCommandTypes(), ElementsAre(TDoll::kPathFindMove, TDoll::kMoveAnimation));
    const auto* path = static_cast<const TDoll::CPathFindMoveCmd*>(DollCommands()[0]);
    EXPECT_EQ(path->destinationX, 13.0f);
    EXPECT_EQ(path->destinationZ, 14.0f);
    // p 1, (r is 0) 0, q = 0 for a player character, r = the pass-on flag.
    EXPECT_EQ((std::vector<int>{path->flags[0], path->flags[1], path->flags[2], path->flags[3]}), (std::vector<int>{1, 0, 0, 1}));
    const auto* animation = static_cast<const TDoll::CMoveAnimationCmd*>(DollCommands()[1]);
    // The key is made of the message's style 3, type 2 for moving, and 1 for running.
    EXPECT_EQ(animation->key, (TDoll::AnimationKey{3, 2, 1}));
    EXPECT_EQ(animation->speed, 6.5f);
    ASSERT_EQ(kernel.PostedOf<CBloodTraceEffectMsg>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<CBloodTraceEffectMsg>()[0]->m_byOn, 0);

    // The logic object's action is the walk's MOVE: from the start, toward the point (3, 4).
    const ActionRecord& move = creature.Action()->record;
    EXPECT_EQ(move.GetType(), ActionType::MOVE);
    EXPECT_EQ(move.GetTime(), kNow);
    EXPECT_EQ(move.GetArgument(), 3);
    EXPECT_EQ(move.GetPosition().wX, 1280);
    EXPECT_EQ(move.U8<ActionRecord::kMoveRunningAt>(), 1);
    EXPECT_EQ(move.U16<ActionRecord::kMoveSpeedAt>(), 832);
    EXPECT_EQ(move.U8<ActionRecord::kMoveDirectionAt>(), move.GetPosition().wDirection);
}

TEST_F(PCActorTest, TicksPlayFootstepsShowWaterAndUpdateTheBodyEveryHalfSecond)
{
    GroundFacade ground;
    PCActor& monster = Make(Model2::AT_MONSTER);
    // The value turns up again in the body update as "body 2.5", which shows where that update
    // takes it from.
    static_cast<Actor::State::CMonsterState*>(monster.GetState())->SetRegeneration(2.5f);
    ActionRecord run = MakeRecord(ActionType::MOVE, kNow);
    run.SetU8<ActionRecord::kMoveRunningAt>(1);
    monster.OnAction(run);
    info->sounds.clear();
    kernel.posted.clear();

    Tick(monster, kNow + 100, 200);  // outside the map: kind 0
    ground.ground = 3;
    Tick(monster, kNow + 300, 200);
    Tick(monster, kNow + 500, 200);
    ground.ground = 1;
    Tick(monster, kNow + 700, 200);
    // Each step names the ground kind and the elapsed time. The body update comes with the third
    // tick, where 3 * 200 = 600 ms first passes half a second, and after that tick's step.
    EXPECT_THAT(info->sounds, ElementsAre("step 0 0 200", "step 0 3 200", "step 0 3 200", "body 2.5", "step 0 1 200"));
    const auto water = kernel.PostedOf<Framework::DollStage::Message::Effect::Water>();
    // Water is reported on a change and not at every tick: once when the ground becomes kind 3 and
    // once when it becomes kind 1. The second tick on kind 3 adds nothing, and neither does
    // starting outside the map.
    ASSERT_EQ(water.size(), 2u);
    EXPECT_EQ(water[0]->m_byInWater, 1);
    EXPECT_EQ(water[1]->m_byInWater, 0);

    // Standing plays no steps.
    creature.Action()->record = MakeRecord(ActionType::STAND, kNow);
    info->sounds.clear();
    Tick(monster, kNow + 900, 200);
    // No body update is due either, since just 400 ms have passed since the last one.
    EXPECT_THAT(info->sounds, IsEmpty());
}

TEST_F(PCActorTest, TheStagesEffectReportsReachTheEffectModels)
{
    PCActor& pc = Make(Model2::AT_PC);
    // A reset names no actor, so it is taken without comparing ids, unlike the end notice below.
    EXPECT_TRUE(Offer(pc, new Framework::DollStage::Message::Effect::Reset()));
    EXPECT_FALSE(Offer(pc, new Framework::DollStage::Message::Effect::NotifyEnd(kId + 1)));
    EXPECT_TRUE(Offer(pc, new Framework::DollStage::Message::Effect::NotifyEnd(kId)));
    auto* model = new Framework::DollStage::Message::Effect::ModelEffect(kId);
    model->m_dwValue[0] = 4;
    model->m_dwValue[1] = 5;
    model->m_dwValue[2] = 6;
    model->m_strExtra = "Bip01";
    EXPECT_TRUE(Offer(pc, model));
    EXPECT_THAT(references.calls, ElementsAre(EffectCall{"Clear", {}}));
    EXPECT_THAT(effects.calls, ElementsAre(EffectCall{"OnNotifyEnd", {kId}}));
    // The message's three values become the event's second to fourth arguments, and the extra
    // string is passed on as the target.
    EXPECT_THAT(events.calls, ElementsAre(EffectCall{"FireEventWithTarget", {24, 4, 5, 6, kId}, "Bip01"}));

}

TEST_F(PCActorTest, BattleResultsShowTheirNumbersSoundsAndPushes)
{
    PCActor& monster = Make(Model2::AT_MONSTER);
    // Class and table value are set before the hits because the damage messages copy them. The
    // sound class appears later, as the third argument of the slide's event.
    info->classValue = 3;
    info->soundClass = 6;
    monster.GetState()->SetTableValue(1.75f);
    monster.OnAction(MakeRecord(ActionType::STAND, kNow));
    // The stand has entered the monster as a target. This is checked here so that the missing
    // entry after its death means something.
    ASSERT_NE(targets.Find(kId), nullptr);
    kernel.posted.clear();
    info->sounds.clear();

    auto* guard = new Effect::Guard(kId);
    guard->m_byStyle = 2;
    guard->m_dwDamage = 40;
    EXPECT_TRUE(Offer(monster, guard));
    EXPECT_TRUE(Offer(monster, new Effect::Miss(kId)));
    EXPECT_TRUE(Offer(monster, new Effect::Blocking(kId, 7)));
    EXPECT_FALSE(Offer(monster, new Effect::Miss(kId + 1)));
    const auto damage = kernel.PostedOf<Framework::DollStage::Message::Effect::Damage>();
    ASSERT_EQ(damage.size(), 3u);
    // A class-3 creature shows style 2 with its table value.
    for (const auto& [message, kind, value] : {std::tuple{damage[0], 2u, 40u}, std::tuple{damage[1], 0u, 0u}, std::tuple{damage[2], 1u, 0u}}) {
        EXPECT_EQ(message->m_dwKind, kind);
        EXPECT_EQ(message->m_dwValue, value);
        EXPECT_EQ(message->m_byStyle, 2);
        EXPECT_EQ(message->m_fExtra, 1.75f);
    }
    // The guard passes its style and the block its own number to the same sound. The miss makes no
    // sound.
    EXPECT_THAT(info->sounds, ElementsAre("guard 2", "guard 7"));

    kernel.posted.clear();
    auto* slide = new Effect::Slide(kId);
    slide->m_byDirection = 64;
    slide->m_byValue = 128;
    slide->m_byStyleB = 8;
    EXPECT_TRUE(Offer(monster, slide));
    ASSERT_THAT(DollCommandTypes(), ElementsAre(TDoll::kSlide));
    const auto* push = static_cast<const TDoll::CSlideCmd*>(DollCommands()[0]);
    // A direction of 64 out of 256 is a quarter turn, which points along negative x. It is
    // compared with a tolerance because the sine and cosine are rounded.
    EXPECT_NEAR(push->directionX, -1.0f, 1e-6f);
    EXPECT_EQ(push->a, 5.0f);
    EXPECT_EQ(push->b, 0.2f);
    EXPECT_EQ(events.calls.back(), (EffectCall{"FireEventBetween", {5, 8, 6, 0, kId, 0}}));

    // Death: no more collisions, not alive, no longer a target; its removal may be reported again.
    monster.GetState()->SetRemovalSent(1);
    auto* dead = new Effect::Dead(kId);
    dead->m_dwDamage = 90;
    EXPECT_TRUE(Offer(monster, dead));
    EXPECT_EQ(kernel.PostedOf<CActiveCollisionMsg>().size(), 1u);
    EXPECT_FALSE(monster.IsAlive());
    EXPECT_FALSE(monster.GetState()->IsRemovalSent());
    EXPECT_EQ(targets.Find(kId), nullptr);
    EXPECT_EQ(info->sounds.back(), "death");
}

TEST_F(PCActorTest, SkillsCastActAndCancelTheirEffects)
{
    FakeSkills skills;
    auto stock = std::make_unique<Framework::Article::ISkill::IFlyweight::Stock>();
    stock->wIndex = 12;
    // In each timing the first three values are the effect's key, scene and time, and the last two
    // are the motion and its milliseconds. The three sets use different numbers, so a mixed-up
    // stage would show.
    stock->stReady = {3, 30, 300, 0, 0, 7, 800};
    stock->stCharge = {4, 40, 400, 0, 0, 8, 600};
    stock->aCombos[2].stTiming = {5, 50, 500, 0, 0, 0, 0};
    skills.rows.Insert(*stock);
    PCActor& pc = Make(Model2::AT_PC);
    Actor::PC::Action& action = pc.GetActionController();

    ActionRecord cast = MakeRecord(ActionType::SKILL, kNow, 0.0f, 0.0f, 0, 2);
    cast.SetU16<ActionRecord::kSkillIndexAt>(12);
    cast.SetU32<ActionRecord::kSkillStageAt>(1);
    // The combo number selects the entry of aCombos whose effect the action stage plays, here the
    // one filled in above.
    cast.SetU8<ActionRecord::kSkillComboAt>(2);
    action.SkillCast(cast);
    // False means that the command goes on after its second part, because the skill was found.
    EXPECT_FALSE(action.SkillCastNext(cast));
    ActionRecord acting = cast;
    acting.SetU32<ActionRecord::kSkillStageAt>(2);
    action.SkillAction(acting);  // no skill-use facade: 1000 ms, the record's style, motion 0
    // The table's key is combined with 0x640000, so ready key 3 becomes 0x640003. The ready and
    // charge effects come from the two cast parts, and the combo's effect comes from the action.
    EXPECT_THAT(effects.calls, ElementsAre(EffectCall{"Play", {kId, 0x640003, 30, 300, 1, 0}}, EffectCall{"Play", {kId, 0x640004, 40, 400, 0, 0}},
                                           EffectCall{"Play", {kId, 0x640005, 50, 500, 1, 0}}));
    std::vector<std::pair<TDoll::AnimationKey, float>> animations;
    for (const TDoll::ICommand* command : DollCommands()) {
        if (command->GetType() == TDoll::kAnimation)
            animations.emplace_back(static_cast<const TDoll::CAnimationCmd*>(command)->key, static_cast<const TDoll::CAnimationCmd*>(command)->seconds);
    }
    ASSERT_EQ(animations.size(), 3u);
    // Cast motions are raised by 10000, so motion 7 becomes index 10007, played for 800 ms. The
    // action's motion below is not raised.
    EXPECT_EQ(animations[0].first, (TDoll::AnimationKey{2, 10, 10007}));
    EXPECT_FLOAT_EQ(animations[0].second, 0.8f);
    EXPECT_EQ(animations[1].first, (TDoll::AnimationKey{2, 10, 10008}));
    EXPECT_EQ(animations[2].first, (TDoll::AnimationKey{2, 10, 0}));
    EXPECT_FLOAT_EQ(animations[2].second, 1.0f);

    // A skill that is not found plays nothing, and its second cast part ends the command.
    kernel.posted.clear();
    ActionRecord unknown = cast;
    unknown.SetU16<ActionRecord::kSkillIndexAt>(13);
    action.SkillCast(unknown);
    EXPECT_TRUE(action.SkillCastNext(unknown));
    EXPECT_THAT(kernel.posted, IsEmpty());

    // Cancels remove the effects of the stage the logic object's skill is in.
    creature.Action()->record = cast;
    EXPECT_TRUE(Offer(pc, new Effect::SkillCancel(kId)));
    creature.Action()->record = acting;
    EXPECT_TRUE(Offer(pc, new Effect::SkillCancel(kId)));
    creature.Action()->record = unknown;
    EXPECT_TRUE(Offer(pc, new Effect::SkillCancel(kId)));
    creature.Action()->record = MakeRecord(ActionType::STAND, kNow);
    EXPECT_TRUE(Offer(pc, new Effect::SkillCancel(kId)));
    EXPECT_THAT(references.calls, ElementsAre(EffectCall{"RemoveEffect", {kId, 0x640003}}, EffectCall{"RemoveEffect", {kId, 0x640004}},
                                              EffectCall{"RemoveEffect", {kId, 0x640005}}));
}

TEST_F(PCActorTest, LevelAndPointChangesShowTheirEffects)
{
    FakeEffectModels models;
    for (std::uint32_t id : {1u, 21u, 31u, 41u})
        models.models[id] = {0x10000 + id, 0, 1000, 0};
    PCActor& local = Make(Model2::AT_PC, 0x999);
    PCActor& other = Make(Model2::AT_PC, kId);

    EXPECT_TRUE(Offer(other, new Effect::SkillLevelup(kId)));  // not the local player: nothing
    EXPECT_TRUE(Offer(local, new Effect::SkillLevelup(0x999)));
    EXPECT_TRUE(Offer(other, new CActorLevelUpMsg(kId)));
    EXPECT_TRUE(Offer(other, new CChangePointMsg(kId, 1, 0, 0)));
    EXPECT_TRUE(Offer(other, new CChangePointMsg(kId, 2, 0, 0)));
    EXPECT_TRUE(Offer(other, new CChangePointMsg(kId, 3, 0, 0)));
    EXPECT_FALSE(Offer(other, new CChangePointMsg(kId + 1, 1, 0, 0)));
    std::vector<std::uint32_t> keys;
    for (const EffectCall& call : effects.calls)
        keys.push_back(call.args.at(1));
    // Five messages are taken after the first one, but there are four plays, so one of them shows
    // nothing.
    EXPECT_THAT(keys, ElementsAre(0x10000 + 41, 0x10000 + 1, 0x10000 + 21, 0x10000 + 31));
    // Two skill level-ups were offered but one refresh is posted, as the other player's does not
    // concern the local skill display.
    EXPECT_EQ(kernel.PostedOf<Framework::GameHandler::Message::Skill::RefreshAll>().size(), 1u);
}

TEST_F(PCActorTest, AGoneActorTakesItsTargetAndItsEffectsWithIt)
{
    PCActor& monster = Make(Model2::AT_MONSTER);
    monster.OnAction(MakeRecord(ActionType::STAND, kNow));
    ASSERT_NE(targets.Find(kId), nullptr);
    // Destroying the actor has to clean up in three places. A target entry left behind would still
    // be found under this id, and effects or a doll left behind would stay without an owner.
    actors.clear();
    EXPECT_EQ(targets.Find(kId), nullptr);
    EXPECT_THAT(references.calls, ElementsAre(EffectCall{"RemoveDoll", {kId}}));
    ASSERT_EQ(kernel.PostedOf<CDestroyDollMsg>().size(), 1u);
}

} // namespace PCActorTests
