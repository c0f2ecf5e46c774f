// The main toolbar: belt items and their use, the skill quick slots and their pages, and the
// slot requests under their wait.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "item_sheets.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/process.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/packet/catalogue.h"

namespace InvenFixture {
namespace {

using Framework::Article::ISkill;
using Strings = std::vector<std::string>;

// Drives the main toolbar through its UI handler, with worn and bagged items and learned skills as
// input, and checks the packets sent, the refresh count, the chat lines and the waits. A request
// goes out under a wait, so a second one of its kind needs the first answered or its wait
// released. Quick slots are addressed by page and position; the toolbar reads them through the
// current page, which the skill manager's quick slot object holds.
class MainToolBarTest : public InvenTest {
protected:
    static GH::IMainToolBar::IUIHandler& Bar() { return *GH::IMainToolBar::IUIHandler::ms_pInstance; }
    ISkill::IQuickSlot& Slots() { return *Of<ISkill::IManager>().GetQuickSlot(); }
    // A learned skill of the index at level 1.
    ISkill* Learn(std::uint16_t index)
    {
        ISkill* skill = skillServices.skills.Create(ISkill::Word(index, 1));
        // A refused skill fails the test here, but EXPECT does not stop it, so the pointer is
        // returned all the same.
        EXPECT_TRUE(Of<ISkill::IManager>().GetTree()->Add(skill));
        return skill;
    }
    // Source 0 is followed by a 32-bit belt place, source 1 by a 32-bit word and then the three
    // bytes of a bag place.
    static PacketBuilder BeltUse(std::uint32_t source) { return std::move(PacketBuilder(BELTPACKETS::SA_Use).U32(source)); }
    std::size_t Effects13() const
    {
        std::size_t count = 0;
        // The size is checked before the first argument is read, so a recorded call without
        // arguments counts as 0.
        for (const auto& call : events.calls)
            count += call.args.size() > 0 && call.args[0] == 13 ? 1 : 0;
        return count;
    }
};

TEST_F(MainToolBarTest, RunModeStartsAtOneAndTheConsoleWordsOpenAndCloseTheBar)
{
    EXPECT_EQ(Bar().GetRunMode(), 1);
    Bar().SetRun(0);
    // The mode set through the handler is read back through the free function, so both must share
    // one value.
    EXPECT_EQ(GH::LocalRunMode(), 0);
    for (const char* word : {"show_maintoolbar", "hide_maintoolbar"}) {
        CConsoleCommandMsg command(word, {}, word);
        EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&command)) << word;
    }
    EXPECT_EQ(Posted<GH::Message::MainToolBar::ShowUI>(), 1u);
    EXPECT_EQ(Posted<GH::Message::MainToolBar::HideUI>(), 1u);
}

TEST_F(MainToolBarTest, BeltItemsLieOnlyInPlacesFifteenToSeventeen)
{
    IItem* tonic = Worn(Rows::kTonic, 16, 3);
    EXPECT_EQ(Bar().GetBeltItem(16), tonic);
    // Place 15 is a belt place but empty, while 14 and 18 lie just outside the range; null alone
    // does not tell the two cases apart.
    EXPECT_EQ(Bar().GetBeltItem(15), nullptr);
    EXPECT_EQ(Bar().GetBeltItem(14), nullptr);
    EXPECT_EQ(Bar().GetBeltItem(18), nullptr);
    EXPECT_EQ(Bar().CountBeltItem(15), 0);
}

TEST_F(MainToolBarTest, TheBeltCountAddsOnlyBagStacksOfItsIndexWhoseStackableFlagIsExactlyOne)
{
    Worn(Rows::kTonic, 15, 3);
    InBag(Rows::kTonic, {0, 0, 0}, 5);
    InBag(Rows::kTonic, {1, 4, 4}, 2);
    IItem* odd = InBag(Rows::kTonic, {0, 5, 0}, 7);
    odd->GetRecord()->bStackable = 2;
    InBag(Items::kPotion, {0, 8, 0}, 9);
    // The worn 3 and the bag stacks of 5 and 2 make 10. The stack of 7 drops out because its flag
    // is 2, the 9 potions because their index differs.
    EXPECT_EQ(Bar().CountBeltItem(15), 3 + 5 + 2);
}

TEST_F(MainToolBarTest, ABeltUseGoesOutOnceUnderTheItemWait)
{
    Worn(Rows::kTonic, 17, 3);
    Bar().UseBeltItem(16); // empty place
    Bar().UseBeltItem(12); // not a belt place
    EXPECT_EQ(sent.Count(), 0u);
    Bar().UseBeltItem(17);
    // The first use blocked the item wait and no answer has come, so this one sends nothing.
    Bar().UseBeltItem(17);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), 0x05010000u);
    // A 16-byte header and the 32-bit place, which therefore starts at offset 16.
    EXPECT_EQ(SentLength(0), 20);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 16), 17u);
    EXPECT_TRUE(Waiting());
}

TEST_F(MainToolBarTest, ABeltAnswerUsesOneUnitFromTheBeltOrTheBagAndAlwaysRefreshes)
{
    IItem* belt = Worn(Rows::kTonic, 15, 3);
    IItem* bagged = InBag(Rows::kTonic, {1, 2, 3}, 4);
    GH::IWait::ms_pInstance->Block(GH::E_TYPE::ITEM);
    EXPECT_TRUE(Offer(BeltUse(0).U32(15)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(belt->GetRecord()->byStackCount, 2);
    // The first answer has already released the wait; this one arrives without any and is applied
    // just the same.
    EXPECT_TRUE(Offer(BeltUse(1).U32(0).U8(1).U8(2).U8(3)));
    EXPECT_EQ(bagged->GetRecord()->byStackCount, 3);
    EXPECT_EQ(Lines(), (Strings{"0|0:40:24", "0|0:40:24"}));
    EXPECT_EQ(Effects13(), 2u);
    EXPECT_EQ(toolbar.updates, 2);

    // Source 0 names only a belt place, any other source nothing; both still refresh.
    Worn(Items::kPotion, 3, 5);
    EXPECT_TRUE(Offer(BeltUse(0).U32(3)));
    EXPECT_TRUE(Offer(BeltUse(2).U32(15)));
    EXPECT_TRUE(Offer(BeltUse(1).U32(0).U8(0).U8(9).U8(4))); // a free bag place
    EXPECT_EQ(Lines().size(), 2u);
    // The answer with source 2 named place 15, which holds this stack, yet takes no unit from it.
    EXPECT_EQ(belt->GetRecord()->byStackCount, 2);
    // The two answers that used a unit and the three that used none each refresh once: 2 + 3 = 5.
    EXPECT_EQ(toolbar.updates, 5);
}

TEST_F(MainToolBarTest, AShortBeltAnswerIsDroppedButReleasesTheWait)
{
    IItem* belt = Worn(Rows::kTonic, 15, 3);
    InBag(Rows::kTonic, {0, 0, 0}, 4);
    // Cut in turn inside the source, inside the belt place and before the third byte of the bag
    // place.
    for (PacketBuilder packet : {PacketBuilder(BELTPACKETS::SA_Use).U16(0), BeltUse(0).U16(15), BeltUse(1).U32(0).U8(0).U8(0)}) {
        GH::IWait::ms_pInstance->Block(GH::E_TYPE::ITEM);
        EXPECT_TRUE(Offer(packet));
        EXPECT_FALSE(Waiting());
    }
    EXPECT_EQ(belt->GetRecord()->byStackCount, 3);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(toolbar.updates, 0);
}

TEST_F(MainToolBarTest, PagesWrapAndPositionSixIsOutOfRange)
{
    ISkill* first = Learn(7);
    // The pair is page, then position, so the skill lies at the last position of page 0 and the
    // first of page 2.
    Slots().Set({0, 5}, first);
    Slots().Set({2, 0}, first);
    EXPECT_EQ(Bar().GetSlotSkill(5), first);
    EXPECT_EQ(Bar().GetSlotSkillNumber(5), 7);
    EXPECT_EQ(Bar().GetSlotSkill(6), nullptr);
    EXPECT_EQ(Bar().GetSlotSkillNumber(6), 0);
    EXPECT_EQ(Bar().GetSlotSkillNumber(4), 0);

    // Going back from page 0 lands on page 2, so there are three pages, and one step forward
    // returns to 0.
    Bar().PreviousPage();
    EXPECT_EQ(Slots().GetCurrentBar(), 2);
    EXPECT_EQ(Bar().GetSlotSkill(0), first);
    Bar().NextPage();
    EXPECT_EQ(Slots().GetCurrentBar(), 0);
    Bar().NextPage();
    Bar().NextPage();
    EXPECT_EQ(Slots().GetCurrentBar(), 2);
    EXPECT_EQ(toolbar.updates, 4);

    Bar().SelectSlot(0);
    EXPECT_EQ(Bar().GetCurrentSkill(), first);
    Bar().SelectSlot(6);
    EXPECT_EQ(Slots().GetCurrentSlot(), 0);
    // Four page changes and the valid selection make 5; the refused position 6 neither moves the
    // slot nor refreshes.
    EXPECT_EQ(toolbar.updates, 5);
}

TEST_F(MainToolBarTest, SlotRequestsCarryTheCurrentPageAndWaitForTheirAnswer)
{
    ISkill* skill = Learn(7);
    // Page 1 instead of the starting page 0, so the page byte below shows that the current page is
    // really sent.
    Bar().NextPage();
    Bar().SetSkillSlot(skill, 4);
    Bar().SetSkillSlot(nullptr, 3); // the first is still unanswered
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), 0x05150004u);
    EXPECT_EQ(SentLength(0), 20);
    EXPECT_EQ(Network::GetU16(sent.Packet(0), 16), ISkill::Word(7, 1));
    EXPECT_EQ(sent.Packet(0).bytes[18], 1);
    EXPECT_EQ(sent.Packet(0).bytes[19], 4);
    const GH::IMainToolBar::PendingSlot pending = Bar().GetPendingSlot();
    // The pending slot keeps the bare index 7, while the packet carries the word of index and
    // level.
    EXPECT_EQ(pending.skill, 7);
    EXPECT_EQ(pending.position, 4u);
    EXPECT_EQ(pending.page, 1u);

    GH::IWait::ms_pInstance->Release(GH::E_TYPE::SKILL_SLOT);
    // A null skill clears the position and goes out under an opcode of its own, with page and
    // position moved up to offsets 16 and 17.
    Bar().SetSkillSlot(nullptr, 3);
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(SentOpcode(1), 0x05150006u);
    EXPECT_EQ(SentLength(1), 20);
    EXPECT_EQ(sent.Packet(1).bytes[16], 1);
    EXPECT_EQ(sent.Packet(1).bytes[17], 3);
    // Skill 0 in the pending slot marks a request to clear.
    EXPECT_EQ(Bar().GetPendingSlot().skill, 0);
}

} // namespace
} // namespace InvenFixture
