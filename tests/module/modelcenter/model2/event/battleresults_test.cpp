// The battle results and skill-effect notices of the network event handler: what each result posts
// at once and what it holds until its time, the AI events of the targets, the local player's
// death and knock-down, the hit traces and the notices of skill effects.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "character_connect.h"
#include "model_parts.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/npcdialog.h"
#include "module/gamehandler/status.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/event/eventhandler/networkeventhandler.h"
#include "module/modelcenter/model2/message/actormsg.h"
#include "module/modelcenter/model2/message/noticemsg.h"
#include "module/modelcenter/model2/message/usermsg.h"
#include "module/network/packet.h"
#include "module/system/console/commandmsg.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "share/collision/facade.h"
#include "share/collision/map.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/construct.h"
#include "share/sequence/director/operations.h"

namespace BattleResultTests {

namespace Model2 = Framework::ModelCenter::Model2;
namespace Effect = Model::Message::Effect;
namespace Sequence = Framework::Sequence;
using Model2::Event::EventHandler::CNetworkEventHandler;
using Packet::ActionRecord;
using Packet::ActionType;

// The three ids are pairwise different, so a result can name the local player, the default target
// or the default attacker without one being mistaken for another.
constexpr std::uint32_t kLocalId = 0x01000001;
constexpr std::uint32_t kTargetId = 0x00400010;
constexpr std::uint32_t kAttackerId = 0x00400020;
// The server clock of the fixture in milliseconds. Packet and record times are given relative to
// it: `kNow - 1` is already past, and `kNow + 50` is still to come.
constexpr std::uint32_t kNow = 500000;

// A map of one blocked cell, (10, 20), and ground 7.5 high everywhere.
class OneBlockedCell final : public Framework::Collision::IMap {
public:
    // The map registers itself while it lives, so landing checks and ground heights of the code
    // under test are answered here.
    OneBlockedCell() { Register(this); }
    ~OneBlockedCell() override { Unregister(); }
    bool HitTest(const Framework::Collision::Ray&) override { return false; }
    bool Pick(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    // The comma operator stores the height first and then yields true, so each ground position
    // reports success and 7.5.
    bool GetHeight(const Framework::Collision::GroundPosition&, float& height) override { return height = 7.5f, true; }
    bool GetGroundKind(const Framework::Collision::GroundPosition&, std::uint32_t&) override { return false; }
    // Cells are whole-number squares: a landing at (10.5, 20.5) falls in the blocked cell (10,
    // 20), and one at (11.5, 20.5) in the free cell (11, 20).
    bool IsMovableCell(const Framework::Collision::Cell& cell) override { return !(cell.x == 10 && cell.y == 20); }
};

// Records the notices of two separate interfaces in one list, so a test can check their order
// across both. `Register` and `Unregister` are named with their interface because both bases bring
// their own.
class DeathNotices final : public Framework::GameHandler::IStatus::IUIHandler, public Framework::GameHandler::INPCDialog::IUIHandler {
public:
    DeathNotices()
    {
        Framework::GameHandler::IStatus::IUIHandler::Register(this);
        Framework::GameHandler::INPCDialog::IUIHandler::Register(this);
    }
    ~DeathNotices() override
    {
        Framework::GameHandler::IStatus::IUIHandler::Unregister();
        Framework::GameHandler::INPCDialog::IUIHandler::Unregister();
    }
    void OnTick(std::uint32_t) override {}
    void ClearMyStatus() override { calls.push_back("player dead"); }
    // Writes the actor as eight hex digits. A test builds its expected line with the same format,
    // so the target 0x00400010 gives "dead 00400010".
    void ClearCreatureStatus(std::uint32_t actor) override { calls.push_back(Util::Format("dead %08X", actor)); }
    void CloseDialog() override { calls.push_back("close dialog"); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    std::vector<std::string> calls;
};

// Builds an action record of the type and time at (x, y), facing direction 0. The default place
// (100, 200) lies outside the blocked cell of the test map.
ActionRecord Record(ActionType type, std::uint32_t time, float x = 100.0f, float y = 200.0f)
{
    ActionRecord record;
    ActionRecord::Init(record, type, time, 0);
    record.SetPosition(Packet::EncodePosition(x, y, 0.0f));
    return record;
}

// A result packet of the opcode and length, header time `time`, attacker at 20 and target at 24.
Network::PacketBuffer* Result(std::uint32_t opcode, std::uint16_t length, std::uint32_t time = kNow,
                              std::uint32_t target = kTargetId, std::uint32_t attacker = kAttackerId)
{
    // The length goes into the header as given, even when it is too small for the fields written
    // below. The short-packet test depends on this: a length of 27 still gets its target written
    // at 24 to 27.
    Network::PacketBuffer* packet = Network::PacketHeader::Make(opcode, length, time);
    Network::PutU32(*packet, 20, attacker);
    Network::PutU32(*packet, 24, target);
    return packet;
}

void Put(Network::PacketBuffer& packet, std::uint32_t at, const ActionRecord& record)
{
    // Copies no more bytes than the record's type uses, so the neighbouring fields of the packet
    // stay as they were. The type must already be set, because the length is taken from it.
    std::memcpy(packet.bytes + at, record.byData, ActionRecord::GetLength(record.GetType()));
}

// Holds the services the handler works with, and the handler itself. Tests feed it packets, time
// messages and console lines, then read what reached `kernel` and `notices`.
class BattleResultTest : public ::testing::Test {
protected:
    BattleResultTest()
    {
        // The constructor body runs after all members exist, so the handler is already made when
        // the clock, the player's id and its actor are set. The handler meets these values when
        // the first packet is dispatched.
        clock.SetServer(kNow);
        character.SetObjectId(kLocalId);
        // Position and direction differ from every landing the tests use, so a record rewritten to
        // where the player stands can be told from the received one.
        player.state.position = {30.0f, 40.0f};
        player.state.direction = {1.0f, 0.0f};
        local.actor = &player;
    }

    // Dispatches the packet: the handler's answer.
    bool Dispatch(Network::PacketBuffer* packet)
    {
        // The message is built with the opcode read back from the packet's own header, so a test
        // states the opcode once, when it makes the packet.
        CReceivePacketMsg message(Network::PacketHeader::GetOpcode(*packet), packet);
        return handler->Dispatch(message);
    }
    void Tick(std::uint32_t now)
    {
        // The clock and the time message must agree: results are compared with the clock when they
        // arrive, and held messages are released by the tick's time.
        clock.SetServer(now);
        CTimeMsg tick(10, now, now);
        handler->OnMessage(&tick);
    }
    void Word(const std::string& line)
    {
        // Splits the line at its first space: "settracealone 1" becomes the word "settracealone"
        // with the argument "1". Whatever follows the space is one single argument, so this suits
        // words that take one.
        const auto space = line.find(' ');
        CConsoleCommandMsg command(line.substr(0, space), {line.substr(space + 1)}, line);
        handler->OnMessage(&command);
    }
    // Counts the messages of one type since `kernel.posted` was last cleared. Loops over cases
    // clear it first so that counts do not add up.
    template <typename Message>
    std::size_t Posted() const
    {
        return kernel.PostedOf<Message>().size();
    }
    // A known AI actor of the id whose rules turn it RAGE on the event only.
    Sequence::IActor* KnownAIActor(std::uint32_t id, std::int32_t event)
    {
        // The table has a single rule: an actor at REST that meets the event goes to RAGE. The
        // mood thus shows afterwards whether exactly this event arrived, since another event finds
        // no rule.
        auto* rules = new Sequence::Actor::Pattern::Flyweight::Provider();
        rules->Insert({Sequence::REST, event}, {Sequence::RAGE, Sequence::ACTION_EXPLORE});
        Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance->Insert(id, rules);
        Sequence::IActor* actor = Sequence::IActor::IFactory::ms_pInstance->Create(1, nullptr);
        // The same rules go into the container under the actor's id and into the actor's own
        // pattern.
        actor->GetPattern()->SetTable(rules);
        Sequence::IActor::ITree::IContainer::ms_pInstance->GetKnown()->Insert(id, actor);
        // Remembered so that `TearDown` can give the actor back to the factory that made it.
        aiActors.push_back(actor);
        return actor;
    }

    // Runs before the fixture's members are destroyed, so the AI provider and its factory are
    // still there to take the actors back. The 1 matches the first argument given to `Create`.
    void TearDown() override
    {
        for (Sequence::IActor* actor : aiActors)
            Sequence::IActor::IFactory::ms_pInstance->Release(1, actor);
    }

    // Declared first and therefore destroyed last: messages recorded by the kernel or still held
    // by the handler go before their allocator does.
    std::unique_ptr<Framework::System::Message::Allocator> messages = std::make_unique<Framework::System::Message::Allocator>();
    RecordingKernel kernel;
    std::vector<std::string> words;
    ModelParts::Words registry{words};
    SetClock clock;
    ModelParts::Log log;
    ModelParts::Takers takers;
    ModelParts::GameUser local{log, takers, nullptr};
    StubActor player{Model2::AT_PC, kLocalId};
    Framework::Creature::PC::Provider character;
    CharacterConnect connect{&character};
    Model2::Actor::Repository::Provider actors;
    OneBlockedCell map;
    Framework::Collision::Facade::Provider facade;
    DeathNotices notices;
    Sequence::SquenceConstruct::Provider ai;
    std::vector<Sequence::IActor*> aiActors;
    // Declared last, so the other members are in place when the handler is made and still exist
    // when it is destroyed.
    std::unique_ptr<CNetworkEventHandler> handler = std::make_unique<CNetworkEventHandler>();
};

TEST_F(BattleResultTest, AResultIsHeldUntilItsTimeButAtMostThreeHundredMillisecondsAhead)
{
    // `atOnce` tells whether the message is posted during the dispatch itself. `release` is the
    // first tick that lets a held message out, and is unused when `atOnce` is set.
    struct Case {
        std::uint32_t now;
        std::uint32_t time;
        bool atOnce;
        std::uint32_t release;
    };
    // A time 1000 ahead is cut to 300 ahead, while 299 and 300 stay as they are. A time equal to
    // the clock is held until the next tick; one millisecond earlier goes out at once. Across the
    // wrap, 0x00000010 is 272 ms after 0xFFFFFF00, so it is held, and the reverse case counts as
    // past.
    const Case cases[] = {
        {kNow, kNow + 1000, false, kNow + 300},  {kNow, kNow - 1, true, 0},         {kNow, kNow, false, kNow},
        {kNow, kNow + 299, false, kNow + 299},   {kNow, kNow + 300, false, kNow + 300},
        // Across the clock's wrap.
        {0xFFFFFF00, 0x00000010, false, 0x00000010}, {0x00000010, 0xFFFFFF00, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        kernel.posted.clear();
        clock.SetServer(c.now);
        EXPECT_TRUE(Dispatch(Result(0x06000001, 28, c.time)));
        EXPECT_EQ(Posted<Effect::Miss>(), c.atOnce ? 1u : 0u);
        if (c.atOnce)
            continue;
        // One millisecond before the release nothing may come out, which pins the exact tick and
        // not just a range.
        Tick(c.release - 1);
        EXPECT_EQ(Posted<Effect::Miss>(), 0u);
        Tick(c.release);
        EXPECT_EQ(Posted<Effect::Miss>(), 1u);
    }

    // Two results of one time come out in arrival order.
    kernel.posted.clear();
    // The cases above left the clock near its wrap, so it is set back before times relative to
    // `kNow` are used.
    clock.SetServer(kNow);
    // Targets 0x101 and 0x103 share the time +50 with 0x102 at +20 arriving between them. One tick
    // at +50 releases all three: the earliest time first, then the equal ones as they came.
    Dispatch(Result(0x06000001, 28, kNow + 50, 0x101));
    Dispatch(Result(0x06000001, 28, kNow + 20, 0x102));
    Dispatch(Result(0x06000001, 28, kNow + 50, 0x103));
    Tick(kNow + 50);
    std::vector<std::uint32_t> order;
    for (const Effect::Miss* miss : kernel.PostedOf<Effect::Miss>())
        order.push_back(miss->m_dwTarget);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{0x102, 0x101, 0x103}));
}

TEST_F(BattleResultTest, AKnockDownHoldsItsEffectsButTheNoticePostsEverythingAtOnce)
{
    // The two opcodes carry the same knock-down in different layouts: 63 bytes with styles at 40
    // and 41 and the record at 42, or 66 bytes with one style at 44 and the record at 45.
    for (const std::uint32_t opcode : {0x06000004u, 0x06000100u}) {
        SCOPED_TRACE(opcode);
        kernel.posted.clear();
        const bool notice = opcode == 0x06000100;
        Network::PacketBuffer* packet = Result(opcode, notice ? 66 : 63);
        Network::PutU32(*packet, 28, 40);  // damage
        Network::PutU32(*packet, 32, 60);  // points
        Network::PutU32(*packet, 36, 100); // maximum
        packet->bytes[notice ? 44 : 40] = 5;
        packet->bytes[41] = notice ? 0 : 6;
        // The record lies a second ahead although the packet's header time is `kNow`. The effects
        // are expected after 300 ms, so the limit on holding applies to the record's time too.
        Put(*packet, notice ? 45 : 42, Record(ActionType::DEFEAT, kNow + 1000));
        EXPECT_TRUE(Dispatch(packet));
        // The action and the new points are expected at once for both opcodes; just the cancel and
        // the knock-down effect differ.
        EXPECT_EQ(Posted<Model::Message::Actor::Action>(), 1u);
        EXPECT_EQ(Posted<CUpdateMonsterPointMsg>(), 1u);
        EXPECT_EQ(Posted<Effect::SkillCancel>(), notice ? 1u : 0u);
        ASSERT_EQ(Posted<Effect::Defeat>(), notice ? 1u : 0u);
        if (!notice) {
            // The two held messages match the cancel and the knock-down effect that the notice
            // posts at once. This tick also leaves the clock at `kNow + 300` for the second pass,
            // where the record is still 700 ms ahead, so the notice is not posted merely for being
            // late.
            EXPECT_EQ(handler->GetHeld().GetCount(), 2u);
            Tick(kNow + 300);
        }
        const Effect::Defeat* defeat = kernel.PostedOf<Effect::Defeat>().at(0);
        EXPECT_EQ(defeat->m_byFirstStyle, 5);
        EXPECT_EQ(defeat->m_bySecondStyle, notice ? 0 : 6);
        EXPECT_EQ(defeat->m_dwDamage, 40u);
        EXPECT_EQ(handler->GetHeld().GetCount(), 0u);
    }
}

TEST_F(BattleResultTest, ADeathShowsBloodOnlyWithTheLoginFlag)
{
    // `style` is what the packet carries and `shown` what the effect message must carry under the
    // login flag.
    struct Case {
        std::uint8_t flag;
        std::uint8_t style;
        std::uint8_t shown;
    };
    // Without the flag, styles 3 and 4 are shown as 2, while 2 and 6 pass unchanged. With the
    // flag, style 4 stays 4.
    for (const Case c : {Case{0, 4, 2}, Case{1, 4, 4}, Case{0, 3, 2}, Case{0, 6, 6}, Case{0, 2, 2}}) {
        SCOPED_TRACE(c.style);
        kernel.posted.clear();
        connect.loginFlag = c.flag;
        Network::PacketBuffer* packet = Result(0x06000005, 52);
        Network::PutU32(*packet, 16, kAttackerId);
        Network::PutU32(*packet, 28, 90);
        packet->bytes[32] = 3;
        // The record's time is 10 ms past, so the effect is posted during the dispatch and no tick
        // is needed to see it.
        ActionRecord dead = Record(ActionType::DEAD, kNow - 10);
        // The style is a byte inside the record, so it must be set before the record is copied
        // into the packet.
        dead.byData[ActionRecord::kDeadStyleAt] = c.style;
        Put(*packet, 33, dead);
        EXPECT_TRUE(Dispatch(packet)) << "a death is always taken";
        ASSERT_EQ(Posted<Effect::Dead>(), 1u);
        const Effect::Dead* shown = kernel.PostedOf<Effect::Dead>()[0];
        EXPECT_EQ(shown->m_byDeathStyle, c.shown);
        EXPECT_EQ(shown->m_dwDamage, 90u);
        EXPECT_EQ(shown->m_byValue, 3);
        EXPECT_EQ(shown->m_dwActionTime, kNow - 10);
    }
    // One notice for each of the five cases: `notices.calls` is not cleared inside the loop.
    EXPECT_EQ(notices.calls, std::vector<std::string>(5, Util::Format("dead %08X", kTargetId)));

    // The local player's death.
    kernel.posted.clear();
    // Cleared so that the list compared at the end holds the notices of the player's own death
    // alone.
    notices.calls.clear();
    Network::PacketBuffer* packet = Result(0x06000005, 52, kNow, kLocalId);
    Put(*packet, 33, Record(ActionType::DEAD, kNow));
    EXPECT_TRUE(Dispatch(packet));
    ASSERT_EQ(Posted<CUserPCDeadMsg>(), 1u);
    ASSERT_EQ(Posted<CUpdateUserPCPointMsg>(), 1u);
    // The player's death reports its points with kind -1, and no monster point message goes out
    // for it.
    EXPECT_EQ(kernel.PostedOf<CUpdateUserPCPointMsg>()[0]->m_nKind, -1);
    EXPECT_EQ(Posted<CUpdateMonsterPointMsg>(), 0u);
    EXPECT_EQ(Posted<Model::Message::User::Interrupt>(), 1u);
    // The player's own status is cleared before the dialog closes, and no "dead" line names the
    // player as a creature.
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"player dead", "close dialog"}));
}

TEST_F(BattleResultTest, TheLocalPlayerKnockedOntoABlockedCellStaysWhereItStands)
{
    // Both landings go through the same steps and differ in x alone, so the blocked cell is the
    // one cause of a different result.
    for (const bool blocked : {true, false}) {
        SCOPED_TRACE(blocked);
        kernel.posted.clear();
        Network::PacketBuffer* packet = Result(0x06000004, 63, kNow, kLocalId);
        // Cell (10, 20) is blocked; (11, 20) is not.
        const ActionRecord landing = Record(ActionType::DEFEAT, kNow, blocked ? 10.5f : 11.5f, 20.5f);
        Put(*packet, 42, landing);
        Dispatch(packet);
        const auto interrupts = kernel.PostedOf<Model::Message::User::Interrupt>();
        ASSERT_EQ(interrupts.size(), 1u);
        const Packet::WirePosition applied = interrupts[0]->m_Record.GetPosition();
        // On the blocked cell the interrupt must carry the player's own place (30, 40) and the yaw
        // of its direction (1, 0). On the free cell it carries the landing unchanged.
        const Packet::WirePosition expected = blocked ? Packet::EncodePosition(30.0f, 40.0f, Math::YawFromDirection({1.0f, 0.0f}))
                                                      : landing.GetPosition();
        EXPECT_EQ(applied.wX, expected.wX);
        EXPECT_EQ(applied.wY, expected.wY);
        EXPECT_EQ(applied.wDirection, expected.wDirection);
        // The action message carries the record as received.
        EXPECT_EQ(kernel.PostedOf<Model::Message::Actor::Action>().at(0)->m_Record.GetPosition().wX, landing.GetPosition().wX);
    }
}

TEST_F(BattleResultTest, EachResultTellsTheTargetsAIActorItsEvent)
{
    // `recordAt` is the offset of the action record; 0 stands for a result without one, and `type`
    // is then unused.
    struct Case {
        std::uint32_t opcode;
        std::uint16_t length;
        std::int32_t event;
        std::uint32_t recordAt;
        ActionType type;
    };
    const Case cases[] = {
        {0x06000001, 28, Sequence::BLOCKED, 0, ActionType::STAND},    {0x06000002, 67, Sequence::BLOCKING, 29, ActionType::BLOCKING},
        {0x06000008, 48, Sequence::BLOCKING, 29, ActionType::BLOCKING}, {0x06000003, 49, Sequence::SLIDE, 0, ActionType::STAND},
        {0x06000004, 63, Sequence::DEFEAT, 42, ActionType::DEFEAT},   {0x06000100, 66, Sequence::DEFEAT, 45, ActionType::DEFEAT},
        {0x06000005, 52, Sequence::DEAD, 33, ActionType::DEAD},       {0x06000006, 60, Sequence::BLOCKED, 41, ActionType::GUARDING},
    };
    // The AI takes events only from actors it knows.
    KnownAIActor(kAttackerId, Sequence::AIEVENT_UNKNOWN);
    std::uint32_t target = 0x00700000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        // Each case gets a fresh target, so its mood starts at REST and cannot be the RAGE left by
        // an earlier case.
        ++target;
        Sequence::IActor* told = KnownAIActor(target, c.event);
        Network::PacketBuffer* packet = Result(c.opcode, c.length, kNow, target);
        if (c.recordAt != 0)
            Put(*packet, c.recordAt, Record(c.type, kNow));
        // No tick follows, so the AI is told during the dispatch even where the effect message
        // itself is held, as with a header time equal to the clock.
        EXPECT_TRUE(Dispatch(packet));
        // A dead actor is recognised by its activity; the other events show through the mood set
        // by the rule.
        if (c.event == Sequence::DEAD) {
            EXPECT_EQ(told->GetAction()->Activity, Sequence::ACTIVITY_DEAD);
        } else {
            EXPECT_EQ(*told->GetMood(), Sequence::RAGE);
        }
    }
    // A hit without action and a blocked attacker tell the AI nothing.
    Sequence::IActor* untold = KnownAIActor(++target, Sequence::BLOCKED);
    EXPECT_TRUE(Dispatch(Result(0x06000007, 44, kNow, target)));
    Network::PacketBuffer* blocked = Result(0x06000009, 48, kNow, target);
    Put(*blocked, 29, Record(ActionType::BLOCKED, kNow));
    EXPECT_TRUE(Dispatch(blocked));
    EXPECT_EQ(*untold->GetMood(), Sequence::REST);
}

TEST_F(BattleResultTest, AResultForATargetListedWithoutAnAIActorIsAppliedButNotTaken)
{
    // The id is listed with a null actor, which differs from an id that is not listed: the first
    // makes the dispatch answer false, the second still answers true.
    Sequence::IActor::ITree::IContainer::ms_pInstance->GetKnown()->Insert(kTargetId, nullptr);
    // The time is past so that the effect is posted at once. It is expected even though the answer
    // is false, so the answer says nothing about whether the result was applied.
    EXPECT_FALSE(Dispatch(Result(0x06000001, 28, kNow - 1)));
    EXPECT_EQ(Posted<Effect::Miss>(), 1u);
    Network::PacketBuffer* death = Result(0x06000005, 52);
    Put(*death, 33, Record(ActionType::DEAD, kNow));
    EXPECT_TRUE(Dispatch(death)) << "a death is always taken";
    Network::PacketBuffer* blocked = Result(0x06000009, 48);
    Put(*blocked, 29, Record(ActionType::BLOCKED, kNow));
    EXPECT_TRUE(Dispatch(blocked)) << "a blocked attacker is always taken";
    EXPECT_TRUE(Dispatch(Result(0x06000001, 28, kNow, 0x999))) << "an unknown target is taken";
    // Takes the null entry out again, so it does not stay in the list when the fixture is taken
    // down.
    Sequence::IActor::ITree::IContainer::ms_pInstance->GetKnown()->Remove(kTargetId);
}

TEST_F(BattleResultTest, TheTraceModeChoosesWhoseHitsAreTraced)
{
    struct Case {
        std::int32_t mode;
        std::size_t traces;
    };
    // One slide by the local player and one by another attacker, both with damage.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.mode);
        kernel.posted.clear();
        Word(Util::Format("settracealone %d", c.mode));
        for (const std::uint32_t attacker : {kLocalId, kAttackerId}) {
            // A time already past makes the slide's messages come out at once, so they can be
            // counted without a tick.
            Network::PacketBuffer* slide = Result(0x06000003, 49, kNow - 1, kTargetId, attacker);
            Network::PutU32(*slide, 28, 12);
            Dispatch(slide);
        }
        EXPECT_EQ(Posted<CMonsterHitmanMsg>(), c.traces);
        // The target's points are updated for both slides in every mode; the mode decides about
        // the trace alone.
        EXPECT_EQ(Posted<CUpdateMonsterPointMsg>(), 2u);
    }
}

TEST_F(BattleResultTest, ASkillEffectNoticeIsPlacedOnTheGroundOrOnItsTarget)
{
    // The layout for a placed effect: effect at 16, skill at 18, start and end at 20 and 24, place
    // at 28 and 30, and a single direction byte at 32, which makes 33 bytes.
    Network::PacketBuffer* placed = Network::PacketHeader::Make(0x06030006, 33);
    Network::PutU16(*placed, 16, 21);
    Network::PutU16(*placed, 18, 305);
    Network::PutU32(*placed, 20, kNow);
    Network::PutU32(*placed, 24, kNow + 4000);
    const Packet::WirePosition at = Packet::EncodePosition(12.0f, 34.0f, 0.0f);
    Network::PutU16(*placed, 28, at.wX);
    Network::PutU16(*placed, 30, at.wY);
    // The direction has one byte here, so the encoded value is narrowed. Direction 0 survives this
    // and decodes to (0, -1) below.
    placed->bytes[32] = static_cast<std::uint8_t>(at.wDirection);
    EXPECT_TRUE(Dispatch(placed));
    ASSERT_EQ(Posted<CNotifySkillEffect>(), 1u);
    const CNotifySkillEffect* ground = kernel.PostedOf<CNotifySkillEffect>()[0];
    EXPECT_EQ(ground->m_wEffect, 21);
    EXPECT_EQ(ground->m_wSkill, 305);
    EXPECT_EQ(ground->m_dwStart, kNow);
    EXPECT_EQ(ground->m_dwEnd, kNow + 4000);
    // The wire position is flat: its second value, 34, becomes the third coordinate, and the
    // middle one is the ground height of 7.5 taken from the map.
    EXPECT_FLOAT_EQ(ground->m_fPosition[0], 12.0f);
    EXPECT_FLOAT_EQ(ground->m_fPosition[1], 7.5f);
    EXPECT_FLOAT_EQ(ground->m_fPosition[2], 34.0f);
    EXPECT_NEAR(ground->m_fDirection[0], 0.0f, 1e-6f);
    EXPECT_NEAR(ground->m_fDirection[1], -1.0f, 1e-6f);
    EXPECT_EQ(ground->m_dwTarget, 0u);

    // The layout for an effect on an actor has the target at 28 in place of a position. The height
    // stays 0, so the ground is not asked.
    Network::PacketBuffer* onActor = Network::PacketHeader::Make(0x06030007, 32);
    Network::PutU16(*onActor, 16, 21);
    Network::PutU16(*onActor, 18, 305);
    Network::PutU32(*onActor, 28, kTargetId);
    EXPECT_TRUE(Dispatch(onActor));
    ASSERT_EQ(Posted<CNotifySkillEffect>(), 2u);
    EXPECT_EQ(kernel.PostedOf<CNotifySkillEffect>()[1]->m_dwTarget, kTargetId);
    EXPECT_FLOAT_EQ(kernel.PostedOf<CNotifySkillEffect>()[1]->m_fPosition[1], 0.0f);

    // A zero number: nothing.
    Network::PacketBuffer* empty = Network::PacketHeader::Make(0x06030007, 32);
    // The effect number is set and the skill number at 18 is left zero. The packet is still taken,
    // but the count stays at 2.
    Network::PutU16(*empty, 16, 21);
    EXPECT_TRUE(Dispatch(empty));
    EXPECT_EQ(Posted<CNotifySkillEffect>(), 2u);
}

TEST_F(BattleResultTest, AShortResultIsReportedTakenAndAppliesNothing)
{
    struct Case {
        std::uint32_t opcode;
        std::uint16_t length;
    };
    // Each length is one byte below the length the other tests use for that opcode, such as 27
    // against 28 or 66 against 67.
    const Case cases[] = {{0x06000001, 27}, {0x06000002, 66}, {0x06000003, 48}, {0x06000004, 62}, {0x06000005, 51},
                          {0x06000006, 59}, {0x06000007, 43}, {0x06000008, 47}, {0x06000009, 47}, {0x06000100, 65},
                          {0x06030006, 32}, {0x06030007, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        kernel.logs.clear();
        // Malformed packets answer true like handled ones, so the log line is what tells them
        // apart.
        EXPECT_TRUE(Dispatch(Result(c.opcode, c.length)));
        EXPECT_EQ(kernel.logs,
                  (std::vector<RecordingKernel::LogLine>{{2, Util::Format("Malformed packet %08X (%u bytes)", c.opcode, c.length)}}));
    }
    // Neither list is cleared in the loop, so this covers all the cases together.
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_EQ(handler->GetHeld().GetCount(), 0u);
}

} // namespace BattleResultTests
