// The operations on a player character's items, money and prices.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "item_articles.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicprocess/perform/item.h"

namespace {

using Framework::Article::IItem;
using Hand = IItem::ISuit::Place;
namespace Perform = Framework::Perform;

constexpr std::uint16_t kCheapShop = 3;  // sells at 500 per thousand up to 1000; tab 0 buys at 50
constexpr std::uint16_t kDearShop = 4;   // sells at 500 per thousand up to 10000; no tabs
// No row carries this index, so price calls with it take the path that reports the missing shop
// and returns 0.
constexpr std::uint16_t kNoShop = 5;

// The fixture adds its own two shop rows to the loaded item tables, so each expected price follows
// from rates set here and the price in the item's row. The helpers look up the character's bag,
// suit and storage on each call, so they show what the Perform functions have just done to them.
class PerformTest : public ItemArticleTest {
protected:
    void SetUp() override
    {
        ItemArticleTest::SetUp();
        // Cells are set as column, row. Row 0 is the header and the shops follow from row 1. The
        // first four columns belong to the shop itself, and the tabs begin at column 4.
        SheetGrid grid(4 + 18, 3);
        grid.Set(0, 0, "Index");
        grid.Set(0, 1, kCheapShop).Set(1, 1, 500).Set(2, 1, 1000).Set(3, 1, 1);
        grid.Set(4, 1, "Cheap").Set(5, 1, 50).Set(6, 1, 1).Set(7, 1, 1).Set(8, 1, "ALL");
        // Nothing is set from column 3 on, so this shop has no tab 0 and BuyPrice fails for it
        // while SellPrice works.
        grid.Set(0, 2, kDearShop).Set(1, 2, 500).Set(2, 2, 10000);
        Load(Index::Shop, grid.Text());
        // Drops what the set-up printed, so that a test can count its own messages or expect none.
        debugOutput.clear();
    }

    IItem::IBag& Bag() { return Of<IItem::IBag>(); }
    IItem::ISuit& Suit() { return Of<IItem::ISuit>(); }
    std::uint32_t Money() { return *Bag().GetAccount()->Get(); }
    std::uint32_t Stored() { return *Of<IItem::IStorage>().GetAccount()->Get(); }
    // Reads the record directly, so the item must not be null.
    std::uint8_t Count(const IItem* item) { return item->GetRecord()->byStackCount; }

    // Fills every free bag place with a potion.
    void FillBag()
    {
        // Each round takes another potion from the pool, so a pool count meant as a baseline has
        // to be taken after this call. GiveItemMakesAFreshItemInTheBag does so.
        while (Bag().Insert(Make(Items::kPotion, 1))) {
        }
    }
};

// PlaceItem tries three steps in turn: equip, merge into a stack that can take the whole item,
// then lay it in a free bag place. Each part below blocks the earlier steps to reach the next one,
// so the order of the parts matters.
TEST_F(PerformTest, PlaceItemEquipsThenMergesWholeThenLaysInTheBag)
{
    IItem* sword = Make(Items::kSword);
    EXPECT_TRUE(Perform::PlaceItem(*pc, sword));
    EXPECT_EQ(Suit().GetItem(Hand::HAND_0), sword) << "equipped although the bag has room";

    // 15 pieces plus 5 make exactly 20, which one stack still takes, so the new item disappears
    // into the old one.
    IItem* kept = Make(Items::kPotion, 15);
    ASSERT_TRUE(Bag().PutItem({0, 3, 0}, kept));
    IItem* whole = Make(Items::kPotion, 5);
    EXPECT_TRUE(Perform::PlaceItem(*pc, whole));
    EXPECT_EQ(Count(kept), 20);
    // The pointer may still be asked after the release because the pool keeps the object; IsOpen
    // tells whether it is in use.
    EXPECT_FALSE(whole->IsOpen()) << "the merged stack went back to the pool";

    // Back to 15, so that the next 10 would make 25 and no longer fit. The merge takes the whole
    // item or nothing, and the 10 pieces stay together in a place of their own.
    Bag().GetItem({0, 3, 0})->SetStackCount(15);
    IItem* part = Make(Items::kPotion, 10);
    EXPECT_TRUE(Perform::PlacePickedItem(*pc, part));
    EXPECT_EQ(Count(kept), 15) << "no partial merge";
    EXPECT_EQ(Bag().GetItem({0, 0, 0}), part) << "the first free bag place";

    FillBag();
    // All three steps fail here: the sword already held rules out equipping, a great sword has no
    // stack to join, and the bag is full. The refused item is not in the bag and remains the
    // caller's to deal with.
    IItem* last = Make(Items::kGreatSword); // no pair with the sword
    EXPECT_FALSE(Perform::PlaceItem(*pc, last));
    EXPECT_FALSE(Bag().HasItem(last));
    EXPECT_FALSE(Perform::PlaceItem(*pc, nullptr));
}

TEST_F(PerformTest, PutOnCursorRefusesAHoldingCursor)
{
    IItem* ring = Make(Items::kRing);
    EXPECT_TRUE(Perform::PutOnCursor(*pc, ring));
    // The second ring is turned away instead of being swapped, so the cursor still holds the first
    // one. A caller has to check the result, or the refused item is left without a place.
    EXPECT_FALSE(Perform::PutOnCursor(*pc, Make(Items::kRing)));
    EXPECT_EQ(Of<IItem::ICursor>().GetArticle(), ring);
}

// SellPrice first takes the stack's share of the row price, then the shop's rate per thousand, and
// last raises the result to 1 or lowers it to the shop's cap. The divisions drop the remainder.
TEST_F(PerformTest, SellPricesShareTheStackAndStayBetweenOneAndTheCap)
{
    struct Case {
        std::uint16_t shop;
        std::uint16_t index;
        // 0 stands for an item that does not stack; its price is not shared.
        std::uint8_t stack;
        std::uint32_t expected;
    };
    // The tonic's 12 is 12.5 cut down. The short sword's row price is 100,000, so half of it is
    // 50,000 and both shops cap it, each at its own limit. The missing shop gives 0 and not 1,
    // because the floor applies only once a shop was found.
    const Case cases[] = {
        {kCheapShop, Gear::kTonic, 5, 12},          // 5 × 100 / 20 = 25; 500 × 25 / 1000
        {kDearShop, Gear::kShortSword, 0, 10000},   // 50,000 capped
        {kCheapShop, Gear::kShortSword, 0, 1000},
        {kCheapShop, Gear::kEarring, 0, 1},         // 0 raised to 1
        {kCheapShop, Gear::kToken, 0, 1},           // never traded
        {kNoShop, Gear::kShortSword, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Perform::SellPrice(c.shop, Make(c.index, c.stack)), c.expected) << c.shop << " " << c.index;
    // One report for the whole table also means that the token, though never traded, is priced at
    // 1 without a message.
    EXPECT_EQ(ReportsFrom("money.cpp"), 1) << "the missing shop";
    EXPECT_EQ(Perform::SellPrice(kCheapShop, nullptr), 0u);

    IItem* empty = Make(Gear::kTonic, 1);
    // The count is set to 0 in the record after the item was made with 1. A share of 0 pieces
    // would be 0, so the functions report the stack and go on with the full row price of 100: 500
    // × 100 / 1000 = 50.
    empty->GetRecord()->byStackCount = 0;
    EXPECT_EQ(Perform::SellPrice(kCheapShop, empty), 50u) << "the unshared price";
    EXPECT_EQ(Lines("[ ASSERT ] byStackCount is 0 for stack item. itemIndex 203 in SellPrice\n"), 1);
    // The same unshared 100 at the tab's rate of 50 per thousand gives 5. The message names the
    // calling function, so the two reports are counted separately.
    EXPECT_EQ(Perform::BuyPrice(kCheapShop, 0, empty), 5u);
    EXPECT_EQ(Lines("[ ASSERT ] byStackCount is 0 for stack item. itemIndex 203 in BuyPrice\n"), 1);
}

// BuyPrice takes the same stack share as SellPrice but the rate of the chosen tab, and neither
// raises nor caps the result. Two tonics are worth 2 × 100 / 20 = 10, and 50 × 10 / 1000 is cut to
// 0 where SellPrice would give 1.
TEST_F(PerformTest, BuyPricesAreTheTabsRateWithoutFloorOrCap)
{
    EXPECT_EQ(Perform::BuyPrice(kCheapShop, 0, Make(Gear::kTonic, 2)), 0u) << "50 × 10 / 1000";
    // 50 × 100,000 / 1000 = 5000, well above the 1000 at which this shop caps its selling price.
    EXPECT_EQ(Perform::BuyPrice(kCheapShop, 0, Make(Gear::kShortSword)), 5000u);
    EXPECT_EQ(Perform::BuyPrice(1, 0, Make(Gear::kShortSword)), 100000u) << "the weapons tab's 1000";
    // A full stack of 20 is worth the row price of 100, and 900 per thousand of that is 90.
    EXPECT_EQ(Perform::BuyPrice(1, 1, Make(Gear::kTonic, 20)), 90u) << "the potions tab's 900";
    // Cleared so that the count of three below covers just the three failures: an unknown tab, a
    // shop without tabs and an unknown shop.
    debugOutput.clear();
    EXPECT_EQ(Perform::BuyPrice(kCheapShop, 1, Make(Gear::kShortSword)), 0u) << "no such tab";
    EXPECT_EQ(Perform::BuyPrice(kDearShop, 0, Make(Gear::kShortSword)), 0u);
    EXPECT_EQ(Perform::BuyPrice(kNoShop, 0, Make(Gear::kShortSword)), 0u);
    EXPECT_EQ(ReportsFrom("money.cpp"), 3);
}

// Prices of dear items at high rates leave the 32-bit range on the way and must not wrap.
TEST_F(PerformTest, DearItemsArePricedWithoutWrapping)
{
    struct Case {
        std::uint16_t index;
        std::uint32_t price;
        // 0 makes the item one that does not stack, so its stack is 0 as well.
        std::uint8_t maxStack;
        std::uint8_t stack;
        std::uint32_t sell;  // cheap shop: 500 per thousand, at most 1000; dear shop: at most 10000
        std::uint32_t buy;   // shop 1's weapons tab: 1000 per thousand
    };
    // The buy column shows a wrapped product most plainly, as no cap hides it. 10,000,000 × 1000
    // cut to 32 bits is 1,410,065,408, which would give a price of 1,410,065. In the last row even
    // the share passes 32 bits on the way: 4,000,000,000 × 200 / 250.
    const Case cases[] = {
        {240, 10'000'000, 0, 0, 10000, 10'000'000},
        {241, 4'000'000'000u, 0, 0, 10000, 4'000'000'000u},
        {242, 4'000'000'000u, 250, 200, 10000, 3'200'000'000u},  // the stack share itself is dear
    };
    for (const Case& c : cases) {
        // A copy of the loaded row, so changing the index and price leaves the short sword itself
        // as it was. The row has to be inserted before Make can find the new index.
        Framework::Article::Item::Stock row = Row(Gear::kShortSword);
        row.wIndex = c.index;
        row.stStock.dwPrice = c.price;
        row.stStock.byMaxStackCount = c.maxStack;
        items.Insert(row);
        EXPECT_EQ(Perform::SellPrice(kDearShop, Make(c.index, c.stack)), c.sell) << c.index;
        EXPECT_EQ(Perform::SellPrice(kCheapShop, Make(c.index, c.stack)), 1000u) << c.index;
        EXPECT_EQ(Perform::BuyPrice(1, 0, Make(c.index, c.stack)), c.buy) << c.index;
    }
}

// StorageCost depends on the place and on what the cursor holds. The fee is due when a click there
// would take an item out, and it is 0 when the click would take nothing.
TEST_F(PerformTest, TheStorageFeeIsOfTheItemAClickWouldTakeOut)
{
    SetStorageCost(7);
    auto& storage = Of<IItem::IStorage>();
    ASSERT_TRUE(storage.PutItem({1, 4, 4}, Make(Gear::kShortSword))); // 1 x 2
    // The sword lies at row 4 and covers row 5 too, so either place finds it. Its two places at 7
    // each cost 14.
    EXPECT_EQ(Perform::StorageCost(*pc, {1, 4, 5}), 14u);
    EXPECT_EQ(Perform::StorageCost(*pc, {1, 5, 5}), 0u);
    // With a ring on the cursor a click on a free place lays the ring down, which is free. A click
    // on the sword swaps the two and still takes the sword out.
    ASSERT_TRUE(Perform::PutOnCursor(*pc, Make(Items::kRing)));
    EXPECT_EQ(Perform::StorageCost(*pc, {0, 0, 0}), 0u) << "an item over an empty place";
    EXPECT_EQ(Perform::StorageCost(*pc, {1, 4, 5}), 14u) << "the ring would swap with it";
}

// GiveItem makes an item from an index, a level and a wished socket count, gives it a serial from
// the random source and lays it in the bag. It does not equip: the swords below go to the bag
// although the hands are free.
TEST_F(PerformTest, GiveItemMakesAFreshItemInTheBag)
{
    // The first scripted draw becomes the tonic's serial.
    random.Script({777, 778, 779, 780});
    ASSERT_TRUE(Perform::GiveItem(*pc, Gear::kTonic, 1, 2));
    const IItem* tonic = Bag().GetItem({0, 0, 0});
    ASSERT_NE(tonic, nullptr);
    EXPECT_EQ(tonic->GetSerial(), 777u);
    EXPECT_EQ(tonic->GetRecord()->bStackable, 1);
    EXPECT_EQ(Count(tonic), 1);
    EXPECT_EQ(tonic->GetRecord()->SockCount, 0) << "stacks never have sockets";

    // The socket count asked for, and the count the sword gets (its row allows 2 only).
    const std::uint8_t socketCounts[][2] = {{2, 2}, {5, 0}, {1, 0}, {0, 0}};
    // The tonic fills column 0. Each sword is one column wide, so the next one lands one column
    // further on.
    std::uint8_t x = 1;
    for (const auto& pair : socketCounts) {
        ASSERT_TRUE(Perform::GiveItem(*pc, Gear::kShortSword, 1, pair[0]));
        const IItem* sword = Bag().GetItem({0, x, 0});
        ASSERT_NE(sword, nullptr) << int{x};
        // A socket count that the row does not allow is not brought to the nearest allowed one but
        // becomes 0, and the item is still given. The empty output checked after the loop shows
        // that this happens without a message.
        EXPECT_EQ(sword->GetRecord()->SockCount, pair[1]) << int{pair[0]};
        EXPECT_EQ(sword->GetRecord()->wSocket[0] + sword->GetRecord()->wSocket[1], 0);
        EXPECT_EQ(sword->GetRecord()->bStackable, 0);
        EXPECT_EQ(sword->GetRecord()->byDurabilityState, 0);
        ++x;
    }
    EXPECT_TRUE(debugOutput.empty());

    const std::uint32_t live = itemPool.Count();
    // No row has index 999, so no item can be opened. The message carries the index and level as
    // they were asked for.
    EXPECT_FALSE(Perform::GiveItem(*pc, 999, 4, 0));
    EXPECT_EQ(Lines("[ ASSERT ] Item Open Failed <LogicProcess::Perform::GiveItem>...... item index 999 / Level 4\n"), 1);
    FillBag();
    const std::uint32_t full = itemPool.Count();
    EXPECT_FALSE(Perform::GiveItem(*pc, Items::kRing, 1, 0));
    EXPECT_EQ(Lines("Random Insert Failed\n"), 1);
    // Compared with the count taken after the bag was filled: the ring was made before the insert
    // failed, so it has to be given back or each failed gift would use up a pool item.
    EXPECT_EQ(itemPool.Count(), full) << "the item went back to the pool";
    // Shows that the pool count does rise with the items made, without which the equality above
    // would prove nothing.
    EXPECT_GT(full, live);
}

// GenerateOptions goes through the row's option ranges, one for each grade, and each range yields
// two options. For each option it draws a level from the range, then an option of that level, then
// a strength.
TEST_F(PerformTest, GenerateOptionsRollsPerGradeUntilARangeIsMissing)
{
    const Framework::Article::Item::STOCK& row = Row(Gear::kShortSword).stStock; // one range, levels 1 to 3
    // Level 1 + 1 mod 2 = 2, the first of its three options, strength 155 mod 100; then level 1,
    // whose one option needs no draw, strength 30.
    random.Script({1, 0, 155, 0, 30});
    Framework::Article::ItemRecord record;
    EXPECT_TRUE(Perform::GenerateOptions(record, row, 1));
    EXPECT_EQ(record.byOptionCount, 2);
    EXPECT_EQ(record.stOption[0].wOption, 21);
    EXPECT_EQ(record.stOption[0].byValue, 55);
    EXPECT_EQ(record.stOption[1].wOption, 11);
    EXPECT_EQ(record.stOption[1].byValue, 30);

    Framework::Article::ItemRecord second;
    // Grade 2 needs a second range, which this row lacks. The call fails after the first range was
    // rolled and does not undo it, so a caller that gets false holds a partly filled record.
    EXPECT_FALSE(Perform::GenerateOptions(second, row, 2)) << "no second range";
    EXPECT_EQ(second.byOptionCount, 2) << "the options rolled before stay";
    EXPECT_EQ(second.stOption[2].wOption, 0);

    Framework::Article::ItemRecord none;
    EXPECT_TRUE(Perform::GenerateOptions(none, row, 0));
    EXPECT_EQ(none.byOptionCount, 0);

    // Changed on a copy, so the row in the table stays intact.
    Framework::Article::Item::STOCK lacking = row;
    // With the lowest and highest level equal there is no span to take a remainder by, and the
    // level is 5 itself. No options exist for it, so the first roll fails and the record stays
    // empty.
    lacking.stWear.stDynamic[0].wLowest = 5;
    lacking.stWear.stDynamic[0].wHighest = 5;
    Framework::Article::ItemRecord missing;
    EXPECT_FALSE(Perform::GenerateOptions(missing, lacking, 3));
    EXPECT_EQ(Lines("Not Exist Option Flyweight... Level : 5\n"), 1);
    EXPECT_EQ(missing.byOptionCount, 0);
}

// The new row is looked up before the item is touched, so an unknown index leaves the item as it
// was.
TEST_F(PerformTest, ChangeItemIndexTakesTheNewRowOnlyWhenItExists)
{
    IItem* item = Make(Items::kSword);
    EXPECT_FALSE(Perform::ChangeItemIndex(item, 999));
    EXPECT_EQ(Lines("Not Exist Item Flyweight : 999\n"), 1);
    EXPECT_EQ(item->GetIndex(), Items::kSword);
    EXPECT_TRUE(Perform::ChangeItemIndex(item, Items::kGreatSword));
    EXPECT_EQ(item->GetIndex(), Items::kGreatSword);
    // The item's row has to change together with its index, or its size would still be that of the
    // old sword.
    EXPECT_EQ(item->GetRow()->byWidth, 2);
}

// The functions differ in who owns the item afterwards. RemoveBagItemByType takes it out and hands
// it to the caller still open, while DeleteBagItemByIndex and RemoveBagItem give it back to the
// pool.
TEST_F(PerformTest, BagItemsAreRemovedByPointerIndexOrType)
{
    IItem* sword = Make(Items::kSword);
    IItem* shield = Make(Items::kShield);
    IItem* arrows = Make(Items::kArrows, 30);
    Bag().PutItem({1, 0, 0}, sword);
    Bag().PutItem({0, 5, 0}, shield);
    Bag().PutItem({0, 9, 4}, arrows);

    EXPECT_EQ(Perform::RemoveBagItemByType(*pc, 1039), arrows);
    EXPECT_TRUE(arrows->IsOpen()) << "the caller's now";
    EXPECT_FALSE(Bag().HasItem(arrows));
    // The arrows left the bag with the first call, so a second search for the same type finds
    // nothing and returns null.
    EXPECT_EQ(Perform::RemoveBagItemByType(*pc, 1039), nullptr);

    EXPECT_TRUE(Perform::DeleteBagItemByIndex(*pc, Items::kShield));
    EXPECT_FALSE(shield->IsOpen());
    EXPECT_FALSE(Perform::DeleteBagItemByIndex(*pc, Items::kShield));

    // The arrows are open but outside the bag. The call must leave them alone, as giving them back
    // here would close an item that the caller still holds.
    Perform::RemoveBagItem(*pc, arrows); // not in the bag
    EXPECT_TRUE(arrows->IsOpen());
    Perform::RemoveBagItem(*pc, sword);
    EXPECT_FALSE(sword->IsOpen());
    EXPECT_EQ(Bag().First(), nullptr);
}

// Consuming lowers the stack by one. When the last piece goes, the item leaves its place and
// returns to the pool, so no empty stack stays behind. The bag and suit versions keep the same
// rule, and both do nothing on a free place.
TEST_F(PerformTest, ConsumingUsesOnePieceAndGivesBackTheLast)
{
    IItem* potions = Make(Items::kPotion, 2);
    Bag().PutItem({0, 2, 2}, potions);
    Perform::ConsumeBagItem(*pc, {0, 2, 2});
    EXPECT_EQ(Count(potions), 1);
    Perform::ConsumeBagItem(*pc, {0, 2, 2});
    EXPECT_FALSE(potions->IsOpen());
    EXPECT_EQ(Bag().GetItem({0, 2, 2}), nullptr);
    Perform::ConsumeBagItem(*pc, {0, 2, 2}); // a free place: nothing

    IItem* arrows = Make(Items::kArrows, 2);
    Suit().Put(Hand::HAND_1, arrows);
    Perform::ConsumeSuitItem(*pc, Hand::HAND_1);
    EXPECT_EQ(Count(arrows), 1);
    Perform::ConsumeSuitItem(*pc, Hand::HAND_1);
    EXPECT_EQ(Suit().GetItem(Hand::HAND_1), nullptr);
    EXPECT_FALSE(arrows->IsOpen());
    Perform::ConsumeSuitItem(*pc, Hand::HAND_1);
}

// Ammunition counts when one hand holds it and the other its matching launcher, whichever hand is
// which. The count, the check and the use must agree on this, so each case asks all three.
TEST_F(PerformTest, AmmunitionNeedsItsLauncherAndReloadsFromTheBag)
{
    // The hands' items (0 for none; ammunition comes 7 to a stack) and whether they give a count.
    struct Case {
        // The first goes to HAND_0 and the second to HAND_1.
        std::uint16_t hand4, hand5;
        bool counts;
    };
    const Case cases[] = {
        {Items::kArrows, Items::kBow, true},
        {Items::kBow, Items::kArrows, true},
        {Items::kBolts, Items::kBow, false},
        {Items::kArrows, 0, false},
        {Items::kArrows, Items::kSword, false},
    };
    for (const Case& c : cases) {
        for (auto [place, index] : {std::pair{Hand::HAND_0, c.hand4}, std::pair{Hand::HAND_1, c.hand5}}) {
            if (index != 0)
                Suit().Put(place, Make(index, index == Items::kArrows || index == Items::kBolts ? 7 : 0));
        }
        EXPECT_EQ(Perform::AmmunitionCount(*pc), c.counts ? 7 : 0) << c.hand4 << " " << c.hand5;
        EXPECT_EQ(Perform::HasAmmunition(*pc), c.counts);
        // Comes after the count because it takes a piece from the stack.
        EXPECT_EQ(Perform::ConsumeAmmunition(*pc), c.counts);
        // Empties the hands, so the next case can fill the same places.
        Suit().Close();
    }

    Suit().Put(Hand::HAND_1, Make(Items::kBow));
    IItem* last = Make(Items::kArrows, 1);
    Suit().Put(Hand::HAND_0, last);
    IItem* reserve = Make(Items::kArrows, 30);
    // Bolts lie in the bag next to the arrows, so the reload has to choose by what the bow shoots
    // and not take just any ammunition.
    Bag().PutItem({1, 9, 4}, Make(Items::kBolts, 50));
    Bag().PutItem({1, 9, 3}, reserve);
    // Using the last arrow gives its item back and moves the whole reserve from the bag to the
    // same hand. The reserve still has 30, since the piece used came from the old stack.
    EXPECT_TRUE(Perform::ConsumeAmmunition(*pc));
    EXPECT_FALSE(last->IsOpen());
    EXPECT_EQ(Suit().GetItem(Hand::HAND_0), reserve);
    EXPECT_EQ(Count(reserve), 30);
    EXPECT_FALSE(Bag().HasItem(reserve));

    reserve->SetStackCount(1);
    // True says that an arrow was used, not that another is ready. The bolts still in the bag are
    // not loaded, so the hand stays empty and the next call fails.
    EXPECT_TRUE(Perform::ConsumeAmmunition(*pc)) << "the last arrow, with none left to reload";
    EXPECT_EQ(Suit().GetItem(Hand::HAND_0), nullptr);
    EXPECT_FALSE(Perform::ConsumeAmmunition(*pc));
    EXPECT_FALSE(Perform::HasAmmunition(*pc));

    IItem* empty = Make(Items::kArrows, 1);
    // Lowering an unsigned count of 0 would wrap to 255. The call has to refuse instead, and it
    // leaves the empty stack in place and open.
    empty->GetRecord()->byStackCount = 0;
    Suit().Put(Hand::HAND_0, empty);
    EXPECT_FALSE(Perform::ConsumeAmmunition(*pc)) << "an empty stack";
    EXPECT_TRUE(empty->IsOpen());
}

// An account holds at most 1,000,000,000, and both setting and adding stop there. Spending and
// moving compare the amount with the source first, so a refusal changes neither side.
TEST_F(PerformTest, MoneyMovesOnlyWhenTheSourceHoldsTheAmount)
{
    Perform::SetMoney(*pc, 2000000000u);
    EXPECT_EQ(Money(), 1000000000u);
    Perform::AddMoney(*pc, 1);
    EXPECT_EQ(Money(), 1000000000u);
    EXPECT_FALSE(Perform::SpendMoney(*pc, 1000000001u));
    // 1,000,000,000 less 999,999,900 leaves the 100 that the steps below move to the storage and
    // back.
    EXPECT_TRUE(Perform::SpendMoney(*pc, 999999900u));
    EXPECT_EQ(Money(), 100u);

    EXPECT_TRUE(Perform::DepositMoney(*pc, 99));
    EXPECT_EQ(Money(), 1u);
    EXPECT_EQ(Stored(), 99u);
    // 2 is one more than the purse holds, and 100 is one more than the storage holds; the balances
    // after the two refusals are those from before.
    EXPECT_FALSE(Perform::DepositMoney(*pc, 2));
    EXPECT_FALSE(Perform::WithdrawMoney(*pc, 100));
    EXPECT_EQ(Money(), 1u);
    EXPECT_EQ(Stored(), 99u);
    EXPECT_TRUE(Perform::WithdrawMoney(*pc, 99));
    EXPECT_EQ(Money(), 100u);
    EXPECT_EQ(Stored(), 0u);
}

} // namespace
