// The equipment places, the player character's suit with its summary and option values, the look
// and style that follow the worn items, and the item rules that take the creature.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "item_articles.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/item/list/provider.h"
#include "share/logicobject/creature/monster/provider.h"

namespace {

using Framework::Article::IItem;
using Worn = IItem::ISuit::Place;
using Answer = IItem::IPackage::Test;
using Room = IItem::IFacade::Room;

class SuitTest : public ItemArticleTest {
protected:
    IItem::ISuit& Suit() { return Of<IItem::ISuit>(); }
    IItem::ICursor& Cursor() { return Of<IItem::ICursor>(); }

    // Puts a new item of the index into the place, whatever the place accepts.
    IItem* Wear(std::uint8_t place, std::uint16_t index, std::uint8_t stack = 0)
    {
        IItem* item = Make(index, stack);
        // Put does not ask the place's rule or the wearer's level, so a test can set up any
        // combination, but it does refuse a place that is taken. The place is printed as an int
        // because a std::uint8_t would print as a character.
        EXPECT_TRUE(Suit().Put(place, item)) << int{place};
        return item;
    }

    // The answer of a click at the place with a new item of the index on the cursor (none for 0).
    Answer Offer(std::uint8_t place, std::uint16_t index)
    {
        IItem::ICursor& cursor = Cursor();
        // The cursor is emptied before and after, so the answer depends on the worn items and the
        // item offered, not on what an earlier step left on the cursor.
        cursor.PopArticle();
        if (index != 0)
            cursor.PutArticle(Make(index));
        // TestPlace only answers and moves nothing, so one suit can be asked many times in a row.
        const Answer answer = Suit().TestPlace(place, &cursor);
        cursor.PopArticle();
        return answer;
    }
};

TEST_F(SuitTest, EachPlaceTakesTheItemsOfItsRule)
{
    struct Case {
        std::uint8_t place;
        std::uint16_t offered;
        Answer expected;
    };
    // The suit stays empty through the whole table, so no row is influenced by an item worn
    // elsewhere; the pairing of hands has a test of its own.
    const Case cases[] = {
        {Worn::SLOT_0, Items::kRing, Answer::FREE},
        {Worn::SLOT_3, Gear::kEarring, Answer::FREE},
        {Worn::SLOT_1, Items::kHelmet, Answer::BLOCKED},
        {Worn::HAND_0, Items::kSword, Answer::FREE},
        {Worn::HAND_1, Items::kSword, Answer::FREE},
        {Worn::HAND_1, Items::kArrows, Answer::BLOCKED}, // ammunition alone
        {Worn::HAND_0, Items::kShield, Answer::FREE},
        {Worn::HAND_0, Items::kPotion, Answer::BLOCKED},
        {Worn::OPTION_0, Items::kRing, Answer::BLOCKED},
        {Worn::OPTION_1, Items::kSword, Answer::BLOCKED},
        {Worn::HELMET, Items::kHelmet, Answer::FREE},
        {Worn::COAT, Items::kHelmet, Answer::BLOCKED},
        {Worn::GLOVES, Gear::kGloves, Answer::FREE},
        {Worn::BOOTS, Gear::kGloves, Answer::BLOCKED},
        {Worn::BOOTS, Gear::kBoots, Answer::FREE},
        {Worn::SPARE_HAND_1, Items::kBow, Answer::FREE},
        {Worn::HELMET, 0, Answer::BLOCKED}, // an empty cursor over an empty place
        {Worn::MAX, Items::kRing, Answer::BLOCKED},
        {Worn::COAT, Gear::kCoat, Answer::BLOCKED}, // level 20 required
    };
    for (const Case& c : cases)
        EXPECT_EQ(Offer(c.place, c.offered), c.expected) << int{c.place} << " " << c.offered;

    // The arguments are class, level, strength, dexterity and spirit. They meet the coat's needs
    // exactly, so the answer changes from BLOCKED to FREE without any change to the suit.
    SetCharacter(1, 20, 50, 40, 30);
    EXPECT_EQ(Offer(Worn::COAT, Gear::kCoat), Answer::FREE) << "the wearer now meets the coat's needs";
    Wear(Worn::HELMET, Items::kHelmet);
    // The same empty cursor gave BLOCKED over the empty place in the table; with a helmet worn the
    // answer is COVERED, as there is now something to take off.
    EXPECT_EQ(Offer(Worn::HELMET, 0), Answer::COVERED);
    EXPECT_EQ(Offer(Worn::HELMET, Items::kHelmet), Answer::SWAP);

    Cursor().PutArticle(MakeMoney(10));
    EXPECT_EQ(Suit().TestPlace(Worn::SLOT_0, &Cursor()), Answer::BLOCKED) << "money";
    // The exchange obeys the same rule as the test and leaves the place empty, so money cannot get
    // in by skipping TestPlace.
    EXPECT_FALSE(Suit().ExchangeWithCursor(Worn::SLOT_0, &Cursor()));
    EXPECT_EQ(Suit().GetItem(Worn::SLOT_0), nullptr);
}

TEST_F(SuitTest, OnlyOneSingleAccessoryIsWornAtATime)
{
    IItem* ring = Wear(Worn::SLOT_0, Items::kRing);
    // Slot 2 is empty and would take a ring by its own rule; the ring worn in slot 0 is what
    // blocks it.
    EXPECT_EQ(Offer(Worn::SLOT_2, Items::kRing), Answer::BLOCKED);
    // The ring in the clicked place is left out of the check, since the swap takes it off.
    EXPECT_EQ(Offer(Worn::SLOT_0, Items::kRing), Answer::SWAP) << "in the place of the one worn";
    EXPECT_EQ(Offer(Worn::SLOT_2, Gear::kEarring), Answer::FREE);

    IItem* other = Make(Items::kRing);
    // 99 is not a place; it shows that a failed search leaves the output untouched, so a caller
    // must look at the result before using the number.
    std::uint8_t place = 99;
    EXPECT_FALSE(Suit().FindEquipPlace(other, place));
    EXPECT_EQ(place, 99);
    Wear(Worn::SLOT_1, Gear::kEarring);
    EXPECT_TRUE(Suit().FindEquipPlace(Make(Gear::kEarring), place));
    EXPECT_EQ(place, Worn::SLOT_2) << "the first empty place that takes it";

    // The limit does not hinder a swap of one ring for the other: the new one is worn and the old
    // one ends up on the cursor.
    Cursor().PutArticle(other);
    EXPECT_TRUE(Suit().ExchangeWithCursor(Worn::SLOT_0, &Cursor()));
    EXPECT_EQ(Suit().GetItem(Worn::SLOT_0), other);
    EXPECT_EQ(Cursor().GetArticle(), ring);
}

TEST_F(SuitTest, AHandPairsWithPlaceFourOrWithPlaceFive)
{
    // The item already in each place (0 for none), then the place offered the sword.
    struct Case {
        std::uint16_t hand4, hand5, spare13, spare14;
        std::uint8_t place;
        Answer expected;
    };
    // The second hand and both spare hands are checked against place 4, and place 4 is checked
    // against place 5. The two spare hands are not checked against each other: a great sword in
    // one leaves the other FREE. In the ninth row the great sword sits in the very place that is
    // offered the sword, so it does not count and the answer is SWAP.
    const Case cases[] = {
        {Items::kGreatSword, 0, 0, 0, Worn::HAND_1, Answer::BLOCKED},
        {Items::kGreatSword, 0, 0, 0, Worn::SPARE_HAND_0, Answer::BLOCKED},
        {Items::kGreatSword, 0, 0, 0, Worn::SPARE_HAND_1, Answer::BLOCKED},
        {Items::kShield, 0, 0, 0, Worn::SPARE_HAND_0, Answer::FREE},
        {0, Items::kGreatSword, 0, 0, Worn::HAND_0, Answer::BLOCKED},
        {0, Items::kGreatSword, 0, 0, Worn::SPARE_HAND_0, Answer::FREE},
        {0, 0, Items::kGreatSword, 0, Worn::SPARE_HAND_1, Answer::FREE},
        {0, 0, 0, Items::kGreatSword, Worn::SPARE_HAND_0, Answer::FREE},
        {Items::kSword, 0, Items::kGreatSword, 0, Worn::SPARE_HAND_0, Answer::SWAP},
        {Items::kShield, Items::kSword, 0, 0, Worn::HAND_1, Answer::SWAP},
    };
    const std::uint8_t places[] = {Worn::HAND_0, Worn::HAND_1, Worn::SPARE_HAND_0, Worn::SPARE_HAND_1};
    for (const Case& c : cases) {
        // The order must match that of places, since one index is used for both.
        const std::uint16_t held[] = {c.hand4, c.hand5, c.spare13, c.spare14};
        for (std::uint32_t i = 0; i < 4; ++i) {
            if (held[i] != 0)
                Wear(places[i], held[i]);
        }
        EXPECT_EQ(Offer(c.place, Items::kSword), c.expected) << c.hand4 << " " << c.hand5 << " " << c.spare13 << " "
                                                             << c.spare14 << " to " << int{c.place};
        // Closing gives the worn items back and empties the suit; without it the next row would
        // start with the hands of this one.
        Suit().Close();
    }

    IItem* sword = Wear(Worn::HAND_0, Items::kSword);
    std::uint8_t place = 0;
    // Place 4 holds the sword, so the shield goes to the other hand.
    EXPECT_TRUE(Suit().FindEquipPlace(Make(Items::kShield), place));
    EXPECT_EQ(place, Worn::HAND_1);
    EXPECT_FALSE(Suit().FindEquipPlace(Make(Items::kGreatSword), place)) << "a pair the rules refuse";
    // A sword in the first hand does not make a place for arrows; the next test has a bow there.
    EXPECT_FALSE(Suit().CanEquip(Make(Items::kArrows)));
    // The searches above only answer; the worn sword has not moved.
    EXPECT_EQ(Suit().GetItem(Worn::HAND_0), sword);
}

TEST_F(SuitTest, ArrowsMergeIntoTheStackInTheHandAndTheCursorKeepsTheRest)
{
    Wear(Worn::HAND_0, Items::kBow);
    IItem* quiver = Wear(Worn::HAND_1, Items::kArrows, 10);
    // 10 + 95 = 105 is more than a stack of 100 holds, so the merge fills the quiver and leaves 5
    // on the cursor.
    IItem* arriving = Make(Items::kArrows, 95);
    Cursor().PutArticle(arriving);
    EXPECT_EQ(Suit().TestPlace(Worn::HAND_1, &Cursor()), Answer::STACK);
    EXPECT_TRUE(Suit().ExchangeWithCursor(Worn::HAND_1, &Cursor()));
    EXPECT_EQ(Suit().GetItem(Worn::HAND_1), quiver);
    EXPECT_EQ(quiver->GetRecord()->byStackCount, 100);
    EXPECT_EQ(Cursor().GetArticle(), arriving);
    EXPECT_EQ(arriving->GetRecord()->byStackCount, 5);

    EXPECT_EQ(Suit().TestPlace(Worn::HAND_1, &Cursor()), Answer::STACK) << "a full stack still tests as a merge";
    // The click answers true although nothing moves, so true does not mean that the stacks
    // changed.
    EXPECT_TRUE(Suit().ExchangeWithCursor(Worn::HAND_1, &Cursor()));
    EXPECT_EQ(Suit().GetItem(Worn::HAND_1), quiver) << "a full stack takes nothing and keeps its place";
    EXPECT_EQ(Cursor().GetArticle(), arriving);
    EXPECT_EQ(arriving->GetRecord()->byStackCount, 5);

    // With 90 in the quiver there is room for all 5, which gives 95. The arriving stack is emptied
    // and released by the exchange, so its pointer must not be used afterwards.
    quiver->SetStackCount(90);
    // Counted right before the exchange, because the helpers above took their items from the same
    // pool.
    const std::uint32_t live = itemPool.Count();
    EXPECT_TRUE(Suit().ExchangeWithCursor(Worn::HAND_1, &Cursor()));
    EXPECT_EQ(quiver->GetRecord()->byStackCount, 95);
    EXPECT_EQ(Cursor().GetArticle(), nullptr);
    EXPECT_EQ(itemPool.Count(), live - 1) << "the emptied stack went back to the pool";
}

TEST_F(SuitTest, AClickExchangesThePlacesItemWithTheCursors)
{
    IItem* helmet = Make(Items::kHelmet);
    Cursor().PutArticle(helmet);
    EXPECT_TRUE(Suit().ExchangeWithCursor(Worn::HELMET, &Cursor()));
    EXPECT_EQ(Suit().GetItem(Worn::HELMET), helmet);
    EXPECT_EQ(Cursor().GetArticle(), nullptr);
    // The look is refreshed by the exchange itself; no separate call is needed, neither here nor
    // when the helmet comes off.
    EXPECT_EQ(Of<Framework::Article::IShape::IManager>().GetValue()->GetShape()->wHelmet, Items::kHelmet);

    EXPECT_TRUE(Suit().ExchangeWithCursor(Worn::HELMET, &Cursor())) << "an empty cursor takes it off";
    EXPECT_EQ(Cursor().GetArticle(), helmet);
    EXPECT_EQ(Suit().GetItem(Worn::HELMET), nullptr);
    EXPECT_EQ(Of<Framework::Article::IShape::IManager>().GetValue()->GetShape()->wHelmet, 0);

    // A refused click leaves the helmet on the cursor: once because it does not fit the coat's
    // place, once because no cursor was given.
    EXPECT_FALSE(Suit().ExchangeWithCursor(Worn::COAT, &Cursor()));
    EXPECT_FALSE(Suit().ExchangeWithCursor(Worn::HELMET, nullptr));
    EXPECT_EQ(Cursor().GetArticle(), helmet);
}

TEST_F(SuitTest, ThePlaceListHoldsEachPlaceOnceInAscendingOrder)
{
    Framework::Article::Item::List::Provider list;
    // All eighteen numbers in mixed order, so the ascending walk below cannot simply follow the
    // order of registration.
    const std::uint8_t order[] = {0, 1, 2, 3, 8, 9, 10, 11, 12, 6, 7, 4, 5, 15, 16, 17, 13, 14};
    for (std::uint8_t number : order)
        EXPECT_TRUE(list.Register(number));
    EXPECT_TRUE(debugOutput.empty());
    // A number registered twice is refused and writes a debug line; the first registration stays,
    // as the walk still meets 9 once.
    EXPECT_FALSE(list.Register(9));
    EXPECT_EQ(Lines("LogicObjet Article Item List ePlace Register FAILED\n"), 1);
    EXPECT_FALSE(list.Register(18)) << "no such place";

    std::vector<int> walked;
    for (IItem::IList::IPlace* place = list.First(); place != nullptr; place = list.Next()) {
        walked.push_back(place->GetKind());
        EXPECT_TRUE(place->IsEnabled());
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));

    // Belt places take type codes 1 to 3; a number without a place answers nothing.
    Framework::Article::Item::List::Provider belt;
    // This list has one place only, so each question about HAND_0 below meets a number that was
    // never registered.
    belt.Register(Worn::BELT_0);
    EXPECT_EQ(belt.TestPlace(Worn::BELT_0, Make(Items::kStone)), Answer::BLOCKED);
    EXPECT_EQ(belt.TestPlace(Worn::HAND_0, Make(Items::kSword)), Answer::BLOCKED);
    EXPECT_EQ(belt.Get(Worn::HAND_0), nullptr);
    // The refused sword is not taken over and stays with the caller.
    EXPECT_FALSE(belt.Put(Worn::HAND_0, Make(Items::kSword)));
    EXPECT_FALSE(belt.IsEnabled(Worn::HAND_0));

    // A copy holds the same items; a detach gives nothing back, a release does.
    IItem* ring = Make(Items::kRing);
    ASSERT_TRUE(list.Put(Worn::SLOT_1, ring));
    // Copying fills only places that the target has and does not register new ones.
    list.CopyTo(belt);
    EXPECT_EQ(belt.Get(Worn::SLOT_1), nullptr) << "the belt list has no place 1";
    Framework::Article::Item::List::Provider copy;
    copy.Register(Worn::SLOT_1);
    list.CopyTo(copy);
    EXPECT_EQ(copy.Get(Worn::SLOT_1), ring);
    // After the copy both lists point to the same ring. The copy has to let go of it without
    // releasing, or the item would be given back twice.
    copy.DetachAll();
    EXPECT_TRUE(ring->IsOpen());
    list.ReleaseAll();
    // An item is open from its creation until it is given back to the pool, so this shows that
    // ReleaseAll did more than empty the places.
    EXPECT_FALSE(ring->IsOpen());
    EXPECT_EQ(list.Get(Worn::SLOT_1), nullptr);
}

TEST_F(SuitTest, EveryChangeOfTheWornItemsMarksTheSummaryForRecomputing)
{
    Wear(Worn::HAND_0, Gear::kShortSword);
    EXPECT_EQ(Suit().GetSummary()->dwHand4Max, 20u);
    // The wearer is no longer allowed to use the sword, but a change of character does not mark
    // the summary. Code that changes class, level or stats gets the old figures until a worn item
    // changes.
    SetCharacter(9, 10, 100, 100, 100); // the row is for classes 0 to 3
    EXPECT_EQ(Suit().GetSummary()->dwHand4Max, 20u) << "kept until the worn items change";
    // Nothing is taken off here, yet the pop marks the summary: the next read leaves out the sword
    // that class 9 cannot use, and its maximum falls from 20 to 0.
    EXPECT_EQ(Suit().Pop(Worn::HELMET), nullptr);
    EXPECT_EQ(Suit().GetSummary()->dwHand4Max, 0u) << "an empty place's pop recomputes too";
    EXPECT_EQ(Of<Framework::Article::IShape::IManager>().GetValue()->GetShape()->byClass, 9) << "and refreshes the look";
}

TEST_F(SuitTest, RestoreGivesBackThePlacesOfTheBackupOnce)
{
    IItem* sword = Wear(Worn::HAND_0, Items::kSword);
    // Without a backup the call must leave the suit as it is instead of emptying it.
    EXPECT_FALSE(Suit().Restore()) << "no backup";
    EXPECT_EQ(Suit().GetItem(Worn::HAND_0), sword);

    // A backup notes which item is in which place; it does not copy the items. One that is popped
    // in the meantime must stay alive until Restore puts the same pointer back.
    EXPECT_TRUE(Suit().Backup());
    IItem* taken = Suit().Pop(Worn::HAND_0);
    IItem* helmet = Wear(Worn::HELMET, Items::kHelmet);
    EXPECT_TRUE(Suit().Restore());
    EXPECT_EQ(Suit().GetItem(Worn::HAND_0), sword);
    EXPECT_EQ(Suit().GetItem(Worn::HELMET), nullptr);
    // The helmet came after the backup, so Restore takes it out of the suit without releasing it;
    // whoever put it on has to keep track of it.
    EXPECT_TRUE(helmet->IsOpen()) << "restoring gives nothing back";
    EXPECT_EQ(taken, sword);
    EXPECT_FALSE(Suit().Restore()) << "the backup is forgotten";

    Suit().Backup();
    // With the backup dropped, the pop that follows is final: Restore answers false and the hand
    // stays empty.
    Suit().DropBackup();
    Suit().Pop(Worn::HAND_0);
    EXPECT_FALSE(Suit().Restore());
    EXPECT_EQ(Suit().GetItem(Worn::HAND_0), nullptr);

    Suit().Put(Worn::HAND_0, sword);
    Suit().Backup();
    Suit().Close();
    EXPECT_FALSE(sword->IsOpen()) << "closing gives the worn items back";
    // Close forgets the backup as well. If it were kept, Restore would put the released sword back
    // into the hand.
    EXPECT_FALSE(Suit().Restore());
    EXPECT_FALSE(Suit().HasItem(sword));
}

TEST_F(SuitTest, AnEmptySuitSummaryHasOnlyItsTwoFixedOnes)
{
    const Framework::Article::EquipmentSummary& summary = *Suit().GetSummary();
    EXPECT_EQ(summary.dwField5, 1u);
    EXPECT_EQ(summary.byGrade, 1);
    // One sum covers the fields without a sign. The speeds and size rates below are checked one by
    // one, because a negative value could cancel a positive one.
    EXPECT_EQ(summary.byField1 + summary.dwDefenceMin + summary.dwDefenceMax + summary.byBlocking + summary.dwMagicalMin +
                  summary.dwMagicalMax + summary.dwPhysicalMin + summary.dwPhysicalMax + summary.dwHand4Min +
                  summary.dwHand4Max + summary.dwHand5Min + summary.dwHand5Max + summary.wAttackRating +
                  summary.byCritical + summary.byValue68 + summary.byHand4Weapon + summary.byHand5Weapon,
              0u);
    EXPECT_EQ(summary.chAttackSpeed, 0);
    EXPECT_EQ(summary.chMoveSpeed, 0);
    for (std::int8_t rate : summary.chSizeDamageRate)
        EXPECT_EQ(rate, 0);
}

TEST_F(SuitTest, TheSummaryAddsTheCountedItemsWithinTheirBounds)
{
    Wear(Worn::HAND_0, Gear::kShortSword);
    Wear(Worn::HAND_1, Gear::kMace);
    Wear(Worn::GLOVES, Gear::kGloves);
    Wear(Worn::BOOTS, Gear::kBoots);
    Wear(Worn::SPARE_HAND_0, Gear::kShortSword); // spare: not counted
    Wear(Worn::COAT, Gear::kCoat);               // level 20 required: not counted
    const Framework::Article::EquipmentSummary& summary = *Suit().GetSummary();
    // Each hand's weapon damage goes to the fields of its own hand, so the sword's 10 to 20 and
    // the mace's 4 to 6 are not mixed.
    EXPECT_EQ(summary.dwHand4Min, 10u);
    EXPECT_EQ(summary.dwHand4Max, 20u);
    EXPECT_EQ(summary.dwHand5Min, 4u);
    EXPECT_EQ(summary.dwHand5Max, 6u);
    EXPECT_EQ(summary.dwPhysicalMin, 1u) << "the gloves' only: the hands have their own fields";
    EXPECT_EQ(summary.dwPhysicalMax, 2u);
    EXPECT_EQ(summary.dwDefenceMin, 7u);
    EXPECT_EQ(summary.dwDefenceMax, 9u);
    EXPECT_EQ(summary.byHand4Weapon, 1);
    EXPECT_EQ(summary.byHand5Weapon, 1);
    // The hands average -60 and another -60 is added, which makes -120; the bound stops it at
    // -100.
    EXPECT_EQ(summary.chAttackSpeed, -100) << "(-50 - 70) / 2 - 60";
    EXPECT_EQ(summary.chMoveSpeed, -100) << "the boots' -120";
    EXPECT_EQ(summary.byGrade, 7);
    EXPECT_EQ(summary.byCritical, 100) << "60 + 60";
    // This value has gone past 100, where the critical sum above is cut from 120 to 100; the two
    // do not share a bound.
    EXPECT_EQ(summary.byValue68, 200);
    // 90 + 90 = 180 is cut to 100.
    EXPECT_EQ(summary.chSizeDamageRate[0], 100) << "90 + 90";
    EXPECT_EQ(summary.chSizeDamageRate[1], 0);

    SetCharacter(1, 20, 50, 40, 30);
    // Wearing the helmet is also what makes the summary recompute after SetCharacter; without it
    // the figures from before would be read.
    Wear(Worn::HELMET, Items::kHelmet);
    EXPECT_EQ(Suit().GetSummary()->dwPhysicalMin, 1u) << "the coat counts now but adds no damage";

    Suit().Close();
    Wear(Worn::HAND_0, Items::kShield);
    Wear(Worn::HAND_1, Items::kArrows, 5);
    // The hand flags tell whether a hand holds a weapon, not whether it holds something.
    EXPECT_EQ(Suit().GetSummary()->byHand4Weapon, 0) << "a shield";
    EXPECT_EQ(Suit().GetSummary()->byHand5Weapon, 0) << "ammunition";
    Suit().Close();
    Wear(Worn::HAND_1, Gear::kMace);
    // The empty hand is left out of the average. Dividing by two hands would give -35.
    EXPECT_EQ(Suit().GetSummary()->chAttackSpeed, -70) << "one hand's average";
}

TEST_F(SuitTest, OptionValuesComeFromTheCountedPlacesOnly)
{
    IItem* sword = Wear(Worn::HAND_0, Items::kSword); // fixed STAT_STR_ADD 3
    // The sword gets its one socket here, before the stone is set into socket 0.
    sword->GetRecord()->SockCount = 1;
    ASSERT_TRUE(sword->SetSocket(0, Items::kStone)); // STAT_STR_ADD 5
    Wear(Worn::SPARE_HAND_0, Items::kSword);
    Wear(Worn::HELMET, Items::kHelmet); // HP_MAX_ADD 30
    Framework::Article::OptionTotals totals;
    // A leftover value shows that the totals are overwritten and not added to: 3 + 5 must give 8,
    // not 1008. The sword in the spare hand would make it 11 if it counted.
    totals.nTotal[1] = 1000;
    Suit().FillOptionValues(totals);
    EXPECT_EQ(totals.nTotal[1], 8);
    EXPECT_EQ(totals.nTotal[8], 30);

    SetCharacter(7, 10, 100, 100, 100); // a class none of the rows allows
    // No worn item has changed, yet the new class shows at once: the option values are worked out
    // on each call, whereas the summary is kept until it is marked.
    Suit().FillOptionValues(totals);
    EXPECT_EQ(totals.nTotal[1], 0);
    EXPECT_EQ(totals.nTotal[8], 0);
}

TEST_F(SuitTest, TheLookAndStyleFollowTheWornWeapons)
{
    using Framework::Article::IStyle;
    struct Case {
        std::uint16_t hand4;
        std::uint8_t stack4;
        std::uint16_t hand5;
        std::uint16_t slot0, slot1;
        IStyle::Code style;
        int warnings;
    };
    // The look holds the weapons the other way round: slot 0 shows the item of HAND_1 and slot 1
    // that of HAND_0. The last row is a pair that Put accepts but the style refuses, so it falls
    // back to BAREHANDS.
    const Case cases[] = {
        {Items::kSword, 0, 0, 0, Items::kSword, IStyle::SWORD, 0},
        {Items::kArrows, 10, Items::kBow, Items::kBow, Items::kArrows, IStyle::BOW, 0},
        {Items::kSword, 0, Items::kSword, Items::kSword, Items::kSword, IStyle::DUAL, 0},
        {Gear::kLongSword, 0, Items::kShield, Items::kShield, Gear::kLongSword, IStyle::BAREHANDS, 1},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that the count of warnings below belongs to this row alone.
        debugOutput.clear();
        if (c.hand4 != 0)
            Wear(Worn::HAND_0, c.hand4, c.stack4);
        if (c.hand5 != 0)
            Wear(Worn::HAND_1, c.hand5);
        // The record is read straight after the items are put on; each Put has already brought
        // look and style up to date.
        const Framework::Article::ShapeRecord& shape = *Of<Framework::Article::IShape::IManager>().GetValue()->GetShape();
        EXPECT_EQ(shape.wWeapon[0], c.slot0) << c.hand4 << " " << c.hand5;
        EXPECT_EQ(shape.wWeapon[1], c.slot1) << c.hand4 << " " << c.hand5;
        EXPECT_EQ(Of<IStyle::IManager>().GetValue()->GetStyle()->dwCode, c.style) << c.hand4 << " " << c.hand5;
        EXPECT_EQ(Lines("Cannot Use with Shield\n"), c.warnings);
        Suit().Close();
    }
}

TEST_F(SuitTest, EquipEmptiesNoPlaceAndPutsAtTheFirstThatFits)
{
    IItem* gloves = Make(Gear::kGloves);
    EXPECT_TRUE(Suit().Equip(gloves));
    EXPECT_EQ(Suit().GetItem(Worn::GLOVES), gloves);
    EXPECT_TRUE(Suit().HasItem(gloves));
    EXPECT_EQ(Of<Framework::Article::IShape::IManager>().GetValue()->GetShape()->wGloves, Gear::kGloves);
    // Equip looks for an empty place and never swaps, so a second pair of gloves is refused and
    // the first stays on.
    EXPECT_FALSE(Suit().Equip(Make(Gear::kGloves))) << "the one gloves place is taken";
    EXPECT_FALSE(Suit().Equip(Make(Items::kPotion)));
    // Put skips the rules of a place but does not overwrite its item, which would otherwise be
    // lost without being released.
    EXPECT_FALSE(Suit().Put(Worn::GLOVES, Make(Gear::kGloves)));
    EXPECT_EQ(Suit().GetItem(Worn::GLOVES), gloves);
    EXPECT_FALSE(Suit().HasItem(nullptr));
}

// The item rules that ask the creature.
TEST_F(SuitTest, EquippingAsksForClassLevelAndForWornRowsTheStats)
{
    const IItem::IFacade& ruleFacade = rules;
    struct Case {
        std::uint8_t classNumber;
        std::uint16_t level, str, dex, spr;
        bool coat, elixir;
    };
    // The first row meets the coat's needs exactly and the next four each miss one of them by 1,
    // so every need is tested by itself. The sixth row changes only the class. The last two set
    // the elixir apart: it passes at level 30 with all stats at 0, and fails for class 0 at the
    // same level.
    const Case cases[] = {
        {1, 20, 50, 40, 30, true, false},
        {1, 19, 50, 40, 30, false, false},
        {1, 20, 49, 40, 30, false, false},
        {1, 20, 50, 39, 30, false, false},
        {1, 20, 50, 40, 29, false, false},
        {4, 20, 50, 40, 30, false, false},
        {1, 30, 0, 0, 0, false, true},
        {0, 30, 100, 100, 100, true, false},
    };
    IItem* coat = Make(Gear::kCoat);
    IItem* elixir = Make(Gear::kElixir);
    for (const Case& c : cases) {
        SetCharacter(c.classNumber, c.level, c.str, c.dex, c.spr);
        EXPECT_EQ(ruleFacade.CheckEquip(pc, coat), c.coat) << int{c.classNumber} << " " << c.level << " " << c.str;
        EXPECT_EQ(ruleFacade.CheckEquip(pc, elixir), c.elixir) << "no stats for a row that is not worn";
        EXPECT_EQ(ruleFacade.CanUse(pc, elixir), c.elixir);
        EXPECT_FALSE(ruleFacade.CanUse(pc, coat)) << "a worn row is never used";
    }
    EXPECT_TRUE(ruleFacade.CanUse(pc, Make(Items::kPotion)));
    EXPECT_FALSE(ruleFacade.CanUse(pc, nullptr));
    EXPECT_FALSE(ruleFacade.CheckEquip(pc, nullptr));
    Framework::Creature::Monster::Provider monster;
    // The potion passes no check for a monster, although the player character may use one; the
    // creature is the reason, not the item.
    EXPECT_FALSE(ruleFacade.CheckEquip(&monster, Make(Items::kPotion)));
    EXPECT_FALSE(ruleFacade.CanUse(&monster, Make(Items::kPotion)));
    // 255 stands for no answer, so a caller must test for it before using the result as a number
    // of hands.
    EXPECT_EQ(ruleFacade.GetHandCount(&monster, Make(Items::kBow)), 255);
    EXPECT_EQ(ruleFacade.GetHandCount(pc, Make(Items::kBow)), 2);
}

TEST_F(SuitTest, TheRulesSwapAndCountTheWeaponsInTheHands)
{
    const IItem::IFacade& ruleFacade = rules;
    // The sword put into the spare hand next is not counted until the swap brings it into a hand.
    EXPECT_EQ(ruleFacade.CountHeldWeapons(pc), 0);
    IItem* spare = Wear(Worn::SPARE_HAND_0, Items::kSword);
    EXPECT_TRUE(ruleFacade.SwapWeapons(pc));
    EXPECT_EQ(Suit().GetItem(Worn::HAND_0), spare);
    EXPECT_EQ(Suit().GetItem(Worn::SPARE_HAND_0), nullptr);
    EXPECT_EQ(ruleFacade.CountHeldWeapons(pc), 1);
    EXPECT_EQ(Of<Framework::Article::IShape::IManager>().GetValue()->GetShape()->wWeapon[1], Items::kSword);

    // Wear goes around the pairing rules, so a sword and a bow can be held together here. Both
    // count as weapons, which gives 2.
    IItem* bow = Wear(Worn::HAND_1, Items::kBow);
    IItem* shield = Wear(Worn::SPARE_HAND_1, Items::kShield);
    EXPECT_EQ(ruleFacade.CountHeldWeapons(pc), 2);
    EXPECT_TRUE(ruleFacade.HasLauncher(pc));
    // Place 4 changes with the first spare hand and place 5 with the second. The first spare hand
    // is empty at this point, so HAND_0 ends up empty and the sword goes back to where it started.
    EXPECT_TRUE(Suit().SwapWeapons());
    EXPECT_EQ(Suit().GetItem(Worn::HAND_0), nullptr);
    EXPECT_EQ(Suit().GetItem(Worn::HAND_1), shield);
    EXPECT_EQ(Suit().GetItem(Worn::SPARE_HAND_0), spare);
    EXPECT_EQ(Suit().GetItem(Worn::SPARE_HAND_1), bow);
    // The bow is still in the suit, but a launcher in a spare hand does not count.
    EXPECT_FALSE(ruleFacade.HasLauncher(pc));

    Framework::Creature::Monster::Provider monster;
    EXPECT_FALSE(ruleFacade.SwapWeapons(&monster));
    EXPECT_EQ(ruleFacade.CountHeldWeapons(&monster), 0);
    EXPECT_FALSE(ruleFacade.HasLauncher(&monster)) << "no suit";
    EXPECT_FALSE(ruleFacade.HasLauncher(nullptr));
}

TEST_F(SuitTest, RoomIsFirstInTheSuitThenInTheBag)
{
    const IItem::IFacade& ruleFacade = rules;
    IItem* ring = Make(Items::kRing);
    EXPECT_EQ(ruleFacade.CheckRoom(pc, ring), Room::ROOM_SUIT);
    // The answer is the same as for a failure, so it cannot tell whether the item found a place;
    // that takes CheckRoom beforehand or HasItem afterwards.
    EXPECT_EQ(ruleFacade.PutInRoom(pc, ring), Room::ROOM_NONE) << "whatever happened";
    EXPECT_EQ(Suit().GetItem(Worn::SLOT_0), ring);

    IItem* second = Make(Items::kRing);
    // Three accessory slots are still empty, but only one single accessory may be worn, so the
    // second ring has room in the bag only.
    EXPECT_EQ(ruleFacade.CheckRoom(pc, second), Room::ROOM_BAG);
    EXPECT_EQ(ruleFacade.PutInRoom(pc, second), Room::ROOM_NONE);
    EXPECT_TRUE(Of<IItem::IBag>().HasItem(second));

    // Puts in potions until the bag refuses one, so the next ring finds no room there.
    while (Of<IItem::IBag>().Insert(Make(Items::kPotion, 1))) {
    }
    IItem* third = Make(Items::kRing);
    EXPECT_EQ(ruleFacade.CheckRoom(pc, third), Room::ROOM_NONE);
    EXPECT_EQ(ruleFacade.PutInRoom(pc, third), Room::ROOM_NONE);
    // An item without room is in neither container afterwards, so its caller still has to deal
    // with it.
    EXPECT_FALSE(Of<IItem::IBag>().HasItem(third));
    EXPECT_FALSE(Suit().HasItem(third));
    // The full bag does not matter as long as the suit can take the item: the earring is not bound
    // by the limit for rings.
    EXPECT_EQ(ruleFacade.CheckRoom(pc, Make(Gear::kEarring)), Room::ROOM_SUIT);

    Framework::Creature::Monster::Provider monster;
    EXPECT_EQ(ruleFacade.CheckRoom(&monster, ring), Room::ROOM_NONE);
    EXPECT_EQ(ruleFacade.CheckRoom(pc, nullptr), Room::ROOM_NONE);
}

} // namespace
