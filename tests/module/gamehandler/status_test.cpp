// The status feature: the player's statuses and the creatures' status icons as the packets bring
// them, their effects in sequence, the status window's show, hide and refresh, the poll of the
// controlled creatures and the local expiry of the player's statuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/status.h"
#include "module/gamehandler/status/provider.h"
#include "module/modelcenter/model2/actor/state/states.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/ipoint.h"
#include "share/logicobject/article/istatus.h"
#include "share/packet/catalogue.h"
#include "share/sequence/actor/provider.h"

namespace InvenFixture {
namespace {

using Framework::Article::IStatus;
using Calls = std::vector<EffectCall>;

// Status rows: haste (icon 12) and slow (icon 13) show their icons; code 9 has no row.
constexpr std::uint16_t kHaste = 5;
constexpr std::uint16_t kSlow = 6;
constexpr std::uint16_t kNoRow = 9;
// Codes and icons are different numbers on purpose. SN_Insert and SN_Delete name a status by its
// code, the icon packets by its icon, and the effects use the icon, so a mix-up of the two shows
// in the expected calls.
constexpr std::uint8_t kHasteIcon = 12;
constexpr std::uint8_t kSlowIcon = 13;
constexpr std::uint32_t kMonsterId = 0x00030003;

// An actor of the kind with the monster state (regeneration, attack and move speeds) over the
// logic creature the test gives.
class CreatureActor final : public Model2::IActor {
public:
    // The creature is only pointed at, never deleted here: the fixture gives it back to its pool
    // in TearDown. It may belong to several actors in turn, as the kind is a matter of the actor
    // alone.
    CreatureActor(int kind, std::uint32_t id, Framework::ICreature* creature)
    {
        info.kind = kind;
        info.id = id;
        info.creature = creature;
    }
    int GetKind() const override { return info.kind; }
    Model2::Actor::IActorState* GetState() override { return &state; }
    Model2::Actor::IActorInfo* GetInfo() override { return &info; }
    Model2::RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    void RefreshDoll() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Platform::Vector2 GetPosition() override { return state.GetPosition(); }
    Platform::Vector2 GetDirection() override { return state.GetDirection(); }
    float GetHeight() override { return state.GetHeight(); }
    float GetLabelHeight() override { return state.GetLabelHeight(); }
    int GetActionType() override { return 0; }

    // A real monster state instead of a stub, so that the tests can read back the regeneration and
    // speeds which the icon packets write.
    Model2::Actor::State::CMonsterState state;
    StubActorInfo info;
};

// Fixture for the status tests: rows for two statuses, lengths for their effect steps and a second
// character that serves as the logic creature behind a monster. Packets, ticks and console words
// go in through the process, and the results are read from the status buffer, the effect calls,
// the posted messages and the sent packets.
class StatusTest : public InvenTest {
protected:
    void SetUp() override
    {
        InvenTest::SetUp();
        statusRows.Insert(Row(kHaste, "Haste", kHasteIcon));
        statusRows.Insert(Row(kSlow, "Slow", kSlowIcon));
        // Haste has all three steps, lasting 100, 200 and 300. Steps 1 and 2 play when a status
        // begins and 3 when it ends, so the different lengths show which step a delay was taken
        // from.
        for (std::uint32_t step = 1; step <= 3; ++step)
            events.durations[{19, kHasteIcon, 0, step}] = 100 * step;
        events.durations[{19, kSlowIcon, 0, 2}] = 700; // slow has no first step
        other = pcs.Create(1, nullptr);
    }
    // Undoes SetUp in reverse: the character is reset and returned to its pool while the base
    // fixture still stands.
    void TearDown() override
    {
        other->Reset();
        pcs.Release(1, other);
        InvenTest::TearDown();
    }
    static Framework::Article::Status::Stock Row(std::uint16_t code, const char* name, std::uint8_t icon)
    {
        Framework::Article::Status::Stock row;
        row.wCode = code;
        row.strName = name;
        row.byIcon = icon;
        row.bShowIcon = 1;
        return row;
    }
    // The tests call members of the concrete handler, so the installed instance must be a
    // GH::Status::UIHandler; the result of the cast is used without a check.
    static GH::Status::UIHandler& Handler() { return *dynamic_cast<GH::Status::UIHandler*>(GH::IStatus::IUIHandler::ms_pInstance); }
    IStatus::IBuffer& Buffer() { return Of<IStatus::IBuffer>(); }
    // The full form of the packet: code, two filler fields and the end time, 12 bytes of payload
    // in all. The form with the code alone is built by hand in its own test.
    static PacketBuilder Insert(std::uint16_t code, std::uint32_t end) { return PacketBuilder(STATUSPACKETS::SN_Insert).U16(code).U16(0).U32(0).U32(end); }
    static PacketBuilder Icon(std::uint32_t opcode, std::uint32_t actor, std::uint8_t number)
    {
        // Both icon packets have the same layout: actor id, HP, regeneration, attack speed, move
        // speed and the icon last. A packet cut before the icon therefore still holds every other
        // value, which the test of short packets relies on.
        return PacketBuilder(opcode).U32(actor).I32(345).F32(2.5f).U8(70).U8(80).U8(number);
    }
    // The monster actor over the other character, filed in the repository.
    CreatureActor& AddMonster(std::uint32_t id = kMonsterId, int kind = Model2::AT_MONSTER)
    {
        // Needs the character made in SetUp. EXPECT is used because a function that returns a
        // reference cannot hold a fatal assertion.
        auto* actor = new CreatureActor(kind, id, other);
        EXPECT_TRUE(actors.Add(id, actor));
        return *actor;
    }
    static std::vector<std::uint8_t> Icons(Framework::ICreature& creature)
    {
        // The list ends its walk with 0, so 0 can never be an icon of its own.
        std::vector<std::uint8_t> icons;
        auto* list = creature.GetArticleOf<IStatus::IList>();
        for (std::uint8_t icon = list->First(); icon != 0; icon = list->Next())
            icons.push_back(icon);
        return icons;
    }
    void Tick(std::uint32_t now)
    {
        // Only the message carries the new time; the server clock is not moved here, unlike in the
        // skill tests. The process must answer false, so that the tick remains open to others that
        // want it.
        CTimeMsg tick(16, now, now);
        EXPECT_FALSE(GH::IProcess::ms_pInstance->OnMessage(&tick)) << "the tick is only looked at";
    }
    bool Word(const char* word)
    {
        CConsoleCommandMsg command(word, {}, word);
        return GH::IProcess::ms_pInstance->OnMessage(&command);
    }
    // The messages the status window got, as "show", "hide" and "refresh".
    std::vector<std::string> Window() const
    {
        // Other posted messages are passed over, so the result gives just the order among the
        // three window messages. It covers everything since kernel.posted was last cleared.
        std::vector<std::string> seen;
        for (const auto& message : kernel.posted) {
            switch (message->GetType()) {
            case GH::Message::Status::ShowUI::kType: seen.push_back("show"); break;
            case GH::Message::Status::HideUI::kType: seen.push_back("hide"); break;
            case GH::Message::Status::RefreshAll::kType: seen.push_back("refresh"); break;
            default: break;
            }
        }
        return seen;
    }
    std::vector<std::uint32_t> SentOpcodes() const
    {
        std::vector<std::uint32_t> opcodes;
        for (std::size_t i = 0; i < sent.Count(); ++i)
            opcodes.push_back(SentOpcode(i));
        return opcodes;
    }

    Framework::Creature::IPC* other = nullptr;
};

using Strings = std::vector<std::string>;

// The numbers in each effect call are the event group 19, the icon, 0, the step, the actor and the
// delay. Actor 0 is used for the player's own status, and the second step waits 100 because that
// is how long the first one lasts.
TEST_F(StatusTest, AnInsertAddsTheStatusPlaysItsTwoStepsInSequenceAndShowsTheWindow)
{
    EXPECT_TRUE(Offer(Insert(kHaste, kNow + 60000)));
    ASSERT_NE(Buffer().Find(kHaste), nullptr);
    EXPECT_EQ(Buffer().Find(kHaste)->GetMemento()->GetEndTime(), kNow + 60000);
    EXPECT_EQ(events.calls, (Calls{{"QueueEvent", {19, kHasteIcon, 0, 1, 0, 0}}, {"QueueEvent", {19, kHasteIcon, 0, 2, 0, 100}}}));
    EXPECT_EQ(Window(), (Strings{"show", "refresh"}));
    EXPECT_EQ(kernel.printed, (Strings{"My status - num = 12"}));

    // A step without an event is passed by and adds no wait.
    events.calls.clear();
    // Slow has a length only for its second step. The first is therefore not queued, and the
    // second starts with delay 0 rather than after some assumed time.
    EXPECT_TRUE(Offer(Insert(kSlow, kNow + 60000)));
    EXPECT_EQ(events.calls, (Calls{{"QueueEvent", {19, kSlowIcon, 0, 2, 0, 0}}}));
    EXPECT_EQ(Window(), (Strings{"show", "refresh", "refresh"})) << "a shown window only redraws";

    // A status held already, or one without a row, changes nothing.
    events.calls.clear();
    kernel.posted.clear();
    EXPECT_TRUE(Offer(Insert(kHaste, kNow + 1)));
    EXPECT_TRUE(Offer(Insert(kNoRow, kNow + 1)));
    // The second insert asked for kNow + 1, so the unchanged end time proves that a status already
    // held is neither shortened nor replaced.
    EXPECT_EQ(Buffer().Find(kHaste)->GetMemento()->GetEndTime(), kNow + 60000);
    EXPECT_EQ(Buffer().Find(kNoRow), nullptr);
    EXPECT_TRUE(events.calls.empty());
    EXPECT_TRUE(Window().empty());
}

// The end effect is step 3 and is fired at once, without a delay. The effect needs the row to
// learn the icon, but the window is refreshed even for a code that has no row.
TEST_F(StatusTest, ADeleteRemovesTheStatusAndPlaysItsEndOnlyWithARow)
{
    ASSERT_TRUE(Offer(Insert(kHaste, kNow + 60000)));
    events.calls.clear();
    kernel.posted.clear();
    EXPECT_TRUE(Offer(PacketBuilder(STATUSPACKETS::SN_Delete).U16(kHaste)));
    EXPECT_EQ(Buffer().First(), nullptr);
    EXPECT_EQ(events.calls, (Calls{{"FireEvent", {19, kHasteIcon, 0, 3, 0}}}));
    EXPECT_EQ(Window(), (Strings{"refresh"}));

    events.calls.clear();
    EXPECT_TRUE(Offer(PacketBuilder(STATUSPACKETS::SN_Delete).U16(kNoRow)));
    EXPECT_TRUE(events.calls.empty());
    // Both refreshes are listed because the posted messages were not cleared between the two
    // deletes.
    EXPECT_EQ(Window(), (Strings{"refresh", "refresh"}));
}

// The short form of the packet holds just the code. Its missing end time must mean no local end at
// all: taken as a time of 0, it would let the first tick remove the status.
TEST_F(StatusTest, AnInsertOfTheIndexAloneLastsUntilTheServerDeletesIt)
{
    EXPECT_TRUE(Offer(PacketBuilder(STATUSPACKETS::SN_Insert).U16(kHaste)));
    ASSERT_NE(Buffer().Find(kHaste), nullptr);
    EXPECT_EQ(events.calls, (Calls{{"QueueEvent", {19, kHasteIcon, 0, 1, 0, 0}}, {"QueueEvent", {19, kHasteIcon, 0, 2, 0, 100}}}));
    EXPECT_EQ(Window(), (Strings{"show", "refresh"}));

    // No end time came with it: the local expiry leaves it, even a day later.
    for (std::uint32_t now : {kNow, kNow + 1, kNow + 86400000u})
        Tick(now);
    EXPECT_NE(Buffer().Find(kHaste), nullptr);
    EXPECT_EQ(sent.Count(), 0u) << "nothing expired, nothing asked";

    EXPECT_TRUE(Offer(PacketBuilder(STATUSPACKETS::SN_Delete).U16(kHaste)));
    EXPECT_EQ(Buffer().Find(kHaste), nullptr);
}

// Each packet stops short of a field it needs. It still counts as taken and leaves exactly one log
// entry, but none of the values that did arrive may be applied.
TEST_F(StatusTest, APacketTooShortForItsLastFieldIsReportedAndChangesNothing)
{
    // The monster exists so that the icon packets can fail only by their length and not by an
    // unknown actor.
    CreatureActor& monster = AddMonster();
    const PacketBuilder cut[] = {
        PacketBuilder(STATUSPACKETS::SN_Insert).U8(kHaste),                        // the index cut
        PacketBuilder(STATUSPACKETS::SN_Insert).U16(kHaste).U8(0),                 // more than the index, less than the record
        PacketBuilder(STATUSPACKETS::SN_Insert).U16(kHaste).U16(0).U32(0).U16(0), // the record's end time cut
        PacketBuilder(STATUSPACKETS::SN_Delete).U8(kHaste),
        PacketBuilder(STATUSPACKETS::SN_IconInsert).U32(kMonsterId).I32(345).F32(2.5f).U8(70).U8(80),
        PacketBuilder(STATUSPACKETS::SN_IconDelete).U32(kMonsterId),
    };
    for (const PacketBuilder& packet : cut) {
        kernel.logs.clear();
        EXPECT_TRUE(Offer(packet));
        EXPECT_EQ(kernel.logs.size(), 1u) << std::hex << packet.GetOpcode() << std::dec << " " << packet.GetLength();
    }
    EXPECT_EQ(Buffer().First(), nullptr);
    EXPECT_TRUE(Icons(*other).empty());
    // 100 is the speed the state starts with; the cut icon packet did carry a 70, which must not
    // have got through.
    EXPECT_EQ(monster.state.GetAttackSpeed(), 100);
    EXPECT_TRUE(events.calls.empty());
    EXPECT_TRUE(kernel.posted.empty());
}

// One packet writes to two places: the HP goes to the points of the logic creature, while
// regeneration and speeds go to the state of the actor. The effects carry the actor's id, so they
// play on the monster instead of the player.
TEST_F(StatusTest, AnIconOnACreatureSetsItsPointsAndStateAndPlaysOnIt)
{
    CreatureActor& monster = AddMonster();
    EXPECT_TRUE(Offer(Icon(STATUSPACKETS::SN_IconInsert, kMonsterId, kHasteIcon)));
    const auto& points = *other->GetArticleOf<Framework::Article::IPoint::IManager>()->GetValue()->GetPoints();
    EXPECT_EQ(points.fHP, 345.0f);
    EXPECT_EQ(monster.state.GetRegeneration(), 2.5f);
    EXPECT_EQ(monster.state.GetAttackSpeed(), 70);
    EXPECT_EQ(monster.state.GetMoveSpeed(), 80);
    EXPECT_EQ(Icons(*other), (std::vector<std::uint8_t>{kHasteIcon}));
    EXPECT_EQ(events.calls, (Calls{{"QueueEvent", {19, kHasteIcon, 0, 1, kMonsterId, 0}}, {"QueueEvent", {19, kHasteIcon, 0, 2, kMonsterId, 100}}}));
    // An icon on another creature also opens and refreshes the status window, not just a status of
    // the player.
    EXPECT_EQ(Window(), (Strings{"show", "refresh"}));

    events.calls.clear();
    EXPECT_TRUE(Offer(Icon(STATUSPACKETS::SN_IconDelete, kMonsterId, kHasteIcon)));
    EXPECT_TRUE(Icons(*other).empty());
    EXPECT_EQ(events.calls, (Calls{{"FireEvent", {19, kHasteIcon, 0, 3, kMonsterId}}}));
}

TEST_F(StatusTest, AnIconForAnUnknownActorOrAnotherKindIsOnlyReported)
{
    // This actor is known and has a logic creature, so the last two cases can be refused only for
    // its kind.
    AddMonster(kMonsterId, Model2::AT_NPC);
    const struct {
        std::uint32_t opcode;
        std::uint32_t actor;
        const char* report;
    } cases[] = {
        {STATUSPACKETS::SN_IconInsert, 0x0badbad0, "STATUSPACKETS::SN_IconInsert Actor == NULL.\n"},
        {STATUSPACKETS::SN_IconDelete, 0x0badbad0, "STATUSPACKETS::SN_IconDelete Actor == NULL.\n"},
        {STATUSPACKETS::SN_IconInsert, kMonsterId, "PC,MONSTER,SERVANT 가 아닌 상대에게 상태이상을 걸엇음.\n"},
        {STATUSPACKETS::SN_IconDelete, kMonsterId, "PC 나 몬스터가 아닌 상대에게 상태이상을 해제함.\n"},
    };
    for (const auto& c : cases) {
        // Cleared for every case, so that each one must produce its own report and nothing
        // besides.
        debugOutput.clear();
        EXPECT_TRUE(Offer(Icon(c.opcode, c.actor, kHasteIcon)));
        // The reports are compared as whole strings, with their spelling and the line break at the
        // end, so rewording one in the handler fails here.
        EXPECT_EQ(debugOutput, (Strings{c.report}));
    }
    EXPECT_TRUE(Icons(*other).empty());
    EXPECT_TRUE(events.calls.empty());
    EXPECT_TRUE(kernel.posted.empty());
}

// The insert treats the player as a special case and takes just the HP from the packet, with no
// icon, effect or window message. The delete has no such case and works on him as on another
// creature.
TEST_F(StatusTest, ThePlayersOwnIconInsertChangesOnlyHisPointsButTheDeleteChangesHisIcons)
{
    // The icon packets find the logic creature through the actor, so the player's actor must first
    // point at his character.
    own->info.creature = pc;
    EXPECT_TRUE(Offer(Icon(STATUSPACKETS::SN_IconInsert, kOwnId, kHasteIcon)));
    EXPECT_EQ(Of<Framework::Article::IPoint::IManager>().GetValue()->GetPoints()->fHP, 345.0f);
    EXPECT_TRUE(Icons(*pc).empty());
    EXPECT_TRUE(events.calls.empty());
    EXPECT_TRUE(kernel.posted.empty());

    // The icon is put in directly because, as shown above, the insert packet would not add it.
    pc->GetArticleOf<IStatus::IList>()->Add(kSlowIcon);
    EXPECT_TRUE(Offer(Icon(STATUSPACKETS::SN_IconDelete, kOwnId, kSlowIcon)));
    EXPECT_TRUE(Icons(*pc).empty());
    // The effect names the player by his id here, where a status from his own buffer is played
    // with 0.
    EXPECT_EQ(events.calls, (Calls{{"FireEvent", {19, kSlowIcon, 0, 3, kOwnId}}}));
    EXPECT_EQ(Window(), (Strings{"show", "refresh"}));
}

TEST_F(StatusTest, ThePollAsksOnceASecondAboutEachControlledCreatureWithIcons)
{
    Framework::Sequence::Actor::Tree::Container trees;
    AddMonster();
    other->GetArticleOf<IStatus::IList>()->Add(kHasteIcon);
    // Without icons; without a logic creature (passed by, the later ones still polled); not in view.
    auto* bare = new StubActor(Model2::AT_MONSTER, 0x00030001);
    // The player's character serves as a creature that has a list but no icons in it.
    bare->info.creature = pc;
    ASSERT_TRUE(actors.Add(0x00030001, bare));
    ASSERT_TRUE(actors.Add(0x00030002, new StubActor(Model2::AT_MONSTER, 0x00030002)));
    // The monster with an icon stands behind two creatures that must be passed by, so a loop that
    // stopped at the first of them would send nothing. The last id has no actor at all.
    for (std::uint32_t id : {0x00030001u, 0x00030002u, kMonsterId, 0x00030004u})
        trees.GetControlled()->Insert(id, nullptr);

    const struct {
        std::uint32_t now;
        std::size_t polls;
    } ticks[] = {{kNow, 1}, {kNow + 999, 1}, {kNow + 1000, 2}, {kNow + 1999, 2}, {kNow + 2500, 3}};
    for (const auto& tick : ticks) {
        Tick(tick.now);
        EXPECT_EQ(sent.Count(), tick.polls) << tick.now - kNow;
    }
    for (std::size_t i = 0; i < sent.Count(); ++i) {
        EXPECT_EQ(SentOpcode(i), STATUSPACKETS::CQ_MonsterStatus);
        EXPECT_EQ(SentLength(i), 20);
        EXPECT_EQ(Network::GetU32(sent.Packet(i), 16), kMonsterId);
    }
}

// The request to the server belongs to the tick and not to the status: two ends in two ticks ask
// twice, two ends in one tick ask once.
TEST_F(StatusTest, StatusesExpiringInOneTickAreAllRemovedWithOneRequest)
{
    ASSERT_TRUE(Offer(Insert(kHaste, kNow + 500)));
    ASSERT_TRUE(Offer(Insert(kSlow, kNow + 400)));
    // Slow ended at 400 and is gone, while haste still has 1 ms left. The tick at exactly 500
    // removes haste, so the end time itself already counts as expired.
    Tick(kNow + 499);
    EXPECT_NE(Buffer().Find(kHaste), nullptr);
    EXPECT_EQ(Buffer().Find(kSlow), nullptr);
    Tick(kNow + 500);
    EXPECT_EQ(Buffer().First(), nullptr);
    EXPECT_EQ(SentOpcodes(), (std::vector<std::uint32_t>{STATUSPACKETS::CN_RequestMyStatus, STATUSPACKETS::CN_RequestMyStatus}));

    ASSERT_TRUE(Offer(Insert(kHaste, kNow + 600)));
    ASSERT_TRUE(Offer(Insert(kSlow, kNow + 600)));
    Tick(kNow + 700);
    EXPECT_EQ(Buffer().First(), nullptr);
    // Two requests came from the ticks before, so a total of 3 means that both statuses together
    // added one.
    EXPECT_EQ(sent.Count(), 3u);
    EXPECT_EQ(SentLength(2), 16);
    Tick(kNow + 800);
    EXPECT_EQ(sent.Count(), 3u) << "no status, no request";
}

// The handler remembers whether the window is shown, so a repeated Show or Hide posts nothing, and
// ShowAndRefresh on a shown window posts the refresh alone.
TEST_F(StatusTest, TheWindowShowsAndHidesOnceAndItsWordsAreTaken)
{
    Handler().Show();
    Handler().Show();
    Handler().ShowAndRefresh();
    Handler().Hide();
    Handler().Hide();
    EXPECT_EQ(Window(), (Strings{"show", "refresh", "hide"}));

    kernel.posted.clear();
    EXPECT_TRUE(Word("show_statuswnd"));
    EXPECT_TRUE(Word("hide_statuswnd"));
    EXPECT_TRUE(Word("update_status"));
    // The refresh stands before the hide, so it comes from the show word, which shows and
    // refreshes. The update word posts nothing for the window and asks the server instead.
    EXPECT_EQ(Window(), (Strings{"show", "refresh", "hide"}));
    EXPECT_EQ(SentOpcodes(), (std::vector<std::uint32_t>{STATUSPACKETS::CN_RequestMyStatus}));
    EXPECT_EQ(SentLength(0), 16);
}

TEST_F(StatusTest, TheWindowListsThePlayersStatusesWithTheirNames)
{
    // The marker shows that the name is left alone when there is no status and 0 is returned.
    std::string name = "unchanged";
    EXPECT_FALSE(Handler().HasMyStatus());
    EXPECT_EQ(Handler().GetFirstMyStatus(name), 0);
    EXPECT_EQ(name, "unchanged");

    // Slow is inserted first but haste is listed first, so the order follows the codes, 5 before
    // 6, and not the arrival.
    ASSERT_TRUE(Offer(Insert(kSlow, kNow + 60000)));
    ASSERT_TRUE(Offer(Insert(kHaste, kNow + 60000)));
    EXPECT_TRUE(Handler().HasMyStatus());
    EXPECT_EQ(Handler().GetFirstMyStatus(name), kHasteIcon);
    EXPECT_EQ(name, "Haste");
    EXPECT_EQ(Handler().GetNextMyStatus(name), kSlowIcon);
    EXPECT_EQ(name, "Slow");
    EXPECT_EQ(Handler().GetNextMyStatus(name), 0);

    // A status without a row shows nothing, is reported and ends no list.
    IStatus* bare = statusPool.Create(1, nullptr);
    // The first byte makes the code 3 and the rest of the record is zero. As 3 sorts before 5 and
    // 6, the status without a row is the first one the walk meets.
    const std::uint8_t record[Framework::Article::Status::IMemento::kSize] = {3};
    bare->GetMemento()->Init(record);
    bare->SetFlyweight(nullptr);
    ASSERT_TRUE(Buffer().Add(bare));
    debugOutput.clear();
    // The walk has to step over code 3 and go on to haste; returning 0 for it would look like the
    // end of the list to the caller.
    EXPECT_EQ(Handler().GetFirstMyStatus(name), kHasteIcon);
    EXPECT_EQ(debugOutput, (Strings{"The player's status 3 has no row.\n"}));
    EXPECT_EQ(Handler().GetNextMyStatus(name), kSlowIcon);
}

// Clearing plays the end step for each status or icon removed. The player's come in the order of
// their codes with actor 0, the creature's in the order in which the icons were added, with its
// id.
TEST_F(StatusTest, DeathEndsThePlayersStatusesAndACreaturesIconsWithTheirEffects)
{
    ASSERT_TRUE(Offer(Insert(kHaste, kNow + 60000)));
    ASSERT_TRUE(Offer(Insert(kSlow, kNow + 60000)));
    AddMonster();
    // Slow is added before haste, against the order of their numbers, so the expected calls show
    // that a creature's icons are not sorted.
    other->GetArticleOf<IStatus::IList>()->Add(kSlowIcon);
    other->GetArticleOf<IStatus::IList>()->Add(kHasteIcon);
    events.calls.clear();

    Handler().ClearMyStatus();
    EXPECT_EQ(Buffer().First(), nullptr);
    Handler().ClearCreatureStatus(kMonsterId);
    EXPECT_TRUE(Icons(*other).empty());
    Handler().ClearCreatureStatus(0x0badbad0); // unknown: only logged
    EXPECT_EQ(events.calls, (Calls{{"FireEvent", {19, kHasteIcon, 0, 3, 0}},
                                   {"FireEvent", {19, kSlowIcon, 0, 3, 0}},
                                   {"FireEvent", {19, kSlowIcon, 0, 3, kMonsterId}},
                                   {"FireEvent", {19, kHasteIcon, 0, 3, kMonsterId}}}));
}

} // namespace
} // namespace InvenFixture
