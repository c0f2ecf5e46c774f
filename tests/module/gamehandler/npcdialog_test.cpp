// The NPC menus, quest talks and teleport lists, and how a talk is answered and ended.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "module/gamehandler/auction.h"
#include "party_fixture.h"

namespace PartyFixture {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Offers menu, quest and teleport packets and checks the dialog's text and answers, the game
// state, the posted window messages and the packets sent back. A packet that opens a talk fills
// the dialog, posts the show message and sets state 3. A choice or a close through the UI handler
// then sends the reply. Closing and choosing a teleport also set a wait, which the server's answer
// releases, whereas a menu choice returns to play at once.
constexpr std::uint32_t kDialogShow = 0x70020000;
constexpr std::uint32_t kDialogHide = 0x70020001;
constexpr std::uint32_t kChangeMap = 0x50000006;

class NPCDialogTest : public PartyTest {
protected:
    static PacketBuilder Menu(std::uint32_t actor, std::vector<std::uint8_t> slots)
    {
        PacketBuilder packet(NPCPACKETS::SN_Menu);
        // The count byte comes from the list itself, so a test that wants a wrong count overwrites
        // it afterwards.
        packet.U32(actor).U8(static_cast<std::uint8_t>(slots.size()));
        // An empty vector's data pointer may be null, so nothing is appended for it.
        if (!slots.empty())
            packet.Bytes(slots.data(), slots.size());
        return packet;
    }
    static PacketBuilder QuestDialog(std::uint16_t message)
    {
        return std::move(PacketBuilder(QUESTPACKETS::SN_Dialog).U32(kNPCActor).U16(11).U16(message));
    }
    static std::int32_t State() { return GH::IGameState::ms_pInstance->GetState(); }
};

TEST_F(NPCDialogTest, AMenuOfANonNPCIsTakenAndIgnored)
{
    // One actor is a player, the other is unknown; both menus count as taken, so no later handler
    // sees them.
    EXPECT_TRUE(Offer(Menu(kPlayerActor, {0})));
    EXPECT_TRUE(Offer(Menu(999, {0})));
    EXPECT_THAT(Posted(), IsEmpty());
    EXPECT_TRUE(events.calls.empty());
    EXPECT_EQ(State(), 0);
}

TEST_F(NPCDialogTest, AMenuListsTheNPCsAnswers)
{
    EXPECT_TRUE(Offer(Menu(kNPCActor, {0, 1, 7, 2})));
    EXPECT_EQ(Dialog().GetText(), "0:210:7");
    // The number after the equals sign is the slot, which is what a choice sends back. Slot 7 is
    // skipped without ending the list, as slot 2 behind it still appears.
    EXPECT_THAT(Answers(), ElementsAre("0:200:4 : Harbour=0", "1:11:31=1", "0:200:3=2")) << "slot 7 lies beyond the jobs";
    ASSERT_EQ(events.calls.size(), 1u);
    EXPECT_THAT(events.calls[0].args, ElementsAre(18, 0, kNPCIndex, 0, kNPCActor));
    EXPECT_THAT(Posted(), ElementsAre(kDialogShow));
    EXPECT_TRUE(DialogUI().IsShown());
    EXPECT_EQ(State(), 3);

    EXPECT_TRUE(Offer(Menu(kNPCActor, {})));
    EXPECT_EQ(Dialog().GetText(), "0:210:7");
    // An empty menu replaces the earlier answers instead of keeping them, and the greeting stays.
    EXPECT_THAT(Answers(), IsEmpty());

    // An unknown quest is left out; an unknown place ends the list.
    EXPECT_TRUE(Offer(Menu(kOtherNPCActor, {0, 1, 2, 3})));
    // Slot 0 is dropped and slot 1 still follows it, so leaving out an entry does not stop the
    // list.
    EXPECT_THAT(Answers(), ElementsAre("0:200:3=1"));
}

TEST_F(NPCDialogTest, AMenuReadsNoSlotPastThePacket)
{
    // Offset 20, after the 16-byte header and the 32-bit actor, is the slot count. It now claims
    // 200 slots while two are present, so the reading must stop at the packet's end.
    EXPECT_TRUE(Offer(Menu(kNPCActor, {0, 1}).At(20).U8(200)));
    EXPECT_THAT(Answers(), ElementsAre("0:200:4 : Harbour=0", "1:11:31=1"));
}

TEST_F(NPCDialogTest, ChoosingSendsOnceAndReturnsToPlayAtOnce)
{
    ASSERT_TRUE(Offer(Menu(kNPCActor, {0, 1})));
    ClearPosted();
    DialogUI().Choose(1);
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(DialogUI().IsShown());
    EXPECT_THAT(Posted(), ElementsAre(kDialogHide));
    // The talk is over after the first choice, so this one sends nothing, although slot 0 was on
    // offer.
    DialogUI().Choose(0);
    ASSERT_EQ(sent.Count(), 1u);
    // Actor, slot byte and three filler bytes: 8 bytes after the header.
    EXPECT_EQ(sent.Bytes(0), Expected(NPCPACKETS::CQ_Menu).U32(kNPCActor).U8(1).Skip(3).Wire());
}

TEST_F(NPCDialogTest, ClosingEndsTheTalkOnceUntilTheServerAnswers)
{
    ASSERT_TRUE(Offer(Menu(kNPCActor, {0})));
    DialogUI().CloseDialog();
    // The wait set by the first close is still blocked, so no second request goes out.
    DialogUI().CloseDialog();
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), Expected(NPCPACKETS::CQ_EndTalk).Wire());
    EXPECT_TRUE(Blocked(GH::E_TYPE::END_TALK));
    EXPECT_EQ(State(), 3) << "the talk lasts until the server ends it";

    ClearPosted();
    // The server's notice does the actual closing: it releases the wait, hides the window and
    // returns the state to 0.
    EXPECT_TRUE(Offer(PacketBuilder(NPCPACKETS::SN_EndTalk)));
    EXPECT_FALSE(Blocked(GH::E_TYPE::END_TALK));
    EXPECT_FALSE(DialogUI().IsShown());
    EXPECT_EQ(State(), 0);
    EXPECT_THAT(Posted(), ElementsAre(kDialogHide));
}

TEST_F(NPCDialogTest, AQuestTalkOffersItsLinkedTexts)
{
    EXPECT_TRUE(Offer(QuestDialog(1)));
    EXPECT_EQ(Dialog().GetText(), "1:11:100");
    EXPECT_THAT(Answers(), ElementsAre("1:11:102=2", "1:11:103=3"));
    EXPECT_EQ(State(), 3);
    // The choice takes the answer's own number, here message 3, not its position in the list.
    DialogUI().Choose(3);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), Expected(QUESTPACKETS::CQ_Dialog).U32(kNPCActor).U16(11).U16(3).Wire());

    EXPECT_TRUE(Offer(QuestDialog(4)));
    EXPECT_THAT(Answers(), ElementsAre("1:11:102=2")) << "a missing linked text ends the answers";

    EXPECT_TRUE(Offer(QuestDialog(8)));
    EXPECT_EQ(Dialog().GetText(), "No Text");
    EXPECT_THAT(Answers(), IsEmpty());
    // A message without text still opens a talk, so it has to be closed and the server told.
    DialogUI().CloseDialog();
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(sent.Bytes(1), Expected(NPCPACKETS::CQ_EndTalk).Wire());

    ClearPosted();
    // The full notice has 16 + 4 + 2 + 2 = 24 bytes; a length of 23 cuts its last field.
    EXPECT_TRUE(Offer(QuestDialog(1).Length(23)));
    EXPECT_THAT(Posted(), IsEmpty()) << "a short dialog notice is dropped";
}

TEST_F(NPCDialogTest, QuestLinesShowTheQuestsCounters)
{
    wording.given[{1, (11u << 16) | 105u}] = "Wolves <COUNT0>, bears <COUNT2>";
    // The character does not have the quest yet, so both counters are shown as 0.
    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_DialogLine).U16(11).U16(5)));
    Framework::Perform::AddQuest(*pc, 11);
    Framework::Perform::SetQuestCount(*pc, 11, 0, 4);
    Framework::Perform::SetQuestCount(*pc, 11, 2, 9);
    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_DialogLine).U16(11).U16(5)));
    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_DialogLine).U16(11).U16(8)));
    EXPECT_THAT(chat.lines, ElementsAre("6|Wolves 0, bears 0", "6|Wolves 4, bears 9"));
}

TEST_F(NPCDialogTest, ATeleportListFillsItsPlaceholders)
{
    wording.given[{3, (5u << 16) | 2u}] = "<MAPNAME> from <LEVEL> for <COST>";
    wording.given[{3, (5u << 16) | 3u}] = "<MAPNAME>";
    EXPECT_TRUE(Offer(PacketBuilder(TELEPORTPACKETS::SN_Open).U16(kNPCIndex).U16(kTeleport)));
    EXPECT_EQ(Dialog().GetText(), "3:5:1");
    // The second destination's name cannot be resolved, so a fixed text takes its place, yet the
    // entry stays and keeps its number 71.
    EXPECT_THAT(Answers(), ElementsAre("Harbour from 12 for 150=70", "Invalid Location=71"));
    EXPECT_EQ(State(), 3);

    DialogUI().Choose(70);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), Expected(TELEPORTPACKETS::CQ_Select).U16(kNPCIndex).U16(kTeleport).U16(70).Skip(2).Wire());
    EXPECT_TRUE(Blocked(GH::E_TYPE::TELEPORT));

    const std::uint32_t before = Money();
    ClearPosted();
    // Result 0, map 8, the position 30 and 40, two filler bytes and the cost.
    EXPECT_TRUE(Offer(PacketBuilder(TELEPORTPACKETS::SA_Select).U32(0).U16(8).U16(30).U16(40).Skip(2).U32(150)));
    EXPECT_FALSE(Blocked(GH::E_TYPE::TELEPORT));
    // The money is paid when the answer arrives, not when the choice is sent.
    EXPECT_EQ(Money(), before - 150);
    EXPECT_EQ(PostedCount(kChangeMap), 1u);
    EXPECT_THAT(chat.lines, IsEmpty());
}

TEST_F(NPCDialogTest, TeleportRefusalsAndUnknownListsAndShortAnswers)
{
    for (std::uint32_t result : {2u, 1u, 7u})
        EXPECT_TRUE(Offer(PacketBuilder(TELEPORTPACKETS::SA_Select).U32(result).U16(8).U16(30).U16(40).Skip(2).U32(150)));
    // In order, result 2 gives the first line, 1 the second and 7 the third.
    EXPECT_THAT(chat.lines, ElementsAre("6|0:90:3", "6|0:90:4", "6|0:90:5"));

    GH::IWait::ms_pInstance->Block(GH::E_TYPE::TELEPORT);
    const std::uint32_t before = Money();
    // The whole answer has 32 bytes, so with 31 the cost is cut and neither payment nor map change
    // may happen.
    EXPECT_TRUE(Offer(PacketBuilder(TELEPORTPACKETS::SA_Select).U32(0).U16(8).U16(30).U16(40).Skip(2).U32(150).Length(31)));
    EXPECT_FALSE(Blocked(GH::E_TYPE::TELEPORT)) << "a short answer still releases its wait";
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(PostedCount(kChangeMap), 0u);

    // An accepted journey to a map the map list lacks is refused: the wait ends, nothing is paid
    // and the map stays.
    GH::IWait::ms_pInstance->Block(GH::E_TYPE::TELEPORT);
    EXPECT_TRUE(Offer(PacketBuilder(TELEPORTPACKETS::SA_Select).U32(0).U16(99).U16(30).U16(40).Skip(2).U32(150)));
    EXPECT_FALSE(Blocked(GH::E_TYPE::TELEPORT));
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(PostedCount(kChangeMap), 0u);
    EXPECT_THAT(diagnostics, Contains("SA_Select refused: map 99 is not in the map list"));

    EXPECT_TRUE(Offer(PacketBuilder(TELEPORTPACKETS::SN_Open).U16(kNPCIndex).U16(66)));
    // An unknown list opens a talk with the fallback text, which closing must end at the server
    // like any other.
    EXPECT_EQ(Dialog().GetText(), "No Text");
    DialogUI().CloseDialog();
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), Expected(NPCPACKETS::CQ_EndTalk).Wire());
}

TEST_F(NPCDialogTest, OpeningADialogClosesAPersonalStore)
{
    GH::IAuction& store = *GH::IAuction::ms_pInstance;
    store.SetUpStore();
    ASSERT_EQ(store.GetState(), GH::IAuction::kReady);
    // Drops the messages of setting up the store, so the order below is that of the menu alone.
    ClearPosted();
    EXPECT_TRUE(Offer(Menu(kNPCActor, {0})));
    EXPECT_EQ(store.GetState(), GH::IAuction::kNone);
    // The dialog is shown first and the store's message follows; ElementsAre fixes this order.
    EXPECT_THAT(Posted(), ElementsAre(kDialogShow, 0x70300001u));
    ClearPosted();
    EXPECT_TRUE(Offer(Menu(kNPCActor, {0})));
    EXPECT_THAT(Posted(), Not(Contains(0x70300001u))) << "a closed store stays closed";
}

TEST_F(NPCDialogTest, ConsoleWordsOpenAndCloseTheWindow)
{
    EXPECT_TRUE(Console("show_dialog"));
    EXPECT_TRUE(Console("hide_dialog"));
    EXPECT_THAT(Posted(), ElementsAre(kDialogShow, kDialogHide));
    EXPECT_FALSE(DialogUI().IsShown());
}

} // namespace
} // namespace PartyFixture
