// The network event handler: the world packets that make actors enter, act, change and leave, the
// malformed packets it refuses, its console words, and its tick over the queued packets and the
// held messages. Actors are made by a recording factory from stand-in logic objects.

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "character_connect.h"
#include "creature_stand_ins.h"
#include "effect_recorders.h"
#include "model_parts.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/servant.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/inpc.h"
#include "share/logicobject/creature/iservant.h"
#include "share/logicobject/creature/minipc/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/map/list/flyweight/container.h"
#include "share/packet/actionpacket.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;
using StandIn::kMissingType;
using Model2::Event::EventHandler::CNetworkEventHandler;
using Packet::ActionRecord;
using Packet::ActionType;

// The id given to the character, by which the handler tells the player's own packets from those of
// others.
constexpr std::uint32_t kLocalId = 0x01000001;
// The server clock of the fixture in milliseconds. Ages are subtracted from it: a record 60001 old
// has the time 439999.
constexpr std::uint32_t kNow = 500000;

// Wraps a packet as the message the kernel would deliver, with the opcode read from the packet's
// own header.
std::unique_ptr<CReceivePacketMsg> Received(Network::PacketBuffer* packet)
{
    return std::make_unique<CReceivePacketMsg>(Network::PacketHeader::GetOpcode(*packet), packet);
}

void PutRecord(Network::PacketBuffer& packet, std::uint32_t at, const ActionRecord& record)
{
    // Copies the whole byte array whatever the type uses. Fields that lie behind the record must
    // therefore be written after it, as `MonsterEnter` does with its statuses.
    std::memcpy(packet.bytes + at, record.byData, sizeof record.byData);
}

// A record of the type and time at (100, 200), facing direction 0. Tests that need an unusual
// record change its bytes afterwards.
ActionRecord Record(ActionType type, std::uint32_t time)
{
    ActionRecord record;
    ActionRecord::Init(record, type, time, 0);
    record.SetPosition(Packet::EncodePosition(100.0f, 200.0f, 0.0f));
    return record;
}

// Sets up the handler with pools, a factory and an effect recorder that note what is asked of
// them. A test builds packets with the helpers, dispatches them and compares the records.
class NetworkHandlerTest : public ::testing::Test {
protected:
    NetworkHandlerTest()
    {
        clock.SetServer(kNow);
        // With the sender installed, packets sent by the handler arrive in the kernel as messages,
        // which is where `Sent` finds them.
        selector.InstallSender();
        character.SetObjectId(kLocalId);
    }

    // Dispatches the packet; true when it was taken.
    bool Dispatch(Network::PacketBuffer* packet) { return handler->Dispatch(*Received(packet)); }

    // A monster enter of the length.
    Network::PacketBuffer* MonsterEnter(std::uint32_t id, std::uint16_t type, std::vector<std::uint8_t> statuses = {},
                                        std::uint16_t length = 65)
    {
        // The id is at 16, the type at 20, the record at 32 and the statuses from 57. The default
        // length of 65 leaves room for eight status bytes.
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x05040000, length);
        Network::PutU32(*packet, 16, id);
        Network::PutU16(*packet, 20, type);
        PutRecord(*packet, 32, Record(ActionType::STAND, kNow));
        // Written after the record, whose copy could otherwise run over them.
        for (std::size_t i = 0; i < statuses.size(); ++i)
            packet->bytes[57 + i] = statuses[i];
        return packet;
    }

    Network::PacketBuffer* ServantEnter(std::uint32_t master, std::uint32_t id, const ActionRecord& record)
    {
        // The master is at 16, the servant's own id at 20, its row at 24 and the record at 36. The
        // age of the record's time is what the tests vary.
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x05190000, 69);
        Network::PutU32(*packet, 16, master);
        Network::PutU32(*packet, 20, id);
        Network::PutU16(*packet, 24, 7);
        PutRecord(*packet, 36, record);
        return packet;
    }

    Network::PacketBuffer* RemoteEnter(std::uint32_t owner, std::uint32_t id, const ActionRecord& record)
    {
        // Laid out like a servant's enter up to the row at 24, but with the record at 32, four
        // bytes earlier.
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x06020000, 64);
        Network::PutU32(*packet, 16, owner);
        Network::PutU32(*packet, 20, id);
        Network::PutU16(*packet, 24, 12);
        PutRecord(*packet, 32, record);
        return packet;
    }

    Network::PacketBuffer* Action(std::uint32_t id, const ActionRecord& record, const std::string& text = {})
    {
        Network::PacketBuffer* packet = Packet::Action::Make(id, record, kNow);
        // The chat text starts at 48, behind the record, and the header length is raised to cover
        // it: "hello" gives 53. Without text, the packet keeps the length it was made with.
        if (!text.empty()) {
            std::memcpy(packet->bytes + 48, text.data(), text.size());
            Network::PutU16(*packet, Network::PacketHeader::kLengthAt, static_cast<std::uint16_t>(48 + text.size()));
        }
        return packet;
    }

    Network::PacketBuffer* Leave(std::uint16_t length, std::vector<std::uint32_t> ids)
    {
        // The length is separate from the ids on purpose, so that a list can end in the middle of
        // an id or be shorter than the header.
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x050D0005, length);
        for (std::size_t i = 0; i < ids.size(); ++i)
            Network::PutU32(*packet, 16 + 4 * i, ids[i]);
        return packet;
    }

    // The packets sent, as opcode, length, header time and the word at 16.
    std::vector<std::vector<std::uint32_t>> Sent() const
    {
        // Flattens each sent packet to four numbers, so a whole sequence can be compared in one
        // expectation.
        std::vector<std::vector<std::uint32_t>> sent;
        for (const CSendPacketMsg* message : kernel.PostedOf<CSendPacketMsg>()) {
            const Network::PacketBuffer& packet = *message->m_pPacket;
            sent.push_back({Network::PacketHeader::GetOpcode(packet), Network::PacketHeader::GetLength(packet),
                            Network::PacketHeader::GetTime(packet), Network::GetU32(packet, 16)});
        }
        return sent;
    }

    std::vector<std::uint32_t> Registered()
    {
        // Walks the repository with `First` and `Next` and collects each actor's id in the order
        // it gives them.
        std::vector<std::uint32_t> ids;
        for (Model2::IActor* actor = actors.First(); actor != nullptr; actor = actors.Next())
            ids.push_back(actor->GetInfo()->GetId());
        return ids;
    }

    // Declared first and so destroyed last, after the kernel and the handler have let go of their
    // messages.
    std::unique_ptr<Framework::System::Message::Allocator> messages = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    std::vector<std::string> words;
    ModelParts::Words registry{words};
    SetClock clock;
    CSenderSelector selector;
    RecordingEventEffect events;
    // The pools count in `out` the logic objects that were taken and not given back, which lets
    // the tests check that a refused enter returns its object.
    StandIn::Pool<Framework::Creature::IMonster, StandIn::Monster> monsters;
    StandIn::Pool<Framework::Creature::IServant, StandIn::Servant> servants;
    StandIn::Pool<Framework::Creature::INPC, StandIn::NPC> npcs;
    Model2::Actor::Repository::Provider actors;
    Framework::Article::Factory::Provider articles;  // the entering characters' articles, their action among them
    Framework::Creature::MiniPC::Factory characters;
    StandIn::Factory factory;
    ModelParts::Log log;
    ModelParts::Takers takers;
    ModelParts::GameUser local{log, takers, nullptr};
    Framework::Creature::PC::Provider character;
    CharacterConnect connect{&character};
    // Made after everything it looks up and destroyed before it, by the order of the members.
    // Tests may replace it to see what its constructor does.
    std::unique_ptr<CNetworkEventHandler> handler = std::make_unique<CNetworkEventHandler>();
};

TEST_F(NetworkHandlerTest, AShortOrMalformedPacketIsReportedTakenAndChangesNothing)
{
    struct Case {
        std::uint32_t opcode;
        std::uint16_t length;
    };
    // One byte short of each handler's last field, and header lengths outside 16 to 1024.
    const Case cases[] = {{0x05020000, 27}, {0x05030002, 31}, {0x05040000, 64}, {0x05050000, 27}, {0x05080001, 59},
                          {0x05090001, 19}, {0x05090003, 31}, {0x05090004, 19}, {0x050D0000, 31}, {0x050D0004, 27},
                          {0x050D0005, 10}, {0x05160001, 25}, {0x05190000, 68}, {0x05190003, 24}, {0x06020000, 63},
                          {0x050D0005, 1025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        kernel.logs.clear();
        Network::PacketBuffer* packet = Network::PacketHeader::Make(c.opcode, c.length);
        // A plausible id is written so that a refusal comes from the length and not from a zero
        // id.
        Network::PutU32(*packet, 16, 0x00400001);
        EXPECT_TRUE(Dispatch(packet));
        EXPECT_EQ(kernel.logs,
                  (std::vector<RecordingKernel::LogLine>{{2, Util::Format("Malformed packet %08X (%u bytes)", c.opcode, c.length)}}));
    }
    // The posted messages, factory calls and effects are not cleared in the loop, so these checks
    // cover all the cases together.
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_TRUE(factory.calls.empty());
    EXPECT_TRUE(events.calls.empty());
    EXPECT_EQ(monsters.out + servants.out + npcs.out, 0u);

    // An action whose record (20 + the length of its type) runs past the packet.
    Network::PacketBuffer* attack = Action(0x00400001, Record(ActionType::ATTACK, kNow));
    // Leaves the attack record 18 bytes behind its start at 20, fewer than its type needs. The
    // header length alone is changed, so the bytes themselves are still in the buffer.
    Network::PutU16(*attack, Network::PacketHeader::kLengthAt, 20 + 18);
    EXPECT_TRUE(Dispatch(attack));
    EXPECT_TRUE(kernel.posted.empty()) << "not even the chat text";
}

TEST_F(NetworkHandlerTest, AMonsterEntersWithItsStatusesOrIsRefused)
{
    // The zero between 4 and 9 is an empty slot: it is passed over without ending the list, so two
    // effects are fired.
    EXPECT_TRUE(Dispatch(MonsterEnter(0x00400010, 31, {4, 0, 9})));
    // The factory writes ids in decimal: 4194320 is 0x00400010.
    EXPECT_EQ(factory.calls, (std::vector<std::string>{"monster 31 #4194320"}));
    EXPECT_EQ(Registered(), (std::vector<std::uint32_t>{0x00400010}));
    EXPECT_EQ(events.calls, (std::vector<EffectCall>{{"FireEvent", {19, 4, 0, 2, 0x00400010}}, {"FireEvent", {19, 9, 0, 2, 0x00400010}}}));

    // The id again: reported, nothing made, the logic object never leaves its pool.
    events.calls.clear();
    // A different type and status are sent with the same id, so anything taken from the second
    // packet would show up in the calls.
    EXPECT_TRUE(Dispatch(MonsterEnter(0x00400010, 32, {5})));
    EXPECT_EQ(factory.calls.size(), 1u);
    EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, "New Enter : Monster( 00400010 )"}}));
    EXPECT_TRUE(events.calls.empty());

    // A type without a table row: reported, back to the pool, nothing made.
    kernel.logs.clear();
    // The id is new here, so the refusal must come from the type. The packet still counts as
    // taken.
    EXPECT_TRUE(Dispatch(MonsterEnter(0x00400011, kMissingType)));
    EXPECT_EQ(factory.calls.size(), 1u);
    EXPECT_EQ(kernel.logs.size(), 1u);
    // Nothing stays out after the normal enter, the repeated one and the one with the missing
    // type.
    EXPECT_EQ(monsters.out, 0u);
}

// The servant window's handler, writing what the game model calls.
class ServantWindowCalls final : public Framework::GameHandler::IServant::IUIHandler {
public:
    // Registered for its lifetime alone, so a test chooses from which point on window calls are
    // recorded.
    ServantWindowCalls() { Register(this); }
    ~ServantWindowCalls() override { Unregister(); }
    void ShowAndRefresh() override { calls.push_back("show and refresh"); }
    void Hide() override { calls.push_back("hide"); }

    std::vector<std::string> calls;
};

TEST_F(NetworkHandlerTest, OldDeathsOfServantsAndOldRemoteAttacksAreDropped)
{
    // `age` is how far the record's time lies behind the clock, and `made` whether the factory is
    // asked for an actor.
    struct Case {
        ActionType type;
        std::uint32_t age;
        bool made;
    };
    // A death is accepted up to 60000 ms old and dropped at 60001, and a leave of that age is
    // dropped too. A standing servant has no such limit: at 90000 it is still made.
    const Case servantCases[] = {{ActionType::DEAD, 60000, true},  {ActionType::DEAD, 60001, false},
                                 {ActionType::LEAVE, 60001, false}, {ActionType::STAND, 90000, true}};
    std::uint32_t id = 0x00500000;
    for (const Case& c : servantCases) {
        SCOPED_TRACE(c.age);
        factory.calls.clear();
        // A fresh id for each case, so that none is refused as already registered.
        Dispatch(ServantEnter(0x00400001, ++id, Record(c.type, kNow - c.age)));
        EXPECT_EQ(factory.calls.size(), c.made ? 1u : 0u);
    }
    EXPECT_EQ(servants.out, 0u);

    // A servant of the local player is recorded as the player's, with its appearance effect, and
    // its window shows; its leave makes the player forget it and hides the window.
    ServantWindowCalls window;
    events.calls.clear();
    Dispatch(ServantEnter(kLocalId, 0x00500100, Record(ActionType::STAND, kNow)));
    EXPECT_EQ(local.servant, 0x00500100u);
    EXPECT_EQ(events.calls, (std::vector<EffectCall>{{"FireEvent", {25, 2, 1, 0, 0x00500100}}}));
    // A length of 20 is the 16-byte header and a single id.
    Dispatch(Leave(20, {0x00500100}));
    EXPECT_EQ(local.servant, 0u);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"show and refresh", "hide"}));

    // Remote attacks have a shorter limit than servants: 30000 ms is still made, 30001 is dropped.
    const Case remoteCases[] = {{ActionType::FLY, 30000, true}, {ActionType::FLY, 30001, false}};
    for (const Case& c : remoteCases) {
        SCOPED_TRACE(c.age);
        factory.calls.clear();
        Dispatch(RemoteEnter(0x00400001, ++id, Record(c.type, kNow - c.age)));
        EXPECT_EQ(factory.calls, c.made ? std::vector<std::string>{"remote of 4194305 row 12 #" + std::to_string(id)}
                                        : std::vector<std::string>{});
    }
    // The loop ends with the refused case, so `id` is still the refused one. One report of 20
    // bytes goes out, stamped with the server clock, and the accepted attack sends none.
    EXPECT_EQ(Sent(), (std::vector<std::vector<std::uint32_t>>{{0x05120003, 20, kNow, id}})) << "the refused one is reported";
}

TEST_F(NetworkHandlerTest, ItemsMoneyAndNPCsEnterFromTheirFields)
{
    // Each kind keeps its content at another offset: the item's type at 26, the money's amount at
    // 28 and the NPC's type at 20, with the id at 16 in all of them.
    Network::PacketBuffer* item = Network::PacketHeader::Make(0x05020000, 28);
    Network::PutU32(*item, 16, 0x00600001);
    Network::PutU16(*item, 26, 321);
    Network::PacketBuffer* money = Network::PacketHeader::Make(0x05030002, 32);
    Network::PutU32(*money, 16, 0x00600002);
    Network::PutU32(*money, 28, 1234567);
    Network::PacketBuffer* npc = Network::PacketHeader::Make(0x05050000, 28);
    Network::PutU32(*npc, 16, 0x00600003);
    Network::PutU16(*npc, 20, 44);
    Network::PacketBuffer* unknownNpc = Network::PacketHeader::Make(0x05050000, 28);
    Network::PutU32(*unknownNpc, 16, 0x00600004);
    Network::PutU16(*unknownNpc, 20, kMissingType);
    // The NPC of a missing type is answered with true as well; its absence from the factory calls
    // below shows that it was refused.
    for (Network::PacketBuffer* packet : {item, money, npc, unknownNpc})
        EXPECT_TRUE(Dispatch(packet));
    EXPECT_EQ(factory.calls, (std::vector<std::string>{"item 321 serial 0 #6291457", "money 1234567 #6291458", "npc 44 #6291459"}));
    EXPECT_EQ(npcs.out, 0u) << "an NPC that does not open goes back to its pool";
}

TEST_F(NetworkHandlerTest, ALeaveListRemovesRegisteredActorsAndReportsUnknownOnes)
{
    // Two registered monsters and, in the list between their ids, one that nobody knows.
    actors.Add(0x00400001, new StubActor(Model2::AT_MONSTER, 0x00400001));
    actors.Add(0x00400002, new StubActor(Model2::AT_MONSTER, 0x00400002));
    // 27 bytes hold two whole ids.
    EXPECT_TRUE(Dispatch(Leave(27, {0x00400001, 0x00400099, 0x00400002})));
    EXPECT_EQ(Registered(), (std::vector<std::uint32_t>{0x00400002}));
    // A registered actor is removed without a leave message; the unknown id is passed on in one.
    const auto left = kernel.PostedOf<CCreatureLeaveMsg>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->m_dwActor, 0x00400099u);
}

// The local player never leaves by a list of creatures leaving the view: its id is reported and
// passed over, the other ids of the list are taken.
TEST_F(NetworkHandlerTest, ALeaveListNeverRemovesTheLocalPlayer)
{
    std::vector<std::string> reports;
    // The hook keeps a reference to the local `reports`, so it is taken off again before the test
    // ends.
    Platform::SetDiagnosticHook([&reports](const char* text) { reports.emplace_back(text); });
    actors.Add(kLocalId, new StubActor(Model2::AT_PC, kLocalId));
    actors.Add(0x00400002, new StubActor(Model2::AT_MONSTER, 0x00400002));
    // The player's id stands first, which shows that it does not stop the list: the monster after
    // it is removed and the unknown id is still reported.
    EXPECT_TRUE(Dispatch(Leave(28, {kLocalId, 0x00400002, 0x00400099})));
    Platform::SetDiagnosticHook(nullptr);
    EXPECT_EQ(Registered(), (std::vector<std::uint32_t>{kLocalId}));
    const auto left = kernel.PostedOf<CCreatureLeaveMsg>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->m_dwActor, 0x00400099u) << "no leave message names the player";
    // The id is written in hex without leading zeros, so 0x01000001 reads as 1000001.
    EXPECT_THAT(reports, testing::Contains("SN_Leave names the player's own id 1000001: the player stays"));
}

TEST_F(NetworkHandlerTest, StateChangesBecomeModelMessages)
{
    Framework::Support::Map::List::Flyweight::Container mapList;
    Framework::Support::Map::List::Stock listed;
    // Map 7 is the one map in the list, which makes a change to 7 valid and a change to 8 unknown.
    listed.wIndex = 7;
    mapList.Insert(listed);
    // The first word is the result: this packet carries 1, the next one 0, and the third leaves it
    // unset.
    Network::PacketBuffer* ignored = Network::PacketHeader::Make(0x05160001, 26);
    Network::PutU32(*ignored, 16, 1);
    Network::PacketBuffer* change = Network::PacketHeader::Make(0x05160001, 26);
    Network::PutU32(*change, 16, 0);
    Network::PutU16(*change, 20, 7);
    Network::PutU16(*change, 22, 300);
    Network::PutU16(*change, 24, 400);
    Network::PacketBuffer* unlisted = Network::PacketHeader::Make(0x05160001, 26);
    Network::PutU16(*unlisted, 20, 8);
    // The id is at 16, the kind at 20, the value at 24 and the maximum at 28. The three numbers
    // differ, so a mixed-up field would be noticed.
    Network::PacketBuffer* points = Network::PacketHeader::Make(0x05090003, 32);
    Network::PutU32(*points, 16, kLocalId);
    points->bytes[20] = 1;
    Network::PutU32(*points, 24, 5);
    Network::PutU32(*points, 28, 10);
    Network::PacketBuffer* experience = Network::PacketHeader::Make(0x05090004, 20);
    Network::PutU32(*experience, 16, 777);
    Network::PacketBuffer* ownShape = Network::PacketHeader::Make(0x05080001, 70);
    Network::PutU32(*ownShape, 16, kLocalId);
    Network::PacketBuffer* shape = Network::PacketHeader::Make(0x05080001, 100);
    Network::PutU32(*shape, 16, 0x00700001);
    shape->bytes[54] = 3;
    // Forty letters without a terminator fill the packet to its end at 100, more than the name in
    // the message can hold.
    std::memcpy(shape->bytes + 60, std::string(40, 'n').data(), 40);
    // All seven are answered with true, including those that have no effect. The differences show
    // in the posted messages alone.
    for (Network::PacketBuffer* packet : {ignored, change, unlisted, points, experience, ownShape, shape})
        EXPECT_TRUE(Dispatch(packet));

    const auto maps = kernel.PostedOf<Model::Message::State::ChangeMap>();
    ASSERT_EQ(maps.size(), 1u) << "a result of 1 is ignored, and so is a map the map list lacks";
    EXPECT_EQ(std::vector<std::uint32_t>({maps[0]->m_wMapIndex, maps[0]->m_wX, maps[0]->m_wY}), (std::vector<std::uint32_t>{7, 300, 400}));
    ASSERT_EQ(kernel.PostedOf<CChangePointMsg>().size(), 1u);
    const auto user = kernel.PostedOf<CUpdateUserPCPointMsg>();
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(std::vector<std::int64_t>({user[0]->m_dwValue, user[0]->m_dwMaximum, user[0]->m_nKind}), (std::vector<std::int64_t>{5, 10, 1}));
    // The points change is also printed as a console line with its value and maximum.
    EXPECT_EQ(kernel.printed, (std::vector<std::string>{"ChangePointPacket : 5 10"}));
    ASSERT_EQ(kernel.PostedOf<Model::Message::User::ExpUp>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<Model::Message::User::ExpUp>()[0]->m_dwGain, 777u);
    const auto shapes = kernel.PostedOf<Model::Message::Actor::ChangeShape>();
    ASSERT_EQ(shapes.size(), 1u) << "the local player's own shape change is ignored";
    EXPECT_EQ(shapes[0]->m_dwActor, 0x00700001u);
    EXPECT_EQ(shapes[0]->m_byClass, 3);
    // The name is cut to 31 characters and still ends properly, although the packet supplied 40
    // with no end mark.
    EXPECT_EQ(std::string(shapes[0]->m_szName), std::string(31, 'n'));
}

TEST_F(NetworkHandlerTest, TheActionBroadcastPostsTheChatTextAndTheActionsOfOthers)
{
    // {actor, type, action posted, interrupt posted}
    struct Case {
        // The two flags are independent: an action can be posted with or without an interrupt for
        // the player.
        std::uint32_t actor;
        ActionType type;
        bool action;
        bool interrupt;
    };
    // The player's own move is not applied again, but opening or closing its market is, together
    // with an interrupt. Others' actions are posted except DEFEAT and DEAD, and never interrupt
    // the player.
    const Case cases[] = {{kLocalId, ActionType::MOVE, false, false},      {kLocalId, ActionType::OPENMARKET, true, true},
                          {kLocalId, ActionType::CLOSEMARKET, true, true}, {0x00400001, ActionType::MOVE, true, false},
                          {0x00400001, ActionType::DEFEAT, false, false},  {0x00400001, ActionType::DEAD, false, false},
                          {0x00400001, ActionType::OPENMARKET, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        kernel.posted.clear();
        EXPECT_TRUE(Dispatch(Action(c.actor, Record(c.type, kNow), "hello")));
        const auto bubbles = kernel.PostedOf<Framework::GameHandler::Message::Chat::BubbleDesc>();
        // The chat text is posted once for each case, whether or not the action itself is passed
        // on.
        ASSERT_EQ(bubbles.size(), 1u);
        EXPECT_EQ(bubbles[0]->m_dwActorId, c.actor);
        EXPECT_EQ(bubbles[0]->m_strText, "hello");
        EXPECT_EQ(kernel.PostedOf<Model::Message::Actor::Action>().size(), c.action ? 1u : 0u);
        const auto interrupts = kernel.PostedOf<Model::Message::User::Interrupt>();
        ASSERT_EQ(interrupts.size(), c.interrupt ? 1u : 0u);
        // The interrupt must carry the same record type as the broadcast.
        if (c.interrupt) {
            EXPECT_EQ(interrupts[0]->m_Record.GetType(), c.type);
        }
    }

    // A type byte above 20 applies nothing; the empty chat text still posts.
    kernel.posted.clear();
    ActionRecord unknown = Record(ActionType::STAND, kNow);
    // Written straight into the record's bytes, after `Record` has filled in the rest for a valid
    // type.
    unknown.byData[ActionRecord::kTypeAt] = 25;
    EXPECT_TRUE(Dispatch(Action(0x00400001, unknown)));
    // Counts messages of all types, so the chat text is the one thing that came out of the unknown
    // action.
    ASSERT_EQ(kernel.posted.size(), 1u);
    EXPECT_EQ(kernel.PostedOf<Framework::GameHandler::Message::Chat::BubbleDesc>()[0]->m_strText, "");
}

TEST_F(NetworkHandlerTest, OnlyTheRecordsOwnLengthIsCopied)
{
    // A STAND record with stray bytes after its 12 bytes.
    ActionRecord stand = Record(ActionType::STAND, kNow);
    for (std::uint32_t i = 12; i < ActionRecord::kMaxLength; ++i)
        stand.byData[i] = 0xEE;
    EXPECT_TRUE(Dispatch(Action(0x00400001, stand)));
    const auto actions = kernel.PostedOf<Model::Message::Actor::Action>();
    ASSERT_EQ(actions.size(), 1u);
    for (std::uint32_t i = 12; i < ActionRecord::kMaxLength; ++i)
        EXPECT_EQ(actions[0]->m_Record.byData[i], 0) << i;
}

TEST_F(NetworkHandlerTest, MonsterControlOfAnUnknownMonsterIsOnlyTraced)
{
    // The player's id is at 16, the monster's at 20 and the sector at 24. The monster is not
    // registered yet, so the packet is taken with nothing posted and nothing logged.
    Network::PacketBuffer* control = Network::PacketHeader::Make(0x050D0004, 28);
    Network::PutU32(*control, 16, kLocalId);
    Network::PutU32(*control, 20, 0x00400077);
    Network::PutU16(*control, 24, 513);
    EXPECT_TRUE(Dispatch(control));
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_TRUE(kernel.logs.empty());

    // With the monster registered, an equal packet now has an effect: the sector goes directly to
    // the actor.
    auto* monster = new StubActor(Model2::AT_MONSTER, 0x00400077);
    actors.Add(0x00400077, monster);
    Network::PacketBuffer* again = Network::PacketHeader::Make(0x050D0004, 28);
    Network::PutU32(*again, 16, kLocalId);
    Network::PutU32(*again, 20, 0x00400077);
    Network::PutU16(*again, 24, 513);
    EXPECT_TRUE(Dispatch(again));
    EXPECT_EQ(monster->state.sector, 513);
}

TEST_F(NetworkHandlerTest, ConsoleWordsAndTheStartTraceMode)
{
    // Made with the option's trace value and without the developer words.
    handler.reset();
    words.clear();
    kernel.executed.clear();
    Framework::DriverKernel::Table::OptionRecord options;
    options.trace = 2;
    // A minimal option table that registers itself while it lives. It must exist before the
    // handler is made, since the constructor reads the trace value from it.
    struct Options final : Framework::DriverKernel::Table::IOptionTable {
        explicit Options(const Framework::DriverKernel::Table::OptionRecord& record) : current(record) { Register(this); }
        ~Options() override { Unregister(); }
        void Load(const std::string&) override {}
        Framework::DriverKernel::Table::OptionRecord GetCurrent() const override { return current; }
        // Current and saved options are the same record here, so the test does not depend on which
        // of them is read.
        Framework::DriverKernel::Table::OptionRecord GetSaved() const override { return current; }
        void SetCurrent(const Framework::DriverKernel::Table::OptionRecord& record) override { current = record; }
        void Save() override {}
        Framework::DriverKernel::Table::OptionRecord current;
    } table(options);
    handler = std::make_unique<CNetworkEventHandler>();
    // The start value is applied by running the console word itself, so the option and a typed
    // line take the same path.
    EXPECT_EQ(kernel.executed, (std::vector<std::string>{"settracealone 2"}));
    // One word is registered for a normal user. The numbers match the arguments each word takes: 1
    // here, and 2 for "setposition" below.
    EXPECT_EQ(words, (std::vector<std::string>{"register settracealone 1 1"}));
    EXPECT_EQ(handler->GetTraceMode(), 2);
    CConsoleCommandMsg trace("settracealone", {"1"}, "settracealone 1");
    // The answer is false even though the mode changes to 1, so the result of a console line must
    // be read from the handler and not from the answer.
    EXPECT_FALSE(handler->OnMessage(&trace)) << "other owners may see the line too";
    EXPECT_EQ(handler->GetTraceMode(), 1);

    // A developer gets "setposition": the player stands at the place, its cast is cancelled.
    handler.reset();
    words.clear();
    // Set between destroying the old handler and making the new one, because the words are
    // registered in the constructor. A later change would not bring "setposition".
    connect.privilege = Model::IConnect::kDeveloper;
    handler = std::make_unique<CNetworkEventHandler>();
    EXPECT_EQ(words, (std::vector<std::string>{"register setposition 2 2", "register settracealone 1 1"}));
    kernel.posted.clear();
    CConsoleCommandMsg position("setposition", {"120", "80.5"}, "setposition 120 80.5");
    EXPECT_FALSE(handler->OnMessage(&position));
    // One line gives three messages: the cancelled cast, the interrupt and the new position.
    ASSERT_EQ(kernel.PostedOf<Model::Message::Effect::SkillCancel>().size(), 1u);
    ASSERT_EQ(kernel.PostedOf<Model::Message::User::Interrupt>().size(), 1u);
    const auto placed = kernel.PostedOf<Model::Message::Actor::Position>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->m_dwActor, kLocalId);
    // The place is carried by a STAND record stamped with the server clock, so it looks like any
    // other action of the player.
    EXPECT_EQ(placed[0]->m_Record.GetType(), ActionType::STAND);
    EXPECT_EQ(placed[0]->m_Record.GetTime(), kNow);
    const Packet::WirePosition where = placed[0]->m_Record.GetPosition();
    // The text "80.5" must keep its fraction, and the direction is 0 because the line does not
    // give one.
    const Packet::WirePosition expected = Packet::EncodePosition(120.0f, 80.5f, 0.0f);
    EXPECT_EQ(std::vector<std::uint32_t>({where.wX, where.wY, where.wDirection}),
              std::vector<std::uint32_t>({expected.wX, expected.wY, expected.wDirection}));
    handler.reset();
    // The last line written comes from destroying the handler, which takes its words off again.
    EXPECT_EQ(words.back(), "unregister settracealone");
}

TEST_F(NetworkHandlerTest, TheTickDispatchesDuePacketsInTimeOrderThenReleasesHeldMessages)
{
    // A small packet whose header time decides when it is due and whose id shows up in the posted
    // message, so the order can be read from the ids.
    const auto levelUp = [](std::uint32_t id, std::uint32_t time) {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x05090001, 20, time);
        Network::PutU32(*packet, 16, id);
        return packet;
    };
    // Pushed out of order on purpose: the queue must sort by time, and 9000 must stay behind.
    handler->GetFuturePackets().Push(levelUp(3, 3000));
    handler->GetFuturePackets().Push(levelUp(1, 1000));
    handler->GetFuturePackets().Push(levelUp(9, 9000));
    handler->GetFuturePackets().Push(levelUp(2, 2000));
    // Ids from 100 up mark held messages. 100 and 102 share the time 2500, with 101 at 1500 held
    // between them.
    handler->GetHeld().Hold(2500, new CActorLevelUpMsg(100));
    handler->GetHeld().Hold(1500, new CActorLevelUpMsg(101));
    handler->GetHeld().Hold(2500, new CActorLevelUpMsg(102));
    handler->GetHeld().Hold(3001, new CActorLevelUpMsg(103));

    // The fixture's clock stands at 500000, so the packet of 9000 would be long due by it. That it
    // stays shows that the time in the message decides.
    CTimeMsg tick(10, 3000, 3000);
    EXPECT_FALSE(handler->OnMessage(&tick));
    std::vector<std::uint32_t> order;
    for (const CActorLevelUpMsg* message : kernel.PostedOf<CActorLevelUpMsg>())
        order.push_back(message->m_dwActor);
    // Packets come first and a time equal to the tick is due, which gives 1, 2, 3. Held messages
    // follow by their own time, 101 before 100 and 102, although 1500 lies before the packets of
    // 2000 and 3000.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 2, 3, 101, 100, 102}));
    // The message held until 3001 misses this tick by one millisecond.
    EXPECT_EQ(handler->GetHeld().GetCount(), 1u);

    // An empty queue still releases.
    kernel.posted.clear();
    // One millisecond later it is released, without a further packet becoming due.
    CTimeMsg later(10, 3001, 3001);
    handler->OnMessage(&later);
    ASSERT_EQ(kernel.PostedOf<CActorLevelUpMsg>().size(), 1u);
    EXPECT_EQ(handler->GetHeld().GetCount(), 0u);
}

TEST_F(NetworkHandlerTest, AnotherPlayerEntersFromItsThreePacketsWithItsChatTextAndStatuses)
{
    const auto enter = [this](std::uint32_t id, std::uint8_t status, const std::string& text) {
        // The shape is the one packet of the three that carries the character's id, at 16, with
        // the name from 60.
        Network::PacketBuffer* shape = Network::PacketHeader::Make(0x05080000, 96);
        Network::PutU32(*shape, 16, id);
        std::memcpy(shape->bytes + 60, "Aria", 4);
        Network::PacketBuffer* statuses = Network::PacketHeader::Make(0x05090000, 44);
        // No id is written here or in the entering packet. The handler must join both to the shape
        // before them, so the order of dispatch matters.
        statuses->bytes[36] = status;
        Network::PacketBuffer* entering = Network::PacketHeader::Make(0x05070000, static_cast<std::uint16_t>(48 + text.size()));
        // The record is written before the text, because its copy takes in the whole byte array
        // and the text begins close behind it.
        PutRecord(*entering, 20, Record(ActionType::STAND, kNow));
        std::memcpy(entering->bytes + 48, text.data(), text.size());
        // Shape, statuses and entering must be sent in this order; the actor is made from what the
        // three brought together.
        for (Network::PacketBuffer* packet : {shape, statuses, entering})
            EXPECT_TRUE(Dispatch(packet));
    };
    enter(0x00800001, 6, "hi");
    // 8388609 is 0x00800001, so the id of the shape packet reached the actor.
    EXPECT_EQ(factory.calls, (std::vector<std::string>{"pc #8388609"}));
    EXPECT_EQ(Registered(), (std::vector<std::uint32_t>{0x00800001}));
    const auto bubbles = kernel.PostedOf<Framework::GameHandler::Message::Chat::BubbleDesc>();
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0]->m_strText, "hi");
    EXPECT_EQ(events.calls, (std::vector<EffectCall>{{"FireEvent", {19, 6, 0, 2, 0x00800001}}}));

    // The same character again: reported, nothing made; its chat text and status effects still
    // show, but the statuses were the new character's: the live actor's icons stay as they are.
    Framework::Creature::MiniPC::Provider live;
    auto* icons = live.GetArticleOf<Framework::Article::IStatus::IList>();
    ASSERT_NE(icons, nullptr);
    icons->Add(6);
    dynamic_cast<StubActor&>(*actors.Find(0x00800001)).info.creature = &live;
    events.calls.clear();
    // The second enter has another status and no text, so what it adds can be told from what the
    // first one left.
    enter(0x00800001, 7, "");
    EXPECT_EQ(factory.calls.size(), 1u);
    EXPECT_EQ(kernel.logs, (std::vector<RecordingKernel::LogLine>{{2, "New Enter : PC( 00800001 )"}}));
    // The messages are not cleared between the two enters: one text from each, the second one
    // empty.
    EXPECT_EQ(kernel.PostedOf<Framework::GameHandler::Message::Chat::BubbleDesc>().size(), 2u);
    EXPECT_EQ(events.calls, (std::vector<EffectCall>{{"FireEvent", {19, 7, 0, 2, 0x00800001}}}));
    // Status 7 fired its effect but must not reach the list, which still holds 6 alone.
    EXPECT_EQ(icons->Count(), 1u);
    EXPECT_EQ(icons->First(), 6);
    EXPECT_EQ(characters.Count(), 0u) << "no character logic object stays out";
    // `live` is a local and goes at the end of the test, before the fixture's repository does, so
    // the actor must stop pointing to it.
    dynamic_cast<StubActor&>(*actors.Find(0x00800001)).info.creature = nullptr;
}

TEST_F(NetworkHandlerTest, TheServantSummonEffectPlaysOnAKnownServantOnly)
{
    // The servant's id is at 20 and the mode in the last byte, at 24.
    const auto summon = [](std::uint32_t id, std::uint8_t mode) {
        Network::PacketBuffer* packet = Network::PacketHeader::Make(0x05190003, 25);
        Network::PutU32(*packet, 20, id);
        packet->bytes[24] = mode;
        return packet;
    };
    EXPECT_TRUE(Dispatch(summon(0x00500001, 0))) << "an unknown servant is only traced";
    // Being registered is not enough: the actor's type must be a servant, so this monster gets no
    // effect although its id matches.
    actors.Add(0x00500002, new StubActor(Model2::AT_MONSTER, 0x00500002));
    EXPECT_TRUE(Dispatch(summon(0x00500002, 0))) << "not a servant";
    EXPECT_TRUE(events.calls.empty());
    actors.Add(0x00500003, new StubActor(Model2::AT_SERVANT, 0x00500003));
    EXPECT_TRUE(Dispatch(summon(0x00500003, 0)));
    // This is the same event as for the appearance of the player's own servant, apart from the
    // third number, which is 0 here and 1 there.
    EXPECT_EQ(events.calls, (std::vector<EffectCall>{{"FireEvent", {25, 2, 0, 0, 0x00500003}}}));
    EXPECT_TRUE(Dispatch(summon(0x00500003, 1))) << "without effect numbers no holder is made";
    // The count is unchanged after mode 1, although the servant is known and mode 0 has just
    // worked on it.
    EXPECT_EQ(events.calls.size(), 1u);
}

} // namespace
