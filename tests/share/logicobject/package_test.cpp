// The inventory grid and the money account.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "item_tables.h"
#include "share/logicobject/article/item/account.h"
#include "share/logicobject/article/item/package.h"
#include "share/logicobject/article/item/provider.h"

namespace {

namespace Item = Framework::Article::Item;
using Framework::Article::IItem;
using Framework::Article::ItemRecord;
using GridPlace = IItem::IPackage::Place;
using Answer = IItem::IPackage::Test;

// Provides an item pool, a scripted random source and a grid of one page, 10 cells wide and 5
// high. Places are written as page, x, y and name an item's top left cell when it is laid. The
// grid holds pointers to pooled items: Clear returns them to the pool, and items left outside are
// released by the test.
class PackageTest : public ItemTableTest {
protected:
    void SetUp() override
    {
        ItemTableTest::SetUp();
        LoadStandardSheets();
        debugOutput.clear();
    }

    // An open item of the index from the pool; stackable when a stack is given.
    IItem* Make(std::uint16_t index, std::uint8_t stack = 0, std::uint8_t socketCount = 0)
    {
        ItemRecord record;
        record.wIndex = index;
        // Every item gets the same serial, so a newly drawn one is easy to tell apart.
        record.dwSerialNumber = 7;
        record.byStackCount = stack;
        // A stack of 0 means an item that does not stack, not an empty stack.
        record.bStackable = stack != 0 ? 1 : 0;
        record.SockCount = socketCount;
        IItem* item = pool.Create(1, nullptr);
        EXPECT_TRUE(item->Open(record)) << index;
        return item;
    }

    // The grid's items in walk order.
    std::vector<IItem*> Walk(IItem::IPackage& package)
    {
        // First and Next take no position, so the package side keeps it; two walks over one
        // package must not be interleaved.
        std::vector<IItem*> walked;
        for (IItem* item = package.First(); item != nullptr; item = package.Next())
            walked.push_back(item);
        return walked;
    }

    // Declared before the grid, so it is destroyed after it.
    Item::Factory pool;
    ScriptedRandom random;
    Item::Package grid{1, 10, 5};
};

TEST_F(PackageTest, AFootprintMustLieInsideThePageAndOverOneItemAtMost)
{
    IItem* shield = Make(Items::kShield); // 2 x 2
    // From x 9 and y 4 a 2 x 2 item would need column 10 and row 5, both one past the end. From x
    // 8 and y 3 it ends exactly in the last corner.
    EXPECT_EQ(grid.TestPlace({0, 9, 4}, shield), Answer::BLOCKED);
    EXPECT_EQ(grid.TestPlace({0, 8, 3}, shield), Answer::FREE);
    EXPECT_EQ(grid.TestPlace({1, 0, 0}, shield), Answer::BLOCKED) << "no second page";
    // Without an item a free cell answers BLOCKED, and a covered one answers COVERED, as below.
    EXPECT_EQ(grid.TestPlace({0, 0, 0}, nullptr), Answer::BLOCKED);

    IItem* great = Make(Items::kGreatSword); // 2 x 3
    ASSERT_TRUE(grid.PutItem({0, 0, 0}, great));
    ASSERT_TRUE(grid.PutItem({0, 2, 0}, shield));
    // The shield lies on x 2 to 3 and y 0 to 1, so this place overlaps its own cells. A held item
    // is not moved by putting it again.
    EXPECT_FALSE(grid.PutItem({0, 3, 1}, shield));
    EXPECT_EQ(grid.TestPlace({0, 1, 2}, nullptr), Answer::COVERED);
    EXPECT_EQ(grid.GetItem({0, 1, 2}), great) << "any covered cell names the item";
    IItem* helmet = Make(Items::kHelmet);
    EXPECT_EQ(grid.TestPlace({0, 1, 0}, helmet), Answer::BLOCKED) << "over the great sword and the shield";
    // Here the helmet touches the shield alone, so the two could change places; over two items
    // there is no swap.
    EXPECT_EQ(grid.TestPlace({0, 3, 1}, helmet), Answer::SWAP);
    EXPECT_EQ(grid.Count(), 2);
    EXPECT_EQ(Walk(grid), (std::vector<IItem*>{great, shield}));
    GridPlace place;
    // The place found is the top left cell, x 2, whichever cells the item covers.
    ASSERT_TRUE(grid.FindItemPlace(shield, place));
    EXPECT_EQ(place.byX, 2);
    EXPECT_FALSE(grid.FindItemPlace(helmet, place));
    grid.Clear();
    EXPECT_EQ(pool.Count(), 1u) << "only the helmet is still out";
    pool.Release(1, helmet);
}

TEST_F(PackageTest, ASwapTakesOutTheOneItemCoveredAndLaysTheNewOne)
{
    IItem* great = Make(Items::kGreatSword);
    IItem* potion = Make(Items::kPotion, 1);
    ASSERT_TRUE(grid.PutItem({0, 4, 1}, great));
    EXPECT_EQ(grid.TestPlace({0, 5, 1}, potion), Answer::SWAP);
    // The great sword covers x 4 to 5 and y 1 to 3, and the potion only one of those cells. The
    // whole sword must leave, so its far corners are checked for null below.
    EXPECT_EQ(grid.SwapItem({0, 5, 1}, potion), great);
    EXPECT_EQ(Walk(grid), (std::vector<IItem*>{potion}));
    EXPECT_EQ(grid.GetItem({0, 4, 1}), nullptr);
    EXPECT_EQ(grid.GetItem({0, 5, 3}), nullptr);
    EXPECT_EQ(grid.SwapItem({0, 0, 0}, great), nullptr) << "a free place is no swap";
    EXPECT_EQ(grid.PopItem({0, 5, 1}), potion);
    EXPECT_EQ(grid.PopItem({0, 5, 1}), nullptr);
    EXPECT_EQ(grid.Count(), 0);
    // Popping an empty cell inside the grid answers null without a warning; only places outside
    // are reported.
    EXPECT_TRUE(debugOutput.empty());
    pool.Release(1, great);
    pool.Release(1, potion);
}

TEST_F(PackageTest, StacksOfOneIndexMergeUpToTheirLargestStack)
{
    IItem* held = Make(Items::kPotion, 18);
    ASSERT_TRUE(grid.PutItem({0, 0, 0}, held));
    IItem* five = Make(Items::kPotion, 5);
    EXPECT_EQ(grid.TestPlace({0, 0, 0}, five), Answer::STACK);
    // The held 18 takes 2 of the 5 to reach 20. The rest, 3, stays in the item passed in, which is
    // returned because the caller still owns it.
    EXPECT_EQ(grid.StackItem({0, 0, 0}, five), five);
    EXPECT_EQ(held->GetRecord()->byStackCount, 20);
    EXPECT_EQ(five->GetRecord()->byStackCount, 3);
    EXPECT_EQ(grid.StackItem({0, 0, 0}, five), five) << "a full stack takes nothing";
    EXPECT_EQ(five->GetRecord()->byStackCount, 3);

    held->GetRecord()->byStackCount = 18;
    IItem* two = Make(Items::kPotion, 2);
    // 18 + 2 = 20 uses the new stack up, so it goes back to the pool and null is returned.
    EXPECT_EQ(grid.StackItem({0, 0, 0}, two), nullptr);
    EXPECT_EQ(held->GetRecord()->byStackCount, 20);
    EXPECT_FALSE(two->IsOpen()) << "the emptied stack went back to the pool";
    EXPECT_EQ(pool.Count(), 2u);

    five->GetRecord()->bStackable = 0;
    EXPECT_EQ(grid.TestPlace({0, 0, 0}, five), Answer::SWAP);
    // Null also comes back when nothing was merged, and the item then stays with the caller.
    // TestPlace has to answer STACK beforehand for null to mean that the item was used up.
    EXPECT_EQ(grid.StackItem({0, 0, 0}, five), nullptr);
    IItem* arrows = Make(Items::kArrows, 5);
    EXPECT_EQ(grid.TestPlace({0, 0, 0}, arrows), Answer::SWAP) << "another index";
    grid.Clear();
    pool.Release(1, five);
    pool.Release(1, arrows);
}

TEST_F(PackageTest, AStoneGoesIntoAFreeSocketThatAcceptsIt)
{
    IItem* sword = Make(Items::kSword, 0, 2);
    // The first of the sword's two sockets is filled, so a joined stone must land in the second.
    sword->GetRecord()->wSocket[0] = Items::kStone;
    IItem* shield = Make(Items::kShield, 0, 2);
    IItem* helmet = Make(Items::kHelmet);
    ASSERT_TRUE(grid.PutItem({0, 0, 0}, sword));
    ASSERT_TRUE(grid.PutItem({0, 2, 0}, shield));
    ASSERT_TRUE(grid.PutItem({0, 4, 0}, helmet));
    IItem* stone = Make(Items::kStone);
    struct Case {
        GridPlace place;
        Answer test;
    };
    const Case cases[] = {
        {{0, 0, 1}, Answer::JOIN},    // the sword's second socket
        {{0, 2, 0}, Answer::BLOCKED}, // shields take no stone
        {{0, 4, 0}, Answer::BLOCKED}, // a helmet without sockets
        {{0, 9, 4}, Answer::FREE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.TestPlace(c.place, stone), c.test) << int{c.place.byX};
    EXPECT_EQ(grid.JoinItem({0, 2, 0}, stone), nullptr);
    // Any cell of the sword will do as the place. The stone's index is written into socket 1,
    // while the stone itself stays with the caller, who releases it below.
    EXPECT_EQ(grid.JoinItem({0, 0, 2}, stone), sword);
    EXPECT_EQ(sword->GetRecord()->wSocket[1], Items::kStone);
    EXPECT_EQ(grid.TestPlace({0, 0, 0}, stone), Answer::BLOCKED) << "no free socket left";

    // Stones never merge; a stone without a socket row is reported for each free socket.
    IItem* other = Make(Items::kStone);
    ASSERT_TRUE(grid.PutItem({0, 9, 0}, other));
    EXPECT_EQ(grid.TestPlace({0, 9, 0}, stone), Answer::BLOCKED);
    Item::Stock loose;
    loose.wIndex = 302;
    loose.stStock.dwType = 256;
    loose.stStock.byWidth = loose.stStock.byHeight = 1;
    items.Insert(loose);
    IItem* unknown = Make(302);
    // Freeing one socket makes the grid look for the stone's socket row once, hence the single
    // report.
    sword->GetRecord()->wSocket[1] = 0;
    EXPECT_EQ(grid.TestPlace({0, 0, 0}, unknown), Answer::BLOCKED);
    EXPECT_EQ(Lines("[ ASSERT ] Null SocketStone Information. socketindex 302\n"), 1);
    grid.Clear();
    pool.Release(1, stone);
    pool.Release(1, unknown);
}

TEST_F(PackageTest, SearchesRunPagesThenRowsThenColumns)
{
    // Two pages, each 3 wide and 2 high.
    Item::Package storage(2, 3, 2);
    IItem* shield = Make(Items::kShield);
    GridPlace place;
    ASSERT_TRUE(storage.CheckRandomInsert(shield, place));
    EXPECT_EQ((std::vector<int>{place.byPage, place.byX, place.byY}), (std::vector<int>{0, 0, 0}));
    // The shield goes to x 1 and not to the place found, which leaves only column 0 of the first
    // page free. The potion fits there, but the helmet is two wide and moves on to page 1.
    ASSERT_TRUE(storage.PutItem({0, 1, 0}, shield));
    IItem* potion = Make(Items::kPotion, 4);
    ASSERT_TRUE(storage.CheckRandomInsert(potion, place));
    EXPECT_EQ((std::vector<int>{place.byPage, place.byX, place.byY}), (std::vector<int>{0, 0, 0}));
    IItem* helmet = Make(Items::kHelmet);
    ASSERT_TRUE(storage.CheckRandomInsert(helmet, place));
    EXPECT_EQ((std::vector<int>{place.byPage, place.byX, place.byY}), (std::vector<int>{1, 0, 0}));
    ASSERT_TRUE(storage.PutItem({1, 1, 1}, potion));
    IItem* bow = Make(Items::kBow);
    EXPECT_FALSE(storage.CheckRandomInsert(bow, place)) << "2 x 3 fits no page";

    IItem* more = Make(Items::kPotion, 16);
    // The held 4 and the new 16 make exactly 20, which is still allowed. The whole stack has to
    // fit: a partial merge does not count as a place.
    ASSERT_TRUE(storage.FindStackPlace(more, place));
    EXPECT_EQ((std::vector<int>{place.byPage, place.byX, place.byY}), (std::vector<int>{1, 1, 1}));
    more->GetRecord()->byStackCount = 17;
    EXPECT_FALSE(storage.FindStackPlace(more, place)) << "4 + 17 is more than 20";
    EXPECT_FALSE(storage.FindStackPlace(shield, place));
    storage.Clear();
    pool.Release(1, helmet);
    pool.Release(1, bow);
    pool.Release(1, more);
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(PackageTest, AStackPickSplitsANewItemWithAFreshSerialOff)
{
    IItem* held = Make(Items::kPotion, 5);
    ASSERT_TRUE(grid.PutItem({0, 3, 3}, held));
    // Taking all 5 of 5 is refused, since a pick must leave at least one behind. Moving a whole
    // stack is PopItem's work.
    EXPECT_EQ(grid.StackPick({0, 3, 3}, 5), nullptr);
    EXPECT_EQ(Lines("Package::StackPick : byCount <= byStackCount + 1\n"), 1);
    EXPECT_EQ(grid.StackPick({0, 0, 0}, 1), nullptr);
    EXPECT_EQ(Lines("Package::StackPick : pPopItem is NULL\n"), 1);
    // The next random number becomes the serial of the split item, so it is scripted before the
    // pick.
    random.Script({0xBEEF});
    IItem* picked = grid.StackPick({0, 3, 3}, 2);
    ASSERT_NE(picked, nullptr);
    // 5 - 2 = 3 stay in the grid. The picked stack is open but lies in no cell, so the test must
    // release it.
    EXPECT_EQ(held->GetRecord()->byStackCount, 3);
    EXPECT_EQ(picked->GetRecord()->byStackCount, 2);
    EXPECT_EQ(picked->GetSerial(), 0xBEEFu);
    EXPECT_EQ(picked->GetIndex(), Items::kPotion);
    EXPECT_EQ(picked->GetRecord()->bStackable, 1);
    EXPECT_TRUE(picked->IsOpen());
    GridPlace place;
    EXPECT_FALSE(grid.FindItemPlace(picked, place));
    grid.Clear();
    pool.Release(1, picked);
}

TEST_F(PackageTest, PlacesOutsideTheGridAreReportedAndTouchNothing)
{
    IItem* potion = Make(Items::kPotion, 1);
    // The first three each go one past the end in a single direction: page 1 of 1, x 10 of 10, y 5
    // of 5. The last is far out in all three.
    const GridPlace outside[] = {{1, 0, 0}, {0, 10, 0}, {0, 0, 5}, {255, 255, 255}};
    for (const GridPlace& place : outside) {
        EXPECT_EQ(grid.GetItem(place), nullptr);
        EXPECT_EQ(grid.PopItem(place), nullptr);
        EXPECT_EQ(grid.SwapItem(place, potion), nullptr);
        EXPECT_EQ(grid.TestPlace(place, potion), Answer::BLOCKED);
        EXPECT_FALSE(grid.PutItem(place, potion));
        EXPECT_EQ(grid.StackPick(place, 1), nullptr);
    }
    // Two lines for each of the four places here, and one for each in the popitem count.
    EXPECT_EQ(Lines("[ WARNING ] INVALID PLACE...getitem\n"), 8);
    EXPECT_EQ(Lines("[ WARNING ] INVALID PLACE...popitem\n"), 4);
    EXPECT_EQ(grid.Count(), 0);

    Item::Package none;
    EXPECT_EQ(none.GetSize().byPages, 0);
    GridPlace place;
    EXPECT_FALSE(none.CheckRandomInsert(potion, place));
    EXPECT_EQ(none.TestPlace({0, 0, 0}, potion), Answer::BLOCKED);
    none.Reset();
    EXPECT_EQ(none.First(), nullptr);
    // A grid without cells can be given a size once. The second Create is refused and the first
    // width stays.
    EXPECT_TRUE(none.Create(1, 2, 2));
    EXPECT_FALSE(none.Create(1, 3, 3));
    EXPECT_EQ(none.GetSize().byWidth, 2);
    pool.Release(1, potion);
}

TEST_F(PackageTest, ACopyHoldsTheSameItemsAndResetGivesNothingBack)
{
    IItem* sword = Make(Items::kSword);
    IItem* helmet = Make(Items::kHelmet);
    ASSERT_TRUE(grid.PutItem({0, 2, 0}, sword));
    // The helmet is put second but walked first: the walk follows the cells, not the order of
    // putting.
    ASSERT_TRUE(grid.PutItem({0, 0, 0}, helmet));
    Item::Package copy(1, 10, 5);
    IItem* potion = Make(Items::kPotion, 1);
    ASSERT_TRUE(copy.PutItem({0, 5, 0}, potion));
    // The copy's former content is dropped, not released, so the potion remains the test's to give
    // back.
    grid.CopyTo(copy);
    EXPECT_EQ(copy.GetItem({0, 5, 0}), nullptr);
    EXPECT_EQ(copy.GetItem({0, 2, 2}), sword);
    EXPECT_EQ(Walk(copy), (std::vector<IItem*>{helmet, sword}));

    // A smaller grid takes the cells it has: the sword's last cell is left out.
    Item::Package small(1, 3, 2);
    grid.CopyTo(small);
    // The sword at x 2 covers y 0 to 2, but the small grid has only rows 0 and 1. It keeps the
    // sword in those two cells.
    EXPECT_EQ(Walk(small), (std::vector<IItem*>{helmet, sword}));
    EXPECT_EQ(small.GetItem({0, 2, 1}), sword);
    // All three grids point to the same items. Reset only forgets them, so the pool still counts
    // 3; clearing more than one grid would give the same items back twice.
    small.Reset();
    copy.Reset();
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_TRUE(sword->IsOpen());
    grid.Clear();
    EXPECT_FALSE(sword->IsOpen());
    pool.Release(1, potion);
}

// The limit is 1000000000. Set and Add stop at it, and Spend either takes the full sum or changes
// nothing.
TEST(AccountTest, TheAmountNeverPassesItsLimit)
{
    Item::Account account;
    EXPECT_EQ(*account.Get(), 0u);
    account.Set(500000000);
    account.Add(600000000);
    EXPECT_EQ(*account.Get(), 1000000000u);
    // In 32 bits this sum would wrap round to 999999999, which is below the limit, so comparing
    // after the addition would miss it.
    account.Add(0xFFFFFFFFu);
    EXPECT_EQ(*account.Get(), 1000000000u);
    account.Set(9);
    // 10 is more than the 9 held and is refused whole; spending exactly 9 empties the account.
    EXPECT_FALSE(account.Spend(10));
    EXPECT_EQ(*account.Get(), 9u);
    EXPECT_TRUE(account.Spend(9));
    EXPECT_EQ(*account.Get(), 0u);
    account.Set(2000000000);
    EXPECT_EQ(*account.Get(), 1000000000u);
}

} // namespace
