// The cursor, the bag, the trade window, the storage and the personal store of a player character.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "item_articles.h"
#include "share/logicobject/article/item/bag/bag.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicobject/article/item/itrade.h"

namespace {

using Framework::Article::IItem;
using Click = IItem::IPackage::Test;
using Spot = IItem::IPackage::Place;

// Adds two readers to the item fixture, which brings the character, the pools and the helpers that
// make items. The tests use them to see a holder's contents and money without going through the
// clicks they are testing.
class HolderTest : public ItemArticleTest {
protected:
    // The holder's items in walk order.
    static std::vector<IItem*> Walk(IItem::IHolder& holder)
    {
        std::vector<IItem*> walked;
        // Next takes no argument, so the position is not the caller's. Collecting all items first
        // lets a test change the holder afterwards without disturbing a walk.
        for (IItem* item = holder.First(); item != nullptr; item = holder.Next())
            walked.push_back(item);
        return walked;
    }

    std::uint32_t Money(IItem::IHolder& holder) { return *holder.GetAccount()->Get(); }
};

TEST_F(HolderTest, TheCursorHoldsOneArticleAndCanRestoreTheOneItSaved)
{
    auto& cursor = Of<IItem::ICursor>();
    EXPECT_EQ(cursor.GetKind(), Framework::ArticleKind::CURSOR);
    EXPECT_EQ(cursor.GetFamily(), Framework::ArticleFamily::ITEM);
    IItem* sword = Make(Items::kSword);
    IItem* potion = Make(Items::kPotion, 3);
    ASSERT_TRUE(cursor.PutArticle(sword));
    EXPECT_FALSE(cursor.PutArticle(potion));
    EXPECT_EQ(cursor.GetArticle(), sword) << "a holding cursor refuses and keeps what it holds";
    EXPECT_FALSE(cursor.RestoreArticle()) << "nothing saved";
    EXPECT_EQ(cursor.GetArticle(), sword);

    // Saving only remembers the article. The cursor goes on holding it until the Pop on the next
    // line.
    EXPECT_TRUE(cursor.SaveArticle());
    EXPECT_EQ(cursor.PopArticle(), sword);
    EXPECT_EQ(cursor.GetArticle(), nullptr);
    ASSERT_TRUE(cursor.PutArticle(potion));
    EXPECT_TRUE(cursor.RestoreArticle());
    EXPECT_EQ(cursor.GetArticle(), sword) << "the saved article takes the place of the one held";
    EXPECT_FALSE(cursor.RestoreArticle()) << "a restore forgets the saved article";

    cursor.PopArticle();
    // Nothing is held at this point and the save is dropped again, so the sword put on next has
    // nothing that could replace it.
    cursor.SaveArticle();
    cursor.DropSaved();
    ASSERT_TRUE(cursor.PutArticle(sword));
    EXPECT_FALSE(cursor.RestoreArticle());
    EXPECT_EQ(cursor.GetArticle(), sword);
}

TEST_F(HolderTest, ClosingTheCursorGivesItsItemOrMoneyBackToTheirPools)
{
    auto& cursor = Of<IItem::ICursor>();
    IItem* sword = Make(Items::kSword);
    ASSERT_TRUE(cursor.PutArticle(sword));
    EXPECT_EQ(itemPool.Count(), 1u);
    // Close looks at what is held and returns it to the matching pool: here to the item pool,
    // further down to the money pool.
    cursor.Close();
    EXPECT_EQ(cursor.GetArticle(), nullptr);
    EXPECT_EQ(itemPool.Count(), 0u);
    // The pool closes the item on its return. The old pointer is good for this check only and must
    // not be used as an item again.
    EXPECT_FALSE(sword->IsOpen());

    ASSERT_TRUE(cursor.PutArticle(MakeMoney(300)));
    EXPECT_EQ(moneyPool.Count(), 1u);
    cursor.Close();
    EXPECT_EQ(moneyPool.Count(), 0u);
    EXPECT_EQ(cursor.GetArticle(), nullptr);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(HolderTest, ClicksOnBagPlacesLaySwapJoinMergeAndPickUp)
{
    auto& bag = Of<IItem::IBag>();
    auto& cursor = Of<IItem::ICursor>();

    IItem* potion = Make(Items::kPotion, 1);
    cursor.PutArticle(potion);
    // The check only foretells. The exchange on the next line answers the same code and then does
    // it. A place is page, column, row.
    EXPECT_EQ(bag.CheckPutItem({0, 4, 4}, &cursor), Click::FREE);
    EXPECT_EQ(bag.ExchangeWithCursor({0, 4, 4}, &cursor), Click::FREE);
    EXPECT_EQ(cursor.GetArticle(), nullptr);
    EXPECT_EQ(bag.GetItem({0, 4, 4}), potion);

    IItem* shield = Make(Items::kShield); // 2 x 2
    IItem* sword = Make(Items::kSword);   // 1 x 3
    ASSERT_TRUE(bag.PutItem({0, 0, 0}, shield));
    cursor.PutArticle(sword);
    // The sword would cover column 1, rows 0 to 2, and meets the shield in two of these cells. One
    // item in the way is a swap; the shield moves to the cursor.
    EXPECT_EQ(bag.ExchangeWithCursor({0, 1, 0}, &cursor), Click::SWAP);
    EXPECT_EQ(cursor.GetArticle(), shield);
    EXPECT_EQ(bag.GetItem({0, 1, 2}), sword);
    // A cell the sword does not cover. It must be free as well, since the whole shield has left
    // and not just the part that was in the way.
    EXPECT_EQ(bag.GetItem({0, 0, 0}), nullptr);
    cursor.PopArticle();

    IItem::IPackage::Place anchor;
    IItem* great = Make(Items::kGreatSword); // 2 x 3
    ASSERT_TRUE(bag.PutItem({1, 3, 1}, great));
    EXPECT_EQ(bag.CheckPutItem({1, 4, 1}, &cursor), Click::COVERED);
    // The click hits column 4 while the item is anchored at column 3. Each covered cell leads to
    // its item, so it can be picked up anywhere.
    EXPECT_EQ(bag.ExchangeWithCursor({1, 4, 1}, &cursor), Click::COVERED) << "an empty cursor over the second cell";
    EXPECT_EQ(cursor.GetArticle(), great);
    EXPECT_FALSE(bag.FindItemPlace(great, anchor));
    // Columns 3 and 4 by rows 1 to 3: all six cells have to be free again, or the item would leave
    // ghosts behind.
    for (std::uint8_t x = 3; x <= 4; ++x) {
        for (std::uint8_t y = 1; y <= 3; ++y)
            EXPECT_EQ(bag.GetItem({1, x, y}), nullptr) << int{x} << ", " << int{y};
    }
    EXPECT_EQ(bag.ExchangeWithCursor({1, 8, 0}, &cursor), Click::FREE);

    EXPECT_EQ(bag.ExchangeWithCursor({0, 9, 0}, &cursor), Click::BLOCKED) << "an empty cursor over a free place";
    // The pages are 0 and 1. A place on page 2 is blocked and reported once.
    IItem::IPackage::Place outside{2, 0, 0};
    EXPECT_EQ(bag.CheckPutItem(outside, &cursor), Click::BLOCKED);
    EXPECT_EQ(Lines("[ WARNING ] INVALID PLACE...getitem\n"), 1);
    // The walk follows the places, page 0 before page 1, and not the order of insertion: the
    // potion was laid before the sword.
    EXPECT_EQ(Walk(bag), (std::vector<IItem*>{sword, potion, great}));
}

TEST_F(HolderTest, MoneyOnTheCursorMovesNothingInTheBag)
{
    auto& bag = Of<IItem::IBag>();
    auto& cursor = Of<IItem::ICursor>();
    IItem* sword = Make(Items::kSword);
    bag.PutItem({0, 0, 0}, sword);
    Framework::Article::IMoney* coins = MakeMoney(50);
    cursor.PutArticle(coins);
    // One place under the sword and one that is free: money is refused in both, so the bag never
    // swaps for it or lays it down.
    for (Spot place : {Spot{0, 0, 0}, Spot{0, 5, 0}}) {
        EXPECT_EQ(bag.CheckPutItem(place, &cursor), Click::BLOCKED);
        EXPECT_EQ(bag.ExchangeWithCursor(place, &cursor), Click::BLOCKED);
    }
    EXPECT_EQ(cursor.GetArticle(), coins);
    EXPECT_EQ(bag.GetItem({0, 0, 1}), sword);
    EXPECT_EQ(Walk(bag).size(), 1u);
}

TEST_F(HolderTest, AStoneOnTheCursorGoesIntoAFreeSocketAndBackToThePool)
{
    auto& bag = Of<IItem::IBag>();
    auto& cursor = Of<IItem::ICursor>();
    IItem* sword = Make(Items::kSword, 0, 2);
    bag.PutItem({0, 2, 0}, sword);
    IItem* stone = Make(Items::kStone);
    cursor.PutArticle(stone);
    // The click hits the lowest of the sword's three cells. The joined stone no longer exists as
    // an item; only its index lives on in the socket.
    EXPECT_EQ(bag.ExchangeWithCursor({0, 2, 2}, &cursor), Click::JOIN);
    EXPECT_EQ(cursor.GetArticle(), nullptr);
    EXPECT_FALSE(stone->IsOpen()) << "given back to the item pool";
    EXPECT_EQ(itemPool.Count(), 1u);
    // Sockets fill from the first free one, so socket 1 stays 0 for a second stone.
    EXPECT_EQ(sword->GetRecord()->wSocket[0], Items::kStone);
    EXPECT_EQ(sword->GetRecord()->wSocket[1], 0);
}

TEST_F(HolderTest, StacksOnTheCursorMergeIntoTheBagAndTheCursorKeepsTheRest)
{
    auto& bag = Of<IItem::IBag>();
    auto& cursor = Of<IItem::ICursor>();
    struct Case {
        std::uint8_t held;
        std::uint8_t arriving;
        std::uint8_t heldAfter;
        std::uint8_t left; // 0: the arriving stack went back to the pool
    };
    // The stack holds 20. 18 + 5 fills it and leaves 3 on the cursor, 18 + 2 fits exactly and
    // frees the arriving item, and a full stack takes nothing, so the cursor keeps all 5.
    const Case cases[] = {{18, 5, 20, 3}, {18, 2, 20, 0}, {20, 5, 20, 5}, {1, 1, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.held} << " + " << int{c.arriving});
        IItem* held = Make(Items::kPotion, c.held); // stacks to 20
        ASSERT_TRUE(bag.PutItem({0, 0, 0}, held));
        IItem* arriving = Make(Items::kPotion, c.arriving);
        cursor.PutArticle(arriving);
        // Counted with both stacks alive, so that one less afterwards can only be the arriving
        // one.
        const std::uint32_t live = itemPool.Count();
        EXPECT_EQ(bag.ExchangeWithCursor({0, 0, 0}, &cursor), Click::STACK);
        EXPECT_EQ(held->GetRecord()->byStackCount, c.heldAfter);
        if (c.left != 0) {
            EXPECT_EQ(cursor.GetArticle(), arriving);
            EXPECT_EQ(arriving->GetRecord()->byStackCount, c.left);
            EXPECT_EQ(itemPool.Count(), live);
        } else {
            EXPECT_EQ(cursor.GetArticle(), nullptr);
            EXPECT_EQ(itemPool.Count(), live - 1);
        }
        // Gives back what the case left behind, so the next one starts with an empty cursor and a
        // free place.
        cursor.Close();
        bag.Close();
    }
}

TEST_F(HolderTest, AMergeTheRowRefusesLeavesTheWholeStackOnTheCursor)
{
    // Both records say stackable, but the sword's row stacks fewer than 2.
    auto& bag = Of<IItem::IBag>();
    auto& cursor = Of<IItem::ICursor>();
    IItem* held = Make(Items::kSword, 1);
    IItem* arriving = Make(Items::kSword, 1);
    bag.PutItem({0, 0, 0}, held);
    cursor.PutArticle(arriving);
    EXPECT_EQ(bag.CheckPutItem({0, 0, 0}, &cursor), Click::STACK);
    // The answer is STACK even though nothing was merged. A caller that wants to know has to look
    // at what the cursor still holds.
    EXPECT_EQ(bag.ExchangeWithCursor({0, 0, 0}, &cursor), Click::STACK);
    EXPECT_EQ(cursor.GetArticle(), arriving);
    EXPECT_TRUE(arriving->IsOpen());
    EXPECT_EQ(bag.GetItem({0, 0, 0}), held);
}

TEST_F(HolderTest, StackMergesAWholeStackIntoTheFirstStackWithRoomForIt)
{
    auto& bag = Of<IItem::IBag>();
    IItem* full = Make(Items::kPotion, 18);
    IItem* roomy = Make(Items::kPotion, 10);
    bag.PutItem({0, 0, 0}, full);
    bag.PutItem({1, 0, 0}, roomy);
    IItem* five = Make(Items::kPotion, 5);
    // 18 + 5 would pass the limit of 20, so the first stack is skipped and the second becomes 10 +
    // 5 = 15. Stack does not divide an arriving stack, unlike a click.
    EXPECT_TRUE(bag.CanStack(five));
    const std::uint32_t live = itemPool.Count();
    // On success the arriving item goes back to the pool, so the pointer to it is dead from here
    // on.
    EXPECT_TRUE(bag.Stack(five));
    EXPECT_EQ(roomy->GetRecord()->byStackCount, 15);
    EXPECT_EQ(full->GetRecord()->byStackCount, 18);
    EXPECT_EQ(itemPool.Count(), live - 1);

    IItem* six = Make(Items::kPotion, 6);
    // 18 + 6 = 24 and 15 + 6 = 21 are both too many. There are 9 free units in all, but none of
    // them is used and the 6 stay whole.
    EXPECT_FALSE(bag.CanStack(six));
    EXPECT_FALSE(bag.Stack(six));
    EXPECT_EQ(six->GetRecord()->byStackCount, 6);
    EXPECT_FALSE(bag.CanStack(nullptr));
    EXPECT_TRUE(bag.Insert(six));
    EXPECT_TRUE(bag.HasItem(six));
}

TEST_F(HolderTest, StackPickPutsTheSplitOntoAnEmptyCursorOnly)
{
    auto& bag = Of<IItem::IBag>();
    auto& cursor = Of<IItem::ICursor>();
    IItem* stack = Make(Items::kPotion, 5);
    bag.PutItem({0, 3, 3}, stack);
    // The split is a new item and draws its serial from the random source. The script makes that
    // number known.
    random.Script({77});
    ASSERT_TRUE(bag.StackPick({0, 3, 3}, &cursor, 2));
    IItem* picked = Framework::Article::Item::HeldItem(&cursor);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetRecord()->byStackCount, 2);
    EXPECT_EQ(picked->GetSerial(), 77u);
    EXPECT_EQ(stack->GetRecord()->byStackCount, 3);

    const std::uint32_t live = itemPool.Count();
    // The cursor is checked before anything is split: neither the stack nor the number of live
    // items has changed.
    EXPECT_FALSE(bag.StackPick({0, 3, 3}, &cursor, 1)) << "the cursor holds the first split";
    EXPECT_EQ(stack->GetRecord()->byStackCount, 3);
    EXPECT_EQ(itemPool.Count(), live);
    EXPECT_EQ(cursor.GetArticle(), picked);
    EXPECT_FALSE(bag.StackPick({0, 3, 3}, nullptr, 1));

    cursor.Close();
    // Asking for all 3 of 3 is refused and reported, as at least one has to stay in the bag.
    // Taking a whole stack is done with an ordinary click.
    EXPECT_FALSE(bag.StackPick({0, 3, 3}, &cursor, 3));
    EXPECT_EQ(Lines("Package::StackPick : byCount <= byStackCount + 1\n"), 1);
    EXPECT_EQ(cursor.GetArticle(), nullptr);
}

TEST_F(HolderTest, RestoreGivesBackTheGridAndMoneyOfTheBackup)
{
    auto& bag = Of<IItem::IBag>();
    IItem* sword = Make(Items::kSword);
    IItem* shield = Make(Items::kShield);
    bag.PutItem({0, 0, 0}, sword);
    bag.PutItem({0, 5, 0}, shield);
    bag.GetAccount()->Set(1000);
    // Remembers which item lies where, and the money. The items themselves are not copied, so they
    // have to stay alive until the Restore.
    EXPECT_TRUE(bag.Backup());

    IItem* popped = bag.PopItem({0, 0, 1});
    EXPECT_EQ(popped, sword);
    IItem* potion = Make(Items::kPotion, 4);
    // Lies where the sword was, so the Restore has to clear the place and not merely add the
    // missing item.
    bag.PutItem({0, 0, 0}, potion);
    bag.GetAccount()->Spend(300);
    EXPECT_TRUE(bag.Restore());
    EXPECT_EQ(Walk(bag), (std::vector<IItem*>{sword, shield}));
    EXPECT_EQ(bag.GetItem({0, 0, 2}), sword);
    EXPECT_EQ(Money(bag), 1000u);

    // The backup is gone with its money: a second Restore changes nothing.
    bag.PopItem({0, 5, 0});
    bag.GetAccount()->Set(20);
    // A backup serves for one Restore. With none left, the call answers false and touches neither
    // the grid nor the 20.
    EXPECT_FALSE(bag.Restore());
    EXPECT_EQ(Walk(bag), (std::vector<IItem*>{sword}));
    EXPECT_EQ(Money(bag), 20u);

    bag.Backup();
    bag.GetAccount()->Set(5);
    // Dropping the backup accepts the changes made since: the 5 stays.
    bag.DropBackup();
    EXPECT_FALSE(bag.Restore());
    EXPECT_EQ(Money(bag), 5u);
}

TEST_F(HolderTest, ClosingTheBagGivesItsItemsBackAndKeepsTheMoney)
{
    auto& bag = Of<IItem::IBag>();
    bag.PutItem({0, 0, 0}, Make(Items::kSword));
    bag.PutItem({1, 0, 0}, Make(Items::kHelmet));
    bag.GetAccount()->Set(777);
    bag.Backup();
    Framework::Article::Item::Bag::Bag other;
    // Copies the layout and not the items, so for a moment both bags point to the same two.
    bag.CopyTo(other);
    EXPECT_EQ(Walk(other), Walk(bag)) << "the same items";
    // Taken out before the first bag closes. That Close gives the items back to the pool, and the
    // copy would still point to them.
    other.PopItem({0, 0, 0});
    other.PopItem({1, 0, 0});
    bag.Close();
    EXPECT_EQ(itemPool.Count(), 0u);
    EXPECT_TRUE(Walk(bag).empty());
    EXPECT_EQ(Money(bag), 777u);
    EXPECT_FALSE(bag.Restore()) << "closing forgets the backup";
}

TEST_F(HolderTest, TheBagInsertsAtTheFirstFreePlaceUntilItIsFull)
{
    auto& bag = Of<IItem::IBag>();
    IItem* first = Make(Items::kShield);
    EXPECT_TRUE(bag.CanInsert(first));
    ASSERT_TRUE(bag.Insert(first));
    IItem::IPackage::Place place;
    ASSERT_TRUE(bag.FindItemPlace(first, place));
    EXPECT_EQ(place.byX, 0);
    EXPECT_FALSE(bag.CheckRandomInsert(nullptr, place));
    EXPECT_FALSE(bag.Insert(nullptr));
    // 20 helmets of 2 x 2 fill the two pages' first four rows, and the fifth row is too low.
    int laid = 1;
    while (bag.Insert(Make(Items::kHelmet)))
        ++laid;
    // Five across, two down and two pages make 20. The helmet that was refused is not in the bag
    // and still belongs to the test.
    EXPECT_EQ(laid, 20);
    // The fifth row has room for single cells only, so a bag that is full for helmets still takes
    // a potion.
    EXPECT_TRUE(bag.CanInsert(Make(Items::kPotion)));
    EXPECT_FALSE(bag.HasItem(nullptr));
}

TEST_F(HolderTest, TheTradeWindowGivesNothingBackOnReset)
{
    auto& trade = Of<IItem::ITrade>();
    IItem* sword = Make(Items::kSword);
    ASSERT_TRUE(trade.PutItem({0, 9, 0}, sword));
    trade.GetAccount()->Set(40);
    trade.SetTradeState(3);
    IItem::IPackage::Place place;
    // Finds a place without laying the item, so the potion is not in the window when it closes.
    EXPECT_TRUE(trade.CheckRandomInsert(Make(Items::kPotion), place));
    EXPECT_FALSE(trade.CheckRandomInsert(nullptr, place));
    // Forgets the items and does not release them. Both stay counted in the pool, and whoever
    // really holds them must give them back. Money and state return to 0, whereas the bag keeps
    // its money.
    trade.Close();
    EXPECT_TRUE(Walk(trade).empty());
    EXPECT_TRUE(sword->IsOpen()) << "the item belongs elsewhere";
    EXPECT_EQ(itemPool.Count(), 2u);
    EXPECT_EQ(Money(trade), 0u);
    EXPECT_EQ(trade.GetTradeState(), 0);
}

TEST_F(HolderTest, StorageClicksLayAndSwapButNeitherJoinNorMerge)
{
    auto& storage = Of<IItem::IStorage>();
    auto& cursor = Of<IItem::ICursor>();
    IItem* held = Make(Items::kPotion, 10);
    storage.PutItem({1, 9, 9}, held);
    IItem* arriving = Make(Items::kPotion, 5);
    cursor.PutArticle(arriving);
    // The storage answers only whether something moved. Here it is false and both stacks keep
    // their counts.
    EXPECT_FALSE(storage.ExchangeWithCursor({1, 9, 9}, &cursor)) << "a stack over a stack of the same index";
    EXPECT_EQ(held->GetRecord()->byStackCount, 10);
    EXPECT_EQ(cursor.GetArticle(), arriving);

    IItem* sword = Make(Items::kSword, 0, 1);
    storage.PutItem({0, 0, 0}, sword);
    cursor.PopArticle();
    IItem* stone = Make(Items::kStone);
    cursor.PutArticle(stone);
    // The check still says JOIN, so its answer alone does not mean that the storage will act on
    // the click.
    EXPECT_EQ(storage.CheckPutItem({0, 0, 1}, &cursor), Click::JOIN);
    EXPECT_FALSE(storage.ExchangeWithCursor({0, 0, 1}, &cursor));
    EXPECT_EQ(sword->GetRecord()->wSocket[0], 0);

    EXPECT_TRUE(storage.ExchangeWithCursor({0, 5, 5}, &cursor));
    EXPECT_EQ(storage.GetItem({0, 5, 5}), stone);
    EXPECT_TRUE(storage.ExchangeWithCursor({0, 0, 2}, &cursor)) << "picks the sword up";
    EXPECT_EQ(cursor.GetArticle(), sword);
    // The sword needs rows 5 to 7 in this column and meets the stone in the first of them, so the
    // two change places.
    EXPECT_TRUE(storage.ExchangeWithCursor({0, 5, 5}, &cursor)) << "swaps it with the stone";
    EXPECT_EQ(cursor.GetArticle(), stone);
    EXPECT_FALSE(storage.ExchangeWithCursor({0, 0, 0}, nullptr));
}

TEST_F(HolderTest, TheStorageNamesTheItemAClickWouldTakeOutAndItsFee)
{
    auto& storage = Of<IItem::IStorage>();
    auto& cursor = Of<IItem::ICursor>();
    SetStorageCost(10);
    IItem* great = Make(Items::kGreatSword); // 2 x 3
    // The fee goes by area: 2 x 3 cells at 10 each make 60. No item costs nothing.
    EXPECT_EQ(storage.StorageCost(great), 60u);
    EXPECT_EQ(storage.StorageCost(nullptr), 0u);

    IItem* potion = Make(Items::kPotion, 2);
    storage.PutItem({0, 1, 2}, potion);
    EXPECT_EQ(storage.GetCoveredItem({0, 1, 1}, &cursor), nullptr) << "an empty cursor over a free place";
    EXPECT_EQ(storage.GetCoveredItem({0, 1, 2}, &cursor), potion);
    cursor.PutArticle(great);
    // The great sword would cover columns 0 and 1, rows 0 to 2. The potion lies in column 1, row
    // 2, so every cell has to be searched and not just the one clicked.
    EXPECT_EQ(storage.GetCoveredItem({0, 0, 0}, &cursor), potion) << "found in the footprint's last cell";
    EXPECT_EQ(storage.GetCoveredItem({0, 5, 0}, &cursor), nullptr) << "a free footprint";
    EXPECT_EQ(storage.GetCoveredItem({0, 9, 0}, &cursor), nullptr) << "a footprint leaving the page";
    // Taken off first, because a cursor that holds something refuses the money.
    cursor.PopArticle();
    cursor.PutArticle(MakeMoney(9));
    EXPECT_EQ(storage.GetCoveredItem({0, 1, 2}, &cursor), nullptr);
    cursor.Close();

    storage.GetAccount()->Set(500);
    // Unlike the bag, the storage empties its money as well when it closes. Its items go back to
    // the pool.
    storage.Close();
    EXPECT_EQ(Money(storage), 0u);
    EXPECT_TRUE(Walk(storage).empty());
    EXPECT_FALSE(potion->IsOpen());
}

TEST_F(HolderTest, TheStoreKeepsItsMoneyAndTitleWhenClosed)
{
    auto& store = Of<IItem::IStore>();
    EXPECT_STREQ(store.GetTitle(), "");
    // 24 characters are the most a title can have, so this one must come back whole.
    const std::string longest(24, 'a');
    store.SetTitle(longest.c_str());
    EXPECT_EQ(store.GetTitle(), longest);
    // One more is not cut down to fit. The title before it is lost too, so a caller who wants to
    // keep the old one has to check the length first.
    store.SetTitle(std::string(25, 'b').c_str());
    EXPECT_STREQ(store.GetTitle(), "") << "a title too long leaves it empty";
    store.SetTitle("Swords cheap");

    IItem* sword = Make(Items::kSword);
    // The price is stored with the item, so it can be read again below from whatever the store
    // answers for that place.
    sword->SetPrice(4500);
    ASSERT_TRUE(store.Insert(sword));
    EXPECT_TRUE(store.CanInsert(Make(Items::kHelmet)));
    EXPECT_TRUE(store.HasItem(sword));
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.GetItem({0, 0, 2})->GetPrice(), 4500);
    store.GetAccount()->Add(900);
    // Closing gives up the goods only. The 900 taken in and the title outlast it, so the store can
    // open again under the same name.
    store.Close();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(sword->IsOpen());
    EXPECT_EQ(Money(store), 900u);
    EXPECT_STREQ(store.GetTitle(), "Swords cheap");
}

} // namespace
