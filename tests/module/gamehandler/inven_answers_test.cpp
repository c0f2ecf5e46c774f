// The inventory's packets: the answers apply the change at the place their request kept, the
// notices give and take items and money; a malformed answer changes nothing but frees the wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/gamehandler/message.h"
#include "share/logicobject/article/icooltime.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace InvenFixture {
namespace {

using Strings = std::vector<std::string>;


// The raw record of an item of the index.
std::vector<std::uint8_t> RawRecord(std::uint16_t index, std::uint8_t stack = 0)
{
    Framework::Article::ItemRecord record;
    record.dwSerialNumber = 42;
    record.wIndex = index;
    record.byStackCount = stack;
    // A count of 0 stands for an item that does not stack, so callers leave the argument out for
    // swords and the like.
    record.bStackable = stack != 0 ? 1 : 0;
    std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
    record.WriteRaw(raw);
    return {raw, raw + sizeof raw};
}

// Builds the answer to a ground pick: the raw item record, then the destination (0 the cursor, 1
// the bag), then the result, where 0 means agreed.
PacketBuilder Pick(std::uint16_t index, std::uint8_t destination, std::uint8_t result)
{
    const std::vector<std::uint8_t> record = RawRecord(index);
    PacketBuilder packet(ITEMPACKETS::SA_Pick);
    packet.Bytes(record.data(), record.size()).U8(destination).U8(result);
    return packet;
}

// Answers go in through Offer, which returns whether the inventory took the packet. The tests then
// look at the items, chat lines, fired events and debug output, where Traced counts exact matches
// including the line break.
class InvenAnswerTest : public InvenTest {
protected:
    std::size_t Traced(const std::string& text) const { return std::count(debugOutput.begin(), debugOutput.end(), text); }
};

TEST_F(InvenAnswerTest, AStackSplitMovesExactlyThePendingCountOntoTheCursor)
{
    IItem* potion = InBag(Items::kPotion, kCell, 10);
    // The count of 3 is kept with the request. The answer's last byte is 5, so moving three
    // pieces, with 10 - 3 = 7 left, proves that the count is not read from the packet.
    UI().CQPick_Stack(kCell, 3);
    ASSERT_TRUE(Waiting());
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SA_Change).U8(0).U8(5)));
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(Held()->GetRecord()->byStackCount, 3);
    EXPECT_EQ(potion->GetRecord()->byStackCount, 7);
    EXPECT_FALSE(Waiting());
    EXPECT_GE(Posted<GH::Message::Inven::RefreshCursor>(), 1u);
    EXPECT_EQ(Traced("RECEIVE ---- BAGPACKETS::SA_Change\n"), 1u);

    // Laying it down again plays the item's event.
    UI().CQPick_Inven({1, 0, 0});
    // Drops the events of the split, so the list below holds just the one for laying the item
    // down.
    events.calls.clear();
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SA_Change).U8(0).U8(0)));
    EXPECT_EQ(Held(), nullptr);
    ASSERT_NE(Items().GetBagItem({1, 0, 0}), nullptr);
    // The first value, 11, marks laying an item in the bag, and the second is the item's own event
    // value, 0 for this potion.
    EXPECT_EQ(events.calls, (std::vector<EffectCall>{{"FireEvent", {11, 0, 0, 0, 0}}})) << "the standard potion's event value";
}

TEST_F(InvenAnswerTest, ARefusedOrMalformedAnswerChangesNothingButFreesTheWait)
{
    InBag(Rows::kTonic, kCell, 4);
    // The first answer refuses with result 1. The second agrees but is one byte short, so it must
    // be treated as unreadable rather than as agreed.
    for (const PacketBuilder& answer : {PacketBuilder(BAGPACKETS::SA_Change).U8(1).U8(0), PacketBuilder(BAGPACKETS::SA_Change).U8(0)}) {
        UI().CQPick_Inven(kCell);
        // The second round gets this far only if the first answer freed the wait.
        ASSERT_TRUE(Waiting());
        EXPECT_TRUE(Offer(answer));
        EXPECT_EQ(Held(), nullptr);
        EXPECT_FALSE(Waiting());
    }
    // Without the player's character the Part's text is written and the wait still freed.
    UI().CQPick_Inven(kCell);
    // The character goes away after the request went out, so the answer finds a blocked wait and
    // nobody to apply the change to.
    player.pc = nullptr;
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SA_Change).U8(0).U8(0)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Traced("pPC != NULL\n"), 1u);
}

TEST_F(InvenAnswerTest, AnAgreedClickLaysTheCursorItemAndPlaysItsEvent)
{
    // With an item already on the cursor, the click on the empty cell asks to lay it down instead
    // of picking up.
    ASSERT_TRUE(Of<IItem::ICursor>().PutArticle(Make(Rows::kTonic, 2)));
    UI().CQPick_Inven(kCell);
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SA_Change).U8(0).U8(1)));
    EXPECT_EQ(Held(), nullptr);
    ASSERT_NE(Items().GetBagItem(kCell), nullptr);
    ASSERT_EQ(events.calls.size(), 1u);
    // The same event 11 as for the potion, but with 77, the tonic's own event value.
    EXPECT_EQ(events.calls[0], (EffectCall{"FireEvent", {11, 77, 0, 0, 0}}));
}

TEST_F(InvenAnswerTest, AUsedItemLosesOnePieceOrGoesAway)
{
    // Three pieces take the path that lowers the stack to 2; the sword below does not stack and is
    // removed whole.
    IItem* tonic = InBag(Rows::kTonic, kCell, 3);
    InBag(Items::kSword, {0, 5, 0});
    UI().CQUse_InvenItem(kCell);
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SA_Use).U8(0)));
    EXPECT_EQ(tonic->GetRecord()->byStackCount, 2);
    // Using an item fires event 13 with the item's index, not its event value.
    EXPECT_EQ(events.calls.at(0), (EffectCall{"FireEvent", {13, Rows::kTonic, 0, 0, 0}}));
    // The sword lies at {0, 5, 0} and also covers this cell, so the place has to be resolved to
    // the item before it is removed.
    UI().CQUse_InvenItem({0, 5, 2});
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SA_Use).U8(0)));
    EXPECT_EQ(Items().GetBagItem({0, 5, 0}), nullptr) << "used from a cell it covers";
    EXPECT_FALSE(Waiting());
}

TEST_F(InvenAnswerTest, AGroundPickGoesToTheCursorOrTheBagOrSaysWhyNot)
{
    // Pool counts are compared with this baseline: a placed item adds one, and an item that found
    // no place must be given back.
    const std::uint32_t usedBefore = itemPool.Count();
    EXPECT_TRUE(Offer(Pick(Items::kSword, 0, 0)));
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(Held()->GetIndex(), Items::kSword);
    EXPECT_EQ(events.calls.at(0), (EffectCall{"FireEvent", {10, 0, 0, 0, 0}}));

    // A full cursor: the picked item goes back to the pool, with both lines.
    EXPECT_TRUE(Offer(Pick(Items::kHelmet, 0, 0)));
    EXPECT_EQ(Held()->GetIndex(), Items::kSword);
    EXPECT_EQ(itemPool.Count(), usedBefore + 1);
    // The literals are split to keep the item name apart from the text behind it. The helmet's own
    // line is written although the cursor had no room for it.
    EXPECT_EQ(Lines(), (Strings{"6|item101" "0:110:6", "6|Cannot Pick to Cursor", "6|item501" "0:110:6"}));

    chat.lines.clear();
    EXPECT_TRUE(Offer(Pick(Items::kPotion, 1, 0)));
    EXPECT_EQ(Of<IItem::IBag>().First()->GetIndex(), Items::kPotion);
    EXPECT_EQ(appearance.refreshes, 1);

    // Another destination places nothing and keeps nothing.
    EXPECT_TRUE(Offer(Pick(Items::kRing, 2, 0)));
    EXPECT_EQ(Traced("FALSE\n"), 1u);
    // The sword on the cursor and the potion in the bag are the two items kept; the helmet and the
    // ring went back to the pool.
    EXPECT_EQ(itemPool.Count(), usedBefore + 2);

    // Refusals, in a party on the party's line.
    chat.lines.clear();
    // In a party the lines are written under number 1 instead of 6.
    party.state = 2;
    for (std::uint8_t result : {1, 5, 6, 8, 9, 10, 200})
        EXPECT_TRUE(Offer(Pick(Items::kSword, 0, result)));
    // Seven results give six lines, so one of them is refused silently. Different results may
    // share a text, as 0:70:22 and 0:70:23 show.
    EXPECT_EQ(Lines(), (Strings{"1|0:110:7", "1|0:70:22", "1|0:70:21", "1|0:70:22", "1|0:70:23", "1|0:70:23"}));
    EXPECT_EQ(itemPool.Count(), usedBefore + 2);
}

TEST_F(InvenAnswerTest, APickedItemThatCannotBeOpenedGoesBackToThePool)
{
    const std::uint32_t usedBefore = itemPool.Count();
    UI().CQPick_Item(1, 5);
    // No item has the index 9999, so opening the record fails after a pool item was taken. The
    // count must return to the baseline and the wait must still be freed.
    EXPECT_TRUE(Offer(Pick(9999, 1, 0)));
    EXPECT_EQ(itemPool.Count(), usedBefore);
    EXPECT_EQ(Of<IItem::IBag>().First(), nullptr);
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(InvenAnswerTest, MoneyIsShownPickedWithSeparatorsDroppedAsTheDifferenceAndCapped)
{
    SetMoney(1000);
    EXPECT_TRUE(Offer(PacketBuilder(MONEYPACKETS::SA_Pick).U32(1234567).U8(0)));
    // 1000 held plus 1,234,567 picked.
    EXPECT_EQ(Money(), 1235567u);
    EXPECT_EQ(events.calls.at(0), (EffectCall{"FireEvent", {10, 44, 0, 0, 0}}));
    EXPECT_TRUE(Offer(PacketBuilder(MONEYPACKETS::SA_Pick).U32(5).U8(2)));
    EXPECT_TRUE(Offer(PacketBuilder(MONEYPACKETS::SA_Pick).U32(5).U8(9)));
    // The drop answer carries the money left, not the amount dropped: 1235567 - 1235000 = 567,
    // which is the figure in the chat line.
    EXPECT_TRUE(Offer(PacketBuilder(MONEYPACKETS::SA_Drop).U32(1235000).U8(0)));
    EXPECT_TRUE(Offer(PacketBuilder(MONEYPACKETS::SA_Drop).U32(7).U8(1)));
    EXPECT_TRUE(Offer(PacketBuilder(MONEYPACKETS::SA_Drop).U32(7).U8(3)));
    EXPECT_EQ(Money(), 1235000u);
    EXPECT_EQ(Lines(), (Strings{"6|0:110:151,234,567 DIL]", "6|0:110:17", "6|0:70:25", "6|0:110:20567 DIL]", "6|0:110:21"}));
    // Six answers wrote five lines; a result without a text leaves this trace instead.
    EXPECT_EQ(Traced("FALSE\n"), 1u);

    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SN_AddMoney).U32(999999999)));
    // 1235000 + 999999999 would be 1001234999, so the sum is cut to the cap of 1000000000.
    EXPECT_EQ(Money(), 1000000000u);
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SN_SubMoney).U32(1000000001)));
    EXPECT_EQ(Money(), 1000000000u) << "more than is held takes nothing";
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SN_SubMoney).U32(1)));
    EXPECT_EQ(Money(), 999999999u);
}

TEST_F(InvenAnswerTest, TheServerGivesAndTakesItemsAndStartsTheCoolTime)
{
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SN_InsertItem).U16(Gear::kShortSword).U8(3).U8(2)));
    IItem* given = Of<IItem::IBag>().First();
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetIndex(), Gear::kShortSword);
    // Offset 19 is the 16-byte header, the two-byte index and the byte holding 3.
    EXPECT_EQ(given->GetRecord()->SockCount, 2) << "the byte at 19";
    // The item is named by its index, with no bag place in the packet, so the handler has to look
    // it up.
    EXPECT_TRUE(Offer(PacketBuilder(BAGPACKETS::SN_DeleteItem).U16(Gear::kShortSword).U8(0)));
    EXPECT_EQ(Of<IItem::IBag>().First(), nullptr);
    EXPECT_EQ(Lines(), (Strings{"6|0:110:22", "6|0:110:23"}));
    EXPECT_GE(Posted<GH::Message::Inven::RefreshAll>(), 2u);

    // The last byte selects the cool time group. The period is stored as start and end: 5000 and
    // 5000 + 3000 = 8000.
    EXPECT_TRUE(Offer(PacketBuilder(ITEMPACKETS::SN_CoolTime).Time(5000).U32(3000).U8(0)));
    const std::uint32_t* period = Of<Framework::Article::ICoolTime::IManager>().Get(0)->GetPeriod();
    EXPECT_EQ(period[0], 5000u);
    EXPECT_EQ(period[1], 8000u);
    // Group 4 has no cool time object, so the notice is taken but leaves a trace and starts
    // nothing.
    EXPECT_TRUE(Offer(PacketBuilder(ITEMPACKETS::SN_CoolTime).Time(5000).U32(3000).U8(4)));
    EXPECT_EQ(Traced("pCoolTime != NULL\n"), 1u);
}

TEST_F(InvenAnswerTest, AnAgreedDropTakesTheCursorItemAway)
{
    // Counted before the sword is made, so an equal count at the end means the dropped item went
    // back to the pool.
    const std::uint32_t usedBefore = itemPool.Count();
    ASSERT_TRUE(Of<IItem::ICursor>().PutArticle(Make(Items::kSword)));
    UI().CQDrop_Item(101.0f, 100.0f);
    EXPECT_TRUE(Offer(PacketBuilder(ITEMPACKETS::SA_Drop).U8(0)));
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(itemPool.Count(), usedBefore);
    // The two refusals come without a request and with an empty cursor, and still write their own
    // lines: result 2 gives 0:110:13 and result 1 gives 0:110:14.
    EXPECT_TRUE(Offer(PacketBuilder(ITEMPACKETS::SA_Drop).U8(2)));
    EXPECT_TRUE(Offer(PacketBuilder(ITEMPACKETS::SA_Drop).U8(1)));
    EXPECT_EQ(Lines(), (Strings{"6|0:110:12item101]", "6|0:110:13", "6|0:110:14"}));
}

TEST_F(InvenAnswerTest, EquipmentChangesOnAnAgreedClickAndTheWeaponSetOnlyOnAnAgreedSwap)
{
    ASSERT_TRUE(Of<IItem::ICursor>().PutArticle(Make(Items::kSword)));
    UI().CQPick_Suit(4);
    EXPECT_TRUE(Offer(PacketBuilder(SUITPACKETS::SA_Change).U8(0)));
    ASSERT_NE(Of<IItem::ISuit>().GetItem(4), nullptr);
    EXPECT_EQ(Held(), nullptr);
    // Wearing an item must update the toolbar and the character's look, once for the one change.
    EXPECT_EQ(toolbar.updates, 1);
    EXPECT_EQ(appearance.refreshes, 1);

    UI().CQSwap_Weapon(1);
    // The second byte decides here: 1 refuses and 0 agrees, while the first is 0 both times. The
    // set asked for must not become active before the agreed answer.
    EXPECT_TRUE(Offer(PacketBuilder(SUITPACKETS::SA_SwapWeapon).U8(0).U8(1)));
    EXPECT_EQ(UI().GetWeaponSet(), 0) << "refused";
    EXPECT_NE(Of<IItem::ISuit>().GetItem(4), nullptr);
    UI().CQSwap_Weapon(1);
    EXPECT_TRUE(Offer(PacketBuilder(SUITPACKETS::SA_SwapWeapon).U8(0).U8(0)));
    EXPECT_EQ(UI().GetWeaponSet(), 1);
    EXPECT_EQ(Of<IItem::ISuit>().GetItem(4), nullptr);
    // The agreed swap moves the sword from place 4 to place 13, so set 1 shows an empty place 4.
    EXPECT_NE(Of<IItem::ISuit>().GetItem(13), nullptr);
    EXPECT_FALSE(Waiting());
}

// A refused equipment click leaves the held item held and writes no line, whether an item was
// held or not.
TEST_F(InvenAnswerTest, ARefusedEquipmentClickKeepsTheHeldItemAndWritesNoLine)
{
    UI().CQPick_Suit(4);
    EXPECT_TRUE(Offer(PacketBuilder(SUITPACKETS::SA_Change).U8(1)));
    EXPECT_EQ(Lines(), Strings{});
    IItem* sword = Make(Items::kSword);
    ASSERT_TRUE(Of<IItem::ICursor>().PutArticle(sword));
    UI().CQPick_Suit(9);
    EXPECT_TRUE(Offer(PacketBuilder(SUITPACKETS::SA_Change).U8(1)));
    // Compares the pointer, so the very same item must still be held, not a copy made from its
    // record.
    EXPECT_EQ(Held(), sword);
    EXPECT_EQ(Of<IItem::ISuit>().GetItem(9), nullptr);
    EXPECT_EQ(Lines(), Strings{});
    EXPECT_FALSE(Waiting());
}

TEST_F(InvenAnswerTest, UsedAmmunitionIsNeverTakenAndFlagOneChangesNothing)
{
    Worn(Items::kBow, 4);
    IItem* arrows = Worn(Items::kArrows, 5, 10);
    // False lets the notice go on to other receivers, even when it took an arrow here. Flag 0 uses
    // up one, from 10 to 9; flag 1 and the two-byte packet, which is too short, change nothing.
    EXPECT_FALSE(Offer(PacketBuilder(SUITPACKETS::SN_UseAmmunition).U32(1)));
    EXPECT_EQ(arrows->GetRecord()->byStackCount, 10);
    EXPECT_FALSE(Offer(PacketBuilder(SUITPACKETS::SN_UseAmmunition).U32(0)));
    EXPECT_EQ(arrows->GetRecord()->byStackCount, 9);
    EXPECT_FALSE(Offer(PacketBuilder(SUITPACKETS::SN_UseAmmunition).U16(0)));
    EXPECT_EQ(arrows->GetRecord()->byStackCount, 9);
}

TEST_F(InvenAnswerTest, TradeOffersMoveIntoTheTradeAndRefreshIt)
{
    IItem* potion = InBag(Items::kPotion, kCell, 4);
    // In the trade state the same click sends the trade's request, so the answer to it is a trade
    // packet rather than SA_Change.
    UI().SetState(GH::IInven::kTrade);
    UI().CQPick_Inven(kCell);
    EXPECT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_PickInven).U8(0)));
    EXPECT_TRUE(potion->IsTraded());
    UI().CQPick_Inven({1, 0, 0});
    EXPECT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_PickSuit).U8(1)));
    EXPECT_EQ(Lines(), (Strings{"6|0:110:2", "6|0:110:5"}));
    // Both answers refresh the trade, the refused one included, but the trade packets are reset
    // once.
    EXPECT_EQ(tradePackets.resets, 1);
    EXPECT_EQ(tradeData.refreshes, 2);
    EXPECT_FALSE(Waiting());
}

TEST_F(InvenAnswerTest, APartyShareIsPlacedAndNamed)
{
    PacketBuilder share(PARTYPACKETS::SN_ShareItem);
    const std::vector<std::uint8_t> record = RawRecord(Items::kPotion, 2);
    // The byte after the record is the result: 0 places the item and names it, and 1 below adds no
    // further line.
    share.Bytes(record.data(), record.size()).U8(0);
    EXPECT_TRUE(Offer(share));
    ASSERT_NE(Of<IItem::IBag>().First(), nullptr);
    EXPECT_EQ(Of<IItem::IBag>().First()->GetRecord()->byStackCount, 2);
    EXPECT_EQ(Lines(), (Strings{"6|item2010:110:6"}));
    EXPECT_TRUE(Offer(PacketBuilder(PARTYPACKETS::SN_ShareItem).Bytes(record.data(), record.size()).U8(1)));
    EXPECT_EQ(chat.lines.size(), 1u);
}

TEST_F(InvenAnswerTest, TheCursorActionsOfOtherFeaturesKeepEveryItemInThePool)
{
    GH::IInven::IHandler& handler = *GH::IInven::IHandler::ms_pInstance;
    const std::uint32_t usedBefore = itemPool.Count();
    handler.SetCursorItem(Make(Items::kSword));
    // Setting a new cursor item must first give the held one back to the pool, or the sword would
    // stay counted with nobody holding it.
    handler.SetCursorItem(Make(Items::kRing));
    EXPECT_EQ(handler.GetCursorItem()->GetIndex(), Items::kRing);
    EXPECT_EQ(itemPool.Count(), usedBefore + 1) << "the sword it held went back";
    handler.DiscardCursorItem();
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(itemPool.Count(), usedBefore);
    handler.AddMoney(25);
    // The fixture starts the player with 1000, so 25 more make 1025.
    EXPECT_EQ(Money(), 1025u);
    // PlaceItem reports whether the item found room; here it ends up in the empty bag.
    EXPECT_TRUE(handler.PlaceItem(Make(Items::kPotion, 1)));
    EXPECT_NE(Of<IItem::IBag>().First(), nullptr);
}

} // namespace
} // namespace InvenFixture
