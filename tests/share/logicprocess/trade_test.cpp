// The trade operations: offers, the partner's offer, taking it over, and the end of a trade with
// its duplicate scan.

#include <gtest/gtest.h>

#include <string>

#include "item_articles.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/item/itrade.h"
#include "share/logicobject/creature/tradepc/provider.h"
#include "share/logicprocess/perform/trade.h"

namespace {

using Framework::Article::IItem;
namespace Perform = Framework::Perform;
using TradePlace = IItem::IPackage::Place;

// Bag, suit and trade are articles of the same player, reached through Of. The operations under
// test work on that player, and partners makes the second player where a test needs one.
class TradeTest : public ItemArticleTest {
protected:
    IItem::IBag& Bag() { return Of<IItem::IBag>(); }
    IItem::ITrade& Trade() { return Of<IItem::ITrade>(); }
    TradePlace BagPlaceOf(IItem* item)
    {
        // An item that is not in the bag fails the test here, and the place returned is then just
        // the default one.
        TradePlace place;
        EXPECT_TRUE(Bag().FindItemPlace(item, place));
        return place;
    }

    Perform::Article::Item::Trade::Reference::Provider reference;
    Framework::Creature::TradePC::Factory partners;
};

TEST_F(TradeTest, OffersAreRefusedTwiceForTokensAndSparePlaces)
{
    IItem* sword = Make(Items::kSword);
    IItem* token = Make(Gear::kToken);
    ASSERT_TRUE(Bag().Insert(sword));
    ASSERT_TRUE(Bag().Insert(token));
    // Offering marks the sword as traded but leaves it in its bag place, so BagPlaceOf still finds
    // it for the second attempt.
    EXPECT_TRUE(Perform::BagItemPick::Execute(*pc, BagPlaceOf(sword)));
    EXPECT_TRUE(sword->IsTraded());
    EXPECT_FALSE(Perform::BagItemPick::Execute(*pc, BagPlaceOf(sword))) << "offered already";
    EXPECT_FALSE(Perform::BagItemPick::Execute(*pc, BagPlaceOf(token))) << "type code 4";
    // No item lies at this place. That is refused too, and it is the one refusal here that the
    // message below stands for.
    EXPECT_FALSE(Perform::BagItemPick::Execute(*pc, {1, 9, 4}));
    EXPECT_EQ(Lines("BagItemPick::Execute : pItem is NULL\n"), 1);
    for (std::uint8_t place : {13, 15, 17})
        EXPECT_FALSE(Perform::SuitItemToTrade(*pc, place)) << int(place);

    EXPECT_FALSE(Perform::TakeBackTradeItem(*pc, {0, 9, 4}));
    // The sword went to the first place of the trade. Taking it back clears the traded mark,
    // without which it could not be offered again.
    EXPECT_TRUE(Perform::TakeBackTradeItem(*pc, {0, 0, 0}));
    EXPECT_FALSE(sword->IsTraded());
    EXPECT_TRUE(Perform::BagItemPick::Execute(*pc, BagPlaceOf(sword))) << "offerable again";
    // Cancelling clears the mark and empties the trade; the bag needs no restoring because the
    // item stayed there.
    Perform::CancelTrade::Execute(*pc);
    EXPECT_FALSE(sword->IsTraded());
    EXPECT_EQ(Trade().First(), nullptr);
    EXPECT_TRUE(Bag().HasItem(sword));
}

TEST_F(TradeTest, ReceivingThePartnersOfferMovesItemsAndMoney)
{
    Framework::Creature::ITradePC* partner = partners.Create(1, nullptr);
    // The partner's offer arrives as a record, not as an object, and the pick makes the item from
    // it.
    Framework::Article::ItemRecord potions;
    potions.wIndex = Items::kPotion;
    potions.bStackable = 1;
    potions.byStackCount = 3;
    EXPECT_TRUE(Perform::SuitItemPick::Execute(*partner, 1, {0, 5, 5}, potions));
    // No item has the index 9999, so opening the item fails. The message below is matched with its
    // spelling.
    potions.wIndex = 9999;
    EXPECT_FALSE(Perform::SuitItemPick::Execute(*partner, 1, {}, potions));
    EXPECT_EQ(Lines("ChangeOtherItem : Execute - pItem->Open == FLASE \n"), 1);
    auto* offer = partner->GetArticleOf<IItem::ITrade>();
    offer->GetAccount()->Set(1000);
    Bag().GetAccount()->Set(500);
    Trade().GetAccount()->Set(200);
    ASSERT_TRUE(Perform::ReceiveTrade(*pc, *offer));
    // Own money plus the partner's offer less the own offer: 500 + 1000 - 200 = 1300.
    EXPECT_EQ(*Bag().GetAccount()->Get(), 1300u);
    ASSERT_NE(Bag().First(), nullptr);
    EXPECT_EQ(Bag().First()->GetIndex(), Items::kPotion);
    EXPECT_EQ(Bag().First()->GetRecord()->byStackCount, 3);
    // The offer is emptied before the partner goes back to the factory, under the same key 1 it
    // was created with.
    offer->Reset();
    partners.Release(1, partner);
}

TEST_F(TradeTest, AnItemHeldTwiceIsReplacedByACopy)
{
    IItem* helmet = Make(Items::kHelmet);
    ASSERT_TRUE(Of<IItem::ISuit>().Equip(helmet));
    // PutItem is given an object that is already worn, which sets up the duplicate the end of the
    // trade has to find.
    ASSERT_TRUE(Bag().PutItem({0, 0, 0}, helmet)) << "the same object in the bag too";
    Perform::EndTrade::Execute(*pc);
    // The suit keeps the original and the bag gets the new object. The copy has the same serial
    // and index, so the pointer is what tells them apart.
    IItem* copy = Bag().GetItem({0, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, helmet);
    EXPECT_EQ(copy->GetSerial(), 123456789u);
    EXPECT_EQ(copy->GetIndex(), Items::kHelmet);
    EXPECT_TRUE(Of<IItem::ISuit>().HasItem(helmet));
    // Forgets what was tracked so far, after which the helmet is accepted as new.
    reference.Clear();
    EXPECT_TRUE(reference.Track(helmet));
}

} // namespace
