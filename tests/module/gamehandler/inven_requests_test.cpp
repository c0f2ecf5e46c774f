// The inventory's requests and window modes: what each request carries, what keeps one from going
// out, and what each mode does with the player's clicks.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/gamehandler/message.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/packet/catalogue.h"

namespace InvenFixture {
namespace {

using Bytes = std::vector<std::uint8_t>;


class InvenRequestTest : public InvenTest {
protected:
    // The payload bytes of the request sent as the index-th, from 16 to its length.
    Bytes Payload(std::size_t index) const
    {
        // The header takes the first 16 bytes, so a request of length 24 leaves 8 bytes of
        // payload. The request must hold at least the header, because the range starts at byte 16
        // unchecked.
        const Bytes all = sent.Bytes(index);
        return Bytes(all.begin() + 16, all.end());
    }
};

// Runs each row of the table through the same steps: set the mode, send, compare with the recorded
// packet, send again, release. The answers never arrive here, so Release stands in for them and
// frees the next row to send.
TEST_F(InvenRequestTest, EachRequestCarriesItsOpcodeLengthAndFields)
{
    struct Case {
        const char* name;
        std::uint32_t mode;
        std::function<void()> send;
        std::uint32_t opcode;
        std::uint16_t length;
        Bytes payload;
    };
    InBag(Items::kPotion, kCell, 10);
    Worn(Items::kSword, 4);
    own->state.direction = {0.0f, -1.0f}; // facing yaw 0
    // Payload bytes are little-endian. The bag click holds page, x, y, a count and a flag: 1 for
    // the whole item, 0 for a split, whose count of 4 sits in the fourth byte. Drop positions are
    // sent as 16-bit numbers of 1/128: 10.5 becomes 1344, or 0x0540, and the actor's 100 becomes
    // 12800, or 0x3200. A weapon swap to set 1 sends zeros; the wanted set is kept in the pending
    // place.
    const Case cases[] = {
        {"bag click", GH::IInven::kNormal, [] { UI().CQPick_Inven(kCell); }, BAGPACKETS::CQPick_Inven, 24,
         {0, 2, 1, 0, 1, 0, 0, 0}},
        {"stack split", GH::IInven::kNormal, [] { UI().CQPick_Stack(kCell, 4); }, BAGPACKETS::CQPick_Stack, 24,
         {0, 2, 1, 4, 0, 0, 0, 0}},
        {"use", GH::IInven::kNormal, [] { UI().CQUse_InvenItem(kCell); }, BAGPACKETS::CQUse_InvenItem, 20, {0, 2, 1, 0}},
        {"drop", GH::IInven::kNormal, [] { UI().CQDrop_Item(10.5f, 2.0f); }, ITEMPACKETS::CQDrop_Item, 24,
         {0x40, 0x05, 0x00, 0x01, 0, 0, 0, 0}},
        {"ground pick", GH::IInven::kNormal, [] { UI().CQPick_Item(1, 0x01020304); }, ITEMPACKETS::CQPick_Item, 24,
         {4, 3, 2, 1, 1, 0, 0, 0}},
        {"money drop", GH::IInven::kNormal, [] { UI().CQDrop_Money(0x0500); }, MONEYPACKETS::CQDrop_Money, 28,
         {0x00, 0x32, 0x00, 0x32, 0, 0, 0, 0, 0x00, 0x05, 0, 0}},
        {"money pick", GH::IInven::kNormal, [] { UI().CQPick_Money(0x0a0b0c0d); }, MONEYPACKETS::CQPick_Money, 20,
         {0x0d, 0x0c, 0x0b, 0x0a}},
        {"equipment click", GH::IInven::kNormal, [] { UI().CQPick_Suit(4); }, SUITPACKETS::CQPick_Suit, 20, {4, 0, 0, 0}},
        {"weapon swap", GH::IInven::kNormal, [] { UI().CQSwap_Weapon(1); }, SUITPACKETS::CQSwap_Weapon, 20, {0, 0, 0, 0}},
        {"trade bag click", GH::IInven::kTrade, [] { UI().CQPick_Inven(kCell); }, TRADEPACKETS::CQPick_Inven, 20, {0, 2, 1, 0}},
        {"trade equipment click", GH::IInven::kTrade, [] { UI().CQPick_Suit(4); }, TRADEPACKETS::CQPick_Suit, 20, {4, 0, 0, 0}},
        {"trade use", GH::IInven::kTrade, [] { UI().CQUse_InvenItem(kCell); }, BAGPACKETS::CQUse_InvenItem, 20, {0, 2, 1, 0}},
        {"trade swap", GH::IInven::kTrade, [] { UI().CQSwap_Weapon(0); }, SUITPACKETS::CQSwap_Weapon, 20, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        UI().SetState(c.mode);
        const std::size_t before = sent.Count();
        c.send();
        ASSERT_EQ(sent.Count(), before + 1) << c.name;
        EXPECT_EQ(SentOpcode(before), c.opcode) << c.name;
        EXPECT_EQ(SentLength(before), c.length) << c.name;
        EXPECT_EQ(Network::GetU32(sent.Packet(before), 8), kNow) << c.name;
        EXPECT_EQ(Payload(before), c.payload) << c.name;
        EXPECT_TRUE(Waiting()) << c.name;
        // The first send blocked the item wait, so the repeat is dropped without a chat line, as
        // the check after the loop shows.
        c.send();
        EXPECT_EQ(sent.Count(), before + 1) << c.name << ": a second request before the answer";
        Release();
    }
    EXPECT_TRUE(chat.lines.empty());
}

// The three targets lie in separate fields, so a later request of another kind leaves the earlier
// ones as they were. The wait is released between requests, or the second and third would be
// dropped before storing their target.
TEST_F(InvenRequestTest, ARequestKeepsItsTargetForTheAnswer)
{
    InBag(Items::kPotion, kCell, 10);
    UI().CQPick_Inven(kCell);
    Release();
    UI().CQPick_Suit(12);
    Release();
    UI().CQSwap_Weapon(1);
    const GH::IInven::PendingPlace& pending = UI().GetPendingPlace();
    EXPECT_EQ(pending.stBag.byX, 2);
    EXPECT_EQ(pending.stBag.byY, 1);
    EXPECT_EQ(pending.dwSuit, 12u);
    EXPECT_EQ(pending.byWeaponSet, 1);
    EXPECT_EQ(UI().GetWeaponSet(), 0) << "the set changes with the answer";
}

TEST_F(InvenRequestTest, NothingGoesOutForAnEmptyCellAnUnusableItemOrAnEquipmentChangeInAFight)
{
    UI().CQPick_Inven(kCell);
    UI().CQUse_InvenItem(kCell);
    InBag(Items::kPotion, kCell, 10);
    itemRules.usable = false;
    UI().CQUse_InvenItem(kCell);
    EXPECT_EQ(sent.Count(), 0u);
    EXPECT_FALSE(Waiting());

    Act(Packet::ActionType::ATTACK);
    UI().CQPick_Suit(4);
    UI().CQSwap_Weapon(1);
    UI().SetState(GH::IInven::kTrade);
    UI().CQPick_Suit(4);
    EXPECT_EQ(sent.Count(), 0u);
    // One line for each of the three refusals, in normal and in trade mode: kind 6, then the
    // text's type 5, category 101 and code 1.
    EXPECT_EQ(Lines(), (std::vector<std::string>(3, "6|5:101:1")));
    EXPECT_EQ(UI().GetPendingPlace().byWeaponSet, 0);

    Act(Packet::ActionType::MOVE);
    UI().CQPick_Suit(4);
    EXPECT_EQ(sent.Count(), 1u) << "walking may change equipment";
}

TEST_F(InvenRequestTest, AStackSplitOfAnItemThatDoesNotStackIsAClickAndWaitsForTheAnswerInFlight)
{
    InBag(Items::kSword, kCell);
    UI().CQPick_Stack(kCell, 3);
    ASSERT_EQ(sent.Count(), 1u);
    // Byte 20 is the fifth payload byte, after the 16 of the header, where a whole-item click
    // carries 1 and a split 0.
    EXPECT_EQ(sent.Bytes(0)[20], 1) << "a whole-item click";
    EXPECT_EQ(UI().GetPendingCount(), 3);

    // While the click is in flight a new split keeps the click's place and count.
    InBag(Items::kPotion, {1, 0, 0}, 10);
    // The wait is still blocked by the first click, so neither the count 7 nor page 1 may replace
    // the stored 3 and page 0, which belong to the answer still to come.
    UI().CQPick_Stack({1, 0, 0}, 7);
    EXPECT_EQ(UI().GetPendingCount(), 3);
    EXPECT_EQ(UI().GetPendingPlace().stBag.byPage, 0);
    EXPECT_EQ(sent.Count(), 1u);
}

TEST_F(InvenRequestTest, TheModesDecideWhatAClickSends)
{
    InBag(Items::kPotion, kCell, 10);
    // In these modes a click on a bag cell goes out as the ordinary bag request, while splits,
    // drops and ground picks send nothing. Had one of those blocked the wait, the bag click after
    // them would fail to go out. Clearing the recorder lets each mode look at index 0.
    for (std::uint32_t mode : {GH::IInven::kShop, GH::IInven::kStorage, GH::IInven::kAuction}) {
        UI().SetState(mode);
        UI().CQPick_Stack(kCell, 2);
        UI().CQDrop_Item(1.0f, 1.0f);
        UI().CQDrop_Money(10);
        UI().CQPick_Item(0, 7);
        UI().CQPick_Money(8);
        EXPECT_EQ(sent.Count(), 0u) << mode;
        UI().CQPick_Inven(kCell);
        ASSERT_EQ(sent.Count(), 1u) << mode;
        EXPECT_EQ(SentOpcode(0), BAGPACKETS::CQPick_Inven);
        Release();
        sent.Clear();
    }

    UI().SetState(GH::IInven::kRepair);
    UI().CQPick_Inven(kCell);
    UI().CQUse_InvenItem(kCell);
    UI().CQPick_Suit(4);
    UI().CQSwap_Weapon(1);
    UI().ShowWindow();
    kernel.posted.clear();
    EXPECT_TRUE(UI().HideWindow());
    EXPECT_EQ(sent.Count(), 0u);
    EXPECT_TRUE(kernel.posted.empty()) << "neither shown nor hidden";
}

TEST_F(InvenRequestTest, TheUpgradeModeChoosesTheItemAndItsStone)
{
    IItem* sword = InBag(Items::kSword, {0, 0, 0});
    InBag(Items::kPotion, {0, 1, 0}, 5);
    IItem* stone = InBag(Rows::kUpgradeStone, {0, 2, 0});
    InBag(Rows::kOtherStone, {0, 3, 0});
    UI().SetState(GH::IInven::kUpgrade);

    // Each click is turned down with its own text: worn equipment, a stone before an item is
    // chosen, and a potion.
    UI().CQPick_Suit(4);
    UI().CQPick_Inven({0, 2, 0});
    UI().CQPick_Inven({0, 1, 0});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"6|0:1001:2", "6|0:1001:22", "6|0:1001:5"}));
    EXPECT_EQ(upgradeSlots.stone.pItem, nullptr);

    chat.lines.clear();
    UI().CQPick_Inven({0, 0, 0});
    EXPECT_EQ(upgradeSlots.item.pItem, sword);
    UI().CQPick_Inven({0, 3, 0});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"6|0:1001:21"}));
    UI().CQPick_Inven({0, 2, 0});
    EXPECT_EQ(upgradeSlots.stone.pItem, stone);
    EXPECT_EQ(upgradeSlots.stone.stPlace.byX, 2);
    // One refresh for the accepted sword and one for the accepted stone; refused clicks add none.
    EXPECT_EQ(upgradeWindow.refreshes, 2);
    EXPECT_EQ(sent.Count(), 0u);
}

TEST_F(InvenRequestTest, TheWindowOpensAndClosesByTheModeWhileNoRequestIsInFlight)
{
    // Parses the text as typed console input and offers the command to the whole handler chain.
    // The filter's result is owned here, and a null one gives false before the chain is reached.
    auto word = [this](const std::string& text) {
        std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse(text));
        return command != nullptr && GH::IProcess::ms_pInstance->OnMessage(command.get());
    };
    EXPECT_TRUE(word("show_invenwnd"));
    EXPECT_EQ(Posted<GH::Message::Inven::ShowUI>(), 1u);
    EXPECT_EQ(UI().IsWindowShown(), 1);
    EXPECT_TRUE(word("hide_invenwnd"));
    EXPECT_EQ(Posted<GH::Message::Inven::HideUI>(), 1u);
    EXPECT_EQ(UI().IsWindowShown(), 0);

    tradeWindow.trading = true;
    UI().ShowWindow();
    tradeWindow.trading = false;
    upgradeWindow.shown = true;
    UI().ShowWindow();
    upgradeWindow.shown = false;
    EXPECT_EQ(Posted<GH::Message::Inven::ShowUI>(), 1u) << "not during a trade or an upgrade";

    // Nothing answers the money drop, so the wait stays blocked. With trade and upgrade off again,
    // it is the one thing left that keeps the window from opening.
    UI().CQDrop_Money(5);
    ASSERT_TRUE(Waiting());
    EXPECT_FALSE(UI().HideWindow());
    UI().ShowWindow();
    EXPECT_EQ(Posted<GH::Message::Inven::ShowUI>(), 1u);
}

TEST_F(InvenRequestTest, SetStateNotifiesOnlyForAnotherValidMode)
{
    UI().SetState(GH::IInven::kNormal);
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshAll>(), 0u);
    UI().SetState(GH::IInven::kShop);
    EXPECT_EQ(UI().GetState(), GH::IInven::kShop);
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshAll>(), 1u);
    UI().SetState(7);
    EXPECT_EQ(UI().GetState(), GH::IInven::kShop);
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshAll>(), 1u);
    // The invalid mode 7 leaves this one mark in the debug output; SetUp emptied it, so the count
    // covers this test alone.
    EXPECT_EQ(std::count(debugOutput.begin(), debugOutput.end(), "FALSE\n"), 1);
}

TEST_F(InvenRequestTest, TheBagPageFlipsOnlyToTheOtherPage)
{
    UI().SetBagPage(0);
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshAll>(), 0u);
    UI().SetBagPage(1);
    EXPECT_EQ(UI().GetBagPage(), 1);
    UI().SetBagPage(1);
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshAll>(), 1u);
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshCursor>(), 1u);
    UI().SetBagPage(0);
    EXPECT_EQ(UI().GetBagPage(), 0);
}

TEST_F(InvenRequestTest, ASocketStoneOverAnItemWithAFreeSocketIsAnInsertion)
{
    IItem* sword = Make(Items::kSword, 0, 2);
    ASSERT_TRUE(Of<IItem::IBag>().PutItem(kCell, sword));
    EXPECT_FALSE(UI().IsSocketInsertion(kCell));
    // The held stone is what turns the answer: the same cell gave false with an empty cursor, and
    // a cell away from the sword gives false even with the stone.
    ASSERT_TRUE(Of<IItem::ICursor>().PutArticle(Make(Items::kStone)));
    EXPECT_TRUE(UI().IsSocketInsertion(kCell));
    EXPECT_FALSE(UI().IsSocketInsertion({0, 9, 4}));
}

} // namespace
} // namespace InvenFixture
