// The quest tree, the quest list, the quest notices and the quest words.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character_connect.h"
#include "party_fixture.h"

namespace PartyFixture {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// These are the ids Posted() gives back for the messages the handlers post. The tests compare them
// in posting order, so a message that is added, lost or moved fails a test.
constexpr std::uint32_t kQuestRefresh = 0x70000002;
constexpr std::uint32_t kQuestShow = 0x70000000;
constexpr std::uint32_t kNPCIcons = 0x30060120;

// Each test feeds notices through Offer() or calls the quest window directly, then compares the
// list, the book, the chat lines, the events and the posted messages. The tree used here has one
// title, 10, with the steps 11, 12 and 13 in that order.
class QuestTest : public PartyTest {
protected:
    // U16() is chained onto a temporary builder, so the result is moved into the return value
    // while that temporary still exists.
    static PacketBuilder Notice(std::uint32_t opcode, std::uint16_t quest) { return std::move(PacketBuilder(opcode).U16(quest)); }
    // The list as "<title>: <step>/<state> ...".
    static std::vector<std::string> List()
    {
        // Title 10 with step 12 just started gives the single line "10: 11/3 12/0 13/1". One
        // string per entry lets a test check titles, steps and states in one comparison.
        std::vector<std::string> list;
        for (std::uint32_t i = 0; i < Quests().GetCount(); ++i) {
            const GH::IQuest* entry = Quests().GetAt(i);
            std::string line = std::to_string(entry->GetIndex()) + ":";
            for (std::uint32_t s = 0; s < entry->GetStepCount(); ++s)
                line += " " + std::to_string(entry->GetStep(s).wQuest) + "/" + std::to_string(entry->GetStep(s).dwState);
            list.push_back(line);
        }
        return list;
    }
    // The book holds the quests in progress and the diary the recorded ones. Both are reached
    // through the player's quest manager and dereferenced unchecked.
    Framework::Article::IQuest::IBook& Book() { return *Of<Framework::Article::IQuest::IManager>().GetBook(); }
    Framework::Article::IQuest::IDiary& Diary() { return *Of<Framework::Article::IQuest::IManager>().GetDiary(); }
};

TEST_F(QuestTest, TheTreeKnowsTitlesStepsAndTexts)
{
    const GH::IQuest::IQuestTreeInfo& tree = *GH::IQuest::IQuestTreeInfo::ms_pInstance;
    EXPECT_EQ(tree.GetParent(12), kTitle);
    // A title counts as its own parent, while 0 is the answer for a quest without one.
    EXPECT_EQ(tree.GetParent(kTitle), kTitle);
    EXPECT_EQ(tree.GetParent(77), 0);
    EXPECT_EQ(tree.GetParent(5), 0) << "a step before its title is left out";
    EXPECT_THAT(tree.GetPrevQuests(12), ElementsAre(11));
    EXPECT_THAT(tree.GetNextQuests(12), ElementsAre(13));
    EXPECT_THAT(tree.GetPrevQuests(77), IsEmpty());
    // The quest id fills the upper 16 bits and the text number the lower ones, so the key for
    // quest 12 and text 32 is 786432 + 32 = 786464.
    EXPECT_EQ(tree.GetTextKey2(12), (12u << 16) | 32u);
    EXPECT_EQ(tree.GetTextKey3(12), (12u << 16) | 40u);
    EXPECT_EQ(tree.GetTextKey4(12), (12u << 16) | 60u);
    // A quest outside the tree still gets a key, with its lower half left at 0.
    EXPECT_EQ(tree.GetTextKey2(77), 77u << 16);
    // No quest has been started in this test, so even the known title has no current step.
    EXPECT_EQ(tree.GetCurrentQuest(kTitle), 0);
    EXPECT_EQ(tree.GetCurrentQuest(99), 0);
}

TEST_F(QuestTest, StartingAQuestListsItsTitleWithEveryStep)
{
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Start, 12)));
    // The step before the started one reads 3, the started one 0 and the one after it 1.
    EXPECT_THAT(List(), ElementsAre("10: 11/3 12/0 13/1"));
    EXPECT_THAT(chat.lines, ElementsAre("6|0:80:2"));
    ASSERT_EQ(events.calls.size(), 1u);
    // The fourth argument tells the kinds of change apart: 1 for a start, 3 for a cancel and 2 for
    // a finish. The chat line numbers them differently, ending in 2, 1 and 3.
    EXPECT_THAT(events.calls[0].args, ElementsAre(22, 10, 0, 1, 0));
    EXPECT_THAT(Posted(), ElementsAre(kQuestRefresh, kQuestShow, kNPCIcons));
    EXPECT_TRUE(QuestUI().IsShown());
    EXPECT_EQ(GH::IQuest::IQuestTreeInfo::ms_pInstance->GetCurrentQuest(kTitle), 12);

    ClearPosted();
    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_State).U16(12).U8(1)));
    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_Count).U16(12).U8(2).U8(7)));
    // Slot 4 is the odd one: the notice is still taken, but the three notices together post only
    // two refreshes.
    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_Count).U16(12).U8(4).U8(9)));
    // State 1 in the book shows as 2 in the list, because 1 there marks a step that is not in the
    // book.
    EXPECT_THAT(List(), ElementsAre("10: 11/3 12/2 13/1"));
    // Step 1 is the title's second step, quest 12, and the counter holds the 7 sent for slot 2.
    EXPECT_EQ(Quests().GetAt(0)->GetStep(1).byCounter[2], 7);
    EXPECT_THAT(Posted(), ElementsAre(kQuestRefresh, kQuestRefresh)) << "counts and states ask for no icons";
}

TEST_F(QuestTest, TwoQuestsUnderOneTitleShareItsEntry)
{
    // These calls change the book without a notice, so the list knows nothing of them until
    // Rebuild() runs.
    Framework::Perform::AddQuest(*pc, 11);
    Framework::Perform::AddQuest(*pc, 13);
    Framework::Perform::SetQuestState(*pc, 13, 1);
    Quests().Rebuild();
    EXPECT_THAT(List(), ElementsAre("10: 11/0 12/1 13/2"));
}

TEST_F(QuestTest, CancelFinishRecordAndDeleteChangeTheBook)
{
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Start, 12)));
    // The start leaves its own chat line, event and messages, which would otherwise shift the
    // indexes checked below.
    chat.lines.clear();
    events.calls.clear();
    ClearPosted();
    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_Cancel).U16(12).U8(1)));
    EXPECT_NE(Book().Find(12), nullptr) << "the keep flag keeps the book";
    EXPECT_THAT(chat.lines, ElementsAre("6|0:80:1"));
    EXPECT_THAT(Posted(), ElementsAre(kQuestRefresh, kNPCIcons));

    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_Cancel).U16(12).U8(0)));
    EXPECT_EQ(Book().Find(12), nullptr);
    EXPECT_THAT(List(), IsEmpty());

    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Start, 13)));
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Finish, 13)));
    EXPECT_EQ(Book().Find(13), nullptr);
    // Two cancels, one start and one finish make four events, so the finish is at index 3.
    ASSERT_EQ(events.calls.size(), 4u);
    EXPECT_THAT(events.calls[0].args, ElementsAre(22, 10, 0, 3, 0));
    EXPECT_THAT(events.calls[3].args, ElementsAre(22, 10, 0, 2, 0));
    EXPECT_EQ(chat.lines.back(), "6|0:80:3");

    ClearPosted();
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Record, 13)));
    EXPECT_TRUE(Diary().Contains(13));
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Delete, 13)));
    EXPECT_FALSE(Diary().Contains(13));
    EXPECT_THAT(Posted(), ElementsAre(kQuestRefresh, kNPCIcons, kQuestRefresh, kNPCIcons));

    ClearPosted();
    // An empty packet is 16 bytes and the quest id adds two, so 17 is one byte short. Offer()
    // still reports the notice as taken.
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Finish, 13).Length(17)));
    EXPECT_THAT(Posted(), IsEmpty()) << "a short notice is dropped";
}

TEST_F(QuestTest, CancellingNamesTheTitlesStepInProgress)
{
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Start, 12)));
    QuestUI().CancelQuest(kTitle);
    ASSERT_EQ(sent.Count(), 1u);
    // The window is given title 10, but the request carries 12, the step in progress under it.
    EXPECT_EQ(sent.Bytes(0), Expected(QUESTPACKETS::CQ_Cancel).U16(12).Skip(2).Wire());
}

TEST_F(QuestTest, TheSelectionIsForgottenOnceTheQuestLeft)
{
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Start, 12)));
    // The selected step 13 is not the started one. Both belong to title 10, and once that title
    // leaves the list the selection falls back to -1.
    QuestUI().SetSelection(true, 13);
    bool flag = false;
    std::int32_t quest = 0;
    QuestUI().GetSelection(flag, quest);
    EXPECT_TRUE(flag);
    EXPECT_EQ(quest, 13);
    EXPECT_TRUE(Offer(PacketBuilder(QUESTPACKETS::SN_Cancel).U16(12).U8(0)));
    QuestUI().GetSelection(flag, quest);
    EXPECT_EQ(quest, -1);
}

TEST_F(QuestTest, TheTreeControlOpensAndClosesATitle)
{
    EXPECT_TRUE(Offer(Notice(QUESTPACKETS::SN_Start, 12)));
    GH::IQuest* entry = QuestUI().FindTitle(kTitle);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetOpen(), 1);
    // The window hands out the list's own entry, so the change shows when the title is looked up
    // through Quests().
    entry->SetOpen(0);
    EXPECT_EQ(Quests().FindTitle(kTitle)->GetOpen(), 0);
    // Only titles are found, so step 11 gives null although it is listed under title 10.
    EXPECT_EQ(QuestUI().FindTitle(11), nullptr);
    QuestUI().AddTitle(9);
    EXPECT_EQ(QuestUI().GetCount(), 2u);
}

TEST_F(QuestTest, ConsoleWords)
{
    EXPECT_TRUE(Console("quest_endlist"));
    EXPECT_THAT(kernel.printed, IsEmpty());
    Framework::Perform::CompleteQuest(*pc, 30);
    // 30 is completed before 4, yet the printed list is in ascending order.
    Framework::Perform::CompleteQuest(*pc, 4);
    EXPECT_TRUE(Console("quest_endlist"));
    EXPECT_THAT(kernel.printed, ElementsAre("EndQuest 4", "EndQuest 30"));

    EXPECT_TRUE(Console("show_quest"));
    EXPECT_TRUE(QuestUI().IsShown());
    EXPECT_TRUE(Console("hide_quest"));
    EXPECT_FALSE(QuestUI().IsShown());
    QuestUI().ShowQuest();
    EXPECT_TRUE(QuestUI().IsShown());
    EXPECT_TRUE(QuestUI().HideQuest());
    EXPECT_FALSE(QuestUI().IsShown());

    // The word is taken even without the privilege; only the request is held back.
    EXPECT_TRUE(Console("quest_record 12"));
    EXPECT_EQ(sent.Count(), 0u) << "not a developer";
    {
        // The connection exists only inside this block, so the privilege covers just these two
        // words.
        CharacterConnect connect(pc);
        connect.privilege = Model::IConnect::kDeveloper;
        EXPECT_TRUE(Console("quest_record 12"));
        EXPECT_TRUE(Console("quest_delete 7"));
    }
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(sent.Bytes(0), PacketBuilder(DEVELOPERPACKETS::CQ_QuestRecord).U16(12).Skip(2).Wire());
    EXPECT_EQ(sent.Bytes(1), PacketBuilder(DEVELOPERPACKETS::CQ_QuestDelete).U16(7).Skip(2).Wire());
}

} // namespace
} // namespace PartyFixture
